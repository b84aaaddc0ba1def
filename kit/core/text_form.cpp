/*
 * Formats booleans as words and numbers through std::to_chars, whose locale-free output, at most
 * 24 characters for a double, fits the 32-byte buffers.
 */
#include "kit/core/text_form.h"

#include <charconv>

namespace kit {

std::string textForm(bool value) {
  return value ? "True" : "False";
}

std::string textForm(float value) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::string textForm(double value) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

}  // namespace kit
