#pragma once
// LmAESUtils: the kit's payload cipher: AES-256-CBC with PKCS#7 padding, a 32-byte key derived
// from a password and a salt (PBKDF1-SHA-1 with 100 iterations, extended to 32 bytes), and
// Base64 text (standard alphabet, padded, no line breaks).
//
// The password, IV and salt belong to the deployment: set them with setSettings or
// loadSettingsFile, never in code. They are never logged. Key material is wiped after use.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

/// A deployment's cipher settings.
struct AesSettings {
  /// The password (DecryptKey), 16 ASCII characters.
  std::string password;
  /// 16 bytes as Base64 text (24 characters).
  std::string ivBase64;
  std::string saltBase64;
};

/// A value, or the error text that stopped it ("明文不得为空", the cipher's own error, ...).
template <class T>
struct AesResult {
  std::optional<T> value;
  std::string error;
  bool ok() const { return value.has_value(); }
};
using AesBytes = std::vector<uint8_t>;

class LmAESUtils {
 public:
  /// Replaces the settings. False (and nothing changes) when the IV or salt is not 16 bytes of
  /// Base64 or the password is empty.
  static bool setSettings(const AesSettings& settings);
  /// Reads {"password": ..., "iv": ..., "salt": ...} from a JSON file and sets it. False, with
  /// an error line that never shows the values, when the file is unreadable or invalid.
  static bool loadSettingsFile(const std::string& path);
  static void clearSettings();

  /// Base64 of the encrypted UTF-8 bytes of the text.
  static AesResult<std::string> AESEncrypt(std::string_view EncryptString);
  static AesResult<AesBytes> AESEncrypt(const AesBytes& EncryptByte);
  /// The inverse of the text encryption, with the configured password.
  static AesResult<std::string> AESDecrypt(std::string_view DecryptString);
  static AesResult<AesBytes> AESDecrypt(const AesBytes& DecryptByte, std::string_view DecryptKey);

  /// The 32-byte key of a password and salt (see the file comment).
  static std::array<uint8_t, 32> deriveKey(std::string_view password, const AesBytes& salt);
  static std::string base64Encode(const AesBytes& bytes);
  /// Null for text that is not padded standard Base64.
  static std::optional<AesBytes> base64Decode(std::string_view text);
};

}  // namespace kit
