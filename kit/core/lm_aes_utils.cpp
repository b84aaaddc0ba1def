#include "kit/core/lm_aes_utils.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/json_text.h"
#include "engine/core/log.h"

namespace flushline {
namespace {

struct Settings {
  std::string password;
  LmAesBytes iv, salt;
  bool set = false;
};
Settings& settings() {
  static Settings s;
  return s;
}

void wipe(std::string& s) {
  if (!s.empty()) OPENSSL_cleanse(s.data(), s.size());
  s.clear();
}

std::string cipherError() {
  unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (!code) return "cipher failure";
  char buf[256];
  ERR_error_string_n(code, buf, sizeof buf);
  return buf;
}

using Digest = std::array<uint8_t, SHA_DIGEST_LENGTH>;
Digest sha1(const uint8_t* data, size_t size) {
  Digest out;
  SHA1(data, size, out.data());
  return out;
}

// Runs AES-256-CBC with PKCS#7 one way or the other.
LmAesResult<LmAesBytes> crypt(const LmAesBytes& input, std::string_view password, bool encrypt) {
  const Settings& s = settings();
  if (!s.set) return {std::nullopt, "AES settings are not configured"};
  std::array<uint8_t, 32> key = LmAESUtils::deriveKey(password, s.salt);
  LmAesResult<LmAesBytes> result;
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                      &EVP_CIPHER_CTX_free);
  LmAesBytes out(input.size() + 16);
  int n1 = 0, n2 = 0;
  bool ok = ctx &&
            EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), s.iv.data(),
                              encrypt ? 1 : 0) == 1 &&
            EVP_CipherUpdate(ctx.get(), out.data(), &n1, input.data(),
                             static_cast<int>(input.size())) == 1 &&
            EVP_CipherFinal_ex(ctx.get(), out.data() + n1, &n2) == 1;
  OPENSSL_cleanse(key.data(), key.size());
  if (!ok) {
    OPENSSL_cleanse(out.data(), out.size());
    result.error = cipherError();
    return result;
  }
  out.resize(static_cast<size_t>(n1 + n2));
  result.value = std::move(out);
  return result;
}

}  // namespace

std::array<uint8_t, 32> LmAESUtils::deriveKey(std::string_view password, const LmAesBytes& salt) {
  LmAesBytes first(password.begin(), password.end());
  first.insert(first.end(), salt.begin(), salt.end());
  Digest t = sha1(first.data(), first.size());
  OPENSSL_cleanse(first.data(), first.size());
  for (int k = 1; k <= 98; ++k) t = sha1(t.data(), t.size());  // t is T99 afterwards
  Digest head = sha1(t.data(), t.size());
  uint8_t tagged[1 + SHA_DIGEST_LENGTH];
  tagged[0] = '1';
  std::copy(t.begin(), t.end(), tagged + 1);
  Digest tail = sha1(tagged, sizeof tagged);
  std::array<uint8_t, 32> key;
  std::copy(head.begin(), head.end(), key.begin());
  std::copy(tail.begin(), tail.begin() + 12, key.begin() + 20);
  OPENSSL_cleanse(t.data(), t.size());
  OPENSSL_cleanse(head.data(), head.size());
  OPENSSL_cleanse(tail.data(), tail.size());
  OPENSSL_cleanse(tagged, sizeof tagged);
  return key;
}

std::string LmAESUtils::base64Encode(const LmAesBytes& bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                          static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::optional<LmAesBytes> LmAESUtils::base64Decode(std::string_view text) {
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
  LmAesBytes out(text.size() / 4 * 3);
  int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  out.resize(static_cast<size_t>(n) - pad);
  return out;
}

bool LmAESUtils::setSettings(const LmAesSettings& in) {
  auto iv = base64Decode(in.ivBase64);
  auto salt = base64Decode(in.saltBase64);
  if (in.password.empty() || !iv || iv->size() != 16 || !salt || salt->size() != 16) {
    fl::log::error(
        "AES settings refused: the password must be set and the IV and salt must be "
        "16 bytes of Base64");
    return false;
  }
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
  wipe(content);
  LmAesSettings s;
  bool shaped = json.is_object();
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
  if (json.is_object())
    for (auto& item : json.items())
      if (item.value().is_string()) wipe(item.value().get_ref<std::string&>());
  if (!shaped) {
    fl::log::error("AES settings file " + path +
                   " must be a JSON object with the texts \"password\", \"iv\" and \"salt\"");
    return false;
  }
  bool ok = setSettings(s);
  wipe(s.password);
  return ok;
}

void LmAESUtils::clearSettings() {
  Settings& s = settings();
  wipe(s.password);
  if (!s.iv.empty()) OPENSSL_cleanse(s.iv.data(), s.iv.size());
  if (!s.salt.empty()) OPENSSL_cleanse(s.salt.data(), s.salt.size());
  s.iv.clear();
  s.salt.clear();
  s.set = false;
}

LmAesResult<std::string> LmAESUtils::AESEncrypt(std::string_view EncryptString) {
  auto bytes = AESEncrypt(LmAesBytes(EncryptString.begin(), EncryptString.end()));
  if (!bytes.ok()) return {std::nullopt, bytes.error};
  return {base64Encode(*bytes.value), {}};
}

LmAesResult<LmAesBytes> LmAESUtils::AESEncrypt(const LmAesBytes& EncryptByte) {
  if (EncryptByte.empty()) return {std::nullopt, "明文不得为空"};
  if (settings().password.empty()) return {std::nullopt, "密钥不得为空"};
  return crypt(EncryptByte, settings().password, true);
}

LmAesResult<std::string> LmAESUtils::AESDecrypt(std::string_view DecryptString) {
  if (DecryptString.empty()) return {std::nullopt, "密文不得为空"};
  auto bytes = base64Decode(DecryptString);
  if (!bytes) return {std::nullopt, "cipher text is not Base64"};
  auto plain = AESDecrypt(*bytes, settings().password);
  if (!plain.ok()) return {std::nullopt, plain.error};
  return {std::string(plain.value->begin(), plain.value->end()), {}};
}

LmAesResult<LmAesBytes> LmAESUtils::AESDecrypt(const LmAesBytes& DecryptByte,
                                               std::string_view DecryptKey) {
  if (DecryptByte.empty()) return {std::nullopt, "密文不得为空"};
  if (DecryptKey.empty()) return {std::nullopt, "密钥不得为空"};
  return crypt(DecryptByte, DecryptKey, false);
}

}  // namespace flushline
