#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/crypto/Bytes.h"

namespace horde {

/// Conversions between UTF-8 text and UTF-16 little-endian bytes (two bytes per code unit, no
/// byte-order mark; characters beyond U+FFFF as surrogate pairs). Both directions refuse
/// malformed input with the offset of the problem instead of substituting characters, so a
/// damaged record is noticed rather than silently altered.
class TextEncoding {
public:
    /// Rejects invalid UTF-8: stray continuation bytes, truncated sequences, overlong forms,
    /// encoded surrogates (U+D800-U+DFFF) and values above U+10FFFF.
    static Result<Bytes> Utf8ToUtf16Le(std::string_view text);

    /// Rejects an odd byte count and unpaired or reversed surrogates. A leading U+FEFF is kept
    /// as a character, not taken as a byte-order mark.
    static Result<std::string> Utf16LeToUtf8(std::span<const std::uint8_t> bytes);
};

}  // namespace horde
