#include "engine/ui/TextShadow.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/TextLabel.h"

namespace horde {

glm::vec4 TextShadow::ShadowColorFor(const glm::vec4& textColor, float strength) {
    // Rec. 709 weights on the colour as stored; close enough to tell dark from light text.
    const float luminance = 0.2126f * textColor.r + 0.7152f * textColor.g + 0.0722f * textColor.b;
    const float shade = luminance < DarkTextLuminance ? 1.f : 0.f;
    return glm::vec4(shade, shade, shade, strength * textColor.a);
}

void TextShadow::LateUpdate() {
    const TextLabel* from = source.get();
    TextLabel* own = sceneObject().GetComponent<TextLabel>();
    if (!own) return;
    if (!from || !from->sceneObject().activeInHierarchy()) {
        if (!own->text().empty()) own->SetText({});
        return;
    }
    // Copy only on a change: the text stays the same for many frames and copying allocates.
    if (own->text() != from->text()) own->SetText(from->text());
    own->SetColor(ShadowColorFor(from->color, strength));
    own->fontSize = from->fontSize;
    own->alignment = from->alignment;
    own->bold = from->bold;
    own->wrap = from->wrap;
}

}  // namespace horde
