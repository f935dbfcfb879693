#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"

namespace horde {

class Button;
class FadingGroup;
class RankItemController;
class TextLabel;

/// The result screen over the end of a match: the final ranking, the player's rank, how the
/// match ended and the coins earned. It updates the best and total horde sizes, reports the
/// total to the leaderboard, offers a video that doubles the coins, and pays at Next or at
/// PLAY AGAIN.
class ResultSceneController : public Component {
public:
    static constexpr float FadeInDuration = 0.5f;
    static constexpr float FadeOutDuration = 0.3f;
    /// The coin label spins 0..99 this many times, each over CoinSpinStep seconds (2 s in all),
    /// before it settles on the reward.
    static constexpr int CoinSpinLoops = 10;
    static constexpr float CoinSpinStep = 0.2f;
    static constexpr float CoinSpinTop = 99.f;
    /// What a watched video pays when the reward itself is nothing.
    static constexpr int VideoConsolation = 3;
    /// The rank the player keeps when the player's score is not among the rows.
    static constexpr int UnrankedPlayerRank = 9;
    /// The games-service leaderboard of total horde sizes.
    static constexpr const char* LeaderboardMinions = "leaderboard_minions";

    static ResultSceneController* instance() { return _instance; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Fills the screen from the match just ended and fades it in. `gameTime` is the match's
    /// length in seconds; it is kept but not shown.
    void Show(float gameTime);
    /// Fades the screen out; it stops taking input at once.
    void Hide();
    /// Next, and the Back key once the screen has faded in: pays the coins, back to the lobby.
    void OnBtnNextClick();
    /// PLAY AGAIN: pays exactly as Next does, then straight into matchmaking for another match.
    void OnBtnPlayAgainClick();
    /// The video button: a watched video doubles the pay (3 coins when there was nothing).
    void OnBtnAdClick();
    /// The advertising wrapper's reward, while a video asked for here is pending.
    void OnReward();
    /// Coins earned without the video bonus: the rank's reward plus 5 per boss killed.
    int GetReward() const;

    /// Coins by rank: 10, 7, 5, 2, 2, then nothing.
    static int RankReward(int rank);
    /// "1st", "2nd", "3rd", then "4th" and so on.
    static std::string OrdinalRank(int rank);
    /// Six lowercase hex digits, red, green, blue, for a rich-text colour tag.
    static std::string HexColor(const glm::vec4& color);

    float gameTime() const { return _gameTime; }
    int playerRank() const { return _playerRank; }
    bool hasViewedAds() const { return _hasViewedAds; }

    // --- assigned in the scene ---
    Ref<FadingGroup> _cvgRoot;
    /// The root group's object; what the headless runs look at to tell that the result shows.
    Ref<SceneObject> _objRoot;
    /// Top row first.
    std::vector<Ref<RankItemController>> _rankItems;
    Ref<TextLabel> _lblCoinGet;
    Ref<Button> _btnAd;
    Ref<TextLabel> _lblTitle;
    Ref<TextLabel> _lblDeathCause;
    Ref<TextLabel> _lblRank;
    Ref<TextLabel> _lblKillCount;

private:
    void FillRanking();
    void StartCoinSpin();
    void FadeIn();
    void FillTitleAndCause();
    void SetCoinLabel(const std::string& text);
    /// What Next and PLAY AGAIN share: the click, the pay and the fade-out.
    void PayAndHide();
    int VideoPay() const;

    static inline ResultSceneController* _instance = nullptr;
    float _gameTime = 0.f;
    bool _hasViewedAds = false;
    int _playerRank = UnrankedPlayerRank;
    Connection _rewardConnection;
};

}  // namespace horde
