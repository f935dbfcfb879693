/*
 * Converts record text to its stored form and back. Decode undoes the stages of Encode in reverse
 * order, so a change to one needs its counterpart in the other. The first stage that fails ends
 * the call with its own message.
 */
#include "game/data/SaveDataCodec.h"

#include "engine/crypto/Base64.h"
#include "engine/crypto/Cipher.h"
#include "engine/crypto/TextEncoding.h"

namespace horde {

Result<std::string> SaveDataCodec::Encode(std::string_view text, std::string_view key, std::string_view iv) {
    auto plain = TextEncoding::Utf8ToUtf16Le(text);
    if (!plain) return Result<std::string>::Fail("the text is not valid UTF-8");
    auto cipher = Cipher::Encrypt(plain.value(), key, iv);
    if (!cipher) return Result<std::string>::Fail("encryption failed (" + cipher.error() + ")");
    return Result<std::string>::Ok(Base64::Encode(cipher.value()));
}

// Needs the key and iv that Encode was given.
Result<std::string> SaveDataCodec::Decode(std::string_view stored, std::string_view key, std::string_view iv) {
    // Counts Base64 characters: exactly 1048576 still pass, which decode to at most 786432 bytes.
    if (stored.size() > MaxStoredSize) return Result<std::string>::Fail("the value is too large");
    auto cipher = Base64::Decode(stored);
    if (!cipher) return Result<std::string>::Fail("the value is not Base64");
    auto plain = Cipher::Decrypt(cipher.value(), key, iv);
    if (!plain) return Result<std::string>::Fail("the value does not decrypt");
    auto text = TextEncoding::Utf16LeToUtf8(plain.value());
    if (!text) return Result<std::string>::Fail("the decrypted bytes are not valid UTF-16LE");
    return Result<std::string>::Ok(std::move(text.value()));
}

}  // namespace horde
