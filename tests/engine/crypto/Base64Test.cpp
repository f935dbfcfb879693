#include "engine/crypto/Base64.h"

#include <gtest/gtest.h>

namespace horde {
namespace {

Bytes Of(std::string_view text) { return Bytes(text.begin(), text.end()); }

TEST(Base64, EncodesAndDecodesStandardVectors) {
    struct Case {
        Bytes bytes;
        const char* text;
    };
    const Case cases[] = {
        {Of(""), ""},                                 // nothing at all is a valid empty text
        {Of("f"), "Zg=="},                            // one byte left over: two '='
        {Of("fo"), "Zm8="},                           // two bytes left over: one '='
        {Of("foo"), "Zm9v"},                          // whole group, no padding
        {Of("foobar"), "Zm9vYmFy"},                   // two whole groups
        {Bytes{0xFB, 0xFF, 0xBF}, "+/+/"},            // the last two alphabet letters
        {Bytes{0x00, 0x10, 0x83, 0x10}, "ABCDEA=="},  // zero bytes are data, not terminators
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Base64::Encode(c.bytes), c.text);
        Result<Bytes> decoded = Base64::Decode(c.text);
        ASSERT_TRUE(decoded.ok()) << c.text << ": " << decoded.error();
        EXPECT_EQ(decoded.value(), c.bytes) << c.text;
    }
}

TEST(Base64, RoundTripsEveryByteValueAtEveryOffset) {
    Bytes bytes(256 + 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i);
    }
    for (std::size_t length = 256; length <= bytes.size(); ++length) {
        const Bytes part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        const std::string text = Base64::Encode(part);
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
        Result<Bytes> back = Base64::Decode(text);
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(back.value(), part);
    }
}

TEST(Base64, RejectsMalformedText) {
    const char* cases[] = {
        "Zg",          // padding left out
        "Zg=",         // length not a multiple of 4
        "Zm9vY",       // ditto, longer
        "Z===",        // three '=' cannot occur
        "====",        // padding alone
        "=Zg=",        // '=' before data
        "Zg==Zg==",    // padding in the middle
        "Zm9v\n",      // line break
        "Zm 9",        // space
        "Zm9-",        // URL-safe alphabet is a different encoding
        "Zm9_",        // ditto
        "Zh==",        // spare bits set: would be a second spelling of "Zg=="
        "Zm9=",        // spare bits set with one '='
        "Zm\xC3\xA9",  // non-ASCII
    };
    for (const char* text : cases) {
        EXPECT_FALSE(Base64::Decode(text).ok()) << '"' << text << '"';
    }
    EXPECT_FALSE(Base64::Decode(std::string_view("Zm\0v", 4)).ok()) << "embedded NUL";
}

}  // namespace
}  // namespace horde
