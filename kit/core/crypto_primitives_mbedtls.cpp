// The kit's cryptographic building blocks on mbedTLS (the web build; the random bytes come
// from the browser's crypto.getRandomValues through getentropy).
#include <mbedtls/aes.h>
#include <mbedtls/base64.h>
#include <mbedtls/platform_util.h>
#include <mbedtls/sha1.h>
#include <unistd.h>

#include <algorithm>

#include "kit/core/crypto_primitives.h"

namespace kit::crypto {

// One-shot hash; the digest is returned by value, so the caller has nothing to free.
Sha1Digest sha1(const uint8_t* data, size_t size) {
  Sha1Digest out;
  mbedtls_sha1_ret(data, size, out.data());
  return out;
}

// mbedTLS's CBC call handles whole blocks only, so padding is added and removed here by hand.
// `error` is written only on failure.
std::optional<Bytes> aes256Cbc(bool encrypt, const uint8_t* key, const uint8_t* iv,
                               const Bytes& input, std::string& error) {
  constexpr size_t kBlock = 16;
  // Rejecting empty input here also keeps out.back() valid further down. 20 bytes are refused, 32
  // are accepted.
  if (!encrypt && (input.empty() || input.size() % kBlock != 0)) {
    error = "cipher text is not a whole number of blocks";
    return std::nullopt;
  }
  Bytes data = input;
  if (encrypt) {  // PKCS#7: always one to sixteen bytes of padding
    // 20 bytes get 12 bytes of value 12, making 32; 32 bytes get a full extra block of 16, making
    // 48. The extra block lets decryption always find a length byte.
    size_t pad = kBlock - input.size() % kBlock;
    data.insert(data.end(), pad, static_cast<uint8_t>(pad));
  }
  // The CBC call overwrites its IV as it goes, so it works on a copy and the caller's IV stays as
  // it was.
  uint8_t chain[kBlock];
  std::copy(iv, iv + kBlock, chain);
  mbedtls_aes_context ctx;
  mbedtls_aes_init(&ctx);
  // CBC decryption needs the inverse key schedule, hence the two setup calls. A failure here skips
  // the cipher step and is reported below.
  int rc =
      encrypt ? mbedtls_aes_setkey_enc(&ctx, key, 256) : mbedtls_aes_setkey_dec(&ctx, key, 256);
  Bytes out(data.size());
  if (rc == 0)
    rc = mbedtls_aes_crypt_cbc(&ctx, encrypt ? MBEDTLS_AES_ENCRYPT : MBEDTLS_AES_DECRYPT,
                               data.size(), chain, data.data(), out.data());
  mbedtls_aes_free(&ctx);
  // When encrypting, this copy holds the plain text, so it is wiped on success and failure alike.
  cleanse(data.data(), data.size());
  cleanse(chain, sizeof chain);
  if (rc != 0) {
    cleanse(out.data(), out.size());
    error = "cipher failure";
    return std::nullopt;
  }
  if (!encrypt) {
    // The last byte tells the padding length, and every padding byte must repeat it: 32 bytes
    // ending in twelve 12s leave 20. The range check comes first and keeps the loop inside the
    // last block.
    size_t pad = out.back();
    bool padded = pad >= 1 && pad <= kBlock;
    for (size_t i = 0; padded && i < pad; ++i) padded = out[out.size() - 1 - i] == pad;
    if (!padded) {
      cleanse(out.data(), out.size());
      error = "bad decrypt";
      return std::nullopt;
    }
    out.resize(out.size() - pad);
  }
  return out;
}

std::string base64Encode(const Bytes& bytes) {
  // mbedTLS also writes a closing NUL and needs room for it, hence the extra byte; resize(n) then
  // drops it. 5 bytes need 8 characters, so 9 are reserved.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  size_t n = 0;
  mbedtls_base64_encode(reinterpret_cast<unsigned char*>(out.data()), out.size(), &n, bytes.data(),
                        bytes.size());
  out.resize(n);
  return out;
}

std::optional<Bytes> base64Decode(std::string_view text) {
  // Upper bound of three bytes per four characters; n is the true count, so "QQ==" reserves 3 and
  // keeps 1.
  Bytes out(text.size() / 4 * 3);
  size_t n = 0;
  if (mbedtls_base64_decode(out.data(), out.size(), &n,
                            reinterpret_cast<const unsigned char*>(text.data()), text.size()) != 0)
    return std::nullopt;
  out.resize(n);
  return out;
}

// A request for 600 bytes is filled as 256, 256 and 88. On false the buffer may be partly filled
// and must not be used.
bool randomBytes(uint8_t* out, size_t size) {
  // getentropy gives at most 256 bytes a call.
  for (size_t done = 0; done < size;) {
    size_t n = std::min<size_t>(size - done, 256);
    if (getentropy(out + done, n) != 0) return false;
    done += n;
  }
  return true;
}

void cleanse(void* data, size_t size) {
  if (size) mbedtls_platform_zeroize(data, size);
}

}  // namespace kit::crypto
