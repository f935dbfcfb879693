/*
 * Checks AES-128-CBC encryption with padding from several sides: a known four-block vector, a text
 * pipeline ending in base64, plaintext lengths from 0 to 48, refused inputs, and wrong keys or
 * damaged data. Encrypt and Decrypt return a Result, so the tests look at ok() before they read
 * value(). Two helpers turn hex into Bytes and Bytes into the strings passed as key and IV. Tests
 * without a vector of their own share one 16-character key and IV.
 */
#include "engine/crypto/Cipher.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/crypto/Base64.h"
#include "engine/crypto/TextEncoding.h"

namespace horde {
namespace {

// Reads two digits at a time, so "2b7e" gives 0x2b, 0x7e. Testing i + 1 against the size drops an
// odd last digit and is also right for an empty string, where size() - 1 would wrap round.
Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

// Built from the iterator range so that zero bytes survive: the IV below starts with 00 and would
// be empty if read as a C string.
std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

constexpr std::string_view Key = "0123456789abcdef";
constexpr std::string_view Iv = "fedcba9876543210";

TEST(Cipher, MatchesPublishedAesCbcVectorWithOnePaddingBlock) {
    // The four-block AES-128-CBC example of NIST SP 800-38A (F.2.1); a whole number of blocks
    // gains a full block of padding.
    const std::string key = AsText(FromHex("2b7e151628aed2a6abf7158809cf4f3c"));
    const std::string iv = AsText(FromHex("000102030405060708090a0b0c0d0e0f"));
    const Bytes plain = FromHex(
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    // 80 bytes for 64 of plaintext: the last 16 are the encrypted padding block.
    const Bytes expected = FromHex(
        "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
        "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"
        "8cb82807230e1321d3fae00d18cc2012");

    Result<Bytes> cipher = Cipher::Encrypt(plain, key, iv);
    ASSERT_TRUE(cipher.ok()) << cipher.error();
    EXPECT_EQ(cipher.value(), expected);
    // Decrypts the published bytes rather than the output above, so this direction is pinned on
    // its own.
    Result<Bytes> back = Cipher::Decrypt(expected, key, iv);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value(), plain);
}

TEST(Cipher, StoredValuePipelineMatchesIndependentlyComputedValue) {
    // Computed outside the game: UTF-16LE through iconv, AES-128-CBC through the openssl tool,
    // then base64. Pins the order of the steps and the byte layout of each.
    const std::string text = "Zo\u00eb \U0001F600";
    // Six UTF-16 units, since the emoji takes a surrogate pair, make 12 bytes. Four bytes of
    // padding fill one block, which is 24 characters in base64.
    Result<Bytes> plain = TextEncoding::Utf8ToUtf16Le(text);
    ASSERT_TRUE(plain.ok());
    Result<Bytes> cipher = Cipher::Encrypt(plain.value(), Key, Iv);
    ASSERT_TRUE(cipher.ok());
    EXPECT_EQ(Base64::Encode(cipher.value()), "UyyCfbi1C8/D7tsB6+aAfA==");
}

TEST(Cipher, PadsEveryLengthWithOneToSixteenBytesAndRoundTrips) {
    for (std::size_t length = 0; length <= 48; ++length) {
        Bytes plain(length);
        for (std::size_t i = 0; i < length; ++i) {
            plain[i] = static_cast<std::uint8_t>(i * 37 + length);
        }
        Result<Bytes> cipher = Cipher::Encrypt(plain, Key, Iv);
        ASSERT_TRUE(cipher.ok()) << cipher.error();
        // Lengths 0 and 15 both give 16 bytes, but 16 gives 32: without the extra block, the end
        // of the text could be mistaken for padding.
        EXPECT_EQ(cipher.value().size(), (length / 16 + 1) * 16) << "plaintext of " << length << " bytes";
        Result<Bytes> back = Cipher::Decrypt(cipher.value(), Key, Iv);
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(back.value(), plain);
    }
}

TEST(Cipher, RejectsBadKeysAndCiphertextLengths) {
    const Bytes block(16, 0x42);
    struct Case {
        Bytes cipher;
        std::string key;
        std::string iv;
        const char* reason;
    };
    // Each row spoils one argument and keeps the other two valid, so a refusal can be put down to
    // that argument.
    const Case cases[] = {
        {{}, std::string(Key), std::string(Iv), "empty ciphertext holds not even the padding"},
        {Bytes(15, 1), std::string(Key), std::string(Iv), "shorter than one block"},
        {Bytes(17, 1), std::string(Key), std::string(Iv), "not a whole number of blocks"},
        {block, "short key", std::string(Iv), "key of 9 bytes"},
        {block, std::string(Key) + "x", std::string(Iv), "key of 17 bytes"},
        {block, std::string(Key), "", "empty IV"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Cipher::Decrypt(c.cipher, c.key, c.iv).ok()) << c.reason;
    }
    EXPECT_FALSE(Cipher::Encrypt(block, "short key", Iv).ok());
    EXPECT_FALSE(Cipher::Encrypt(block, Key, "short iv").ok());
}

TEST(Cipher, WrongKeyOrDamagedDataFailsOrYieldsOtherBytes) {
    const std::string_view text = "{\"coin\":100,\"username\":\"Player Name\"}";
    const Bytes plain(text.begin(), text.end());
    Result<Bytes> cipher = Cipher::Encrypt(plain, Key, Iv);
    ASSERT_TRUE(cipher.ok());

    int rejected = 0;
    for (int k = 0; k < 64; ++k) {
        std::string wrongKey(Key);
        // Gives 64 different wrong keys: k % 16 picks the byte and 1 + k / 16 the nonzero change.
        // For k = 17, byte 1 is XORed with 2, turning '1' into '3'.
        wrongKey[static_cast<std::size_t>(k) % 16] ^= static_cast<char>(1 + k / 16);
        Result<Bytes> back = Cipher::Decrypt(cipher.value(), wrongKey, Iv);
        EXPECT_TRUE(!back.ok() || back.value() != plain) << "wrong key " << k << " decrypted the record";
        rejected += back.ok() ? 0 : 1;
    }
    // Bad padding is how a wrong key is normally noticed; about 1 in 256 keys slips through.
    EXPECT_GE(rejected, 60);

    Bytes damaged = cipher.value();
    // The record is 37 bytes, so the last block holds 5 of text and 11 of padding. One flipped
    // ciphertext bit scrambles that whole block, not just one byte.
    damaged.back() ^= 0x01;
    Result<Bytes> back = Cipher::Decrypt(damaged, Key, Iv);
    EXPECT_TRUE(!back.ok() || back.value() != plain);
}

}  // namespace
}  // namespace horde
