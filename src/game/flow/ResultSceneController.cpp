/*
 * Fills the result screen in one pass and later pays out what it shows. Show sorts the match's
 * scores, writes the ranking rows and takes the player's rank from them; the coin reward, the
 * title and the rank label all rest on that rank, so the ranking comes first. GetReward is worked
 * out afresh from the rank and the live match at each use, which is why coins are paid before the
 * shell is asked to leave. The root group's interactable flag gates the Back key, and a video
 * reward changes only the coin label, the coins themselves being added in PayAndHide.
 */
#include "game/flow/ResultSceneController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/services/GamesService.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/SoundManager.h"
#include "game/creatures/DamageInfo.h"
#include "game/data/Constant.h"
#include "game/data/DataManager.h"
#include "game/data/FakePlayer.h"
#include "game/data/TeamNameColor.h"
#include "game/flow/GlobalManager.h"
#include "game/flow/RankItemController.h"
#include "game/match/GameController.h"
#include "game/match/Score.h"
#include "game/services/AdManager.h"

namespace horde {

// The range is tested before the table is read, so 0 and the unranked 9 both give nothing; rank 3
// reads Rewards[2], which is 5.
int ResultSceneController::RankReward(int rank) {
    static constexpr int Rewards[] = {10, 7, 5, 2, 2};
    return rank >= 1 && rank <= 5 ? Rewards[rank - 1] : 0;
}

std::string ResultSceneController::OrdinalRank(int rank) {
    switch (rank) {
        case 1: return "1st";
        case 2: return "2nd";
        case 3: return "3rd";
        default: return std::to_string(rank) + "th";
    }
}

// Clamping first keeps each channel within two digits, so six digits and the terminator fit the
// buffer. Halves round away from zero: 0.5 becomes 127.5, then 128, written "80". Alpha is
// dropped.
std::string ResultSceneController::HexColor(const glm::vec4& color) {
    auto byte = [](float c) { return static_cast<unsigned>(std::lround(std::clamp(c, 0.f, 1.f) * 255.f)); };
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", byte(color.r), byte(color.g), byte(color.b));
    return text;
}

// The group starts out not interactable, so Update ignores Back until a fade-in has finished.
void ResultSceneController::Awake() {
    _instance = this;
    if (FadingGroup* root = _cvgRoot.get()) root->interactable = false;
}

void ResultSceneController::OnDestroy() {
    // A newer instance may have taken the pointer in its own Awake; it must not be cleared by the
    // older one going away.
    if (_instance == this) _instance = nullptr;
}

void ResultSceneController::Update() {
    // Not interactable during either fade, so Back can neither cut the fade-in short nor pay twice.
    const FadingGroup* root = _cvgRoot.get();
    if (root && root->interactable && Input::backPressed()) OnBtnNextClick();
}

// Valid only after FillRanking has set the rank. With 5 coins per kill, rank 2 and 3 kills give 7
// + 15 = 22; without a match the kills count as 0.
int ResultSceneController::GetReward() const {
    const GameController* game = GameController::instance();
    const int kills = game ? game->mainPlayerKillCount() : 0;
    return RankReward(_playerRank) + Constant::KillReward * kills;
}

// A reward of 22 becomes 44, while a reward of 0 becomes 3, since doubling nothing would leave the
// video worthless.
int ResultSceneController::VideoPay() const {
    const int r = GetReward();
    return r <= 0 ? VideoConsolation : 2 * r;
}

void ResultSceneController::Show(float gameTime) {
    _gameTime = gameTime;
    _hasViewedAds = false;
    // A video asked for on an earlier showing no longer pays here.
    _rewardConnection.Disconnect();

    const GameController* game = GameController::instance();
    if (TextLabel* kills = _lblKillCount.get()) kills->SetText(std::to_string(game ? game->mainPlayerKillCount() : 0));
    // The button is hidden when no video is ready; OnBtnAdClick asks again, because availability
    // can change while the screen is up.
    if (Button* ad = _btnAd.get()) {
        const AdManager* ads = AdManager::instance();
        ad->sceneObject().SetActive(ads && ads->IsRewardAvailable());
    }

    // Must run before the three calls and the rank label below: it sets _playerRank, which the
    // reward, the title and the rank text read.
    FillRanking();
    StartCoinSpin();
    FadeIn();
    FillTitleAndCause();

    if (TextLabel* rank = _lblRank.get()) {
        rank->color = Constant::GetRankColor(_playerRank);
        rank->SetText(OrdinalRank(_playerRank));
    }
}

void ResultSceneController::FillRanking() {
    // Reset first, so that a second showing cannot keep the rank of an earlier match.
    _playerRank = UnrankedPlayerRank;
    GameController* game = GameController::instance();
    static const std::vector<Score> NoScores;
    if (game) {
        // A reference, so the match's own list is reordered, and the read through scores() below
        // sees the sorted order.
        std::vector<Score>& scores = game->scores();
        // Ascending, then reversed: best first. A stable sort never reads past the ends even if
        // the near-tie rule of CompareTo is not transitive.
        std::stable_sort(scores.begin(), scores.end(),
                         [](const Score& a, const Score& b) { return a.CompareTo(&b) < 0; });
        std::reverse(scores.begin(), scores.end());
    }
    const std::vector<Score>& scores = game ? game->scores() : NoScores;

    DataManager::Common& common = DataManager::commonData();
    // The loop runs over the rows, not the scores. Spare rows are blanked, and a player placed
    // below the last row keeps the unranked 9 and skips the record keeping below.
    for (std::size_t j = 0; j < _rankItems.size(); ++j) {
        RankItemController* row = _rankItems[j].get();
        if (j >= scores.size()) {
            if (row) row->SetScore(nullptr);
            continue;
        }
        const Score& score = scores[j];
        if (row) row->SetScore(&score);
        // A score without bot data is the player's own; all that follows is for that one row.
        if (score.fakePlayerData) continue;

        _playerRank = static_cast<int>(j) + 1;
        // The best is only ever raised, and the -1 of a dead boss never reaches it.
        if (score.point > 0 && score.point > common.highestMinionCount) common.highestMinionCount = score.point;
        // Adds only a positive count, and saves.
        common.AddTotalMinion(score.point, true);
        const GlobalManager* shell = GlobalManager::instance();
        if (shell && shell->isConnectedSocial()) {
            // Reported even when nothing was added; the answer changes nothing here.
            engine().Service<GamesService>().ReportScore(LeaderboardMinions,
                                                         static_cast<std::int64_t>(common.totalMinion), [](bool) {});
        }
    }
}

void ResultSceneController::StartCoinSpin() {
    TextLabel* label = _lblCoinGet.get();
    if (!label) return;
    // Taken now and carried into the completion callback, so the figure the spin settles on is the
    // one from this showing.
    const int reward = GetReward();
    Ref<TextLabel> ref(label);
    TweenManager& tweens = engine().tweens();
    // A spin left from an earlier showing would go on writing to the same label.
    tweens.KillTweensOf(label);
    tweens
        .To<float>(
            label, 0.f,
            [ref](float v) {
                // The cast truncates, so 41.9 shows as 41. The callback holds a Ref and not the
                // raw pointer, as the label may be gone by then.
                if (TextLabel* l = ref.get()) l->SetText(std::to_string(static_cast<int>(v)));
            },
            CoinSpinTop, CoinSpinStep)
        .SetLoops(CoinSpinLoops, LoopType::Restart)
        .SetWatch(label->lifetime().Watch())
        .OnComplete([ref, reward] {
            if (TextLabel* l = ref.get()) l->SetText("+" + std::to_string(reward));
        });
    SoundManager::PlaySE(SE::CoinJumpFx, 1.f);
}

void ResultSceneController::FadeIn() {
    FadingGroup* root = _cvgRoot.get();
    if (!root) return;
    root->FadeInThenInteract(FadeInDuration);
}

// The order of the tests decides the text: first place reads VICTORY whatever the cause of death,
// and a bomb or the Deadzone is named before any killer. Without a match the cause falls back to
// Unit with no killer, which ends in the plain last branch.
void ResultSceneController::FillTitleAndCause() {
    std::string title;
    std::string cause;
    const GameController* game = GameController::instance();
    const DamageSourceType killedBy = game ? game->killedByType() : DamageSourceType::Unit;
    const FakePlayer* killer = game ? game->killer() : nullptr;
    if (_playerRank == 1) {
        title = "VICTORY";
        cause = "You are the last one survived.";
    } else if (killedBy == DamageSourceType::Exploded) {
        title = "EXPLODED";
        cause = "You have been killed by a bomb.";
    } else if (killedBy == DamageSourceType::DeadzoneDrain) {
        title = "OUT OF BLOOD";
        cause = "Your HP has been drained by the Deadzone.";
    } else if (killer) {
        // The killer is one of the drawn bots, found by identity; its place in the list is its team.
        std::string color = "ffffff";
        if (const GlobalManager* shell = GlobalManager::instance()) {
            const auto& bots = shell->listFakePlayers();
            for (std::size_t k = 0; k < bots.size(); ++k) {
                if (bots[k].get() == killer) {
                    // The team's colour lifted to read on the dark panel (team 9's pure blue would not).
                    color = HexColor(TeamNameColor::Get(static_cast<int>(k) + 1));
                    break;
                }
            }
        }
        const std::string name = killer->data() ? killer->data()->name : std::string();
        title = "END GAME";
        cause = "You have been killed by\n<color=#" + color + ">" + name + "</color>";
    } else {
        title = "END GAME";
        cause = "You have been killed.";
    }
    if (TextLabel* label = _lblTitle.get()) label->SetText(title);
    if (TextLabel* label = _lblDeathCause.get()) label->SetText(cause);
}

void ResultSceneController::SetCoinLabel(const std::string& text) {
    if (TextLabel* label = _lblCoinGet.get()) label->SetText(text);
}

// The amount is worked out while the rank and the match are still at hand, so callers must change
// scene only after this returns.
void ResultSceneController::PayAndHide() {
    SoundManager::PlaySE(SE::BtnOk, 1.f);
    const int amount = _hasViewedAds ? VideoPay() : GetReward();
    // Pays nothing for an amount of 0.
    DataManager::commonData().AddCoin(amount, true);
    Hide();
}

void ResultSceneController::OnBtnNextClick() {
    PayAndHide();
    if (GlobalManager* shell = GlobalManager::instance()) shell->ReturnToMainScene();
}

void ResultSceneController::OnBtnPlayAgainClick() {
    // Its button, like Next's, takes presses only while the screen is interactable, which it
    // stops being at once in the fade-out: a second press cannot pay twice.
    PayAndHide();
    if (GlobalManager* shell = GlobalManager::instance()) shell->PlayAgain();
}

// Any fade still running is dropped and the alpha set to full, so the fade-out starts from the
// same state whenever it is called. Input is shut off before the fade begins, and the object is
// switched off only once the fade is complete.
void ResultSceneController::Hide() {
    FadingGroup* root = _cvgRoot.get();
    if (!root) return;
    root->DOKill();
    root->SetAlpha(1.f);
    root->interactable = false;
    root->sceneObject().SetActive(true);
    Ref<FadingGroup> ref(root);
    root->DOFade(0.f, FadeOutDuration).OnComplete([ref] {
        if (FadingGroup* r = ref.get()) r->sceneObject().SetActive(false);
    });
}

void ResultSceneController::OnBtnAdClick() {
    AdManager* ads = AdManager::instance();
    // _hasViewedAds stays set until the next Show, so each showing can ask for one video at most.
    if (_hasViewedAds || !ads || !ads->IsRewardAvailable()) return;
    SoundManager::PlaySE(SE::BtnOk, 1.f);
    // Connected before the video is started, so a reward raised during that call is still heard.
    _rewardConnection = ads->onReward().Connect([this] { OnReward(); });
    _hasViewedAds = true;
    if (Button* ad = _btnAd.get()) ad->sceneObject().SetActive(false);
    ads->ShowRewardedVideo();
}

// Disconnecting first makes this answer a single reward. Only the label changes here; the coins
// are added in PayAndHide.
void ResultSceneController::OnReward() {
    _rewardConnection.Disconnect();
    SetCoinLabel("+" + std::to_string(VideoPay()));
}

}  // namespace horde
