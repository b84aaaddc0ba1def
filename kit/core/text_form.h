#pragma once
// The text forms the kit writes into its log lines and record texts: booleans as "True" and
// "False", floats in their shortest round-trip form ("0.8", "-1", "315").
#include <string>

namespace kit {

std::string textForm(bool value);
std::string textForm(float value);
std::string textForm(double value);

}  // namespace kit
