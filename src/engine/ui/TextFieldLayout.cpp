/*
 * Turns byte offsets of a field's UTF-8 text into screen positions and back. Build comes first: it
 * lays the text out once and keeps the lines, the style and the top of the block, which PositionOf
 * and OffsetAt then read. Lines count in characters while callers pass bytes, so ByteOfChar and
 * LineOf convert between the two. Distances within a line come from Width, which lays out a piece
 * of the text again through the renderer given to Build.
 */
#include "engine/ui/TextFieldLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextLabel.h"

namespace horde {

namespace {
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

bool TextFieldLayout::Build(const TextInput& field, float scale, TextRenderer& text) {
    const TextLabel* label = field.textComponent.get();
    const RectTransform* rt = label ? label->sceneObject().GetComponent<RectTransform>() : nullptr;
    // Nothing has been stored yet, so a failed Build leaves the previous layout as it was.
    if (!rt) return false;
    // Laid out where it is drawn: moved left by the field's scroll.
    RectTransform::Rect r = rt->screenRect();
    // Scroll is in canvas units, the rectangle in pixels: 10 units at scale 1.5 move it 15 pixels.
    // Both edges move, so the wrapping width stays the same.
    const float shift = field.scroll() * scale;
    r.min.x -= shift;
    r.max.x -= shift;
    _renderer = &text;
    // A pointer, not a copy: the field must outlive its use here, and a changed text needs a new
    // Build, or the lines no longer match it.
    _text = &field.text();
    _min = r.min;
    _max = r.max;
    _style = TextStyle{};
    _style.pixelSize = label->fontSize * scale;
    _style.bold = label->bold;
    _style.alignment = label->alignment;
    _style.wrap = label->wrap;

    text.Layout(*_text, _style, r.min, r.max, _measure);
    // Copied out because the bar below and every Width call lay out into `_measure` again.
    _lines.assign(_measure.lines.begin(), _measure.lines.end());
    // The alignments run in rows of three, so dividing by 3 gives the row and the remainder the
    // column: Center is 4, row 1 and column 1.
    const int rowAlign = static_cast<int>(_style.alignment) / 3;
    if (_lines.empty()) {
        // No fonts (headless): an empty line of the font's size where the text would start.
        _lineHeight = _style.pixelSize;
        _blockTop = rowAlign == 0 ? r.min.y : rowAlign == 1 ? r.center().y - 0.5f * _lineHeight : r.max.y - _lineHeight;
        _barWidth = 0.f;
        return true;
    }
    _lineHeight = _measure.lineHeight;
    const float blockHeight = _measure.size.y;
    _blockTop = rowAlign == 0   ? r.min.y
                : rowAlign == 1 ? 0.5f * (r.min.y + r.max.y - blockHeight)
                                : r.max.y - blockHeight;
    TextStyle plain = _style;
    plain.alignment = TextAlignment::TopLeft;
    plain.wrap = false;
    text.Layout("|", plain, glm::vec2(0.f), glm::vec2(0.f), _measure);
    _barWidth = _measure.size.x;
    return true;
}

// In "aéb" character 2 is byte 3, as "é" takes two bytes. An index past the last character gives
// the text's size.
std::size_t TextFieldLayout::ByteOfChar(int index) const {
    const std::string& s = *_text;
    std::size_t byte = 0;
    for (int c = 0; byte < s.size(); ++byte) {
        if (IsContinuation(s[byte])) continue;
        if (c == index) break;
        ++c;
    }
    return byte;
}

// A caret right at a line's end stays on that line: with 5 characters from 0, caret 5 is on the
// first line and 6 on the next.
std::size_t TextFieldLayout::LineOf(int caretChar) const {
    std::size_t li = 0;
    while (li + 1 < _lines.size() && caretChar > _lines[li].firstChar + _lines[li].charCount) ++li;
    return li;
}

float TextFieldLayout::Width(std::size_t from, std::size_t to) {
    // A bar after the text keeps trailing spaces counted (a line's width leaves them out).
    _scratch.assign(*_text, from, to - from);
    _scratch += '|';
    TextStyle plain = _style;
    plain.alignment = TextAlignment::TopLeft;
    plain.wrap = false;
    _renderer->Layout(_scratch, plain, glm::vec2(0.f), glm::vec2(0.f), _measure);
    return std::max(0.f, _measure.size.x - _barWidth);
}

glm::vec2 TextFieldLayout::PositionOf(std::size_t offset) {
    if (!_text) return glm::vec2(0.f);
    const std::string& s = *_text;
    offset = std::min(offset, s.size());
    if (_lines.empty()) {
        const int column = static_cast<int>(_style.alignment) % 3;
        const float x = column == 0 ? _min.x : column == 1 ? 0.5f * (_min.x + _max.x) : _max.x;
        return {x, _blockTop};
    }
    int caretChar = 0;
    for (std::size_t i = 0; i < offset; ++i) caretChar += IsContinuation(s[i]) ? 0 : 1;
    const std::size_t li = LineOf(caretChar);
    const TextLayout::Line& line = _lines[li];
    // The line may start after the caret, which `min` turns into a width of 0; otherwise `to -
    // from` in Width would wrap around.
    const std::size_t lineByte = std::min(ByteOfChar(line.firstChar), offset);
    return {line.left + Width(lineByte, offset), _blockTop + _lineHeight * static_cast<float>(li)};
}

std::size_t TextFieldLayout::OffsetAt(glm::vec2 point) {
    if (!_text) return 0;
    const std::string& s = *_text;
    if (_lines.empty()) return s.size();
    const float row = std::floor((point.y - _blockTop) / std::max(_lineHeight, 1.f));
    // Clamped while still a float, since a point above the text gives a negative row. Points above
    // or below the block take the first or last line.
    const std::size_t li = static_cast<std::size_t>(std::clamp(row, 0.f, static_cast<float>(_lines.size() - 1)));
    const TextLayout::Line& line = _lines[li];
    const std::size_t first = ByteOfChar(line.firstChar);
    const std::size_t last = ByteOfChar(line.firstChar + line.charCount);
    std::size_t best = first;
    float bestDistance = std::abs(point.x - line.left);
    for (std::size_t b = first + 1; b <= last; ++b) {
        if (b < s.size() && IsContinuation(s[b])) continue;
        const float d = std::abs(point.x - (line.left + Width(first, b)));
        // Strictly less, so a point midway between two positions takes the earlier one.
        if (d < bestDistance) {
            best = b;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace horde
