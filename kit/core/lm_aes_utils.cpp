/*
 * Encrypts and decrypts payloads with a password, IV and salt kept in one process-wide settings
 * record. Settings are checked as a whole before they replace the old ones, and must be in place
 * before any cipher call. Text encryption runs the byte version and then Base64; text decryption
 * undoes these in reverse. Both directions meet in one helper that derives the key afresh for each
 * call and wipes it afterwards. Failures come back as error text in the result.
 */
#include "kit/core/lm_aes_utils.h"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "kit/core/crypto_primitives.h"

namespace kit {
namespace {

struct Settings {
  std::string password;
  AesBytes iv, salt;
  bool set = false;
};
// A function-local static is built on first use, so it is ready even for code running during
// static initialisation.
Settings& settings() {
  static Settings s;
  return s;
}

// clear() alone only resets the length and leaves the characters in memory, so they are
// overwritten first.
void wipe(std::string& s) {
  crypto::cleanse(s.data(), s.size());
  s.clear();
}

using Digest = crypto::Sha1Digest;
using crypto::cleanse;
using crypto::sha1;

// Runs AES-256-CBC with PKCS#7 one way or the other.
AesResult<AesBytes> crypt(const AesBytes& input, std::string_view password, bool encrypt) {
  const Settings& s = settings();
  // Needed even when the caller brings its own password: the IV and salt still come from the
  // settings and are empty until set.
  if (!s.set) return {std::nullopt, "AES settings are not configured"};
  std::array<uint8_t, 32> key = LmAESUtils::deriveKey(password, s.salt);
  AesResult<AesBytes> result;
  result.value = crypto::aes256Cbc(encrypt, key.data(), s.iv.data(), input, result.error);
  cleanse(key.data(), key.size());
  return result;
}

}  // namespace

// PBKDF1 yields only the 20 bytes of one SHA-1, so a second hash supplies the rest. The first hash
// covers password then salt, and the chain is rehashed up to T99. Any change to the order or the
// counts gives another key and makes existing cipher text unreadable.
std::array<uint8_t, 32> LmAESUtils::deriveKey(std::string_view password, const AesBytes& salt) {
  AesBytes first(password.begin(), password.end());
  first.insert(first.end(), salt.begin(), salt.end());
  Digest t = sha1(first.data(), first.size());
  cleanse(first.data(), first.size());
  for (int k = 1; k <= 98; ++k) t = sha1(t.data(), t.size());  // t is T99 afterwards
  // The 100th iteration, which gives key bytes 0 to 19.
  Digest head = sha1(t.data(), t.size());
  uint8_t tagged[1 + std::tuple_size_v<Digest>];
  // The extension hashes the character '1' (not the value 1) followed by T99, so it differs from
  // the head.
  tagged[0] = '1';
  std::copy(t.begin(), t.end(), tagged + 1);
  Digest tail = sha1(tagged, sizeof tagged);
  std::array<uint8_t, 32> key;
  std::copy(head.begin(), head.end(), key.begin());
  // 20 bytes of head and the first 12 of tail make 32; the last 8 bytes of tail are unused.
  std::copy(tail.begin(), tail.begin() + 12, key.begin() + 20);
  cleanse(t.data(), t.size());
  cleanse(head.data(), head.size());
  cleanse(tail.data(), tail.size());
  cleanse(tagged, sizeof tagged);
  return key;
}

std::string LmAESUtils::base64Encode(const AesBytes& bytes) {
  return crypto::base64Encode(bytes);
}

// Checks the form strictly before handing over, as the block decoders rely on it. "QQ==" passes;
// "Q===" fails because '=' comes too early, and "QQ=Q" because a letter follows padding. Empty
// text passes the check.
std::optional<AesBytes> LmAESUtils::base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  size_t pad = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '+' || c == '/';
    if (c == '=') {
      if (i + 2 < text.size()) return std::nullopt;  // only the last two may pad
      ++pad;
    } else if (!alpha || pad) {
      return std::nullopt;
    }
  }
  return crypto::base64Decode(text);
}

bool LmAESUtils::setSettings(const AesSettings& in) {
  auto iv = base64Decode(in.ivBase64);
  auto salt = base64Decode(in.saltBase64);
  if (in.password.empty() || !iv || iv->size() != 16 || !salt || salt->size() != 16) {
    fl::log::error(
        "AES settings refused: the password must be set and the IV and salt must be "
        "16 bytes of Base64");
    return false;
  }
  // Clearing comes after the checks, so refused input leaves the previous settings working. It
  // also wipes the old values instead of just overwriting them.
  clearSettings();
  Settings& s = settings();
  s.password = in.password;
  s.iv = std::move(*iv);
  s.salt = std::move(*salt);
  s.set = true;
  return true;
}

bool LmAESUtils::loadSettingsFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    fl::log::error("AES settings file cannot be read: " + path);
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string content = text.str();
  auto json = fl::parseJson<nlohmann::json>(content);
  // The raw text contains the password, so it is wiped as soon as it is parsed.
  wipe(content);
  AesSettings s;
  bool shaped = json.is_object();
  // Pairs each JSON key with the field it fills. The first missing or non-text value ends the loop
  // and refuses the file.
  for (auto [key, field] : {std::pair{"password", &s.password}, std::pair{"iv", &s.ivBase64},
                            std::pair{"salt", &s.saltBase64}}) {
    if (!shaped) break;
    auto it = json.find(key);
    if (it == json.end() || !it->is_string()) {
      shaped = false;
      break;
    }
    *field = it->get<std::string>();
  }
  // Runs for badly shaped objects too, since they may still hold a password; get_ref reaches the
  // stored string itself, not a copy.
  if (json.is_object())
    for (auto& item : json.items())
      if (item.value().is_string()) wipe(item.value().get_ref<std::string&>());
  if (!shaped) {
    fl::log::error("AES settings file " + path +
                   " must be a JSON object with the texts \"password\", \"iv\" and \"salt\"");
    return false;
  }
  bool ok = setSettings(s);
  // setSettings has taken its own copy by now, so this one can go whether it succeeded or not.
  wipe(s.password);
  return ok;
}

void LmAESUtils::clearSettings() {
  Settings& s = settings();
  wipe(s.password);
  // The bytes are wiped before clear(), after which their size would be zero and nothing would be
  // overwritten.
  if (!s.iv.empty()) cleanse(s.iv.data(), s.iv.size());
  if (!s.salt.empty()) cleanse(s.salt.data(), s.salt.size());
  s.iv.clear();
  s.salt.clear();
  s.set = false;
}

AesResult<std::string> LmAESUtils::AESEncrypt(std::string_view EncryptString) {
  auto bytes = AESEncrypt(AesBytes(EncryptString.begin(), EncryptString.end()));
  if (!bytes.ok()) return {std::nullopt, bytes.error};
  return {base64Encode(*bytes.value), {}};
}

AesResult<AesBytes> LmAESUtils::AESEncrypt(const AesBytes& EncryptByte) {
  if (EncryptByte.empty()) return {std::nullopt, "明文不得为空"};
  // An unset password is caught here, so unconfigured settings give this message and not the one
  // from crypt.
  if (settings().password.empty()) return {std::nullopt, "密钥不得为空"};
  return crypt(EncryptByte, settings().password, true);
}

AesResult<std::string> LmAESUtils::AESDecrypt(std::string_view DecryptString) {
  if (DecryptString.empty()) return {std::nullopt, "密文不得为空"};
  auto bytes = base64Decode(DecryptString);
  // Bad Base64 gets its own message, apart from a cipher or padding failure.
  if (!bytes) return {std::nullopt, "cipher text is not Base64"};
  auto plain = AESDecrypt(*bytes, settings().password);
  if (!plain.ok()) return {std::nullopt, plain.error};
  return {std::string(plain.value->begin(), plain.value->end()), {}};
}

// `DecryptKey` is a password, not a raw key: it goes through deriveKey with the configured salt,
// so it must be the one used to encrypt.
AesResult<AesBytes> LmAESUtils::AESDecrypt(const AesBytes& DecryptByte,
                                           std::string_view DecryptKey) {
  if (DecryptByte.empty()) return {std::nullopt, "密文不得为空"};
  if (DecryptKey.empty()) return {std::nullopt, "密钥不得为空"};
  return crypt(DecryptByte, DecryptKey, false);
}

}  // namespace kit
