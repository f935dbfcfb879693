#include "game/match/DeadzoneView.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSettings.h"

namespace horde {

void DeadzoneView::LateUpdate() {
    RenderSettings& look = engine().Service<RenderSettings>();
    const glm::vec3 centre = transform().position();
    look.safeZoneOn = true;
    look.safeZoneCenter = glm::vec2(centre.x, centre.z);
    // The same reading of the circle as the match's safe test: half the local x scale.
    look.safeZoneRadius = transform().localScale().x * 0.5f;
}

void DeadzoneView::OnDisable() {
    if (RenderSettings* look = engine().FindService<RenderSettings>()) look->safeZoneOn = false;
}

}  // namespace horde
