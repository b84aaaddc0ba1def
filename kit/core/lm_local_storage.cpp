/*
 * Forwards typed reads and writes to the engine's current settings store, which is looked up
 * afresh on each call, so no reference to it is kept here. Each setter saves right after its
 * write, so a run of several writes costs one save each.
 */
#include "kit/core/lm_local_storage.h"

#include "engine/storage/stored_settings.h"

namespace kit {

namespace {
fl::StoredSettings& store() {
  return fl::StoredSettings::current();
}
}  // namespace

void LMLocalStorage::setIntItem(std::string_view key, int value) {
  store().setInt(key, value);
  store().save();
}

void LMLocalStorage::setStringItem(std::string_view key, std::string_view value) {
  store().setString(key, value);
  store().save();
}

void LMLocalStorage::setFloatItem(std::string_view key, float value) {
  store().setFloat(key, value);
  store().save();
}

int LMLocalStorage::getIntItem(std::string_view key, int default_value) {
  return store().getInt(key, default_value);
}

std::string LMLocalStorage::getStringItem(std::string_view key, std::string_view default_value) {
  return store().getString(key, default_value);
}

float LMLocalStorage::getFloatItem(std::string_view key, float default_value) {
  return store().getFloat(key, default_value);
}

}  // namespace kit
