#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/TextRenderer.h"

namespace horde {

class TextInput;

/// Where the characters of a text field sit on screen, measured the way its label draws them,
/// so a press finds the caret position under it and the caret and the selection are drawn over
/// the text itself. Kept and reused by its owner: measuring allocates only while texts grow.
class TextFieldLayout {
public:
    /// Lays out the field's text in its label's rectangle at `scale` screen pixels per canvas
    /// unit, moved by the field's scroll as it is drawn. False when the field has no label with
    /// a rectangle.
    bool Build(const TextInput& field, float scale, TextRenderer& text);

    /// Screen pixels of the caret position before byte `offset` of the text: x, and the top of
    /// its line.
    glm::vec2 PositionOf(std::size_t offset);
    float lineHeight() const { return _lineHeight; }
    /// The caret position (a byte offset at a character boundary) nearest to `point`. Without
    /// fonts nothing can be measured and it is the end of the text.
    std::size_t OffsetAt(glm::vec2 point);

private:
    /// Width in pixels of the text's bytes [from, to), trailing spaces included.
    float Width(std::size_t from, std::size_t to);
    std::size_t ByteOfChar(int index) const;
    std::size_t LineOf(int caretChar) const;

    TextRenderer* _renderer = nullptr;
    const std::string* _text = nullptr;
    TextStyle _style;
    glm::vec2 _min{0.f}, _max{0.f};
    std::vector<TextLayout::Line> _lines;
    float _lineHeight = 0.f;
    float _blockTop = 0.f;
    float _barWidth = 0.f;
    TextLayout _measure;
    std::string _scratch;
};

}  // namespace horde
