#pragma once
// How a setting's value is kept by both stores (SQLite on the desktop, IndexedDB in the browser):
// a type name ("int", "float", "string") beside a whole number for an int, the float's 32 bits
// as a whole number for a float (exact for every float, NaN included, which neither store keeps
// as a number) and the text for a string. Private to engine/storage.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/storage/stored_settings.h"

namespace fl {

using SettingValue = std::variant<int, float, std::string>;

/// A value as a store writes it.
struct StoredForm {
  const char* type;
  std::variant<int64_t, std::string> value;
};

StoredForm storedFormOf(const SettingValue& value);

/// What a store read for a value: a whole number, a text, or neither (any other kind of entry).
using StoredRead = std::variant<std::monostate, int64_t, std::string_view>;

/// The value a stored type name and entry stand for; nothing, with one error line naming `key`,
/// when they make none (an unknown type, an entry of another kind, a number out of range).
std::optional<SettingValue> settingValueOf(std::string_view type, const StoredRead& stored,
                                           std::string_view key);

}  // namespace fl
