/*
 * Turns UTF-8 text with colour and bold tags into placed glyph quads, baking each glyph with
 * stb_truetype into a shared atlas when it is first needed. Layout decodes the text into _chars,
 * fills _advances beside it, breaks the lines, then aligns them and emits quads; Measure takes the
 * same path and keeps only the size. Those buffers are scratch space that the next Layout
 * overwrites. Both fonts must be loaded first, or Layout returns an empty result. BeginFrame
 * belongs before a frame's layouts, since emptying the atlas makes earlier quads' texture
 * coordinates stale.
 */
#include "engine/render/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace horde {

// The stb font info points into `bytes`, so the two live together and `bytes` must not change
// after the font is initialised.
struct TextRenderer::Font {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  // font units
};

namespace {

// A file that cannot be opened and an empty one both come back as an empty vector, which LoadFonts
// treats as a failure.
std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa"; false for anything else.
bool ParseColor(std::string_view hex, glm::vec4& out) {
    if (hex.size() != 7 && hex.size() != 9) return false;
    if (hex[0] != '#') return false;
    float c[4] = {0.f, 0.f, 0.f, 1.f};  // six digits: opaque
    // Seven characters give i = 0 to 2 and leave alpha at its default; nine give i = 0 to 3.
    for (std::size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
        const int hi = HexDigit(hex[1 + i * 2]), lo = HexDigit(hex[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        c[i] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    // Written only once every digit has parsed, so a failed call leaves the caller's colour alone.
    out = glm::vec4(c[0], c[1], c[2], c[3]);
    return true;
}

// One code point from UTF-8; malformed bytes read as U+FFFD and advance one byte.
std::uint32_t NextCodepoint(std::string_view s, std::size_t& i) {
    // Plain char may be signed, and then a byte of 0x80 or more would compare as below 0x80 and
    // pass for ASCII.
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    std::uint32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // The sequence's last byte would lie past the end of the text, so this must come before the
    // loop reads it.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is read again as
            // a character of its own.
            ++i;
            return 0xFFFD;
        }
        // Each following byte adds six bits: E2 80 A6 starts at 0x2, becomes 0x80, then 0x2026,
        // the ellipsis.
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// Whole pixel sizes let nearby sizes share glyphs in the cache, and LineHeight and Layout both
// round here so that they agree.
int RoundPixelSize(float size) {
    return std::clamp(static_cast<int>(std::lround(size)), TextRenderer::MinPixelSize, TextRenderer::MaxPixelSize);
}

}  // namespace

TextRenderer::TextRenderer() = default;
// Defined here because destroying the owned fonts needs the complete Font type.
TextRenderer::~TextRenderer() = default;

Status TextRenderer::LoadFonts(const std::string& regularPath, const std::string& boldPath) {
    const std::string paths[2] = {regularPath, boldPath};
    for (int k = 0; k < 2; ++k) {
        auto font = std::make_unique<Font>();
        font->bytes = ReadFile(paths[k]);
        if (font->bytes.empty()) return Status::Fail("Cannot read the font '" + paths[k] + "'.");
        // For a font collection this finds its first font; a negative result means the data is not
        // a font.
        const int offset = stbtt_GetFontOffsetForIndex(font->bytes.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&font->info, font->bytes.data(), offset)) {
            return Status::Fail("The font '" + paths[k] + "' is not a TrueType font.");
        }
        stbtt_GetFontVMetrics(&font->info, &font->ascent, &font->descent, &font->lineGap);
        _fonts[k] = std::move(font);
    }
    // Cached glyphs belong to the fonts just replaced and point into the atlas, so both are
    // emptied together.
    _glyphs.clear();
    _atlas.Reset();
    return Status::Ok();
}

Status TextRenderer::LoadDefaultFonts(const std::string& resourceRoot) {
    const std::string folders[] = {resourceRoot + "/fonts", "/usr/share/fonts/truetype/dejavu"};
    std::string tried;
    // The first folder that yields both weights wins; the errors of the others are kept for the
    // final message.
    for (const std::string& folder : folders) {
        Status s = LoadFonts(folder + "/DejaVuSans.ttf", folder + "/DejaVuSans-Bold.ttf");
        if (s) return s;
        tried += (tried.empty() ? "" : " ") + s.error();
    }
    return Status::Fail("No DejaVu Sans font found (install fonts-dejavu-core). " + tried);
}

bool TextRenderer::ready() const { return _fonts[0] && _fonts[1]; }

void TextRenderer::BeginFrame() {
    // The atlas is emptied only when it has run full, and only here, because quads laid out during
    // a frame still refer to their places in it.
    if (!_atlas.full()) return;
    _atlas.Reset();
    _glyphs.clear();
}

float TextRenderer::LineHeight(float pixelSize, bool bold) const {
    if (!ready()) return 0.f;
    const Font& f = *_fonts[bold ? 1 : 0];
    const float scale = stbtt_ScaleForPixelHeight(&f.info, static_cast<float>(RoundPixelSize(pixelSize)));
    // Descent is negative below the baseline, so subtracting it adds height. With ascent 1900,
    // descent -500 and gap 300, 20 pixels scale by 20/2400 and give 22.5, rounded up to 23.
    return std::ceil(static_cast<float>(f.ascent - f.descent + f.lineGap) * scale);
}

const GlyphInfo& TextRenderer::Glyph(int font, int pixelSize, std::uint32_t codepoint) {
    // The code point takes the low 24 bits, the pixel size the 16 above and the font the bits from
    // 40 up, so a size must stay below 65536.
    const std::uint64_t key = (static_cast<std::uint64_t>(font) << 40) | (static_cast<std::uint64_t>(pixelSize) << 24) |
                              (codepoint & 0xFFFFFFu);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;

    const Font& f = *_fonts[font];
    const float scale = stbtt_ScaleForPixelHeight(&f.info, static_cast<float>(pixelSize));
    const int cp = static_cast<int>(codepoint);
    GlyphInfo g;
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&f.info, cp, &advance, &lsb);
    g.advance = static_cast<float>(advance) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is relative to the pen on the baseline with y down, so y0 is negative for a glyph
    // that rises above it.
    stbtt_GetCodepointBitmapBox(&f.info, cp, scale, scale, &x0, &y0, &x1, &y1);
    g.offset = glm::vec2(static_cast<float>(x0), static_cast<float>(y0));
    const glm::ivec2 size(x1 - x0, y1 - y0);
    // A space has an empty box: it takes no atlas room but is still cached for its advance.
    if (size.x > 0 && size.y > 0) {
        glm::ivec2 at;
        if (!_atlas.Allocate(size, at)) {
            // Out of room: draw nothing this frame, keep the spacing, and bake it again once
            // the atlas has been emptied at the start of the next frame.
            _missing = g;
            return _missing;
        }
        // The row stride is the atlas width, so the glyph's rows land one under another inside the
        // atlas.
        stbtt_MakeCodepointBitmap(&f.info, _atlas.Row(at.y) + at.x, size.x, size.y, FontAtlas::Size, scale, scale, cp);
        _atlas.MarkDirty(at.y, at.y + size.y);
        g.atlasMin = at;
        g.size = size;
    }
    return _glyphs.emplace(key, g).first->second;
}

// Fills _chars with one entry per visible character or line break, each with its own colour and
// font. Tags vanish: "a<b>c</b>" leaves a regular "a" and a bold "c".
void TextRenderer::Decode(std::string_view text, const TextStyle& style) {
    _chars.clear();
    _colorStack.clear();
    glm::vec4 color = style.color;
    int bold = style.bold ? 1 : 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i);
            // Without a closing bracket, or with an unknown tag or malformed colour, the '<' falls
            // through and is drawn as ordinary text.
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                glm::vec4 parsed = color;
                if (tag.starts_with("color=") && ParseColor(tag.substr(6), parsed)) {
                    _colorStack.push_back(color);
                    // A tag sets the hue; the label's own alpha (and its fades) still apply.
                    color = glm::vec4(glm::vec3(parsed), parsed.a * style.color.a);
                } else if (tag == "/color") {
                    // A closing tag with no open colour is swallowed without effect.
                    if (!_colorStack.empty()) {
                        color = _colorStack.back();
                        _colorStack.pop_back();
                    }
                } else if (tag == "b") {
                    bold = 1;
                } else if (tag == "/b") {
                    // Bold does not nest: one closing tag returns to the label's own weight, which
                    // may itself be bold.
                    bold = style.bold ? 1 : 0;
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        const std::uint32_t cp = NextCodepoint(text, i);
        // Dropping carriage returns makes a CR LF pair count as one line break.
        if (cp == '\r') continue;
        _chars.push_back({cp == '\t' ? std::uint32_t(' ') : cp, color, bold});
    }
}

// With advances of 10, dots of 12 and a width of 50, three characters stay, since a fourth would
// need 52; the line ends up 42 wide.
void TextRenderer::CutWithEllipsis(TextLayout::Line& line, int px, float maxWidth) {
    const std::size_t first = static_cast<std::size_t>(line.firstChar);
    const std::size_t end = first + static_cast<std::size_t>(line.charCount);
    // Characters stay while they and the dots after them fit. The line is wider than the
    // rectangle, so the cut falls before its end.
    std::size_t cut = first;
    float width = 0.f;
    while (cut < end) {
        const float dots = Glyph(_chars[cut].font, px, Ellipsis).advance;
        if (width + _advances[cut] + dots > maxWidth) break;
        width += _advances[cut];
        ++cut;
    }
    // No space is left hanging before the dots.
    while (cut > first && _chars[cut - 1].codepoint == ' ') {
        --cut;
        width -= _advances[cut];
    }
    if (cut >= end) return;
    // The dots take the font and colour of the text they follow.
    const Char& before = _chars[cut > first ? cut - 1 : first];
    // The dots overwrite the first character cut instead of being inserted, so the indices held by
    // later lines stay right.
    _chars[cut] = {Ellipsis, before.color, before.font};
    _advances[cut] = Glyph(before.font, px, Ellipsis).advance;
    line.charCount = static_cast<int>(cut - first) + 1;
    line.width = width + _advances[cut];
}

void TextRenderer::Layout(std::string_view text, const TextStyle& style, glm::vec2 rectMin, glm::vec2 rectMax,
                          TextLayout& out) {
    out.Clear();
    if (!ready()) return;
    const int px = RoundPixelSize(style.pixelSize);
    Decode(text, style);
    const std::size_t n = _chars.size();
    _advances.assign(n, 0.f);

    // Advances with kerning against the previous character of the same font.
    for (std::size_t k = 0; k < n; ++k) {
        const Char& c = _chars[k];
        if (c.codepoint == '\n') continue;
        float adv = Glyph(c.font, px, c.codepoint).advance;
        if (k > 0 && _chars[k - 1].font == c.font && _chars[k - 1].codepoint != '\n') {
            const Font& f = *_fonts[c.font];
            const float scale = stbtt_ScaleForPixelHeight(&f.info, static_cast<float>(px));
            adv += static_cast<float>(stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(_chars[k - 1].codepoint),
                                                                    static_cast<int>(c.codepoint))) *
                   scale;
        }
        // Kerning is folded into the later character's advance, so line breaking and cutting count
        // it without further work.
        _advances[k] = adv;
    }

    // Greedy breaking: at the last space that keeps the line inside the width, else inside a
    // word that alone is too wide.
    const float maxWidth = rectMax.x - rectMin.x;
    const bool wrapping = style.wrap && maxWidth > 0.f;
    // Spaces at the end of a line do not count, so centred and right-aligned lines sit by their
    // visible text.
    auto widthOf = [&](std::size_t from, std::size_t to) {
        while (to > from && _chars[to - 1].codepoint == ' ') --to;
        float w = 0.f;
        for (std::size_t k = from; k < to; ++k) w += _advances[k];
        return w;
    };
    auto endLine = [&](std::size_t from, std::size_t to) {
        TextLayout::Line line;
        line.firstChar = static_cast<int>(from);
        line.charCount = static_cast<int>(to - from);
        line.width = widthOf(from, to);
        out.lines.push_back(line);
    };
    std::size_t lineStart = 0;
    std::ptrdiff_t lastSpace = -1;
    float x = 0.f;
    constexpr float Slack = 0.5f;  // pixels; rounding must not push a fitting word down
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t cp = _chars[k].codepoint;
        if (cp == '\n') {
            endLine(lineStart, k);
            lineStart = k + 1;
            lastSpace = -1;
            x = 0.f;
            continue;
        }
        // Spaces never force a break, and k > lineStart leaves at least one character on each
        // line, so even a tiny width makes progress. With advances of 10 and a width of 50, "aa bb
        // cc" breaks before "cc", leaving "aa bb".
        if (wrapping && cp != ' ' && k > lineStart && x + _advances[k] > maxWidth + Slack) {
            if (lastSpace >= static_cast<std::ptrdiff_t>(lineStart)) {
                endLine(lineStart, static_cast<std::size_t>(lastSpace));
                // The space at the break belongs to neither line.
                lineStart = static_cast<std::size_t>(lastSpace) + 1;
            } else {
                endLine(lineStart, k);
                lineStart = k;
            }
            lastSpace = -1;
            x = 0.f;
            // Characters after that space have moved to the new line, so their widths are counted
            // again.
            for (std::size_t j = lineStart; j < k; ++j) x += _advances[j];
        }
        if (cp == ' ') lastSpace = static_cast<std::ptrdiff_t>(k);
        x += _advances[k];
    }
    // The last line is closed even when empty, so empty text still has the height of one line.
    endLine(lineStart, n);
    if (style.ellipsis && !wrapping && maxWidth > 0.f) {
        for (TextLayout::Line& line : out.lines) {
            if (line.width > maxWidth + Slack) CutWithEllipsis(line, px, maxWidth);
        }
    }

    // Line metrics come from the label's own weight, so bold runs share the baseline of the text
    // around them.
    const Font& regular = *_fonts[style.bold ? 1 : 0];
    const float scale = stbtt_ScaleForPixelHeight(&regular.info, static_cast<float>(px));
    out.lineHeight = LineHeight(style.pixelSize, style.bold);
    const float ascent = std::round(static_cast<float>(regular.ascent) * scale);
    const float blockHeight = out.lineHeight * static_cast<float>(out.lines.size());

    const int a = static_cast<int>(style.alignment);
    // The alignment value is row times three plus column: 5 gives column 2 and row 1, the middle
    // right.
    const int column = a % 3;  // 0 left, 1 centre, 2 right
    const int row = a / 3;     // 0 top, 1 middle, 2 bottom
    float top = rectMin.y;
    if (row == 1) top = 0.5f * (rectMin.y + rectMax.y - blockHeight);
    if (row == 2) top = rectMax.y - blockHeight;

    float widest = 0.f;
    for (std::size_t li = 0; li < out.lines.size(); ++li) {
        TextLayout::Line& line = out.lines[li];
        widest = std::max(widest, line.width);
        float left = rectMin.x;
        if (column == 1) left = 0.5f * (rectMin.x + rectMax.x - line.width);
        if (column == 2) left = rectMax.x - line.width;
        line.left = left;
        line.baseline = std::round(top + out.lineHeight * static_cast<float>(li) + ascent);
        float pen = left;
        for (int k = line.firstChar; k < line.firstChar + line.charCount; ++k) {
            const Char& c = _chars[static_cast<std::size_t>(k)];
            const GlyphInfo& g = Glyph(c.font, px, c.codepoint);
            // The difference from the plain advance is the kerning; the first character skips it,
            // as its neighbour is on another line.
            if (k > line.firstChar) pen += _advances[static_cast<std::size_t>(k)] - g.advance;  // kerning
            if (g.size.x > 0) {
                TextLayout::Glyph q;
                q.min = glm::vec2(std::round(pen + g.offset.x), line.baseline + g.offset.y);
                q.max = q.min + glm::vec2(g.size);
                // Texture coordinates are in atlas pixels, not 0 to 1.
                q.uvMin = glm::vec2(g.atlasMin);
                q.uvMax = glm::vec2(g.atlasMin + g.size);
                q.color = c.color;
                out.glyphs.push_back(q);
            }
            pen += g.advance;
        }
    }
    out.size = glm::vec2(widest, blockHeight);
}

// A maxWidth of zero or less measures without wrapping. It runs a full Layout, so it also bakes
// glyphs into the atlas and overwrites the scratch buffers.
glm::vec2 TextRenderer::Measure(std::string_view text, float pixelSize, bool bold, float maxWidth) {
    TextLayout layout;
    TextStyle style;
    style.pixelSize = pixelSize;
    style.bold = bold;
    style.wrap = maxWidth > 0.f;
    Layout(text, style, glm::vec2(0.f), glm::vec2(std::max(maxWidth, 0.f), 0.f), layout);
    return layout.size;
}

}  // namespace horde
