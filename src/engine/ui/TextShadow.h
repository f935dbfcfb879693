#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace horde {

class TextLabel;

/// Keeps the label on its own object a copy of `source`'s text, in a colour that stands out
/// from the source's: dark under light text, light under dark text. Laid a couple of pixels
/// behind the source, it keeps coloured text (team colours) readable on any panel.
class TextShadow : public Component {
public:
    void LateUpdate() override;

    /// The shadow's colour for text of `textColor`: black or white, at `strength` times the
    /// text's own alpha, so a fading text takes its shadow with it.
    static glm::vec4 ShadowColorFor(const glm::vec4& textColor, float strength);

    Ref<TextLabel> source;
    /// Alpha of the shadow under fully opaque text.
    float strength = 0.75f;
    /// Relative luminance (0 to 1) below which text counts as dark and gets a light shadow.
    static constexpr float DarkTextLuminance = 0.45f;
};

}  // namespace horde
