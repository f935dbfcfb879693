#include "game/flow/LoadingPlayerController.h"

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "game/audio/Linker.h"
#include "game/creatures/AnimatorEventTransfer.h"
#include "game/creatures/FigurePaint.h"
#include "game/data/CreatureMasterData.h"
#include "game/data/DataManager.h"
#include "game/flow/GlobalManager.h"
#include "game/util/TransformExtension.h"

namespace horde {

namespace {
constexpr const char* BloodColor = "_BloodColor";
constexpr const char* AnimSpeedRise = "AnimSpeedRise";
constexpr const char* RandomSeed = "RandomSeed";

int BossIdOfTeam(int team) {
    const DataManager::Common& common = DataManager::commonData();
    if (team == common.selectedTeamId) return common.selectedBossId;
    const GlobalManager* shell = GlobalManager::instance();
    if (!shell) return 0;
    // Entry k of the drawn bots serves team k + 1.
    const auto& bots = shell->listFakePlayers();
    const int k = team - 1;
    if (k < 0 || k >= static_cast<int>(bots.size()) || !bots[static_cast<std::size_t>(k)]) return 0;
    return bots[static_cast<std::size_t>(k)]->bossId();
}
}  // namespace

LoadingPlayerController::LoadingPlayerController() {
    RegisterMessage("PlayStrongRoarSound", [this](const MessageArg&) { PlayStrongRoarSound(); });
    RegisterMessage("PlayAttackSound", [this](const MessageArg&) { PlayAttackSound(); });
}

void LoadingPlayerController::Update() {
    // The controller's idle attacks fire on this; a fresh draw each frame keeps the ten models
    // from moving in step.
    if (Animator* anim = _animator.get()) anim->SetFloat(RandomSeed, Random::Range(0.f, 1.f));
}

void LoadingPlayerController::Setup(int team) {
    const bool isPlayer = team == DataManager::commonData().selectedTeamId;
    _teamId = team;
    if (SceneObject* sign = _objMainCharSign.get()) sign->SetActive(isPlayer);

    const int bossId = BossIdOfTeam(team);
    // The placeholder (or the model of the last showing) until a real one replaces it.
    _animator = sceneObject().GetComponentInChildren<Animator>(true);

    if (!CreatureMasterData::GetCreature(bossId)) {
        Log::Error("Can't create the main character! Could not find the creature data of the id: " +
                   std::to_string(bossId));
    } else if (SceneObject* root = _trfModelRoot.get()) {
        SetupModel(*root, bossId);
    } else {
        Log::Error(sceneObject().name() + " has no model root; its model is not made.");
    }

    if (Animator* anim = _animator.get()) {
        anim->SetAsset(_animatorController);
        if (isPlayer) {
            anim->Play("Move");
        } else {
            anim->Play("Rise");
            // Held at the first frame of the rise until the bot "connects".
            anim->SetFloat(AnimSpeedRise, 0.f);
        }
    }

    const Color teamColor = GlobalManager::GetTeamColor(team, false);
    // Alpha 0 lets the skin shader blend by its own mask, as the match's zombies do.
    const Color blood(teamColor.r, teamColor.g, teamColor.b, 0.f);
    if (FigurePaint* paint = FigurePaint::Of(sceneObject())) {
        // A built figure paints all of itself, the ring on the ground included.
        paint->SetTeamColor(teamColor);
        return;
    }
    std::vector<MeshRenderer*> renderers;
    sceneObject().GetComponentsInChildren(renderers, true);
    for (MeshRenderer* renderer : renderers) {
        // Only the skin carries the blood colour; painting it on the other parts would tint the
        // clothes and eyes as well. Checked on the shared copies so that untouched parts keep
        // sharing their material.
        bool skinned = false;
        for (const auto& material : renderer->sharedMaterials) {
            skinned = skinned || (material && material->HasProperty(BloodColor));
        }
        if (!skinned) continue;
        for (auto& material : renderer->materials()) {
            if (material) material->SetColor(BloodColor, blood);
        }
    }
}

void LoadingPlayerController::SetupModel(SceneObject& modelRoot, int bossId) {
    const CreatureData* record = CreatureMasterData::GetCreature(bossId);
    const Template* prefab = Resources::LoadTemplate(record->prefabPath());
    if (!prefab || !*prefab) {
        Log::Warning(record->prefabPath() + " is missing; " + sceneObject().name() + " keeps its current model.");
        return;
    }
    TransformExtension::DeleteAllChildren(modelRoot.transform());
    SceneObject* model = engine().Instantiate(*prefab, &modelRoot.transform());
    if (!model) return;

    Transform& t = model->transform();
    TransformExtension::ResetLocal(t);
    // Seen by the camera of the slot's own scene only.
    TransformExtension::SetLayerRecursively(t, modelRoot.layer());

    Animator* anim = model->GetComponentInChildren<Animator>(true);
    _animator = anim;
    model->SetActive(true);

    AudioSource* voice = model->GetComponentInChildren<AudioSource>(true);
    if (!voice) {
        voice = &model->AddComponent<AudioSource>();
        voice->playOnAwake = false;
    }
    voice->SetVolume(VoiceVolume);
    voice->spatialBlend = 1.f;
    voice->minDistance = VoiceMinDistance;
    voice->maxDistance = VoiceMaxDistance;
    voice->rolloffMode = AudioRolloffMode::Linear;
    _audioSourceCurrentChar = voice;

    // Clip events arrive as messages on the Animator's object, so a relay added here goes there.
    AnimatorEventTransfer* relay = model->GetComponentInChildren<AnimatorEventTransfer>(true);
    if (!relay) relay = &(anim ? anim->sceneObject() : *model).AddComponent<AnimatorEventTransfer>();
    relay->SetTarget(&sceneObject());
}

void LoadingPlayerController::Rise() {
    if (Animator* anim = _animator.get()) anim->SetFloat(AnimSpeedRise, 1.f);
}

void LoadingPlayerController::PlayStrongRoarSound() { PlayZombieAttackClip(); }

void LoadingPlayerController::PlayAttackSound() { PlayZombieAttackClip(); }

void LoadingPlayerController::PlayZombieAttackClip() {
    const Linker* linker = Linker::instance();
    AudioClipPtr clip = linker ? linker->GetSEZombieAttack() : nullptr;
    AudioSource* voice = _audioSourceCurrentChar.get();
    if (!clip || !voice) return;
    // Cuts off whatever the model was saying: one voice per slot.
    voice->SetClip(std::move(clip));
    voice->Play();
}

}  // namespace horde
