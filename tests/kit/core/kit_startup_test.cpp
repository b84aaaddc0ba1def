// Kit start-up: loading and validating the local configuration, and the order of server init.
#include <gtest/gtest.h>

#include "kit/ads/lm_ad_manager.h"
#include "kit/core/lm_common_config.h"
#include "kit/core/lm_tool_debug.h"
#include "kit/core/lm_tool_wechat.h"
#include "kit_fixture.h"

namespace kit::test {
namespace {

using Json = nlohmann::ordered_json;

// Follows the kit from its local configuration to server init. A refused configuration leaves
// neither tool nor ad manager; an accepted one creates both and makes the current platform's
// section the active data. Listeners registered before server init wait for it and run in order,
// and later ones run during registration. All of this lives in statics of LmUtils, so the loops
// that start the kit more than once reset it before each round.
const char* kGoodConfig = R"({
  "other": {"dn_app_id": "app-7"},
  "wechat": {"app_id": "wx1", "banner_configs": [1], "version": "2.0.1",
             "reward_video_pos_id": "rv", "interstitial_configs": {"a": 1}, "only_local": 5,
             "show_log_to_console": true},
  "test": {"show_log_to_console": true, "only_local": 5}
})";

using KitStartup = KitTest;

struct RefusedCase {
  const char* name;
  fl::RuntimePlatform platform;
  const char* config;  // null: no resource at all
  // Empty when a row expects only the general refusal line, which is checked for all rows.
  const char* errorLine;
};

TEST_F(KitStartup, RefusedConfigurationsStopBeforeTheTool) {
  // The object and its "test" section add two levels to the 60,000 arrays, far beyond the limit of
  // 64. The brackets are balanced, so depth and not syntax is the reason for the refusal. The
  // table keeps only a pointer into this string, so the string must outlive the loop.
  const std::string deep = R"({"other": {"dn_app_id": "x"}, "test": {"a": )" +
                           std::string(60000, '[') + std::string(60000, ']') + "}}";
  const RefusedCase cases[] = {
      {"nested too deep", fl::RuntimePlatform::Editor, deep.c_str(),
       "E:Kit configuration LmConfig/configs nested deeper than 64 levels"},
      {"no dn_app_id", fl::RuntimePlatform::Editor, R"({"other": {}, "test": {}})",
       "E:dn_app_id 未配置！组件不执行初始化！"},
      {"no other", fl::RuntimePlatform::WeChat, R"({"wechat": {}})",
       "E:dn_app_id 未配置！组件不执行初始化！"},
      {"no file", fl::RuntimePlatform::Editor, nullptr, ""},
      {"not json", fl::RuntimePlatform::Editor, "{\"other\": ", ""},
      {"not an object", fl::RuntimePlatform::Editor, "[1, 2]", ""},
      {"no test section", fl::RuntimePlatform::Editor, R"({"other": {"dn_app_id": "x"}})", ""},
      {"no wechat section", fl::RuntimePlatform::WeChat,
       R"({"other": {"dn_app_id": "x"}, "test": {}})", ""},
      {"wechat lacks app_id", fl::RuntimePlatform::WeChat,
       R"({"other": {"dn_app_id": "x"}, "wechat": {"version": "1"}})",
       "E:本地配置数据不包含‘app_id’字段，联系运营获取并配置"},
      {"wechat lacks version", fl::RuntimePlatform::WeChat,
       R"({"other": {"dn_app_id": "x"}, "wechat": {"app_id": "a", "banner_configs": []}})",
       "E:本地配置数据不包含‘version’字段，联系运营获取并配置"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LmUtils::resetKit();
    log.lines.clear();
    toolJournal.clear();
    // Removes the file of the previous round; otherwise the row with a null config would read that
    // one.
    std::filesystem::remove_all(dir() + "/res");
    if (c.config) writeConfig(c.config);
    fl::application::setPlatform(c.platform);
    LmUtils* kit = startKit();
    EXPECT_EQ(LmUtils::instance.get(), kit) << "the instance stays set";
    // The tool and the manager are created only after validation, so null here shows that start-up
    // stopped before them.
    EXPECT_EQ(LmUtils::lmTool, nullptr);
    EXPECT_EQ(LmUtils::adManager, nullptr);
    EXPECT_TRUE(log.has("E:[LmCommon]:本地配置验证失败，请先检查本地配置！"));
    if (*c.errorLine) {
      EXPECT_TRUE(log.has(c.errorLine));
    }
    bool ran = false;
    // After a refusal the listener is neither run nor queued, so a caller that waits for server
    // init hears nothing.
    LmUtils::registerServerInitEvent([&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(LmUtils::serverInitEvents.empty()) << "the listener is dropped";
    EXPECT_FALSE(LmUtils::checkCommonIsInit());
  }
}

// Reading stops at the missing field without undoing the earlier ones. The half-filled section
// stays in config although no tool exists, so a non-null wechatConfig is no proof of an accepted
// configuration; lmTool is the better sign.
TEST_F(KitStartup, WechatSectionLackingOnlyInterstitialsKeepsTheFieldsReadBefore) {
  fl::application::setPlatform(fl::RuntimePlatform::WeChat);
  writeConfig(R"({"other": {"dn_app_id": "x"}, "wechat": {"app_id": "wx9", "banner_configs": [3],
      "version": "1.2", "reward_video_pos_id": "pos"}})");
  startKit();
  const LmWechatConfig& w = *LmUtils::config->wechatConfig;
  EXPECT_EQ(w.appId, "wx9");
  EXPECT_EQ(w.bannerAdConfigs->dump(), "[3]");
  EXPECT_EQ(w.version, "1.2");
  EXPECT_EQ(w.reward_video_pos_id, "pos");
  EXPECT_EQ(w.intersitialAdConfigs, nullptr);
  EXPECT_TRUE(log.has("E:本地配置数据不包含‘interstitial_configs’字段，联系运营获取并配置"));
  EXPECT_EQ(LmUtils::lmTool, nullptr);
}

TEST_F(KitStartup, AcceptedConfigurationMakesTheManagerAndThePlatformTool) {
  struct Case {
    fl::RuntimePlatform platform;
    const char* section;
    const char* platformLine;
  };
  // The editor's login answers at once, so its start-up reaches server init inside the call;
  // the mini-game waits for its login (here: no platform, so it never comes).
  for (const Case& c : {Case{fl::RuntimePlatform::Editor, "test", "当前平台为：编辑器"},
                        Case{fl::RuntimePlatform::WeChat, "wechat", "当前平台为：微信小游戏"}}) {
    SCOPED_TRACE(c.section);
    // Clears the statics of the previous round, since a second component on a live kit would leave
    // the tool and the manager as they are.
    LmUtils::resetKit();
    toolJournal.clear();
    log.lines.clear();
    writeConfig(kGoodConfig);
    fl::application::setPlatform(c.platform);
    startKit();
    // The JSON type keeps keys in file order, so comparing dumps below also checks that the
    // section was taken over without reordering.
    Json section = Json::parse(kGoodConfig)[c.section];
    ASSERT_NE(LmUtils::lmTool, nullptr);
    ASSERT_NE(LmUtils::adManager, nullptr);
    bool editor = c.platform == fl::RuntimePlatform::Editor;
    // The two casts together pin one tool type to each platform: the debug tool for the editor,
    // the WeChat tool for the mini-game.
    EXPECT_EQ(editor, dynamic_cast<LmToolDebug*>(LmUtils::lmTool.get()) != nullptr);
    EXPECT_EQ(!editor, dynamic_cast<LmToolWechat*>(LmUtils::lmTool.get()) != nullptr);
    EXPECT_EQ(LmUtils::configJsonData->dump(), section.dump());
    EXPECT_EQ(LmUtils::config->otherConfig->dn_app_id, "app-7");
    // Only the section of the running platform is turned into a typed object, although the file
    // holds both; the other pointer stays null.
    EXPECT_EQ(c.platform == fl::RuntimePlatform::WeChat, LmUtils::config->wechatConfig != nullptr);
    EXPECT_EQ(c.platform == fl::RuntimePlatform::Editor, LmUtils::config->debugConfig != nullptr);
    if (c.platform == fl::RuntimePlatform::Editor) {  // only the editor writes Info lines now
      EXPECT_TRUE(log.has("I:[LmCommon]:Lm广告组件， 版本：1.0.6 init"));
      EXPECT_TRUE(log.has("I:[LmCommon]:本地配置文件：" + section.dump()));
      EXPECT_TRUE(log.has(std::string("I:[LmCommon]:") + c.platformLine));
    }
    // Persistence is checked on the parent that startKit() made, not on the node that carries the
    // component.
    EXPECT_TRUE(LmUtils::instance->node()->parent()->persistent());
    EXPECT_EQ(LmUtils::commonIsInit, editor);
    if (editor) {
      EXPECT_TRUE(log.has("I:[LmCommon]:测试模式拉取配置成功"));
    }
  }
}

TEST_F(KitStartup, ServerInitRunsListenersOnceInOrderKitListenerFirst) {
  writeConfig(kGoodConfig);
  fl::application::setPlatform(fl::RuntimePlatform::WeChat);  // waits for a login that never ends
  startKit();
  std::vector<std::string> order;
  LmUtils::registerServerInitEvent([&] {
    order.push_back("a:" + std::to_string(LmUtils::show_log_to_console));
    // The kit already counts as initialised while listeners run, so this one runs inside the
    // registration call. It lands between "a:1" and "a-end" and is not queued behind "b".
    LmUtils::registerServerInitEvent([&] { order.push_back("nested"); });
    order.push_back("a-end");
  });
  LmUtils::registerServerInitEvent([&] { order.push_back("b"); });
  // Both listeners are only queued so far, because the login has not been answered.
  EXPECT_TRUE(order.empty());
  EXPECT_FALSE(LmUtils::checkCommonIsInit());

  LmUtils::instance->emitServerInit();
  // The kit's own listener ran first: "a" already sees show_log_to_console read from the section.
  EXPECT_EQ(order, (std::vector<std::string>{"a:1", "nested", "a-end", "b"}));
  EXPECT_TRUE(log.has("I:[LmCommon]:组件配置初始化完成，执行广告配置初始化！"));
  EXPECT_TRUE(LmUtils::checkCommonIsInit());

  order.clear();
  LmUtils::registerServerInitEvent([&] { order.push_back("late"); });
  EXPECT_EQ(order, std::vector<std::string>{"late"}) << "runs before registration returns";
  // Listeners run once per start; a repeated announcement finds none of them left to run, not even
  // the late one.
  LmUtils::instance->emitServerInit();
  EXPECT_EQ(order, std::vector<std::string>{"late"}) << "a second announcement reruns nothing";
}

TEST_F(KitStartup, SecondKitComponentOnlyRenewsTheLaunchTime) {
  writeConfig(kGoodConfig);
  LmUtils* first = startKit();
  // A value no real clock gives, so that the renewal is visible.
  LmUtils::luanch_time = 5;
  LmTool* tool = LmUtils::lmTool.get();
  LmAdManager* manager = LmUtils::adManager.get();
  fl::Node* other = fl::Node::create("LmUtils2");
  // The second component stays on its node, but instance, tool and manager still belong to the
  // first.
  other->addComponent<LmUtils>();
  EXPECT_EQ(LmUtils::instance.get(), first);
  EXPECT_EQ(LmUtils::lmTool.get(), tool);
  EXPECT_EQ(LmUtils::adManager.get(), manager);
  // The floor is a moment in September 2020 in milliseconds. A time in seconds would be about a
  // thousand times smaller and fail, so this checks the unit too.
  EXPECT_GT(LmUtils::luanch_time, 1'600'000'000'000) << "renewed to the current time";
}

TEST_F(KitStartup, ServerConfigurationReplacesTheLocalOneWhole) {
  writeConfig(kGoodConfig);
  startKit();
  EXPECT_EQ(LmUtils::getConfigIntValue("only_local", -1), 5);
  // The new object is not merged into the old one. "only_local" was 5 in the "test" section and
  // now gives the caller's default of -1, so a key the server leaves out is lost even if the local
  // file has it.
  LmUtils::replaceConfig(Json::parse(R"({"banner_refresh_time": 20})"));
  EXPECT_EQ(LmUtils::getConfigIntValue("only_local", -1), -1);
  EXPECT_FALSE(LmUtils::checkConfigHashKey("only_local"));
  EXPECT_EQ(LmUtils::getConfigIntValue("banner_refresh_time", -1), 20);
}

TEST_F(KitStartup, ShippedConfigurationValidatesOnEveryBuiltInFlavour) {
  // Points at the content folder of the source tree instead of the private one; the base fixture
  // puts the previous root back afterwards.
  fl::Resources::setRoot(std::string(FLUSHLINE_SOURCE_DIR) + "/content/resources");
  for (auto platform : {fl::RuntimePlatform::Editor, fl::RuntimePlatform::WeChat}) {
    LmUtils::resetKit();
    fl::application::setPlatform(platform);
    startKit();
    // A refused configuration leaves the tool null, so this is the sign that validation passed.
    EXPECT_NE(LmUtils::lmTool, nullptr);
    EXPECT_FALSE(LmUtils::config->otherConfig->dn_app_id.empty());
  }
}

}  // namespace
}  // namespace kit::test
