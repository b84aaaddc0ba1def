// On a phone the game speaks the system language read from the language part of any BCP 47 or
// POSIX locale tag, whatever its case, region, script or encoding.
#include <gtest/gtest.h>

#include "engine/platform/application.h"
#include "engine/ui/image.h"
#include "game/screens/main_ui.h"
#include "tests/support/booted_game.h"

namespace flushline {
namespace {

struct TagCase {
  const char* tag;
  Language language;
};

class SystemLanguage : public ::testing::TestWithParam<TagCase>, public fl::test::BootedGame {
 public:
  SystemLanguage() : BootedGame("flushline-language") {}
  void SetUp() override {
    previousLanguage = fl::application::systemLanguage();
    fl::application::setPlatform(fl::RuntimePlatform::Android);
  }
  void TearDown() override {
    fl::application::setPlatform(fl::RuntimePlatform::Editor);
    fl::application::setSystemLanguage(previousLanguage);
  }
  std::string previousLanguage;
};

TEST_P(SystemLanguage, ChoosesTheGamesLanguageFromTheTagsLanguagePart) {
  fl::application::setSystemLanguage(GetParam().tag);
  ASSERT_TRUE(boot());
  EXPECT_EQ(gm->language, GetParam().language) << GetParam().tag;
  fl::Node* title = root->find("UICanvas/MainUI/pvpMode/btnPvP/txtPvP");
  ASSERT_TRUE(title);
  auto* image = title->getComponent<fl::Image>();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->spriteName(),
            std::string(GetParam().language == Language::English ? "EN" : "CN") + "_mainUI_txtPvP")
      << "the menu's pictures follow";
}

// The scene's language is Chinese: French keeps it.
INSTANTIATE_TEST_SUITE_P(
    Tags, SystemLanguage,
    ::testing::Values(TagCase{"en", Language::English}, TagCase{"en_US", Language::English},
                      TagCase{"en_US.UTF-8", Language::English},
                      TagCase{"en-GB", Language::English}, TagCase{"EN", Language::English},
                      TagCase{"unknown", Language::English}, TagCase{"zh_CN", Language::Chinese},
                      TagCase{"zh-Hant-TW", Language::Chinese}, TagCase{"ZH", Language::Chinese},
                      TagCase{"fr_FR.UTF-8", Language::Chinese}));

}  // namespace
}  // namespace flushline
