// Ad records: the placement record's text and JSON forms, the location switches and their list.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "kit/ads/lm_ad_config.h"
#include "kit/ads/lm_ad_parame.h"
#include "tests/kit/core/kit_fixture.h"

namespace kit::test {
namespace {

using Json = nlohmann::ordered_json;

TEST(AdParame, TwoArgumentRecordSerialisesDefaultsAndTheScreenAtConstruction) {
  fl::application::setScreenSize(720, 1280);
  LmAdParame record(2, true);
  // Changing the screen after construction must not alter the record: it still reports 720 x 1280.
  fl::application::setScreenSize(1080, 1920);
  // The JSON is compared as text, so member order and the ".0" on whole floats are part of what
  // the host receives.
  EXPECT_EQ(record.ToJson(),
            R"({"location":2,"isTimeRefresh":true,"parent":null,"left":-1.0,"top":-1.0,)"
            R"("right":-1.0,"bottom":-1.0,"scale":1.0,"winSizeWidth":720,"winSizeHeight":1280})");
}

TEST(AdParame, TextFormNamesTheParentAndWritesShortFloats) {
  // The canvas node is created in this world, so the world has to exist first.
  fl::World world;
  fl::Node* canvas = fl::Node::create("Canvas");
  LmAdParame placed(canvas, 0, 400, -1, -1, 0.8f);
  EXPECT_EQ(placed.ToString(),
            "adParame: #location=0  #parent=Canvas #left=0 #top=400 #right=-1 #bottom=-1 "
            "#scale=0.8");
  // ToString names the parent, but the JSON writes null even though the canvas is set.
  EXPECT_EQ(Json::parse(placed.ToJson())["parent"], nullptr) << "a node never leaves the process";
  // Widened to double, 0.8f would print as 0.800000011920929. The JSON has to carry the short
  // decimal instead.
  EXPECT_EQ(Json::parse(placed.ToJson())["scale"].dump(), "0.8");
  EXPECT_EQ(LmAdParame().ToString(),
            "adParame: #location=0  #parent= #left=-1 #top=-1 #right=-1 #bottom=-1 #scale=1");
}

// A record that has not been filled in has location -1 and allows both kinds of ad, which is also
// how a location absent from the list is treated.
TEST(AdConfig, TextFormAndTheUnlistedDefault) {
  LmAdConfig c;
  EXPECT_EQ(c.ToString(), "#location=-1 #show_banner_ad=True #show_intersitial_ad=True");
  c.location = 6;
  c.show_intersitial_ad = false;
  EXPECT_EQ(c.ToString(), "#location=6 #show_banner_ad=True #show_intersitial_ad=False");
}

TEST(AdConfig, LocationListReadsMembersAsTextAndSkipsBrokenEntries) {
  LogCapture log;
  struct Case {
    const char* name;
    const char* list;
    const char* expected;  // "location:banner:interstitial;" per kept record
    bool errorLine;
  };
  // An absent or empty list is normal and stays silent, while a broken one logs an error. A bad
  // element costs only itself: after the 1, location 3 is still kept. A repeated location logs an
  // error and leaves the first record unchanged.
  const Case cases[] = {
      {"JSON booleans",
       R"([{"location": 2, "show_banner_ad": false, "show_intersitial_ad": true}])", "2:0:1;",
       false},
      {"texts in any case", R"([{"location": "6", "show_banner_ad": " TRUE ",
                                 "show_intersitial_ad": "False"}])",
       "6:1:0;", false},
      {"absent", "null", "", false},
      {"empty", "[]", "", false},
      {"not a list", R"({"location": 1})", "", true},
      {"element not an object", R"([1, {"location": 3, "show_banner_ad": true,
                                        "show_intersitial_ad": true}])",
       "3:1:1;", true},
      {"missing flag", R"([{"location": 3, "show_banner_ad": true}])", "", true},
      {"flag not a word",
       R"([{"location": 3, "show_banner_ad": "yes", "show_intersitial_ad": true}])", "", true},
      {"location not whole", R"([{"location": 2.5, "show_banner_ad": true,
                                  "show_intersitial_ad": true}])",
       "", true},
      {"listed twice keeps the first", R"([
          {"location": 4, "show_banner_ad": false, "show_intersitial_ad": false},
          {"location": 4, "show_banner_ad": true, "show_intersitial_ad": true}])",
       "4:0:0;", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.lines.clear();
    std::string got;
    // No case keeps more than one record, so the expected text does not depend on the order in
    // which the container is walked.
    for (auto& [location, config] : parseAdLocationConfigs(Json::parse(c.list))) {
      // The key and the record's own location have to agree, since look-ups go by the key.
      EXPECT_EQ(location, config.location);
      got += std::to_string(location) + ":" + std::to_string(config.show_banner_ad) + ":" +
             std::to_string(config.show_intersitial_ad) + ";";
    }
    EXPECT_EQ(got, c.expected);
    bool hasError = false;
    // Matches the prefix of error lines only; the wording of the message is left open.
    for (auto& l : log.lines) hasError |= l.rfind("E:", 0) == 0;
    EXPECT_EQ(hasError, c.errorLine);
  }
}

}  // namespace
}  // namespace kit::test
