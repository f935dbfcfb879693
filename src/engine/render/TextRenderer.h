#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Result.h"
#include "engine/render/FontAtlas.h"
#include "engine/ui/TextLabel.h"

namespace horde {

struct TextStyle {
    float pixelSize = 28.f;  // the font's line size in screen pixels
    bool bold = false;
    TextAlignment alignment = TextAlignment::TopLeft;
    bool wrap = true;
    glm::vec4 color{1.f};  // for text outside colour tags
    /// A rim round each glyph, `outlineWidth` pixels wide, at the glyph's own alpha times the
    /// outline colour's; layout ignores it.
    glm::vec4 outlineColor{0.f, 0.f, 0.f, 1.f};
    float outlineWidth = 0.f;
    /// Without wrapping, a line wider than the rectangle is cut short and ends in an ellipsis
    /// ("\u2026") that stays inside it.
    bool ellipsis = false;
};

/// Text placed in a rectangle: one quad per visible glyph, in screen pixels (y down).
struct TextLayout {
    struct Glyph {
        glm::vec2 min{0.f}, max{0.f};      // pixels
        glm::vec2 uvMin{0.f}, uvMax{0.f};  // atlas texels
        glm::vec4 color{1.f};
    };
    struct Line {
        int firstChar = 0;  // into the text's code points, tags removed
        int charCount = 0;
        float left = 0.f;   // pixels, where the line starts after alignment
        float width = 0.f;  // pixels, trailing spaces not counted
        float baseline = 0.f;
    };
    std::vector<Glyph> glyphs;
    std::vector<Line> lines;
    glm::vec2 size{0.f};  // widest line, and line height times the line count
    float lineHeight = 0.f;

    void Clear() {
        glyphs.clear();
        lines.clear();
        size = glm::vec2(0.f);
        lineHeight = 0.f;
    }
};

/// Lays out UTF-8 text with DejaVu Sans (regular and bold) through stb_truetype and bakes the
/// glyphs it needs into a shared `FontAtlas`, once per pixel size. Rich text: `<color=#rrggbb>`
/// (or `#rrggbbaa`) ... `</color>` and `<b>` ... `</b>`; any other `<` is printed. Needs no GPU,
/// so layout is testable headless.
class TextRenderer {
public:
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    Status LoadFonts(const std::string& regularPath, const std::string& boldPath);
    /// Looks in `resourceRoot`/fonts first, then where the system's DejaVu package puts them.
    Status LoadDefaultFonts(const std::string& resourceRoot);
    bool ready() const;

    /// Lays `text` out inside the rectangle [rectMin, rectMax] (pixels); `out` is cleared first.
    /// Without wrapping, or in a rectangle of no width, lines break only at '\n'.
    void Layout(std::string_view text, const TextStyle& style, glm::vec2 rectMin, glm::vec2 rectMax, TextLayout& out);
    /// The size the text takes when wrapped at `maxWidth` pixels (0: no wrapping).
    glm::vec2 Measure(std::string_view text, float pixelSize, bool bold = false, float maxWidth = 0.f);
    float LineHeight(float pixelSize, bool bold = false) const;

    FontAtlas& atlas() { return _atlas; }
    /// Empties the atlas if it filled up during the last frame; call before laying out a frame.
    void BeginFrame();

    /// Sizes are rounded to whole pixels and kept in this range, which bounds the atlas's use.
    static constexpr int MinPixelSize = 4;
    static constexpr int MaxPixelSize = 128;

private:
    struct Font;
    struct Char {
        std::uint32_t codepoint;
        glm::vec4 color;
        int font;
    };
    const GlyphInfo& Glyph(int font, int pixelSize, std::uint32_t codepoint);
    void Decode(std::string_view text, const TextStyle& style);
    /// Ends `line` in an ellipsis at the last character after which it still fits `maxWidth`.
    void CutWithEllipsis(TextLayout::Line& line, int px, float maxWidth);
    static constexpr std::uint32_t Ellipsis = 0x2026;

    std::unique_ptr<Font> _fonts[2];
    FontAtlas _atlas;
    std::unordered_map<std::uint64_t, GlyphInfo> _glyphs;
    GlyphInfo _missing;
    std::vector<Char> _chars;      // reused between layouts
    std::vector<float> _advances;  // per char, pixels, kerning with the previous char included
    std::vector<glm::vec4> _colorStack;
};

}  // namespace horde
