/*
 * Packs glyph boxes left to right on shelves of a one-byte-per-texel picture, opens a new shelf
 * below the tallest box when a row runs out, and tracks which rows changed and whether space ran
 * out.
 */
#include "engine/render/FontAtlas.h"

#include <algorithm>
#include <cstring>

namespace horde {

namespace {
constexpr int Padding = 1;  // a texel of space keeps linear filtering from bleeding neighbours in
}

FontAtlas::FontAtlas() : _texels(static_cast<std::size_t>(Size) * Size, 0) {}

bool FontAtlas::Allocate(glm::ivec2 size, glm::ivec2& atlasMin) {
    const int w = size.x + Padding, h = size.y + Padding;
    if (w > Size || h > Size) {
        _full = true;
        return false;
    }
    if (_shelfX + w > Size) {
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    if (_shelfY + h > Size) {
        _full = true;
        return false;
    }
    atlasMin = {_shelfX, _shelfY};
    _shelfX += w;
    _shelfHeight = std::max(_shelfHeight, h);
    return true;
}

void FontAtlas::MarkDirty(int y0, int y1) {
    _dirtyMin = std::min(_dirtyMin, y0);
    _dirtyMax = std::max(_dirtyMax, y1);
}

// The empty range is inverted, (1024, 0), so the min and max in the next MarkDirty take exactly
// its rows.
void FontAtlas::ClearDirty() {
    _dirtyMin = Size;
    _dirtyMax = 0;
}

void FontAtlas::Reset() {
    std::memset(_texels.data(), 0, _texels.size());
    _shelfX = _shelfY = _shelfHeight = 0;
    _full = false;
    ++_generation;
    _dirtyMin = 0;
    _dirtyMax = Size;
}

}  // namespace horde
