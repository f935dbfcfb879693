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

private:
    std::string _text;
};

}  // namespace horde
