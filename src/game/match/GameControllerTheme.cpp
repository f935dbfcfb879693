// The look of the match: the day-time theme and the buildings that hide the player's boss.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "game/creatures/FigurePaint.h"
#include "game/creatures/MainCharacterController.h"
#include "game/data/Constant.h"
#include "game/data/DataManager.h"
#include "game/match/BuildingController.h"
#include "game/match/GameController.h"

namespace horde {

void GameController::UpdateGameTheme() {
    auto& common = DataManager::commonData();
    common.gameTheme = static_cast<int>(GameTheme::Morning);
    const Color c = Constant::GetGameThemeColor(common.gameTheme);
    RenderSettings& look = engine().Service<RenderSettings>();
    look.fogColor = c;
    if (_layout._matSkybox) _layout._matSkybox->SetColor("_Tint", c);
    if (Light* sun = _layout._lightDirectional.get()) {
        sun->color = c;
        sun->intensity = _initLightStrength;
    }
    if (SceneObject* night = _layout._objNightLightRoot.get()) night->SetActive(false);
    for (auto& m : _layout._matsChangeAtNight) {
        if (m) m->SetColor("_EmissionColor", Color(0.f, 0.f, 0.f, 1.f));
    }
    for (auto* list : {&_listStreetLight, &_listBuildingLight}) {
        for (auto& light : *list) {
            if (Light* l = light.get()) l->sceneObject().SetActive(false);
        }
    }
}

void GameController::UpdateViewObstruction() {
    MainCharacterController* boss = _mainChar.get();
    if (!boss || (_gameEnded && !_inPreparePhase)) return;
    Transform* camera = boss->trfBackCamera();
    if (!camera) return;
    const glm::vec3 origin = camera->position();
    const glm::vec3 toBoss = boss->transform().position() - origin;
    const float length = glm::length(toBoss);

    for (auto& building : _listObstruction) {
        if (BuildingController* b = building.get()) b->Show();
    }
    _listObstruction.clear();
    FadeMinionsInTheWay(origin, *boss);

    PhysicsWorld* physics = engine().FindService<PhysicsWorld>();
    if (!physics) return;
    // A building is the parent of the collider that was hit (its body is a child).
    auto hideOwner = [this](Collider* collider) {
        if (!collider) return;
        SceneObject* parent = collider->sceneObject().parentObject();
        BuildingController* b = parent ? parent->GetComponent<BuildingController>() : nullptr;
        if (!b) return;
        b->Hide();
        _listObstruction.emplace_back(b);
    };
    if (length > 1e-4f) {
        const int hits =
            physics->RaycastNonAlloc(origin, toBoss / length, _obstructedHits.data(),
                                     static_cast<int>(_obstructedHits.size()), length, _layout._buildingLayerMask);
        for (int i = 0; i < hits; ++i) hideOwner(_obstructedHits[static_cast<std::size_t>(i)].collider);
    }
    const int near =
        physics->OverlapSphereNonAlloc(origin, 2.f, _obstructedOverlaps.data(),
                                       static_cast<int>(_obstructedOverlaps.size()), _layout._buildingLayerMask);
    for (int i = 0; i < near; ++i) hideOwner(_obstructedOverlaps[static_cast<std::size_t>(i)]);
}

namespace {
// A zombie is in the way when the line from the camera to the boss's chest passes through it:
// within this far of its middle, seen from above, and lower than the top of its head, measured
// on its figure (a giant stands half again a minion's height or more). One that touches the
// boss does not count: it stands beside the boss more than in front of it.
constexpr float ChestHeight = 1.1f;
constexpr float InTheWayRadius = 0.8f;
constexpr float ClearOfTheBoss = 0.6f;
}  // namespace

void GameController::FadeMinionsInTheWay(const glm::vec3& camera, const MainCharacterController& boss) {
    const glm::vec3 target = boss.transform().position() + glm::vec3(0.f, ChestHeight, 0.f);
    const glm::vec3 line = target - camera;
    const glm::vec2 flat(line.x, line.z);
    const float flatLength = glm::length(flat);
    _fadingMinions.clear();
    if (flatLength > ClearOfTheBoss) {
        const int team = boss.teamId();
        for (const Ref<ZombieBaseController>& ref : _listZombie) {
            ZombieBaseController* zombie = ref.get();
            if (!zombie || zombie == &boss || zombie->teamId() != team) continue;
            const glm::vec3 feet = zombie->transform().position();
            const float t = glm::dot(glm::vec2(feet.x - camera.x, feet.z - camera.z), flat) / (flatLength * flatLength);
            if (t <= 0.f || (1.f - t) * flatLength < ClearOfTheBoss) continue;
            const glm::vec3 on = camera + line * t;
            const glm::vec2 off(feet.x - on.x, feet.z - on.z);
            if (glm::dot(off, off) > InTheWayRadius * InTheWayRadius) continue;
            // Looked up and measured only for the few under the line.
            FigurePaint* paint = FigurePaint::Of(zombie->sceneObject());
            if (paint && on.y <= paint->Top()) _fadingMinions.emplace_back(paint);
        }
    }
    for (const Ref<FigurePaint>& was : _listFadedMinions) {
        FigurePaint* paint = was.get();
        if (paint && std::find(_fadingMinions.begin(), _fadingMinions.end(), was) == _fadingMinions.end()) {
            paint->SetFade(1.f);
        }
    }
    for (const Ref<FigurePaint>& now : _fadingMinions) {
        if (FigurePaint* paint = now.get()) paint->SetFade(FigurePaint::FadedAlpha);
    }
    std::swap(_listFadedMinions, _fadingMinions);
}

}  // namespace horde
