#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/crypto/Bytes.h"

namespace horde {

/// Standard Base64: alphabet A-Z a-z 0-9 + /, '=' padding to a multiple of 4, no line breaks.
class Base64 {
public:
    static std::string Encode(std::span<const std::uint8_t> bytes);

    /// Strict: accepts exactly what Encode produces. Rejects characters outside the alphabet
    /// (whitespace and the URL-safe '-' '_' included), a length that is not a multiple of 4,
    /// '=' anywhere but the last one or two places, and unused low bits that are not zero, so
    /// that every text has at most one meaning.
    static Result<Bytes> Decode(std::string_view text);
};

}  // namespace horde
