// The stored settings' value types, shared by the desktop (SQLite) and web (IndexedDB) stores.
#include <charconv>

#include "engine/storage/stored_settings.h"

namespace fl {

std::string_view settingTypeName(SettingType type) {
  switch (type) {
    case SettingType::Int:
      return "int";
    case SettingType::Float:
      return "float";
    case SettingType::String:
      return "string";
  }
  return "unknown";
}

std::string StoredSetting::text() const {
  if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) {
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, *f).ptr;
    return std::string(buffer, end);
  }
  return std::get<std::string>(value);
}

}  // namespace fl
