#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "game/data/Constant.h"
#include "game/data/FakePlayer.h"

namespace horde {

class FadingGroup;
class TextLabel;

/// The application shell: lives for the whole run, loads the main scene and moves between its
/// sections behind a black fading cover. Also draws the bot players of the next match.
class GlobalManager : public Component {
public:
    static GlobalManager* instance() { return _instance; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Shows the loading cover and loads the main scene.
    void ChangeToGameScene();
    /// Lobby to matchmaking.
    void LoadingBeforeGame();
    /// Matchmaking to the match.
    void PlayTheGame();
    /// Lobby to the summon screen.
    void Gotcha();
    /// Shows the result over the match at once; `gameTime` in seconds.
    void ShowResult(float gameTime);
    /// Any screen back to the lobby.
    void ReturnToMainScene();
    /// The result straight into matchmaking for another match, past the lobby.
    void PlayAgain();
    /// Draws the ten bot players of the next match and hands them to it; entry k serves team k + 1.
    void SetFakePlayers();
    /// A saved boss the creature table no longer holds (an update removed it) would start a
    /// match with no boss, one that never ends. Falls back to the first owned boss that the
    /// table holds, else clears the choice so that the summon road picks one (or, with too few
    /// coins to summon, takes the table's first boss); logs which and saves. True when the
    /// selected boss is one the player can lead.
    static bool EnsureSelectedBoss();

    /// The team's colour; dimmed to 70 % (alpha too) unless `highlight`. White for ids outside 1..10.
    static Color GetTeamColor(int teamId, bool highlight);

    Ref<SceneObject> objFPSCounter() const { return _objFPSCounter; }
    bool isConnectedSocial() const { return _isConnectedSocial; }
    const std::vector<std::unique_ptr<FakePlayer>>& listFakePlayers() const { return _listFakePlayers; }

    Ref<SceneObject> _objFPSCounter;
    Ref<FadingGroup> _cvgLoading;
    Ref<FadingGroup> _cvgBlackCover;
    /// A banner above every screen that tells the player about the save data: once per start,
    /// progress that will not be kept or a record restored from an earlier copy; and, for as
    /// long as saves fail mid-run, that progress could not be saved yet.
    Ref<FadingGroup> _cvgNotice;
    Ref<TextLabel> _lblNotice;

    /// How long the banner stays before it fades, in real seconds.
    static constexpr float NoticeShownSeconds = 8.f;
    static constexpr float NoticeFadeSeconds = 0.5f;

private:
    void OnSceneLoaded(int buildIndex);
    /// Hands the main scene's match the bot players and listens for its end and its abandon.
    void AttachMatch();
    void ShowSaveDataNotices();
    /// Puts the banner up with `text`; it fades after a while unless `stays`.
    void ShowNotice(const std::string& text, bool stays);
    /// Cover in over `fadeIn` seconds, `onSwitch` at full black, then cover out.
    void RunTransition(float fadeIn, std::function<void()> onSwitch, bool setOpaqueAfterSwitch);

    static inline GlobalManager* _instance = nullptr;
    bool _isConnectedSocial = false;
    std::vector<std::unique_ptr<FakePlayer>> _listFakePlayers;
    float _originalScreenWidth = 0.f;
    float _originalScreenHeight = 0.f;
    Connection _sceneLoadedConnection;
    Connection _matchResultConnection;
    Connection _matchLeaveConnection;
    int _saveProblemRevision = 0;  // of the save problem last shown
    bool _showingSaveProblem = false;
};

}  // namespace horde
