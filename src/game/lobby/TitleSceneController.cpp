/*
 * Builds the lobby from the player's stored record and keeps it current. Setup works out whether a
 * boss is still to be collected, draws a team colour and builds the selected boss's model, while
 * the signal connected in Awake rebuilds that model alone. The model's Animator and voice are kept
 * so that Update can feed the one and the clips' sound events can use the other. Update also shows
 * the buttons the record allows and turns Back into the quit dialog when no window is open. The
 * two volume methods share one tween handle, so the later call ends a fade still running.
 */
#include "game/lobby/TitleSceneController.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/services/GamesService.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/Linker.h"
#include "game/audio/SoundManager.h"
#include "game/creatures/AnimatorEventTransfer.h"
#include "game/creatures/FigurePaint.h"
#include "game/data/Constant.h"
#include "game/data/CreatureMasterData.h"
#include "game/data/DataManager.h"
#include "game/flow/GlobalManager.h"
#include "game/lobby/CharacterWindow.h"
#include "game/lobby/GachaWindow.h"
#include "game/lobby/ProfileWindow.h"
#include "game/lobby/SettingWindow.h"
#include "game/match/GameController.h"
#include "game/ui/QuitGameWindow.h"
#include "game/util/TransformExtension.h"

namespace horde {

namespace {
constexpr const char* ClickSound = "Click (6)";
// Seconds for the whole fade from 0 dB down to silence.
constexpr float VolumeFadeDuration = 0.5f;
// The voice a model gets when its template brings none: heard near the boss only.
constexpr float VoiceMinDistance = 1.f;
constexpr float VoiceMaxDistance = 30.f;

// Switches an object only when its own state differs from the wanted one, so Update can call this
// every frame without repeating SetActive. An empty reference is passed over.
void SetShown(const Ref<SceneObject>& obj, bool shown) {
    if (SceneObject* o = obj.get(); o && o->activeSelf() != shown) o->SetActive(shown);
}
}  // namespace

TitleSceneController::TitleSceneController() {
    // The model's clips raise these through its relay, which targets this object.
    RegisterMessage("PlayEatSound", [this](const MessageArg&) { PlayEatSound(); });
    // PlayStrongRoarSound has an empty body; registering it still gives the event a receiver on
    // this object.
    RegisterMessage("PlayStrongRoarSound", [this](const MessageArg&) { PlayStrongRoarSound(); });
}

void TitleSceneController::Awake() {
    _instance = this;
    RegisterAt(Place::Lobby);
    // A new selection rebuilds the model only: the team colour drawn by the last Setup stays, so
    // the next boss appears in the same colour.
    _selectedBossChanged = DataManager::commonData().onSelectedBossChanged().Connect([this] { SetupCharacterModel(); });
    if (TextInput* input = _ipfUsername.get()) {
        input->characterLimit = ProfileWindow::UsernameCharacterLimit;
        // The text field keeps this handler, so it holds a Ref: once this controller is gone the
        // Ref gives null and the handler does nothing.
        Ref<TitleSceneController> self(this);
        _usernameEndEdit = input->onEndEdit().Connect([self](const std::string&) {
            if (TitleSceneController* title = self.get()) title->OnUserNameEndEdit();
        });
    }
}

void TitleSceneController::OnEnable() {
    StartRoutine(IEExplosion());
    const DataManager::Common& common = DataManager::commonData();
    // Both conditions are needed: a player who owns bosses but has none selected stays in the
    // lobby. The click handler returns without opening anything when the coins fall short, so
    // Setup below runs in either case.
    if (common.selectedBossId <= 0 && common.obtainedZombies.empty()) OnBtnGachaClick();
    Setup();
}

void TitleSceneController::OnDestroy() {
    // The signal lives in the static player data and its handler captures a bare this. Left
    // connected, the next change of boss would call into a destroyed object.
    _selectedBossChanged.Disconnect();
    _usernameEndEdit.Disconnect();
    _volumeTween.Kill();
    // Cleared only while it still names this object: if another controller's Awake has taken the
    // pointer meanwhile, that one stays registered.
    if (_instance == this) _instance = nullptr;
    Unregister();
}

void TitleSceneController::Show() {
    // Runs before the root is switched on, so a hidden lobby comes back with its model, name and
    // kill count already renewed.
    Setup();
    if (SceneObject* root = _objRoot.get()) root->SetActive(true);
}

void TitleSceneController::Hide() {
    if (SceneObject* root = _objRoot.get()) root->SetActive(false);
}

void TitleSceneController::Setup() {
    DataManager::Common& common = DataManager::commonData();
    // Everything counts as owned until one missing boss is found, and one is enough to end the
    // search. An empty creature table leaves the flag true, and Update then keeps the summon
    // button hidden.
    _thereIsNoNewChar = true;
    for (const CreatureData* boss : CreatureMasterData::GetZombieBosses()) {
        if (!common.IsObtained(boss->id)) {
            _thereIsNoNewChar = false;
            break;
        }
    }
    if (TextLabel* kills = _lblTotalKillCount.get()) kills->SetText(std::to_string(common.totalKillCount));
    ShowUsername();
    // Not saved: every visit to the lobby gives the horde a fresh colour for the next match.
    common.selectedTeamId = Random::Range(1, 9);
    // Has to follow the draw of selectedTeamId, because the model is painted with that team's
    // colour.
    SetupCharacterModel();
    // Each Setup returns the record to the morning theme before the game controller updates, and
    // the day title is shown to match.
    common.gameTheme = static_cast<int>(GameTheme::Morning);
    if (GameController* game = GameController::instance()) game->UpdateGameTheme();
    SetShown(_objTitleDay, true);
    SetShown(_objTitleNight, false);
}

void TitleSceneController::SetupCharacterModel() {
    SceneObject* root = _trfCurrentCharModelRoot.get();
    if (!root) {
        Log::Error("The title screen has no model root; the selected boss is not shown.");
        return;
    }
    // Emptied before the selection is checked: with no boss selected, no record or no template,
    // the stage stays bare instead of keeping the former boss.
    TransformExtension::DeleteAllChildren(root->transform());
    // Both pointed into the model just deleted. Clearing them ahead of the early returns lets
    // Update and PlayEatSound see that there is no boss.
    _audioSourceCurrentChar = nullptr;
    _animatorCurrentChar = nullptr;

    const DataManager::Common& common = DataManager::commonData();
    if (common.selectedBossId <= 0) return;
    const CreatureData* record = CreatureMasterData::GetCreature(common.selectedBossId);
    if (!record) return;
    const Template* prefab = Resources::LoadTemplate(record->prefabPath());
    if (!prefab || !*prefab) {
        Log::Error("No model at " + record->prefabPath() + "; the title screen shows no boss.");
        return;
    }
    SceneObject* model = engine().Instantiate(*prefab, &root->transform());
    if (!model) return;
    Transform& t = model->transform();
    TransformExtension::ResetLocal(t);
    // The lobby camera draws its own layer only, so the model joins the layer of its root.
    TransformExtension::SetLayerRecursively(t, root->layer());
    model->SetActive(true);

    if (Animator* animator = model->GetComponentInChildren<Animator>(true)) {
        // An asset set by the layout replaces the model's own; without one the model keeps what
        // its template brought.
        if (_currentCharAC) animator->SetAsset(_currentCharAC);
        _animatorCurrentChar = animator;
        SceneObject& animated = animator->sceneObject();
        AnimatorEventTransfer* relay = animated.GetComponent<AnimatorEventTransfer>();
        // A relay is added only when the template has none, on the Animator's own object. Its
        // target is this controller's object, where the constructor registered the message names.
        if (!relay) relay = &animated.AddComponent<AnimatorEventTransfer>();
        relay->SetTarget(&sceneObject());
    }

    AudioSource* voice = model->GetComponentInChildren<AudioSource>(true);
    if (!voice) {
        voice = &model->AddComponent<AudioSource>();
        // A source made here stays silent until an event plays a clip through it.
        voice->playOnAwake = false;
        voice->spatialBlend = 1.f;
        voice->minDistance = VoiceMinDistance;
        voice->maxDistance = VoiceMaxDistance;
    }
    // Done outside the branch above, so a source that came with the template joins the title group
    // as well as a new one.
    voice->outputAudioMixerGroup = _audioMixerGroupTitle;
    _audioSourceCurrentChar = voice;

    const Color team = GlobalManager::GetTeamColor(common.selectedTeamId, false);
    if (FigurePaint* paint = FigurePaint::Of(*model)) {
        // The same share of team colour as the match's figures, on every part of the figure.
        paint->SetTeamColor(team);
    } else if (MeshRenderer* skin = model->GetComponentInChildren<MeshRenderer>(true)) {
        // Fallback for a model without FigurePaint: only the first MeshRenderer found is tinted,
        // and empty material slots are skipped.
        for (auto& material : skin->materials()) {
            if (material) material->SetColor("_BloodColor", team);
        }
    }
}

void TitleSceneController::Update() {
    SceneObject* root = _objRoot.get();
    // While the lobby is hidden nothing here runs, so a Back press then brings up no quit dialog.
    if (!root || !root->activeInHierarchy()) return;
    const DataManager::Common& common = DataManager::commonData();
    // Coins are read every frame, but the flag for new bosses only changes in Setup. Enough coins
    // with every boss owned still hides the button.
    SetShown(_objBtnGacha, common.coin >= Constant::GotchaCost && !_thereIsNoNewChar);
    SetShown(_objBtnPlay, common.selectedBossId > 0);
    SetShown(_objBtnCharacter, common.selectedBossId > 0);
    // The lobby boss's controller breaks its pose one way or the other on this seed.
    if (Animator* animator = _animatorCurrentChar.get()) animator->SetFloat("RandomSeed", Random::Range(0.f, 1.f));

    // Back goes to the topmost layer only. A platform screen over the lobby (the leaderboard)
    // has already taken the press; a window, even one still fading in, keeps it for itself.
    if (Input::backPressed() && !isThereWindowOpen()) {
        if (QuitGameWindow* quit = _quitGameWindow.get()) {
            // Back alone does not end the application: Quit is handed to the dialog as its
            // callback.
            quit->SetDisplayMode(QuitGameWindow::Mode::Title, [] { Application::Quit(); });
            quit->Show(nullptr);
        }
    }
}

bool TitleSceneController::isThereWindowShowing() const {
    const BaseWindow* windows[] = {_charWindow.get(), _gachaWindow.get(), _profileWindow.get(), _quitGameWindow.get(),
                                   _settingWindow.get()};
    for (const BaseWindow* w : windows) {
        if (w && w->isShowing()) return true;
    }
    return false;
}

// Asks isOpen where isThereWindowShowing asks isShowing; Update relies on this one for Back.
// Windows that are not set are skipped.
bool TitleSceneController::isThereWindowOpen() const {
    const BaseWindow* windows[] = {_charWindow.get(), _gachaWindow.get(), _profileWindow.get(), _quitGameWindow.get(),
                                   _settingWindow.get()};
    for (const BaseWindow* w : windows) {
        if (w && w->isOpen()) return true;
    }
    return false;
}

Routine TitleSceneController::IEExplosion() {
    while (true) {
        // The wait comes first, so every skipped attempt below goes through a new delay and the
        // endless loop cannot spin. With the default delays an attempt falls every 1 to 5 seconds.
        co_await WaitSeconds{Random::Range(_explosionMinDelay, _explosionMaxDelay)};
        const int count = static_cast<int>(_fxExplosions.size());
        const int index = Random::Range(0, count);
        // With an empty list count is 0, so an index of 0 already fails this test and the list is
        // not touched.
        if (index >= count) continue;
        // One whose object is switched off (the lobby is hidden) would never run out.
        ParticleEffect* fx = _fxExplosions[static_cast<std::size_t>(index)].get();
        if (!fx || !fx->isActiveAndEnabled() || fx->isPlaying()) continue;
        fx->Play(true);
        const Linker* linker = Linker::instance();
        AudioClipPtr clip = linker ? linker->GetSEExplosion() : nullptr;
        AudioSource* source = fx->sceneObject().GetComponent<AudioSource>();
        // The effect has started by now; a missing clip or source costs only the sound.
        if (clip && source) {
            source->Stop();
            source->SetClip(std::move(clip));
            source->Play();
        }
    }
}

void TitleSceneController::TurnVolumeSmall() {
    // Ends an earlier fade first, since two tweens would otherwise write the same mixer parameter
    // in turn.
    _volumeTween.Kill();
    AudioMixer* mixer = _audioMixer;
    if (!mixer) return;
    // Always from full level, whatever the parameter holds now.
    _volumeTween = engine()
                       .tweens()
                       .To<float>(
                           this, 0.f, [mixer](float db) { mixer->SetFloat(TitleVolumeParameter, db); },
                           AudioMixer::SilenceDecibels, VolumeFadeDuration)
                       .SetWatch(lifetime().Watch());
}

void TitleSceneController::ResetVolume() {
    // A fade still running would pull the level back down after this.
    _volumeTween.Kill();
    // 0 dB is full level, the same value the fade starts from.
    if (AudioMixer* mixer = _audioMixer) mixer->SetFloat(TitleVolumeParameter, 0.f);
}

void TitleSceneController::OnBtnPlayClick() {
    if (GlobalManager* shell = GlobalManager::instance()) shell->LoadingBeforeGame();
}

void TitleSceneController::OnBtnGachaClick() {
    // Checked before the click sound, so the call from OnEnable stays silent when the player
    // cannot pay.
    if (DataManager::commonData().coin < Constant::GotchaCost) return;
    SoundManager::PlaySE(ClickSound, 1.f);
    if (GlobalManager* shell = GlobalManager::instance()) shell->Gotcha();
}

void TitleSceneController::OnBtnCharacterClick() {
    // Leaves before the lobby's buttons are hidden, as there would be no window to bring them back
    // on closing.
    if (DataManager::commonData().obtainedZombies.empty()) return;
    SoundManager::PlaySE(ClickSound, 1.f);
    SetShown(_objLobbyUI, false);
    if (CharacterWindow* window = _charWindow.get()) {
        Ref<TitleSceneController> self(this);
        window->Show([self] {
            if (TitleSceneController* title = self.get()) title->OnOtherWindowClosed();
        });
    }
}

void TitleSceneController::OnOtherWindowClosed() { SetShown(_objLobbyUI, true); }

void TitleSceneController::OnBtnProfileClick() {
    SoundManager::PlaySE(ClickSound, 1.f);
    if (ProfileWindow* window = _profileWindow.get()) window->Show(nullptr);
}

void TitleSceneController::OnBtnSettingClick() {
    SoundManager::PlaySE(ClickSound, 1.f);
    if (SettingWindow* window = _settingWindow.get()) window->Show(nullptr);
}

void TitleSceneController::OnBtnLeaderboardClick() {
    SoundManager::PlaySE(ClickSound, 1.f);
    engine().Service<GamesService>().ShowLeaderboard(LeaderboardId);
}

void TitleSceneController::OnUserNameEndEdit() {
    const TextInput* input = _ipfUsername.get();
    if (!input) return;
    DataManager::commonData().username = input->text();
    // Saved at once, so the name does not depend on a later save.
    DataManager::SaveData(DataManager::Key::Common, true);
}

void TitleSceneController::ShowUsername() {
    // Set without notifying: the text comes from the record, so it is not an edit to store again.
    if (TextInput* name = _ipfUsername.get()) name->SetTextWithoutNotify(DataManager::commonData().username);
}

void TitleSceneController::PlayEatSound() {
    const Linker* linker = Linker::instance();
    AudioSource* source = _audioSourceCurrentChar.get();
    if (!linker || !source) return;
    if (AudioClipPtr clip = linker->GetSEZombieEat()) source->PlayOneShot(std::move(clip), 1.f);
}

}  // namespace horde
