#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace horde {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

/// A text label (UTF-8, with the `<color=#rrggbb>` rich-text tag).
class TextLabel : public Graphic {
public:
    TextLabel() { raycastTarget = false; }

    const std::string& text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    float fontSize = 28.f;  // canvas units
    TextAlignment alignment = TextAlignment::Center;
    bool wrap = true;
    bool bold = false;
    /// A rim of this colour round every glyph, `outlineWidth` canvas units wide; none while the
    /// width or the colour's alpha is 0. It keeps coloured text readable on any background.
    glm::vec4 outlineColor{0.f, 0.f, 0.f, 1.f};
    float outlineWidth = 0.f;
    /// A line that does not wrap and is wider than the label is cut short with an ellipsis
    /// ("\u2026") at the label's edge, so a long name never runs into what stands beside it.
    bool ellipsis = false;

private:
    std::string _text;
};

}  // namespace horde
