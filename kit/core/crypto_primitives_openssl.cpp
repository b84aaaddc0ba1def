// The kit's cryptographic building blocks on OpenSSL (the desktop build).
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <memory>

#include "kit/core/crypto_primitives.h"

namespace kit::crypto {
namespace {
// Takes the oldest queued error as the reason and empties the rest of OpenSSL's queue, so a later
// failure doesn't report a stale one.
std::string cipherError() {
  unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (!code) return "cipher failure";
  char buf[256];
  ERR_error_string_n(code, buf, sizeof buf);
  return buf;
}
}  // namespace

Sha1Digest sha1(const uint8_t* data, size_t size) {
  Sha1Digest out;
  SHA1(data, size, out.data());
  return out;
}

// OpenSSL adds, checks and strips the PKCS#7 padding itself. The steps are chained with &&, so the
// first failure, a null context included, stops the rest; the context is freed on every path.
std::optional<Bytes> aes256Cbc(bool encrypt, const uint8_t* key, const uint8_t* iv,
                               const Bytes& input, std::string& error) {
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                      &EVP_CIPHER_CTX_free);
  // Padding can add up to one block, so 16 input bytes encrypt to 32.
  Bytes out(input.size() + 16);
  int n1 = 0, n2 = 0;
  bool ok =
      ctx &&
      EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key, iv, encrypt ? 1 : 0) == 1 &&
      EVP_CipherUpdate(ctx.get(), out.data(), &n1, input.data(), static_cast<int>(input.size())) ==
          1 &&
      EVP_CipherFinal_ex(ctx.get(), out.data() + n1, &n2) == 1;
  if (!ok) {
    // A failed decryption may already have written plain text here, so it is wiped before the
    // buffer is freed.
    cleanse(out.data(), out.size());
    error = cipherError();
    return std::nullopt;
  }
  out.resize(static_cast<size_t>(n1 + n2));
  return out;
}

std::string base64Encode(const Bytes& bytes) {
  // Four characters per started group of three, so 5 bytes give 8. EVP_EncodeBlock's closing NUL
  // falls on the string's own terminator and isn't counted in n.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                          static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

// Relies on text already checked to be well formed; otherwise the count of '=' could exceed the
// decoded bytes. "QQ==" decodes to n = 3 with pad = 2, leaving 1 byte.
std::optional<Bytes> base64Decode(std::string_view text) {
  size_t pad = 0;
  for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) ++pad;
  Bytes out(text.size() / 4 * 3);
  int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  // The block decoder counts the padding's zero bytes too.
  out.resize(static_cast<size_t>(n) - pad);
  return out;
}

bool randomBytes(uint8_t* out, size_t size) {
  // RAND_bytes reports failure as 0 or -1, so only an exact 1 counts as success.
  return RAND_bytes(out, static_cast<int>(size)) == 1;
}

void cleanse(void* data, size_t size) {
  // An empty vector's data() may be null, so a size of zero skips the call.
  if (size) OPENSSL_cleanse(data, size);
}

}  // namespace kit::crypto
