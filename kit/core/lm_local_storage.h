#pragma once
// LMLocalStorage: the engine's stored settings with write-through setters (each setter syncs
// the store to disk before it returns). Getters give the caller's default for an absent key.
#include <string>
#include <string_view>

namespace kit {

class LMLocalStorage {
 public:
  static void setIntItem(std::string_view key, int value);
  static void setStringItem(std::string_view key, std::string_view value);
  static void setFloatItem(std::string_view key, float value);
  static int getIntItem(std::string_view key, int default_value);
  static std::string getStringItem(std::string_view key, std::string_view default_value);
  static float getFloatItem(std::string_view key, float default_value);
};

}  // namespace kit
