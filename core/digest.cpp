/*
 * Hashes a text with libcrypto's one-shot call and spells the bytes in hex, throwing when the call
 * fails.
 */
#include "core/digest.h"

#include <stdexcept>

#include <openssl/evp.h>

std::string 摘要SHA256(std::string_view 文本) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(文本.data(), 文本.size(), md, &len, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed in libcrypto");
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(len * 2);
  for (unsigned int i = 0; i < len; ++i) {
    // High nibble first: 0x3f becomes "3f".
    out.push_back(hex[md[i] >> 4]);
    out.push_back(hex[md[i] & 0xf]);
  }
  return out;
}
