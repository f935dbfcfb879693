/*
 * Converts between bytes and Base64 text, three bytes to four characters at a time through a
 * 24-bit group. Encode indexes the alphabet directly, while Decode uses a reverse table built from
 * the same alphabet at compile time, so the two cannot disagree. Decode stops at the first problem
 * and returns a failure instead of partial bytes.
 */
#include "engine/crypto/Base64.h"

#include <array>

namespace horde {
namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Cannot clash with a real entry, since those run from 0 to 63.
constexpr std::uint8_t Invalid = 0xFF;

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    table.fill(Invalid);
    for (std::uint8_t i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(Alphabet[i])] = i;
    }
    return table;
}
constexpr std::array<std::uint8_t, 256> DecodeTable = MakeDecodeTable();

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes need 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // "Man" is 4D 61 6E, which splits into 19, 22, 5, 46 and gives "TWFu".
        const std::uint32_t group = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        text += Alphabet[group >> 18];
        text += Alphabet[group >> 12 & 63];
        text += Alphabet[group >> 6 & 63];
        text += Alphabet[group & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Absent bytes count as zero bits, which Decode later insists on: "M" alone gives "TQ=="
        // and "Ma" gives "TWE=".
        const std::uint32_t group = bytes[i] << 16 | (rest == 2 ? bytes[i + 1] << 8 : 0);
        text += Alphabet[group >> 18];
        text += Alphabet[group >> 12 & 63];
        text += rest == 2 ? Alphabet[group >> 6 & 63] : '=';
        text += '=';
    }
    return text;
}

Result<Bytes> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return Result<Bytes>::Fail("Base64 text length " + std::to_string(text.size()) + " is not a multiple of 4");
    }
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        // The length is a non-zero multiple of 4 here, so a second-last character exists. An '='
        // further forward is not counted and fails the table lookup below.
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    }
    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3);
    const std::size_t dataLength = text.size() - padding;
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < dataLength; ++i) {
        const std::uint8_t sextet = DecodeTable[static_cast<unsigned char>(text[i])];
        if (sextet == Invalid) {
            return Result<Bytes>::Fail("Base64 text has an invalid character at offset " + std::to_string(i));
        }
        group = group << 6 | sextet;
        if (i % 4 == 3) {
            bytes.push_back(static_cast<std::uint8_t>(group >> 16));
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
            bytes.push_back(static_cast<std::uint8_t>(group));
            group = 0;
        }
    }
    // The last group held 4 - padding characters: 2 give one byte (4 spare bits), 3 give two
    // bytes (2 spare bits).
    if (padding == 2) {
        // "TQ==" leaves 19 and 16, so the low four bits are 0 and the rest is 'M'. "TR==" would
        // decode to the same byte, so it is refused.
        if (group & 0xF) {
            return Result<Bytes>::Fail("Base64 text has non-zero bits before its padding");
        }
        bytes.push_back(static_cast<std::uint8_t>(group >> 4));
    } else if (padding == 1) {
        if (group & 0x3) {
            return Result<Bytes>::Fail("Base64 text has non-zero bits before its padding");
        }
        // Three characters hold 18 bits: the first byte sits above bit 10, the second above the 2
        // spare bits.
        bytes.push_back(static_cast<std::uint8_t>(group >> 10));
        bytes.push_back(static_cast<std::uint8_t>(group >> 2));
    }
    return Result<Bytes>::Ok(std::move(bytes));
}

}  // namespace horde
