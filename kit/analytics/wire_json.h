#pragma once
// The analytics wire form of a JSON value: keys in insertion order, no white space, reals
// always with a decimal point (an integral real as "3.0"), and every character of a string
// outside printable ASCII (32 to 126) as \uXXXX with four upper-case hex digits (UTF-16 code
// units, so characters beyond U+FFFF go as a surrogate pair). Invalid UTF-8 goes as \uFFFD;
// a real that is not finite goes as null.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace kit {

std::string toWireJson(const nlohmann::ordered_json& value);

}  // namespace kit
