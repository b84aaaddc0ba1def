// The kit log gate, UTC milliseconds and device ids.
#include <gtest/gtest.h>

#include <set>

#include "kit_fixture.h"

namespace kit::test {
namespace {

using Json = nlohmann::ordered_json;
using KitLog = KitTest;

// Checks when showLog writes a line, how time points become milliseconds, and the form of
// generated ids. The log gate depends on the platform and on two statics, commonIsInit and
// show_log_to_console, which the tests set directly or leave to server init. Lines that pass the
// gate land in the fixture's capture, tagged with their level.
TEST_F(KitLog, GateLetsErrorsThroughAndInfoOnlyAfterInitWithTheSwitch) {
  struct Case {
    fl::RuntimePlatform platform;
    bool commonIsInit;
    bool showLog;
    LmLogType type;
    const char* expected;  // "" when nothing is written
  };
  using P = fl::RuntimePlatform;
  // The editor writes with both switches off. Elsewhere Info and Warn need both switches on, while
  // Error passes regardless. A Warn that passes is written at error level, hence its "E:" tag.
  const Case cases[] = {
      {P::Editor, false, false, LmLogType::Info, "I:[LmCommon]:m"},
      {P::Editor, false, false, LmLogType::Warn, "E:[LmCommon]:m"},
      {P::WeChat, false, false, LmLogType::Error, "E:[LmCommon]:m"},
      {P::WeChat, false, true, LmLogType::Info, ""},
      {P::WeChat, true, false, LmLogType::Warn, ""},
      {P::WeChat, true, true, LmLogType::Info, "I:[LmCommon]:m"},
      {P::Android, true, true, LmLogType::Warn, "E:[LmCommon]:m"},
      {P::Android, false, true, LmLogType::Warn, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << int(c.platform) << c.commonIsInit << c.showLog << int(c.type));
    fl::application::setPlatform(c.platform);
    LmUtils::commonIsInit = c.commonIsInit;
    LmUtils::show_log_to_console = c.showLog;
    log.lines.clear();
    LmUtils::showLog("m", c.type);
    if (*c.expected) {
      EXPECT_EQ(log.lines, std::vector<std::string>{c.expected});
    } else {
      EXPECT_TRUE(log.lines.empty());
    }
  }
}

TEST_F(KitLog, SwitchIsReadAtServerInitNotFromTheLocalSectionBefore) {
  fl::application::setPlatform(fl::RuntimePlatform::WeChat);
  writeConfig(R"({"other": {"dn_app_id": "x"}, "wechat": {"app_id": "a", "banner_configs": [],
      "version": "1", "reward_video_pos_id": "", "interstitial_configs": [],
      "show_log_to_console": "TRUE"}})");
  // No WeChat platform is installed, so the login gets no answer and server init waits for the
  // explicit call below.
  startKit();
  log.lines.clear();
  LmUtils::showLog("before", LmLogType::Info);
  EXPECT_TRUE(log.lines.empty());
  LmUtils::instance->emitServerInit();
  // The section holds the text "TRUE", not a JSON boolean, and it still turns the switch on.
  EXPECT_TRUE(LmUtils::show_log_to_console);
  LmUtils::showLog("after", LmLogType::Info);
  EXPECT_TRUE(log.has("I:[LmCommon]:after"));
}

TEST_F(KitLog, MillisecondsSinceEpochAreTruncated) {
  using namespace std::chrono;
  struct Case {
    system_clock::duration since;
    int64_t expected;
  };
  // 1,999,999 microseconds give 1999, not 2000. A year of 365 days gives 31,536,000,000, which
  // does not fit in 32 bits.
  for (const Case& c : {Case{seconds(1), 1000},
                        {microseconds(1999999), 1999},
                        {milliseconds(0), 0},
                        {hours(24 * 365), 31'536'000'000}}) {
    EXPECT_EQ(LmUtils::ConvertDateTimeToLong(system_clock::time_point(c.since)), c.expected);
  }
  int64_t now = LmUtils::ConvertDateTimeToLong();
  int64_t direct = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  // The kit's time is taken first, so it can't be later than the direct reading; the second of
  // slack below allows for a slow machine.
  EXPECT_LE(now, direct);
  EXPECT_GT(now, direct - 1000);
}

TEST_F(KitLog, DeviceIdsAreVersionFourHexWithoutSeparators) {
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    std::string id = LmUtils::agenerteUUID();
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    // With the hyphens of the 8-4-4-4-12 form removed, index 12 is the version digit and index 16
    // the variant digit. The variant's two top bits are 10, which leaves 8, 9, a or b.
    EXPECT_EQ(id[12], '4') << id;
    EXPECT_NE(std::string("89ab").find(id[16]), std::string::npos) << id;
    seen.insert(id);
  }
  // The set drops duplicates, so a size of 50 means that no id was repeated.
  EXPECT_EQ(seen.size(), 50u);
}

}  // namespace
}  // namespace kit::test
