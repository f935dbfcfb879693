/*
 * Hashes the input in one OpenSSL call and writes the digest as hex text, high half of each byte
 * first.
 */
#include "engine/crypto/Digest.h"

#include <openssl/evp.h>

#include <cstddef>

namespace horde {

std::string Digest::Sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // Failure returns an empty string, distinguishable by length from a 64-digit digest.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr) != 1) return {};
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(static_cast<std::size_t>(size) * 2);
    for (unsigned int i = 0; i < size; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

}  // namespace horde
