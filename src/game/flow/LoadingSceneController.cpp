#include "game/flow/LoadingSceneController.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/data/DataManager.h"
#include "game/data/FakePlayer.h"
#include "game/flow/GlobalManager.h"
#include "game/flow/LoadingPlayerController.h"
#include "game/ui/QuitGameWindow.h"

namespace horde {

namespace {
// Ten slots fill the bar in ten steps; a step is a tenth whatever the slot count.
constexpr float BarStep = 0.1f;
constexpr const char* MatchingText = "PLAYER IS MATCHING";
constexpr const char* InitializingText = "THE GAME IS INITIALIZING";

std::string BotName(int index) {
    const GlobalManager* shell = GlobalManager::instance();
    if (!shell) return {};
    const auto& bots = shell->listFakePlayers();
    if (index < 0 || index >= static_cast<int>(bots.size())) return {};
    const FakePlayer* bot = bots[static_cast<std::size_t>(index)].get();
    return bot && bot->data() ? bot->data()->name : std::string();
}
}  // namespace

void LoadingSceneController::Awake() { _instance = this; }

void LoadingSceneController::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void LoadingSceneController::Update() {
    SceneObject* root = _objRoot.get();
    if (!root || !root->activeSelf() || !Input::backPressed()) return;
    QuitGameWindow* dialog = _quitGameWindow.get();
    if (!dialog) return;
    // From its Show to the end of its fade-out the dialog owns Back: it closes itself once shown
    // and ignores Back while it fades in. Showing it again here would undo that close in the
    // same frame, or restart its fade.
    if (dialog->isOpen()) return;
    // Both routines wait on scaled time, so the count stands still under the dialog.
    Time::SetTimeScale(0.f);
    Ref<LoadingSceneController> self(this);
    dialog->SetDisplayMode(QuitGameWindow::Mode::Loading, [self] {
        if (LoadingSceneController* loading = self.get()) loading->OnBtnBackClick();
    });
    dialog->Show([] { Time::SetTimeScale(1.f); });
}

void LoadingSceneController::Show() {
    // A second Show without a Hide between must not leave two counts running.
    StopAllRoutines();
    SetInform({});
    if (SceneObject* root = _objRoot.get()) root->SetActive(true);

    if (GlobalManager* shell = GlobalManager::instance()) shell->SetFakePlayers();
    for (std::size_t i = 0; i < _loadingPlayers.size(); ++i) {
        if (LoadingPlayerController* slot = _loadingPlayers[i].get()) slot->Setup(static_cast<int>(i) + 1);
    }

    StartRoutine(IEConnect());
    StartRoutine(IEProgressText());
}

void LoadingSceneController::Hide() {
    StopAllRoutines();
    if (SceneObject* root = _objRoot.get()) root->SetActive(false);
}

void LoadingSceneController::OnBtnBackClick() {
    StopAllRoutines();
    if (GlobalManager* shell = GlobalManager::instance()) shell->ReturnToMainScene();
}

Routine LoadingSceneController::IEConnect() {
    SetBar(0.f);
    const int n = static_cast<int>(_loadingPlayers.size());
    int connected = 1;  // the player is there from the start
    for (int i = 0; i < n; ++i) {
        if (i + 1 == DataManager::commonData().selectedTeamId) {
            co_await NextFrame{};
            AddToBar(BarStep);
            continue;
        }
        co_await WaitSeconds{Random::Range(0.f, MaxConnectWait)};
        AddToBar(BarStep);
        if (LoadingPlayerController* slot = _loadingPlayers[static_cast<std::size_t>(i)].get()) slot->Rise();
        ++connected;
        SetInform(BotName(i) + " is connected. (" + std::to_string(connected) + "/" + std::to_string(n) + ")");
    }
    _isMatching = false;
    co_await WaitSeconds{InitializingWait};
    SetBar(1.f);
    SetInform({});
    co_await WaitSeconds{FullBarWait};
    if (GlobalManager* shell = GlobalManager::instance()) shell->PlayTheGame();
}

Routine LoadingSceneController::IEProgressText() {
    _isMatching = true;
    SetProgress(MatchingText);
    co_await WaitSeconds{ProgressTextStep};
    // The end of the connecting is looked at only once per cycle of dots, so the switch to
    // "initialising" lags it by up to four steps.
    const std::string matching = MatchingText;
    while (true) {
        for (const char* dots : {".", "..", "..."}) {
            SetProgress(matching + dots);
            co_await WaitSeconds{ProgressTextStep};
        }
        if (!_isMatching) break;
        SetProgress(matching);
        co_await WaitSeconds{ProgressTextStep};
    }
    const std::string initializing = InitializingText;
    SetProgress(initializing);
    co_await WaitSeconds{ProgressTextStep};
    while (true) {
        for (const char* dots : {".", "..", "..."}) {
            SetProgress(initializing + dots);
            co_await WaitSeconds{ProgressTextStep};
        }
        SetProgress(initializing);
        co_await WaitSeconds{ProgressTextStep};
    }
}

void LoadingSceneController::SetBar(float fill) {
    if (Image* bar = _sldLoadingBar.get()) bar->SetFillAmount(fill);
}

void LoadingSceneController::AddToBar(float step) {
    if (Image* bar = _sldLoadingBar.get()) bar->SetFillAmount(bar->fillAmount() + step);
}

void LoadingSceneController::SetInform(std::string text) {
    if (TextLabel* label = _lblInform.get()) label->SetText(std::move(text));
}

void LoadingSceneController::SetProgress(std::string text) {
    if (TextLabel* label = _lblProgress.get()) label->SetText(std::move(text));
}

}  // namespace horde
