#include "game/flow/GlobalManager.h"

#include <cmath>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/services/GamesService.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/TextLabel.h"
#include "game/data/CreatureMasterData.h"
#include "game/data/DataManager.h"
#include "game/data/FakePlayerMasterData.h"
#include "game/flow/LoadingSceneController.h"
#include "game/flow/ResultSceneController.h"
#include "game/flow/ShellScreen.h"
#include "game/match/GameController.h"

namespace horde {

namespace {
constexpr float CoverOutDuration = 0.3f;
constexpr float LoadingFadeDuration = 0.25f;

}  // namespace

Color GlobalManager::GetTeamColor(int teamId, bool highlight) { return Constant::GetTeamColor(teamId, highlight); }

void GlobalManager::Awake() {
    _instance = this;
    engine().DontDestroyOnLoad(&sceneObject());
    if (SceneObject* fps = _objFPSCounter.get()) engine().Destroy(fps);

    auto& games = engine().Service<GamesService>();
    games.SetDebugLog(true);
    games.Activate();

    _sceneLoadedConnection = engine().sceneLoaded().Connect([this](int index) { OnSceneLoaded(index); });
    // A save problem from before the shell was made is told on its first frame.
    _saveProblemRevision = DataManager::saveProblem().empty() ? DataManager::saveProblemRevision() : -1;

    _originalScreenWidth = static_cast<float>(Application::screenWidth());
    _originalScreenHeight = static_cast<float>(Application::screenHeight());
    // Round half to even, as the shell has always done, so odd sizes land on the same pixels.
    const int w = static_cast<int>(std::nearbyint(_originalScreenWidth * Constant::ScreenResizeRatio));
    const int h = static_cast<int>(std::nearbyint(_originalScreenHeight * Constant::ScreenResizeRatio));
    Application::SetResolution(w, h, true);
}

void GlobalManager::Start() {
    Ref<GlobalManager> self(this);
    engine().Service<GamesService>().Authenticate([self](bool success) {
        if (GlobalManager* shell = self.get()) shell->_isConnectedSocial = success;
    });
}

void GlobalManager::OnDestroy() {
    if (_instance == this) _instance = nullptr;
    // The match may outlive the shell by a little as everything goes; it must not read the list after.
    if (GameController* game = GameController::instance()) game->SetBotPlayers(nullptr);
}

void GlobalManager::ChangeToGameScene() {
    if (FadingGroup* loading = _cvgLoading.get()) {
        loading->DOKill();
        loading->SetAlpha(1.f);
        loading->sceneObject().SetActive(true);
    }
    engine().LoadScene(1);
}

void GlobalManager::OnSceneLoaded(int buildIndex) {
    if (buildIndex != 1) return;
    AttachMatch();
    // So that the lobby shows the boss a match would start with.
    static_cast<void>(EnsureSelectedBoss());
    // The main scene has read the save data by now, so whatever its loading met is known.
    ShowSaveDataNotices();
    FadingGroup* loading = _cvgLoading.get();
    if (!loading) return;
    loading->DOKill();
    loading->SetAlpha(1.f);
    loading->sceneObject().SetActive(true);
    Ref<FadingGroup> cover(loading);
    loading->DOFade(0.f, LoadingFadeDuration).OnComplete([cover] {
        if (FadingGroup* c = cover.get()) c->sceneObject().SetActive(false);
    });
}

void GlobalManager::AttachMatch() {
    GameController* game = GameController::instance();
    if (!game) return;
    game->SetBotPlayers(&_listFakePlayers);
    // The match tells when it is over and when the player leaves it; the screens that follow are
    // the shell's business.
    _matchResultConnection = game->resultDue().Connect([this](float gameTime) { ShowResult(gameTime); });
    _matchLeaveConnection = game->leaveRequested().Connect([this] { ReturnToMainScene(); });
}

void GlobalManager::ShowSaveDataNotices() {
    const std::vector<std::string> notices = DataManager::TakeNotices();
    if (notices.empty()) return;
    std::string text;
    for (const std::string& notice : notices) {
        Log::Info("Told the player: " + notice);
        text += (text.empty() ? "" : "\n") + notice;
    }
    ShowNotice(text, false);
}

void GlobalManager::Update() {
    // A save that fails mid-run is told over whatever screen is up, once, and taken down when a
    // save gets through.
    if (DataManager::saveProblemRevision() == _saveProblemRevision) return;
    _saveProblemRevision = DataManager::saveProblemRevision();
    const std::string& problem = DataManager::saveProblem();
    if (!problem.empty()) {
        Log::Info("Told the player: " + problem);
        ShowNotice(problem, true);
        _showingSaveProblem = true;
        return;
    }
    if (!std::exchange(_showingSaveProblem, false)) return;
    Log::Info("Saving works again; the notice is taken down.");
    if (FadingGroup* group = _cvgNotice.get()) {
        group->DOKill();
        group->sceneObject().SetActive(false);
    }
}

void GlobalManager::ShowNotice(const std::string& text, bool stays) {
    FadingGroup* group = _cvgNotice.get();
    TextLabel* label = _lblNotice.get();
    if (!group || !label) {
        Log::Error("Notice reference is missing!");
        return;
    }
    label->SetText(text);
    group->DOKill();
    group->SetAlpha(1.f);
    group->blocksRaycasts = false;  // a banner to read, not a window to close
    group->sceneObject().SetActive(true);
    if (stays) return;
    Ref<FadingGroup> ref(group);
    // Real time: the banner must go away even while a quit dialog pauses the game.
    group->DOFade(0.f, NoticeFadeSeconds, true).SetDelay(NoticeShownSeconds).OnComplete([ref] {
        if (FadingGroup* g = ref.get()) g->sceneObject().SetActive(false);
    });
}

void GlobalManager::RunTransition(float fadeIn, std::function<void()> onSwitch, bool setOpaqueAfterSwitch) {
    FadingGroup* cover = _cvgBlackCover.get();
    if (!cover) {
        Log::Error("Black cover reference is missing!");
        onSwitch();
        return;
    }
    // Cancelling drops the earlier transition's remaining steps: a cancelled tween never completes.
    cover->DOKill();
    cover->SetAlpha(0.f);
    cover->blocksRaycasts = true;
    cover->sceneObject().SetActive(true);
    Ref<FadingGroup> ref(cover);
    cover->DOFade(1.f, fadeIn).OnComplete([ref, onSwitch = std::move(onSwitch), setOpaqueAfterSwitch] {
        onSwitch();
        FadingGroup* c = ref.get();
        if (!c) return;
        if (setOpaqueAfterSwitch) c->SetAlpha(1.f);
        c->DOFade(0.f, CoverOutDuration).OnComplete([ref] {
            if (FadingGroup* done = ref.get()) {
                done->blocksRaycasts = false;
                done->sceneObject().SetActive(false);
            }
        });
    });
}

void GlobalManager::LoadingBeforeGame() {
    // No boss to lead: the summon screen instead, as on a first start.
    if (!EnsureSelectedBoss()) {
        Gotcha();
        return;
    }
    RunTransition(
        0.15f,
        [] {
            if (auto* loading = LoadingSceneController::instance()) loading->Show();
            if (ShellScreen* lobby = ShellScreen::At(ShellScreen::Place::Lobby)) lobby->Hide();
        },
        true);
}

void GlobalManager::PlayTheGame() {
    RunTransition(
        0.3f,
        [] {
            if (auto* game = GameController::instance()) game->PrepareGame();
            if (auto* loading = LoadingSceneController::instance()) loading->Hide();
        },
        true);
}

void GlobalManager::Gotcha() {
    RunTransition(
        0.15f,
        [] {
            if (ShellScreen* summon = ShellScreen::At(ShellScreen::Place::Summon)) summon->Show();
            if (ShellScreen* lobby = ShellScreen::At(ShellScreen::Place::Lobby)) lobby->Hide();
        },
        true);
}

void GlobalManager::ReturnToMainScene() {
    RunTransition(
        0.3f,
        [] {
            if (auto* game = GameController::instance()) game->Hide();
            if (auto* loading = LoadingSceneController::instance()) loading->Hide();
            if (ShellScreen* summon = ShellScreen::At(ShellScreen::Place::Summon)) summon->Hide();
            if (ShellScreen* lobby = ShellScreen::At(ShellScreen::Place::Lobby)) lobby->Show();
        },
        false);
}

void GlobalManager::PlayAgain() {
    // The same boss and team as the match just played; a boss the table lost goes the lobby's way.
    if (!EnsureSelectedBoss()) {
        ReturnToMainScene();
        return;
    }
    RunTransition(
        0.3f,
        [] {
            if (auto* game = GameController::instance()) game->Hide();
            if (ShellScreen* summon = ShellScreen::At(ShellScreen::Place::Summon)) summon->Hide();
            if (ShellScreen* lobby = ShellScreen::At(ShellScreen::Place::Lobby)) lobby->Hide();
            if (auto* loading = LoadingSceneController::instance()) loading->Show();
        },
        true);
}

void GlobalManager::ShowResult(float gameTime) {
    if (auto* result = ResultSceneController::instance()) result->Show(gameTime);
}

void GlobalManager::SetFakePlayers() {
    const std::vector<const FakePlayerData*> drawn = FakePlayerMasterData::GetRandomPlayers(Constant::NumberOfPlayers);
    _listFakePlayers.clear();
    const std::vector<const CreatureData*> bosses = CreatureMasterData::GetZombieBosses();
    for (const FakePlayerData* record : drawn) {
        const int k = Random::Range(0, static_cast<int>(bosses.size()));
        const int bossId = bosses.empty() ? 0 : bosses[static_cast<std::size_t>(k)]->id;
        _listFakePlayers.push_back(std::make_unique<FakePlayer>(record, bossId));
    }
    if (GameController* game = GameController::instance()) game->SetBotPlayers(&_listFakePlayers);
}

bool GlobalManager::EnsureSelectedBoss() {
    DataManager::Common& common = DataManager::commonData();
    auto isBoss = [](int id) {
        const CreatureData* record = CreatureMasterData::GetCreature(id);
        return record && record->isBoss;
    };
    if (isBoss(common.selectedBossId)) return true;
    const std::vector<const CreatureData*> bosses = CreatureMasterData::GetZombieBosses();
    // None chosen and none owned is the first start's road, which the lobby takes by itself, as
    // long as a summon can be paid: else (however the save came to this) nothing could ever
    // earn the coins, since only a match pays them.
    const bool canSummon = common.coin >= Constant::GotchaCost || bosses.empty();
    if (common.selectedBossId <= 0 && common.obtainedZombies.empty() && canSummon) return false;
    std::string what = "No boss is selected";
    if (common.selectedBossId > 0) {
        const std::string id = std::to_string(common.selectedBossId);
        what = CreatureMasterData::GetCreature(common.selectedBossId)
                   ? "The selected creature " + id + " is not a boss"
                   : "The selected boss " + id + " is not in the creature table";
    }
    for (const int owned : common.obtainedZombies) {
        if (!isBoss(owned)) continue;
        Log::Warning(what + "; the owned boss " + std::to_string(owned) + " is selected instead.");
        common.SetCharacter(owned, true);
        return true;
    }
    // A summon the player cannot pay for would leave the lobby with nothing to play: the
    // table's first boss then, as a quick match plays it.
    if (!canSummon) {
        Log::Warning(what + ", no owned boss is, and a summon costs more coins than there are; the boss " +
                     std::to_string(bosses.front()->id) + " is selected instead.");
        common.SetCharacter(bosses.front()->id, true);
        return true;
    }
    Log::Warning(what + " and no owned boss is; the summon screen picks a new one.");
    common.SetCharacter(0, true);
    return false;
}

}  // namespace horde
