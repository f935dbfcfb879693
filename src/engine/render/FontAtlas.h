#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace horde {

/// One glyph as baked at one pixel size: where it sits in the atlas and how to place it.
struct GlyphInfo {
    glm::ivec2 atlasMin{0};  // texels; an empty glyph (a space) has a zero-sized box
    glm::ivec2 size{0};
    glm::vec2 offset{0.f};  // from the pen on the baseline to the box's top left, pixels, y down
    float advance = 0.f;    // pixels
};

/// A single-channel coverage texture that glyphs of every font and pixel size share, so a whole
/// screen of text draws from one texture. Glyphs are packed on shelves as they are first asked
/// for. When it fills up, `full()` is set and the owner resets it before the next frame; the GPU
/// side uploads the rows that `dirtyRows()` names.
class FontAtlas {
public:
    static constexpr int Size = 1024;  // texels each way; one byte each

    FontAtlas();

    /// Reserves a box of `size` texels; returns false (and marks the atlas full) when none is left.
    bool Allocate(glm::ivec2 size, glm::ivec2& atlasMin);
    std::uint8_t* Row(int y) { return _texels.data() + static_cast<std::size_t>(y) * Size; }
    const std::vector<std::uint8_t>& texels() const { return _texels; }
    void MarkDirty(int y0, int y1);

    /// Rows [first, second) changed since `ClearDirty`; first >= second when nothing did.
    glm::ivec2 dirtyRows() const { return {_dirtyMin, _dirtyMax}; }
    void ClearDirty();
    bool full() const { return _full; }
    /// Forgets every glyph; grows `generation()` so that cached glyph boxes are known stale.
    void Reset();
    std::uint32_t generation() const { return _generation; }

private:
    std::vector<std::uint8_t> _texels;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    int _dirtyMin = 0, _dirtyMax = Size;
    bool _full = false;
    std::uint32_t _generation = 1;
};

}  // namespace horde
