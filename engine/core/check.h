#pragma once
// The two error checks, each carrying its file and line:
//
//   FL_ASSERT(cond, "message")   our own bug: logs "file:line: assertion failed: cond: message"
//                                and aborts (in every build: a broken invariant never runs on).
//   FL_CHECK_OR_RETURN(cond, value, "message")
//                                bad data from outside (a file, a scene, a peer): logs
//                                "file:line: message" as one error line and returns `value`
//                                from the calling function (FL_CHECK_OR_RETURN_VOID returns).
//
// Messages are anything a std::string can be built from (a literal, or "a" + b).
#include <string>
#include <string_view>

namespace fl::check {
/// Logs the failed assertion and aborts.
[[noreturn]] void assertionFailed(const char* file, int line, const char* condition,
                                  std::string_view message);
/// Logs one error line "file:line: message".
void dataRefused(const char* file, int line, std::string_view message);
}  // namespace fl::check

#define FL_ASSERT(cond, message)                                                     \
  do {                                                                               \
    if (!(cond)) ::fl::check::assertionFailed(__FILE__, __LINE__, #cond, (message)); \
  } while (false)

#define FL_CHECK_OR_RETURN(cond, value, message)                          \
  do {                                                                    \
    if (!(cond)) {                                                        \
      ::fl::check::dataRefused(__FILE__, __LINE__, std::string(message)); \
      return value;                                                       \
    }                                                                     \
  } while (false)

#define FL_CHECK_OR_RETURN_VOID(cond, message)                            \
  do {                                                                    \
    if (!(cond)) {                                                        \
      ::fl::check::dataRefused(__FILE__, __LINE__, std::string(message)); \
      return;                                                             \
    }                                                                     \
  } while (false)
