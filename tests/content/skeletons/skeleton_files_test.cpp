// The shipped skeleton files: they parse, carry the animations the game plays and show only art
// that exists.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "shipped_skeletons.h"

namespace fl::test {
namespace {

/// Collects error lines while alive.
class ErrorLines {
 public:
  // The sink holds a pointer to this object, so the object must not move while it is installed;
  // the deleted copy constructor sees to that. setSink() hands back the sink it replaces, which
  // the destructor puts back.
  ErrorLines() {
    old_ = log::setSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) lines.emplace_back(line);
    });
  }
  ~ErrorLines() { log::setSink(old_); }
  ErrorLines(const ErrorLines&) = delete;
  std::vector<std::string> lines;

 private:
  log::Sink old_;
};

// Both lists are ascending, so comparing them in order is enough. A file left on disk without a
// name in the table fails here just as a missing file does.
TEST(ShippedSkeletonFiles, AreExactlyTheOnesTheGameLoads) {
  EXPECT_EQ(filesOnDisk(), shippedNames());
}

TEST(ShippedSkeletonFiles, EveryFileParsesWithoutErrors) {
  for (const std::string& name : filesOnDisk()) {
    // A new capture for each file keeps the errors of one from being counted against the next.
    ErrorLines errors;
    auto data = loadShipped(name);
    EXPECT_TRUE(data) << name;
    // The streamed message is evaluated only when the expectation fails, so front() is reached
    // only with at least one line collected.
    EXPECT_TRUE(errors.lines.empty()) << name << ": " << errors.lines.front();
  }
}

class WantedAnimationTest : public ::testing::TestWithParam<WantedAnimation> {};

TEST_P(WantedAnimationTest, ExistsWithAFittingLength) {
  const WantedAnimation& w = GetParam();
  auto data = loadShipped(w.file);
  ASSERT_TRUE(data);
  const SkeletonAnimationData* a = data->findAnimation(w.animation);
  ASSERT_TRUE(a) << w.file << " has no " << w.animation;
  EXPECT_GE(a->duration, w.minSeconds);
  EXPECT_LE(a->duration, w.maxSeconds);
  // A duration alone would satisfy the two length checks, so an animation without bone or slot
  // tracks is caught separately.
  EXPECT_FALSE(a->bones.empty() && a->slots.empty()) << "nothing moves";
}

INSTANTIATE_TEST_SUITE_P(Shipped, WantedAnimationTest, ::testing::ValuesIn(wantedAnimations()),
                         [](const auto& info) {
                           // The result becomes part of the test's name, such as "skin3_yidong".
                           // GoogleTest accepts only letters, digits and underscores there and
                           // wants each name once, so a file and animation pair may have only one
                           // row.
                           return info.param.file + "_" + info.param.animation;
                         });

/// Every attachment a slot can show: its setup attachment and the names of its attachment keys.
std::vector<std::pair<int, std::string>> shownAttachments(const SkeletonData& data) {
  // The set drops repeats, such as a setup attachment that is keyed again later, and orders the
  // pairs by slot index and then by name. Empty names are left out below because they stand for a
  // slot that shows nothing.
  std::set<std::pair<int, std::string>> shown;
  for (size_t i = 0; i < data.slots().size(); ++i) {
    if (!data.slots()[i].attachment.empty()) {
      shown.insert({static_cast<int>(i), data.slots()[i].attachment});
    }
  }
  for (const auto& a : data.animations()) {
    for (const auto& t : a.slots) {
      for (const auto& k : t.attachment.keys) {
        if (!k.value.empty()) shown.insert({t.slot, k.value});
      }
    }
  }
  return {shown.begin(), shown.end()};
}

class ShippedFileTest : public ::testing::TestWithParam<std::string> {
 protected:
  // A fatal failure in SetUp() keeps GoogleTest from running the test body, so the tests use data
  // without checking it for null.
  void SetUp() override {
    data = loadShipped(GetParam());
    ASSERT_TRUE(data);
  }
  std::shared_ptr<const SkeletonData> data;
};

TEST_P(ShippedFileTest, EveryShownAttachmentIsAnExistingSpriteInEverySkin) {
  const SkinData* fallback = data->findSkin("default");
  ASSERT_TRUE(fallback) << "no default skin";
  for (const SkinData& skin : data->skins()) {
    for (const auto& [slot, attachment] : shownAttachments(*data)) {
      // The sprite is looked up in three steps: the skin's own entry, then the default skin's,
      // then the attachment name itself taken as a sprite name.
      const SkinEntry* e = skin.find(slot, attachment);
      if (!e) e = fallback->find(slot, attachment);
      std::string sprite = e ? e->sprite : attachment;
      EXPECT_TRUE(findSprite(sprite)) << "skin " << skin.name << ", slot "
                                      << data->slots()[slot].name << ": no sprite " << sprite;
    }
  }
}

// This also reaches entries that no slot or attachment key refers to, which the test above would
// pass over.
TEST_P(ShippedFileTest, EverySkinEntryIsAnExistingSprite) {
  for (const SkinData& skin : data->skins()) {
    for (const auto& [key, entry] : skin.entries) {
      EXPECT_TRUE(findSprite(entry.sprite)) << "skin " << skin.name << ": " << entry.sprite;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedFileTest, ::testing::ValuesIn(shippedNames()),
                         [](const auto& info) { return info.param; });

/// A character sprite names its skin: "skin3_leg" belongs to "skin3".
std::string skinOfSprite(const std::string& sprite) {
  size_t cut = sprite.find('_');
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test. For "skin3_leg" the underscore is at 5 and the result is "skin3"; a name without the
  // prefix or without an underscore gives an empty string.
  return sprite.rfind("skin", 0) == 0 && cut != std::string::npos ? sprite.substr(0, cut) : "";
}

TEST(CharacterSkeletons, EachSkinFileShowsOnlyItsOwnPartsWithMoodHeads) {
  for (int id = 1; id <= 7; ++id) {
    std::string name = "skin" + std::to_string(id);
    auto data = loadShipped(name);
    ASSERT_TRUE(data) << name;
    const SkinData* skin = data->findSkin("default");
    ASSERT_TRUE(skin) << name;
    std::set<std::string> sprites;
    for (const auto& [key, entry] : skin->entries) {
      // A sprite without an owner gives an empty string and fails here too, so these files may not
      // use shared pieces.
      EXPECT_EQ(skinOfSprite(entry.sprite), name) << entry.sprite;
      sprites.insert(entry.sprite);
    }
    for (const char* part :
         {"head", "headJoy", "headSad", "torso", "upperArm", "lowerArm", "leg"}) {
      EXPECT_TRUE(sprites.count(name + "_" + part)) << name << " lacks " << part;
    }
  }
}

TEST(CharacterSkeletons, TheCheeringCharacterWearsEverySkin) {
  auto data = loadShipped("pveWin");
  ASSERT_TRUE(data);
  for (int id = 1; id <= 7; ++id) {
    std::string name = "skin" + std::to_string(id);
    const SkinData* skin = data->findSkin(name);
    ASSERT_TRUE(skin) << name;
    int parts = 0;
    for (const auto& [key, entry] : skin->entries) {
      std::string owner = skinOfSprite(entry.sprite);
      if (owner.empty()) continue;  // joy pieces are shared
      EXPECT_EQ(owner, name) << entry.sprite;
      ++parts;
    }
    // Without the count, a skin made up of shared pieces alone would pass, as the loop skips
    // those.
    EXPECT_GT(parts, 0) << name;
  }
}

}  // namespace
}  // namespace fl::test
