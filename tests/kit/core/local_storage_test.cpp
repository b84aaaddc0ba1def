// Write-through stored settings: values survive reopening the store; absent keys give defaults.
#include <gtest/gtest.h>

#include "engine/storage/stored_settings.h"
#include "kit/core/lm_local_storage.h"
#include "kit_fixture.h"

namespace kit::test {
namespace {

// Checks that stored values can be read back after the store is closed and opened again, and that
// a missing key gives the caller's default. The fixture opens a store in the test's private folder
// and closes it before the base class removes that folder.
class LocalStorage : public KitTest {
 protected:
  LocalStorage() { fl::StoredSettings::open(dir() + "/data"); }
  ~LocalStorage() override { fl::StoredSettings::closeCurrent(); }
};

TEST_F(LocalStorage, ValuesAreOnDiskWhenTheSetterReturns) {
  LMLocalStorage::setIntItem("k", 5);
  LMLocalStorage::setStringItem("s", "中文 text");
  LMLocalStorage::setFloatItem("f", 0.2f);
  fl::StoredSettings::closeCurrent();  // the next run opens the file again
  fl::StoredSettings::open(dir() + "/data");
  EXPECT_EQ(LMLocalStorage::getIntItem("k", 0), 5);
  EXPECT_EQ(LMLocalStorage::getStringItem("s", ""), "中文 text");
  // 0.2f has no exact binary value, so exact equality shows that the stored form loses no bits of
  // the float.
  EXPECT_EQ(LMLocalStorage::getFloatItem("f", 0), 0.2f);
}

TEST_F(LocalStorage, AbsentKeysGiveExactlyTheDefault) {
  EXPECT_EQ(LMLocalStorage::getIntItem("none", -7), -7);
  EXPECT_EQ(LMLocalStorage::getStringItem("none", ""), "");
  EXPECT_EQ(LMLocalStorage::getStringItem("none", "d e"), "d e");
  EXPECT_EQ(LMLocalStorage::getFloatItem("none", 1.5f), 1.5f);
}

}  // namespace
}  // namespace kit::test
