/*
 * Drives a match from setup through countdown and play to its result or abandonment. PrepareGame
 * resets the state, starts the zone and human routines and spawns the players, then hands
 * StartGame to the countdown; _gameEnded stays true until then and keeps Update idle. While the
 * match runs, Update advances the clock, the shrink countdown and the health displays, and units
 * report through the register, remove and death calls. EndGame, reached from the player's death or
 * enough boss deaths, stops the routines and starts the one that emits resultDue. OnBtnBackClick
 * leaves without a result through leaveRequested, and Hide clears the units away.
 */
#include "game/match/GameController.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Light.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/SoundManager.h"
#include "game/creatures/FakeCharacterController.h"
#include "game/creatures/HPBarController.h"
#include "game/creatures/HumanController.h"
#include "game/creatures/MainCharacterController.h"
#include "game/creatures/ZombieMinionController.h"
#include "game/data/Constant.h"
#include "game/data/DataManager.h"
#include "game/data/FakePlayer.h"
#include "game/match/AirstrikeController.h"
#include "game/match/GamePrepareController.h"
#include "game/match/HPSplashCoverController.h"
#include "game/match/KillFeed.h"
#include "game/ui/QuitGameWindow.h"
#include "game/util/TransformExtension.h"

namespace horde {

namespace {
constexpr float ResultDelayAfterDeath = 3.f;
constexpr float InformFadeIn = 0.3f;
constexpr float InformHold = 2.f;
constexpr float InformFadeOut = 0.2f;
}  // namespace

void GameController::Awake() {
    _instance = this;
    SetInstance(this);
    if (Light* sun = _layout._lightDirectional.get()) _initLightStrength = sun->intensity;
    CollectLights(_layout._objStreetLightRoot, _listStreetLight);
    CollectLights(_layout._objBuildingLightRoot, _listBuildingLight);
    if (SceneObject* o = _layout._debugPanel.get()) engine().Destroy(o);
    if (SceneObject* o = _layout._objBtnDebugOnOff.get()) engine().Destroy(o);
    // Behind and above the boss.
    _initCameraPos = PlayerCameraRig::ChaseCameraOffset;
    UpdateGameTheme();
}

void GameController::CollectLights(const Ref<SceneObject>& root, std::vector<Ref<Light>>& out) {
    out.clear();
    SceneObject* r = root.get();
    if (!r) return;
    std::vector<Light*> lights;
    r->GetComponentsInChildren(lights, false);
    for (Light* l : lights) out.emplace_back(l);
}

// The static pointer is cleared only while it still names this object, so a controller that woke
// later keeps its place.
void GameController::OnDestroy() {
    if (_instance == this) _instance = nullptr;
    ClearInstance(this);
}

void GameController::SetLayout(MatchLayout layout) { _layout = std::move(layout); }

void GameController::SetBotPlayers(const std::vector<std::unique_ptr<FakePlayer>>* bots) {
    _botPlayers = bots;
    _killer = nullptr;
    _killerTeamId = 0;
}

void GameController::SetMainChar(MainCharacterController* mainChar) { _mainChar = mainChar; }
void GameController::AddOtherPlayer(FakeCharacterController* bot) { _listOtherPlayer.emplace_back(bot); }

void GameController::SetMainPlayerKillCount(int count) {
    _mainPlayerKillCount = count;
    if (TextLabel* label = _layout._lblKillCount.get()) label->SetText(std::to_string(count));
}

void GameController::PrepareGame() {
    _inPreparePhase = true;
    for (auto& bomb : _listAirStrike) {
        if (AirstrikeController* b = bomb.get()) engine().Destroy(&b->sceneObject());
    }
    _listAirStrike.clear();

    // Stays set for the whole preparation: Update returns early on it, and IEDeadzoneShrink holds
    // its first countdown until StartGame clears it.
    _gameEnded = true;
    if (SceneObject* root = _layout._objRoot.get()) root->SetActive(true);
    _bossDeathCount = 0;
    SetMainPlayerKillCount(0);
    if (TextLabel* inform = _layout._lblInform.get()) inform->SetText("");
    // Dropped before the new match's first ShowInform, which would otherwise move the last match's
    // kill into the fresh feed.
    _announcedKill = {};
    if (KillFeed* feed = _layout._killFeed.get()) feed->Clear();

    _isShrinking = false;
    _isLastShrink = false;
    _currentHumanLimit = -1;
    // Only a starting value: IEDeadzoneShrink overwrites it with the first phase's duration before
    // it waits on it.
    _shrinkDuration = 10.f;
    _currentDeadzone = nullptr;

    if (HPBarController* bar = _layout._mainCharHPBar.get()) bar->Set(1.f);
    if (HPSplashCoverController* cover = _layout._mainCharHPSplash.get()) cover->Set(1.f);

    if (TextLabel* countdown = _layout._lblTimeRemainUntilShrink.get()) countdown->SetText("");
    if (Image* fill = _layout._imgRemainTime.get()) fill->SetFillAmount(0.f);
    if (FadingGroup* warning = _layout._cvgShrinking.get()) {
        warning->DOKill();
        warning->SetAlpha(0.f);
    }
    _killer = nullptr;
    _killerTeamId = 0;

    if (_layout._trfDeadZone) {
        StartRoutine(IEDeadzoneShrink());
    } else {
        Log::Error("Deadzone reference is missing!");
    }
    SpawnPlayers();
    StartRoutine(IEGenerateHumans());
    _gameTime = 0.f;

    if (GamePrepareController* prepare = _layout._prepareController.get()) {
        Ref<GameController> self(this);
        prepare->Show([self] {
            if (GameController* game = self.get()) game->StartGame();
        });
    } else {
        Log::Error("Prepare controller reference is missing!");
        StartGame();
    }
}

// Clearing _gameEnded releases both Update and the waiting shrink routine. The damage routine
// starts only here, so nothing is drained or bombed during preparation.
void GameController::StartGame() {
    _gameEnded = false;
    _inPreparePhase = false;
    if (_layout._trfDeadZone) {
        StartRoutine(IEDeadzoneDamage());
    } else {
        Log::Error("Deadzone reference is missing!");
    }
    _gameTime = 0.f;
}

void GameController::Update() {
    if (_gameEnded) {
        HideRanking();
        return;
    }
    if (SceneObject* dz = _layout._trfDeadZone.get()) _currentDeadZoneScale = dz->transform().localScale().x;

    // The dialog owns Back from its Show until its fade-out ends (it ignores Back while it fades
    // in, as every window does), so a press then must not show it again and restart its fade.
    QuitGameWindow* dialog = _layout._quitGameWindow.get();
    if (Input::backPressed() && dialog && !dialog->isOpen()) {
        Time::SetTimeScale(0.f);
        Ref<GameController> self(this);
        dialog->SetDisplayMode(QuitGameWindow::Mode::Ingame, [self] {
            if (GameController* game = self.get()) game->OnBtnBackClick();
        });
        dialog->Show([] { Time::SetTimeScale(1.f); });
    }

    _gameTime += Time::deltaTime();
    UpdateShrinkCountdown();

    // The hpMax test keeps the division defined; 30 of 120 health sets both the bar and the cover
    // to 0.25.
    if (MainCharacterController* boss = _mainChar.get(); boss && boss->hpMax() > 0.f) {
        const float ratio = boss->hp() / boss->hpMax();
        if (HPBarController* bar = _layout._mainCharHPBar.get()) bar->Set(ratio);
        if (HPSplashCoverController* cover = _layout._mainCharHPSplash.get()) cover->Set(ratio);
    }
    UpdateRanking();
}

void GameController::LateUpdate() { UpdateViewObstruction(); }

// The text fades in for 0.3 s, holds for 2 s and fades out in 0.2 s. A kill announced at 10 s
// moves to the feed if the next text comes at 11 s, but is already forgotten if it comes at 13 s.
// Without a fading group on the label nothing changes.
void GameController::ShowInform(const std::string& text) {
    TextLabel* label = _layout._lblInform.get();
    FadingGroup* group = label ? label->sceneObject().GetComponent<FadingGroup>() : nullptr;
    if (!group) return;
    // Stops the previous announcement's fades first, since their completion would clear
    // _announcedKill while the new text is up.
    group->DOKill();
    if (_announcedKill.teamId > 0) {
        if (KillFeed* feed = _layout._killFeed.get()) feed->Add(_announcedKill.name, _announcedKill.teamId);
        _announcedKill = {};
    }
    group->SetAlpha(0.f);
    label->SetText(text);
    Ref<FadingGroup> ref(group);
    Ref<GameController> self(this);
    group->DOFade(1.f, InformFadeIn).OnComplete([ref, self] {
        FadingGroup* g = ref.get();
        if (!g) return;
        g->DOFade(0.f, InformFadeOut).SetDelay(InformHold).OnComplete([self] {
            if (GameController* game = self.get()) game->_announcedKill = {};
        });
    });
}

// Stamps the survival time on the dead boss's score and announces the death if a bot player stands
// behind that score. The death is counted toward the end of the match even when nothing is
// announced.
void GameController::OnZombieBossDie(ZombieBossController* zombieBoss) {
    if (!zombieBoss) return;
    const Score* found = nullptr;
    for (auto& score : _scores) {
        if (score.teamId == zombieBoss->teamId()) {
            score.surviveTime = _gameTime;
            found = &score;
        }
    }
    if (found && found->fakePlayerData) {
        // Without a fading group on the label the death is neither announced nor credited.
        TextLabel* label = _layout._lblInform.get();
        if (label && label->sceneObject().GetComponent<FadingGroup>()) {
            const std::string& name = found->fakePlayerData->name;
            if (zombieBoss->killerTeamId() == DataManager::commonData().selectedTeamId) {
                ShowInform("You killed " + name + ".");
                // Recorded after ShowInform, which moves whatever kill it finds here into the
                // feed; set earlier, the new kill would be on the label and in the feed at once.
                _announcedKill = {name, zombieBoss->teamId()};
                SetMainPlayerKillCount(_mainPlayerKillCount + 1);
            } else {
                ShowInform(name + " has died.");
            }
        }
    }
    ++_bossDeathCount;
    // One boss left is enough to finish: with ten players the ninth death ends the match.
    if (_bossDeathCount >= Constant::NumberOfPlayers - 1) EndGame();
}

void GameController::OnPlayerDie() { EndGame(); }

// The body runs once per match, as the first call sets _gameEnded; the player's death and the boss
// count can both lead here.
void GameController::EndGame() {
    if (_gameEnded) return;
    _gameEnded = true;
    DataManager::SaveData(DataManager::Key::Common, true);
    // Has to come before StartRoutine below, or the result routine would be stopped with the rest.
    StopAllRoutines();
    _currentDeadzone = nullptr;
    if (HPSplashCoverController* cover = _layout._mainCharHPSplash.get()) cover->Set(1.f);
    StartRoutine(IEShowResult());
}

// A living player gets the result at once, a dead or removed one after 3 s. The time sent leaves
// that delay out, because Update stops advancing _gameTime once _gameEnded is set.
Routine GameController::IEShowResult() {
    MainCharacterController* boss = _mainChar.get();
    if (!boss || !boss->isAlive()) co_await WaitSeconds{ResultDelayAfterDeath};
    SoundManager::StopBGM();
    _resultDue.Invoke(_gameTime);
}

// Credits a boss directly and a minion through its boss. Airstrikes and the drain deal damage with
// no unit behind it; a null unit fails both casts, which leaves team 0, so killer() answers null.
void GameController::SetDeathCause(UnitController* killerUnit, DamageSourceType damageSourceType) {
    _killedByType = damageSourceType;
    const FakeCharacterController* killingBoss = dynamic_cast<FakeCharacterController*>(killerUnit);
    if (!killingBoss) {
        if (auto* minion = dynamic_cast<ZombieMinionController*>(killerUnit)) {
            killingBoss = dynamic_cast<FakeCharacterController*>(minion->boss());
        }
    }
    _killer = killingBoss;
    _killerTeamId = killingBoss ? killingBoss->teamId() : 0;
}

const FakePlayer* GameController::killer() const {
    if (const FakeCharacterController* boss = _killer.get()) return boss->playerData();
    // The body has been removed since: the bot player that played its team.
    if (_killerTeamId < 1 || !_botPlayers || static_cast<std::size_t>(_killerTeamId) > _botPlayers->size()) {
        return nullptr;
    }
    return (*_botPlayers)[static_cast<std::size_t>(_killerTeamId - 1)].get();
}

ZombieBossController* GameController::GetBossController(int teamId) const {
    if (teamId == DataManager::commonData().selectedTeamId) return _mainChar.get();
    for (auto& bot : _listOtherPlayer) {
        if (FakeCharacterController* b = bot.get(); b && b->teamId() == teamId) return b;
    }
    return nullptr;
}

// Reads the zombie's team, so RemoveZombie has to be called while the zombie still exists. Only
// changes in the player's own team make the boss check its camera again.
void GameController::CheckCameraOf(ZombieBaseController* z) {
    MainCharacterController* boss = _mainChar.get();
    if (boss && z && z->teamId() == boss->teamId()) boss->CheckCameraHeight();
}

void GameController::RegisterZombie(ZombieBaseController* z) {
    if (z && std::find(_listZombie.begin(), _listZombie.end(), z) == _listZombie.end()) _listZombie.emplace_back(z);
    CheckCameraOf(z);
}

void GameController::RemoveZombie(ZombieBaseController* z) {
    auto it = std::find(_listZombie.begin(), _listZombie.end(), z);
    // Erasing in place keeps the others in registration order, which decides ties in the
    // nearest-unit queries.
    if (it != _listZombie.end()) _listZombie.erase(it);
    CheckCameraOf(z);
}

void GameController::RegisterHuman(HumanController* h) {
    if (h && std::find(_listHuman.begin(), _listHuman.end(), h) == _listHuman.end()) _listHuman.emplace_back(h);
}

void GameController::RemoveHuman(HumanController* h) {
    auto it = std::find(_listHuman.begin(), _listHuman.end(), h);
    if (it != _listHuman.end()) _listHuman.erase(it);
}

// Routines stop first so that none spawns or walks units while they are being deleted; the lists
// are emptied afterwards, whatever the deletions have already taken out.
void GameController::Hide() {
    _inPreparePhase = false;
    StopAllRoutines();
    if (SceneObject* root = _layout._trfUnitRoot.get()) TransformExtension::DeleteAllChildren(root->transform());
    if (SceneObject* root = _layout._trfAirstrikeRoot.get()) TransformExtension::DeleteAllChildren(root->transform());
    _listHuman.clear();
    _listZombie.clear();
    if (SceneObject* dz = _layout._trfDeadZone.get()) {
        dz->transform().SetLocalScale(glm::vec3(Constant::InitDeadZoneSize, 1.f, Constant::InitDeadZoneSize));
    }
    if (SceneObject* root = _layout._objRoot.get()) root->SetActive(false);
}

// Setting _gameEnded makes a later EndGame return at once, so an abandoned match is not saved by
// it and sends no result.
void GameController::OnBtnBackClick() {
    _gameEnded = true;
    StopAllRoutines();
    SoundManager::StopBGM();
    _leaveRequested.Invoke();
}

}  // namespace horde
