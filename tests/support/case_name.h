#pragma once
// A table test's case name from the words of its row: INSTANTIATE_TEST_SUITE_P(Cases, Suite,
// values, fl::test::caseName) names each case after its `what` ("a good answer" ->
// a_good_answer) instead of its bytes.
#include <cctype>
#include <string>

namespace fl::test {

inline constexpr auto caseName = [](const auto& info) {
  std::string name = info.param.what;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
};

}  // namespace fl::test
