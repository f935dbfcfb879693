#include "engine/crypto/TextEncoding.h"

#include <gtest/gtest.h>

namespace horde {
namespace {

TEST(TextEncoding, EncodesCodeUnitsLittleEndianWithoutByteOrderMark) {
    struct Case {
        const char* utf8;
        Bytes utf16;
    };
    const Case cases[] = {
        {"", {}},                                  // empty stays empty, no BOM
        {"A", {0x41, 0x00}},                       // low byte first
        {"\u00e9", {0xE9, 0x00}},                  // two-byte UTF-8, one unit
        {"\u30be", {0xBE, 0x30}},                  // three-byte UTF-8, one unit
        {"\U0001F600", {0x3D, 0xD8, 0x00, 0xDE}},  // beyond U+FFFF: surrogate pair
        {"\U0010FFFF", {0xFF, 0xDB, 0xFF, 0xDF}},  // the last scalar value
        {"\ufeffA", {0xFF, 0xFE, 0x41, 0x00}},     // U+FEFF is text, kept as is
    };
    for (const Case& c : cases) {
        Result<Bytes> utf16 = TextEncoding::Utf8ToUtf16Le(c.utf8);
        ASSERT_TRUE(utf16.ok()) << utf16.error();
        EXPECT_EQ(utf16.value(), c.utf16) << c.utf8;
        Result<std::string> back = TextEncoding::Utf16LeToUtf8(c.utf16);
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(back.value(), c.utf8);
    }
}

TEST(TextEncoding, RoundTripsEveryScalarValue) {
    Bytes utf16;
    std::size_t expectedUtf8Length = 0;
    for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            continue;
        }
        auto push = [&](std::uint32_t unit) {
            utf16.push_back(static_cast<std::uint8_t>(unit));
            utf16.push_back(static_cast<std::uint8_t>(unit >> 8));
        };
        if (cp < 0x10000) {
            push(cp);
        } else {
            push(0xD800 + ((cp - 0x10000) >> 10));
            push(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
        expectedUtf8Length += cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    }
    Result<std::string> utf8 = TextEncoding::Utf16LeToUtf8(utf16);
    ASSERT_TRUE(utf8.ok()) << utf8.error();
    EXPECT_EQ(utf8.value().size(), expectedUtf8Length);
    Result<Bytes> back = TextEncoding::Utf8ToUtf16Le(utf8.value());
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_TRUE(back.value() == utf16);
}

TEST(TextEncoding, RejectsMalformedUtf8) {
    const char* cases[] = {
        "\x80",              // continuation byte without a lead
        "a\xBF",             // ditto after valid text
        "\xC0\x80",          // overlong NUL
        "\xC1\xBF",          // overlong U+007F
        "\xE0\x80\xAF",      // overlong '/' in three bytes
        "\xF0\x8F\xBF\xBF",  // overlong U+FFFF in four bytes
        "\xED\xA0\x80",      // encoded high surrogate U+D800
        "\xED\xBF\xBF",      // encoded low surrogate U+DFFF
        "\xF4\x90\x80\x80",  // U+110000, past the last code point
        "\xF5\x80\x80\x80",  // lead byte that can never occur
        "\xFF",              // ditto
        "\xE2\x82",          // truncated three-byte sequence
        "\xF0\x9F\x98",      // truncated four-byte sequence
        "\xE2\x28\xA1",      // second byte not a continuation
        "\xF0\x9F\x98\x41",  // fourth byte not a continuation
    };
    for (const char* text : cases) {
        EXPECT_FALSE(TextEncoding::Utf8ToUtf16Le(text).ok()) << testing::PrintToString(text);
    }
}

TEST(TextEncoding, RejectsMalformedUtf16) {
    struct Case {
        Bytes bytes;
        const char* reason;
    };
    const Case cases[] = {
        {{0x41}, "odd byte count"},
        {{0x41, 0x00, 0x42}, "odd byte count after a whole unit"},
        {{0x3D, 0xD8}, "high surrogate at the end"},
        {{0x3D, 0xD8, 0x41, 0x00}, "high surrogate followed by a plain unit"},
        {{0x3D, 0xD8, 0x3D, 0xD8}, "two high surrogates"},
        {{0x00, 0xDE}, "low surrogate alone"},
        {{0x00, 0xDE, 0x3D, 0xD8}, "pair in reversed order"},
        {{0x3D, 0xD8, 0x00}, "high surrogate with half a unit after it"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(TextEncoding::Utf16LeToUtf8(c.bytes).ok()) << c.reason;
    }
}

}  // namespace
}  // namespace horde
