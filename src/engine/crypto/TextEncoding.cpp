/*
 * Transcodes strictly between UTF-8 and UTF-16LE, one code point at a time. Each direction
 * validates a whole sequence before appending it through PushUtf8 or PushUnit, which do no
 * checking themselves. The first malformed sequence ends the conversion with a failure, and the
 * output built so far is dropped.
 */
#include "engine/crypto/TextEncoding.h"

namespace horde {
namespace {

// Expects a unit of at most 0xFFFF and writes the low byte first: 0x20AC becomes AC 20.
void PushUnit(Bytes& out, std::uint32_t unit) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

// Picks the shortest form that holds the code point, so the result never contains overlong
// sequences: U+20AC becomes E2 82 AC. The caller must have ruled out lone surrogates.
void PushUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

Result<Bytes> TextEncoding::Utf8ToUtf16Le(std::string_view text) {
    Bytes out;
    // ASCII grows the most, from one byte to two, so this is an upper bound.
    out.reserve(text.size() * 2);
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t cp = 0;
        // Bounds on the second byte fold the overlong, surrogate and above-U+10FFFF checks into
        // one place (the well-formed byte sequences table of the Unicode standard).
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            length = 1;
            cp = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
            // After E0, a second byte below A0 would be overlong; after ED, one above 9F would
            // encode a surrogate.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
            // After F0, a second byte below 90 would be overlong; after F4, one above 8F would
            // pass U+10FFFF.
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return Result<Bytes>::Fail("invalid UTF-8 lead byte at offset " + std::to_string(i));
        }
        // Must come before the loop below, which reads length - 1 bytes past the lead without its
        // own bounds check.
        if (text.size() - i < length) {
            return Result<Bytes>::Fail("truncated UTF-8 sequence at offset " + std::to_string(i));
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            // Only the second byte has the narrowed range; later ones take the full 80 to BF.
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
                return Result<Bytes>::Fail("invalid UTF-8 sequence at offset " + std::to_string(i));
            }
            cp = cp << 6 | (next & 0x3F);
        }
        if (cp < 0x10000) {
            PushUnit(out, cp);
        } else {
            // Leaves 20 bits, split ten and ten: U+1F600 becomes 0xF600, then D83D and DE00.
            cp -= 0x10000;
            PushUnit(out, 0xD800 | cp >> 10);
            PushUnit(out, 0xDC00 | (cp & 0x3FF));
        }
        i += length;
    }
    return Result<Bytes>::Ok(std::move(out));
}

Result<std::string> TextEncoding::Utf16LeToUtf8(std::span<const std::uint8_t> bytes) {
    if (bytes.size() % 2 != 0) {
        return Result<std::string>::Fail("UTF-16LE data has an odd byte count " + std::to_string(bytes.size()));
    }
    std::string out;
    // A single unit needs at most three bytes, and a surrogate pair needs four for its two units.
    out.reserve(bytes.size() / 2 * 3);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const std::uint32_t unit = bytes[i] | bytes[i + 1] << 8;
        if (IsLowSurrogate(unit)) {
            return Result<std::string>::Fail("unpaired low surrogate at byte offset " + std::to_string(i));
        }
        if (!IsHighSurrogate(unit)) {
            PushUtf8(out, unit);
            continue;
        }
        // At the end of the data 0 stands in for the missing unit; it is not a low surrogate, so
        // the check below reports the lone high one.
        const std::uint32_t next = i + 3 < bytes.size() ? bytes[i + 2] | bytes[i + 3] << 8 : 0;
        if (!IsLowSurrogate(next)) {
            return Result<std::string>::Fail("unpaired high surrogate at byte offset " + std::to_string(i));
        }
        PushUtf8(out, 0x10000 + ((unit - 0xD800) << 10 | (next - 0xDC00)));
        // Skips the low half, on top of the loop's own step.
        i += 2;
    }
    return Result<std::string>::Ok(std::move(out));
}

}  // namespace horde
