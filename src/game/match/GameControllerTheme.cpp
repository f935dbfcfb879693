// The look of the match: the day-time theme and the buildings that hide the player's boss.
#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "game/data/Constant.h"
#include "game/data/DataManager.h"
#include "game/match/GameController.h"

namespace horde {

void GameController::UpdateGameTheme() {
    auto& common = DataManager::commonData();
    common.gameTheme = static_cast<int>(GameTheme::Morning);
    const Color c = Constant::GetGameThemeColor(common.gameTheme);
    RenderSettings& look = engine().Service<RenderSettings>();
    look.fogColor = c;
    if (_matSkybox) _matSkybox->SetColor("_Tint", c);
    if (Light* sun = _lightDirectional.get()) {
        sun->color = c;
        sun->intensity = _initLightStrength;
    }
    if (SceneObject* night = _objNightLightRoot.get()) night->SetActive(false);
    for (auto& m : _matsChangeAtNight)
        if (m) m->SetColor("_EmissionColor", Color(0.f, 0.f, 0.f, 1.f));
    for (auto* list : {&_listStreetLight, &_listBuildingLight})
        for (auto& light : *list)
            if (Light* l = light.get()) l->sceneObject().SetActive(false);
}

void GameController::UpdateViewObstruction() {}

}  // namespace horde
