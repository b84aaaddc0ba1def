#pragma once
// The few cryptographic building blocks the kit's cipher and device ids stand on: SHA-1,
// AES-256-CBC with PKCS#7 padding, Base64 blocks, a secure random source and wiping. The
// desktop build has them from OpenSSL, the web build from mbedTLS; both give the same bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit::crypto {

using Bytes = std::vector<uint8_t>;
using Sha1Digest = std::array<uint8_t, 20>;

Sha1Digest sha1(const uint8_t* data, size_t size);

/// AES-256-CBC with PKCS#7 padding, encrypting or decrypting `input` with a 32-byte key and a
/// 16-byte IV. Null, with the library's reason in `error`, when it fails (a wrong padding on
/// decryption, among others).
std::optional<Bytes> aes256Cbc(bool encrypt, const uint8_t* key, const uint8_t* iv,
                               const Bytes& input, std::string& error);

/// Standard padded Base64 of `bytes`, no line breaks.
std::string base64Encode(const Bytes& bytes);
/// The bytes of Base64 text already checked to be well formed (length a multiple of four,
/// only the alphabet, at most two '=' at the end). Null when the library still refuses it.
std::optional<Bytes> base64Decode(std::string_view text);

/// Fills `out` from the system's secure random source; false when it fails.
bool randomBytes(uint8_t* out, size_t size);

/// Overwrites `size` bytes at `data` in a way the compiler cannot drop.
void cleanse(void* data, size_t size);

}  // namespace kit::crypto
