// The kit-aes command: usage, settings refusals and the known answer through the command.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "kit_fixture.h"
#include "tools/kit-aes/kit_aes_command.h"

namespace kit::test {
namespace {

// Calls the kit-aes command inside the test process, with its output and error streams captured,
// and checks exit code and text. Code 0 means done, 2 wrong usage, and 1 settings or data that
// were refused. The fixture writes a settings file that only its owner can read, and run() empties
// both streams first, so the checks see one call at a time.
class KitAesTool : public KitTest {
 protected:
  KitAesTool() {
    settings = dir() + "/deploy.json";
    std::ofstream(settings) << R"({"password": "Flushline-Test16", "iv": "EBESExQVFhcYGRobHB0eHw==",
        "salt": "AAECAwQFBgcICQoLDA0ODw=="})";
    chmod(settings.c_str(), 0600);
  }
  int run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return flushline::tools::runKitAes(args, out, err);
  }
  std::string settings;
  std::ostringstream out, err;
};

TEST_F(KitAesTool, EncryptsAndDecryptsWithTheSettingsFile) {
  ASSERT_EQ(run({"--settings", settings, "encrypt", "0123456789abcdef"}), 0) << err.str();
  // The input is exactly 16 bytes, one AES block, yet the Base64 text holds 32 bytes, because
  // padding adds a whole block to a full one.
  EXPECT_EQ(out.str(), "WIdxcBtK72dCh3cxiuoktpc4EUeeRwsvuPZtAyxDQbQ=\n");
  EXPECT_EQ(err.str(), "");
  // The settings option is also accepted after the command and its text.
  ASSERT_EQ(
      run({"decrypt", "z+FnKmLp4POGpjCS3oZ5XVXA9AJHU+W/O5TeZ76yq7Q=", "--settings", settings}), 0);
  EXPECT_EQ(out.str(), "冲水线 level 3\n");
}

TEST_F(KitAesTool, RefusesBadUsageAndBadInput) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* errPart;
  };
  const Case cases[] = {
      {{}, 2, "usage"},
      {{"encrypt", "x"}, 2, "usage"},
      {{"--settings", "f", "encrypt"}, 2, "usage"},
      {{"--settings", "f", "rot13", "x"}, 2, "usage"},
      {{"--settings", "f", "encrypt", "x", "y"}, 2, "usage"},
      {{"--settings", "/nonexistent/s.json", "encrypt", "x"}, 1, "cannot be read"},
      {{"--settings", "SETTINGS", "encrypt", ""}, 1, "明文不得为空"},
      {{"--settings", "SETTINGS", "decrypt", "AAAAAAAAAAAAAAAAAAAAAA=="}, 1, "decrypt failed"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // The path is known only at run time, so rows name the fixture's file by the word SETTINGS.
    for (auto& a : args)
      if (a == "SETTINGS") a = settings;
    SCOPED_TRACE(::testing::PrintToString(args));
    EXPECT_EQ(run(args), c.code);
    EXPECT_NE(err.str().find(c.errPart), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
    // No refusal may repeat the password from the settings file in its message.
    EXPECT_EQ(err.str().find("Flushline-Test16"), std::string::npos);
  }
}

TEST_F(KitAesTool, WarnsWhenTheSettingsFileIsOpenToOthers) {
  // Mode 0644 lets group and others read the file; the command warns on the error stream but still
  // does its work and returns 0.
  chmod(settings.c_str(), 0644);
  ASSERT_EQ(run({"--settings", settings, "encrypt", "x"}), 0);
  EXPECT_NE(err.str().find("readable by other users"), std::string::npos);
}

}  // namespace
}  // namespace kit::test
