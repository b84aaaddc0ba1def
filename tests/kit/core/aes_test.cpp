// The payload cipher: key derivation, a known-answer vector, round trips, errors and settings.
#include <gtest/gtest.h>

#include <fstream>

#include "kit/core/lm_aes_utils.h"
#include "kit_fixture.h"

namespace kit::test {
namespace {

// Computed outside this code: the key with Python's hashlib following the derivation, the
// cipher texts with `openssl enc -aes-256-cbc -K <key> -iv <iv> -base64 -A`.
const char* kPassword = "Flushline-Test16";
const char* kIv = "EBESExQVFhcYGRobHB0eHw==";    // bytes 16..31
const char* kSalt = "AAECAwQFBgcICQoLDA0ODw==";  // bytes 0..15
const char* kKeyHex = "8724248197912067f91123e40d1e1a4a4f742dfb4a25619e2db9877518521fe8";

// Writes two lower-case digits per byte, high half first, to match the form of kKeyHex and the
// table of byte strings below.
std::string hex(const uint8_t* data, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    // For 0xfb the shift gives 15, so 'f', and the mask on the next line gives 11, so 'b'.
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
  }
  return out;
}

// The cipher settings are static. Each test begins with the known password, IV and salt, and they
// are cleared afterwards so that later tests do not inherit them.
class Aes : public KitTest {
 protected:
  Aes() { EXPECT_TRUE(LmAESUtils::setSettings({kPassword, kIv, kSalt})); }
  ~Aes() override { LmAESUtils::clearSettings(); }
};

// The salt is passed as decoded bytes, not as its base64 text. The expected 64 hex digits are the
// 32 bytes that AES-256 needs as a key.
TEST_F(Aes, KeyDerivationMatchesTheIndependentComputation) {
  auto salt = LmAESUtils::base64Decode(kSalt);
  ASSERT_TRUE(salt);
  auto key = LmAESUtils::deriveKey(kPassword, *salt);
  EXPECT_EQ(hex(key.data(), key.size()), kKeyHex);
}

// Fixed vectors catch a change that alters both directions alike, which a round trip would miss.
// The first text is 17 bytes in UTF-8 and the second exactly 16; both come out as 32 cipher bytes,
// because a full block gains a whole block of padding.
TEST_F(Aes, KnownAnswersEncryptAndDecrypt) {
  struct Case {
    const char* plain;
    const char* cipher;
  };
  for (const Case& c : {Case{"冲水线 level 3", "z+FnKmLp4POGpjCS3oZ5XVXA9AJHU+W/O5TeZ76yq7Q="},
                        Case{"0123456789abcdef", "WIdxcBtK72dCh3cxiuoktpc4EUeeRwsvuPZtAyxDQbQ="}}) {
    SCOPED_TRACE(c.plain);
    auto encrypted = LmAESUtils::AESEncrypt(std::string_view(c.plain));
    ASSERT_TRUE(encrypted.ok()) << encrypted.error;
    EXPECT_EQ(*encrypted.value, c.cipher);
    auto decrypted = LmAESUtils::AESDecrypt(std::string_view(c.cipher));
    ASSERT_TRUE(decrypted.ok()) << decrypted.error;
    EXPECT_EQ(*decrypted.value, c.plain);
  }
}

TEST_F(Aes, RoundTripsAnyNonEmptyTextAndPadsFullBlocks) {
  // Lengths 15 and 16 sit on either side of the block boundary. The last text is built with an
  // explicit length of 8, so the NUL in its middle is part of the data and must not cut it short.
  for (const std::string& text :
       std::vector<std::string>{"a", "短", std::string(15, 'x'), std::string(16, 'y'),
                                std::string(1000, 'z') + "尾", std::string("nul\0byte", 8)}) {
    auto encrypted = LmAESUtils::AESEncrypt(std::string_view(text));
    ASSERT_TRUE(encrypted.ok());
    EXPECT_EQ(*LmAESUtils::AESDecrypt(std::string_view(*encrypted.value)).value, text);
    auto bytes = LmAESUtils::AESEncrypt(AesBytes(text.begin(), text.end()));
    // Padding adds 1 to 16 bytes: 15 bytes give (0 + 1) * 16 = 16, and 16 bytes give (1 + 1) * 16
    // = 32.
    EXPECT_EQ(bytes.value->size(), (text.size() / 16 + 1) * 16);
  }
}

TEST_F(Aes, RefusalsCarryTheirMessages) {
  EXPECT_EQ(LmAESUtils::AESEncrypt(std::string_view("")).error, "明文不得为空");
  EXPECT_EQ(LmAESUtils::AESEncrypt(AesBytes{}).error, "明文不得为空");
  EXPECT_EQ(LmAESUtils::AESDecrypt(std::string_view("")).error, "密文不得为空");
  // The single byte is not a whole block either, yet the empty password is what gets reported, so
  // the key is checked before the cipher is run.
  EXPECT_EQ(LmAESUtils::AESDecrypt(AesBytes{1}, "").error, "密钥不得为空");
  auto cipher = *LmAESUtils::AESEncrypt(AesBytes{1, 2, 3}).value;
  // CBC carries no integrity check, so a wrong key shows up through invalid padding after
  // decryption. A few wrong keys can yield valid padding by chance; with these fixed inputs the
  // outcome is the same on each run.
  auto wrongKey = LmAESUtils::AESDecrypt(cipher, "another-password");
  EXPECT_FALSE(wrongKey.ok());
  EXPECT_NE(wrongKey.error.find("bad decrypt"), std::string::npos) << wrongKey.error;
  // Leaves 15 of the 16 bytes.
  cipher.pop_back();
  EXPECT_FALSE(LmAESUtils::AESDecrypt(cipher, kPassword).ok()) << "not a whole block";
  EXPECT_FALSE(LmAESUtils::AESDecrypt(std::string_view("not base64!")).ok());
  // The text overload takes its password from the settings, so without them it reports the missing
  // key.
  LmAESUtils::clearSettings();
  EXPECT_EQ(LmAESUtils::AESEncrypt(std::string_view("x")).error, "密钥不得为空");
}

TEST_F(Aes, Base64IsStandardPaddedAndStrict) {
  struct Case {
    const char* text;
    bool valid;
    const char* bytesHex;
  };
  // The refused rows are a wrong length, data after padding, the URL-safe '-' and a line break.
  for (const Case& c : {Case{"", true, ""},
                        {"AA==", true, "00"},
                        {"AAE=", true, "0001"},
                        {"+/8=", true, "fbff"},
                        {"AA=", false, ""},
                        {"A===", true, ""},
                        {"AA=A", false, ""},
                        {"A-8=", false, ""},
                        {"AA\n==", false, ""}}) {
    SCOPED_TRACE(c.text);
    auto bytes = LmAESUtils::base64Decode(c.text);
    // This row accepts either a refusal or an empty result, so its "valid" flag is not consulted.
    if (std::string(c.text) == "A===") {  // one data character cannot hold a byte
      EXPECT_TRUE(!bytes || bytes->empty());
      continue;
    }
    ASSERT_EQ(bytes.has_value(), c.valid);
    if (c.valid) {
      EXPECT_EQ(hex(bytes->data(), bytes->size()), c.bytesHex);
      // Encoding must give back the very same text, padding included.
      EXPECT_EQ(LmAESUtils::base64Encode(*bytes), c.text);
    }
  }
}

TEST_F(Aes, SettingsFileIsValidatedWithoutShowingItsValues) {
  // Rewrites one file in the test's directory and returns its path, so a call can be passed
  // straight to the loader.
  auto write = [&](const std::string& text) {
    std::ofstream(dir() + "/aes.json") << text;
    return dir() + "/aes.json";
  };
  // In order: not JSON, not an object, no salt, an IV that decodes to 3 bytes instead of 16, an
  // empty password, and a password that is not a string.
  const char* bad[] = {
      "not json",
      "[]",
      R"({"password": "p", "iv": "EBESExQVFhcYGRobHB0eHw=="})",
      R"({"password": "p", "iv": "AAAA", "salt": "AAECAwQFBgcICQoLDA0ODw=="})",
      R"({"password": "", "iv": "EBESExQVFhcYGRobHB0eHw==", "salt": "AAECAwQFBgcICQoLDA0ODw=="})",
      R"({"password": 5, "iv": "EBESExQVFhcYGRobHB0eHw==", "salt": "AAECAwQFBgcICQoLDA0ODw=="})"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    log.lines.clear();
    EXPECT_FALSE(LmAESUtils::loadSettingsFile(write(text)));
    // One line for each refusal. ASSERT stops here if there is none, because the next check reads
    // the first element.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].find("EBESExQV"), std::string::npos);
  }
  EXPECT_FALSE(LmAESUtils::loadSettingsFile(dir() + "/none.json"));
  // The settings still in force are those from the fixture, so a round trip works after all the
  // refusals.
  std::string cipher = *LmAESUtils::AESEncrypt(std::string_view("hello")).value;
  EXPECT_EQ(*LmAESUtils::AESDecrypt(std::string_view(cipher)).value, "hello")
      << "refused files leave the settings as they were";
  // The file holds the fixture's own values, so the known cipher text must come out again.
  ASSERT_TRUE(LmAESUtils::loadSettingsFile(write(
      R"({"password": "Flushline-Test16", "iv": "EBESExQVFhcYGRobHB0eHw==", "salt": "AAECAwQFBgcICQoLDA0ODw=="})")));
  EXPECT_EQ(*LmAESUtils::AESEncrypt(std::string_view("0123456789abcdef")).value,
            "WIdxcBtK72dCh3cxiuoktpc4EUeeRwsvuPZtAyxDQbQ=");
  for (const auto& line : log.lines) EXPECT_EQ(line.find(kPassword), std::string::npos);
}

}  // namespace
}  // namespace kit::test
