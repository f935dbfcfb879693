#pragma once

#include <string>
#include <string_view>

namespace horde {

/// SHA-256, for telling whether stored bytes are still the ones written. Not a secret: anyone
/// who can change the bytes can also write a matching digest.
class Digest {
public:
    /// The 64 lowercase hexadecimal digits of the SHA-256 of `bytes`.
    static std::string Sha256Hex(std::string_view bytes);
};

}  // namespace horde
