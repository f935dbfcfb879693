#pragma once

#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace horde {

/// The stored form of a save record: its JSON text in UTF-16LE, encrypted with AES-128-CBC
/// (PKCS#7) and written as standard Base64. Errors name the stage that failed and never carry
/// the text, the key or the cipher text.
class SaveDataCodec {
public:
    /// Stored values beyond this are refused before any decoding: a record is a few hundred bytes.
    static constexpr std::size_t MaxStoredSize = 1 << 20;

    static Result<std::string> Encode(std::string_view text, std::string_view key, std::string_view iv);
    static Result<std::string> Decode(std::string_view stored, std::string_view key, std::string_view iv);
};

}  // namespace horde
