#include "game/lobby/GotchaPlayerController.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "game/creatures/AnimatorEventTransfer.h"
#include "game/creatures/FigurePaint.h"
#include "game/data/CreatureMasterData.h"
#include "game/data/DataManager.h"
#include "game/flow/GlobalManager.h"
#include "game/lobby/TitleZombieController.h"
#include "game/util/TransformExtension.h"

namespace horde {

namespace {
constexpr const char* RoarParameter = "Roar";
constexpr const char* BloodColorProperty = "_BloodColor";
}  // namespace

GotchaPlayerController::GotchaPlayerController() {
    RegisterMessage("PlayStrongRoarSound", [this](const MessageArg&) { PlayStrongRoarSound(); });
    RegisterMessage("PlayAttackSound", [this](const MessageArg&) { PlayAttackSound(); });
}

void GotchaPlayerController::Setup(int bossId) {
    _animator = sceneObject().GetComponentInChildren<Animator>(true);
    const CreatureData* data = CreatureMasterData::GetCreature(bossId);
    const Template* prefab = data ? Resources::LoadTemplate(data->prefabPath()) : nullptr;
    if (!data) {
        Log::Error("Can't create the main character! Could not find the creature data of the id: " +
                   std::to_string(bossId));
    } else if (!prefab) {
        Log::Error("The model of " + data->name + " is missing: nothing at " + data->prefabPath() + ".");
    } else if (!_trfModelRoot) {
        Log::Error("The summon player has no model root to build " + data->name + " under.");
    } else {
        Transform& root = _trfModelRoot->transform();
        TransformExtension::DeleteAllChildren(root);
        if (SceneObject* model = engine().Instantiate(*prefab, &root)) {
            model->transform().SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
            model->transform().SetLocalPosition(glm::vec3(0.f));
            _animator = model->GetComponentInChildren<Animator>(true);
            _trfModel = model;
            // Invisible until the flash: Appear brings it to full size.
            model->transform().SetLocalScale(glm::vec3(0.f));
            AudioSource* voice = model->GetComponentInChildren<AudioSource>(true);
            if (!voice) {
                voice = &model->AddComponent<AudioSource>();
                voice->spatialBlend = 1.f;
                voice->minDistance = 1.f;
                voice->maxDistance = 30.f;
            }
            _audioSourceCurrentChar = voice;
            // The random seed drives the pose's variations, so it goes where the animation plays.
            SceneObject& animated = _animator ? _animator->sceneObject() : *model;
            animated.AddComponent<TitleZombieController>();
            model->SetActive(true);
        }
    }

    // Search the new model, not one that is still waiting for the end of the frame to go.
    SceneObject& searchRoot = _trfModel ? *_trfModel.get() : sceneObject();
    if (auto* relay = searchRoot.GetComponentInChildren<AnimatorEventTransfer>(true)) relay->SetTarget(&sceneObject());

    if (Animator* animator = _animator.get()) {
        animator->SetAsset(_animatorController);
        animator->SetBool(RoarParameter, false);
        animator->Rebind();
    }

    const Color team = GlobalManager::GetTeamColor(DataManager::commonData().selectedTeamId, false);
    // The skin shader mixes by its own mask when the colour carries no alpha.
    const Color blood(team.r, team.g, team.b, 0.f);
    if (FigurePaint* paint = FigurePaint::Of(searchRoot)) {
        // A built figure paints all of itself, the ring on the ground included.
        paint->SetTeamColor(team);
        return;
    }
    std::vector<MeshRenderer*> renderers;
    searchRoot.GetComponentsInChildren(renderers, true);
    for (MeshRenderer* renderer : renderers) {
        // Only the skin takes the team's colour; cloth and limbs keep theirs, and stay shared.
        const bool skin = std::any_of(renderer->sharedMaterials.begin(), renderer->sharedMaterials.end(),
                                      [](const auto& m) { return m && m->HasProperty(BloodColorProperty); });
        if (!skin) continue;
        for (auto& material : renderer->materials()) {
            if (material) material->SetColor(BloodColorProperty, blood);
        }
    }
}

void GotchaPlayerController::Appear() {
    SceneObject* model = _trfModel.get();
    if (!model) return;
    model->transform().SetLocalScale(glm::vec3(1.f));
    if (Animator* animator = _animator.get()) animator->Rebind();
}

void GotchaPlayerController::Roar() {
    if (Animator* animator = _animator.get()) animator->SetBool(RoarParameter, true);
}

}  // namespace horde
