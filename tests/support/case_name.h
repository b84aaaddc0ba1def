#pragma once
// A table test's case name from the words of its row: INSTANTIATE_TEST_SUITE_P(Cases, Suite,
// values, fl::test::caseName) names each case after its `what` ("a good answer" ->
// a_good_answer) instead of its bytes. Also folder names made from test names.
#include <cctype>
#include <string>

namespace fl::test {

/// `name` as one folder's name: a parameterised test's names hold '/' ("Cases/Suite",
/// "Test/3"), which would make nested folders that removing the innermost leaves behind.
inline std::string folderSafe(std::string name) {
  for (char& c : name)
    if (c == '/') c = '_';
  return name;
}

inline constexpr auto caseName = [](const auto& info) {
  std::string name = info.param.what;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
};

}  // namespace fl::test
