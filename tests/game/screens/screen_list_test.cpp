// The screen list of the UI manager: every screen the scene data names gets the root at Init,
// and a screen the list leaves out, or a name that finds no screen, is a loud error line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/node_template.h"
#include "engine/core/world.h"
#include "game/game_components.h"
#include "game/screens/log_ui.h"
#include "game/screens/ui_manager.h"

namespace flushline {
namespace {

// Collects the text of error lines in errors, so the tests can assert on what gets reported as
// well as on the resulting nodes. Lines of other levels are dropped.
class ScreenList : public ::testing::Test {
 protected:
  void SetUp() override {
    // The component types have to be registered before a test parses JSON that names them by type.
    registerGameComponents();
    // The sink holds this fixture's address, so TearDown has to put the old sink back before
    // errors is destroyed.
    old = fl::log::setSink([this](fl::LogLevel l, std::string_view s) {
      if (l == fl::LogLevel::Error) errors.emplace_back(s);
    });
  }
  void TearDown() override { fl::log::setSink(old); }
  bool logged(const std::string& part) const {
    for (const auto& e : errors)
      if (e.find(part) != std::string::npos) return true;
    return false;
  }
  // Declared first, so it exists before a test creates nodes and is destroyed after the other
  // members.
  fl::World world;
  std::vector<std::string> errors;
  fl::log::Sink old;
};

// Two nodes carry a LogUI component but just one is in the list, and the list also has an entry
// whose node "Gone" does not exist. This covers a good entry, a leftover screen and a dead name in
// one Init.
TEST_F(ScreenList, EveryListedScreenGetsTheRootAndTheRestIsAnError) {
  auto t = fl::NodeTemplate::parse(R"({"name": "UICanvas",
      "components": [{"type": "UIManager", "screens": {
          "logUI": {"node": "LogUI", "type": "LogUI"},
          "mainUI": {"node": "Gone", "type": "MainUI"}}}],
      "children": [{"name": "LogUI", "active": false, "components": [{"type": "LogUI"}]},
                   {"name": "Stray", "active": false, "components": [{"type": "LogUI"}]}]})",
                                   "canvas.json");
  ASSERT_TRUE(t);
  fl::Node* canvas = t->instantiate();
  fl::Node* root = fl::Node::create("Root");
  auto* ui = canvas->getComponent<UIManager>();
  ASSERT_TRUE(ui);
  // Drops whatever parsing and instantiating logged, so the checks below see what Init itself
  // reports.
  errors.clear();
  ui->Init(root);

  auto* log = canvas->find("LogUI")->getComponent<LogUI>();
  EXPECT_EQ(log->root.get(), root);
  EXPECT_EQ(ui->logUI.get(), log) << "the typed view comes from the list";
  EXPECT_EQ(ui->ScreenByName("logUI"), log);
  // Stray has the same component type as the listed screen, so its empty root shows that the list
  // decides who is set up, not the type.
  EXPECT_EQ(canvas->find("Stray")->getComponent<LogUI>()->root.get(), nullptr);
  EXPECT_TRUE(logged("\"Stray\"")) << "a screen the list leaves out is named";
  EXPECT_TRUE(logged("screen \"mainUI\" names no screen")) << "as is a name that finds none";

  // Cleared again so that the "shop" line can come from nothing but the failed lookup.
  errors.clear();
  EXPECT_EQ(ui->ScreenByName("shop"), nullptr);
  EXPECT_TRUE(logged("\"shop\""));
}

}  // namespace
}  // namespace flushline

namespace flushline {
namespace {

TEST_F(ScreenList, AnUnwiredGameRootSaysWhatIsMissingAndDoesNotStart) {
  auto t = fl::NodeTemplate::parse(R"({"name": "Root",
      "components": [{"type": "GameManager", "dataManager": {"node": "", "type": "DataManager"}},
                     {"type": "DataManager"}],
      "children": [{"name": "UICanvas", "components": [{"type": "UIManager"}]}]})",
                                   "root.json");
  ASSERT_TRUE(t);
  // Cleared before instantiate() here, because the report is expected while the root is being
  // created, with no explicit Init call.
  errors.clear();
  fl::Node* root = t->instantiate();
  // Has to be a fatal check, since errors[0] is read right after it. The size of one also rules
  // out a separate line for each missing link.
  ASSERT_EQ(errors.size(), 1u) << "one line for the whole root";
  for (const char* missing : {"uiManager", "gameSceneManager", "pvpGameControl", "pveGameControl",
                              "bgmAudioSource", "soundAudioSource"})
    EXPECT_NE(errors[0].find(missing), std::string::npos) << missing << ": " << errors[0];
  EXPECT_EQ(errors[0].find("dataManager"), std::string::npos) << "wired, so not named";
  EXPECT_FALSE(root->activeSelf()) << "nothing of an unwired root runs";
  EXPECT_FALSE(root->find("UICanvas")->activeInHierarchy());
}

}  // namespace
}  // namespace flushline
