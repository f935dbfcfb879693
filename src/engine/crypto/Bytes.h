#pragma once

#include <cstdint>
#include <vector>

namespace horde {

/// Raw bytes as the cipher and the text encodings pass them around.
using Bytes = std::vector<std::uint8_t>;

}  // namespace horde
