/*
 * Turns a failed check into one error line, then aborts for an assertion or returns for refused
 * data.
 */
#include "engine/core/check.h"

#include <cstdlib>

#include "engine/core/log.h"

namespace fl::check {

void assertionFailed(const char* file, int line, const char* condition, std::string_view message) {
  // An empty message leaves out the second separator too.
  log::error(std::string(file) + ":" + std::to_string(line) + ": assertion failed: " + condition +
             (message.empty() ? "" : ": " + std::string(message)));
  std::abort();
}

void dataRefused(const char* file, int line, std::string_view message) {
  log::error(std::string(file) + ":" + std::to_string(line) + ": " + std::string(message));
}

}  // namespace fl::check
