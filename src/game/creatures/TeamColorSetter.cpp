/*
 * Once at start, looks up the colour of _teamId and hands it to the model's paint and health bar;
 * changing _teamId afterwards repaints nothing.
 */
#include "game/creatures/TeamColorSetter.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/creatures/FigurePaint.h"
#include "game/creatures/HPBarController.h"
#include "game/creatures/UnitController.h"

namespace horde {

void TeamColorSetter::Start() {
    const Color color = UnitController::GetTeamColor(_teamId, false);
    // The skin shader blends "_BloodColor" by its own mask; alpha 0 keeps the base texture.
    const Color blood(color.r, color.g, color.b, 0.f);
    _skinMesh = sceneObject().GetComponentInChildren<MeshRenderer>();
    // FigurePaint takes precedence: the skin's materials are tinted only when the object has none,
    // and then just those of the first mesh found.
    if (FigurePaint* paint = FigurePaint::Of(sceneObject())) {
        paint->SetTeamColor(color);
    } else if (MeshRenderer* skin = _skinMesh.get()) {
        for (auto& material : skin->materials()) {
            if (material) material->SetColor("_BloodColor", blood);
        }
    }
    if (HPBarController* bar = sceneObject().GetComponentInChildren<HPBarController>()) {
        bar->SetTeam(_teamId);
    }
}

}  // namespace horde
