#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace horde {

class Image;
class LoadingPlayerController;
class QuitGameWindow;
class TextLabel;

/// The matchmaking screen: draws the bot players of the next match, lines up one model per team
/// and counts the bots in as "connected" at random moments, then hands over to the match.
/// Nothing goes over a network; the whole sequence is timed here, on scaled time, so the quit
/// dialog (time scale 0) freezes it.
class LoadingSceneController : public Component {
public:
    /// Longest wait, seconds, before the next bot "connects".
    static constexpr float MaxConnectWait = 1.5f;
    /// Seconds of "initialising" after the last bot, then with the bar full before the match.
    static constexpr float InitializingWait = 2.f;
    static constexpr float FullBarWait = 0.5f;
    /// Seconds each frame of the dotted status text stays up.
    static constexpr float ProgressTextStep = 0.2f;

    static LoadingSceneController* instance() { return _instance; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Opens the screen and starts the simulated matchmaking.
    void Show();
    /// Stops the matchmaking and hides the screen.
    void Hide();
    /// The quit dialog's OK: stops the matchmaking and goes back to the lobby.
    void OnBtnBackClick();

    /// True while bots are still "connecting".
    bool isMatching() const { return _isMatching; }

    // --- assigned in the scene ---
    Ref<SceneObject> _objRoot;
    /// Slot i shows team i + 1.
    std::vector<Ref<LoadingPlayerController>> _loadingPlayers;
    Ref<QuitGameWindow> _quitGameWindow;
    Ref<TextLabel> _lblInform;
    Ref<Image> _sldLoadingBar;
    Ref<TextLabel> _lblProgress;

private:
    Routine IEConnect();
    Routine IEProgressText();
    void SetBar(float fill);
    void AddToBar(float step);
    void SetInform(std::string text);
    void SetProgress(std::string text);

    static inline LoadingSceneController* _instance = nullptr;
    bool _isMatching = true;
};

}  // namespace horde
