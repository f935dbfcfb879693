#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/crypto/Bytes.h"

namespace horde {

/// AES-128 in CBC mode with PKCS#7 padding. Stateless: every call takes the key and the IV,
/// each exactly 16 bytes (the game passes the UTF-8 bytes of its two build-setting texts).
class Cipher {
public:
    static constexpr std::size_t KeySize = 16;
    static constexpr std::size_t BlockSize = 16;

    /// The ciphertext is 1 to 16 bytes longer than `plain` and a whole number of blocks.
    static Result<Bytes> Encrypt(std::span<const std::uint8_t> plain, std::string_view key, std::string_view iv);

    /// Fails on a length that is not a positive whole number of blocks and on bad padding, which
    /// is what a wrong key or a damaged value usually produces. A wrong key can still, about once
    /// in 256 tries, unpad cleanly and give garbage: callers validate what they decode.
    static Result<Bytes> Decrypt(std::span<const std::uint8_t> cipher, std::string_view key, std::string_view iv);
};

}  // namespace horde
