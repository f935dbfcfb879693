#include "app/MatchSimulator.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/FadingGroup.h"
#include "game/creatures/FakeCharacterController.h"
#include "game/creatures/MainCharacterController.h"
#include "game/data/CreatureMasterData.h"
#include "game/data/DataManager.h"
#include "game/data/FakePlayer.h"
#include "game/data/FakePlayerData.h"
#include "game/flow/GlobalManager.h"
#include "game/flow/LoadingSceneController.h"
#include "game/flow/ResultSceneController.h"
#include "game/lobby/GotchaScene.h"
#include "game/lobby/TitleSceneController.h"
#include "game/match/Autopilot.h"
#include "game/match/GameController.h"

namespace horde {

namespace {
constexpr float Frame = 1.f / 60.f;

const char* CauseName(DamageSourceType type) {
    switch (type) {
        case DamageSourceType::Unit: return "bitten to death";
        case DamageSourceType::DeadzoneDrain: return "drained outside the safe zone";
        case DamageSourceType::Exploded: return "killed by an airstrike";
    }
    return "unknown";
}

bool Active(const Ref<SceneObject>& root) { return root && root->activeInHierarchy(); }

bool ResultShowing() {
    const ResultSceneController* result = ResultSceneController::instance();
    return result && Active(result->_objRoot);
}

bool SummonShowing() {
    const GotchaScene* summon = GotchaScene::instance();
    return summon && Active(summon->_objRoot);
}

bool LobbyShowing() {
    const TitleSceneController* title = TitleSceneController::instance();
    return title && Active(title->_objRoot);
}
}  // namespace

bool MatchSimulator::StartQuickMatch() {
    GlobalManager* shell = GlobalManager::instance();
    if (!shell || !GameController::instance()) return false;
    // Past the lobby (and a first start's summon): the match takes the screen on its own.
    if (TitleSceneController* title = TitleSceneController::instance()) title->Hide();
    if (GotchaScene* summon = GotchaScene::instance()) summon->Hide();
    // A player who never summoned has no boss yet; the quick match plays the first one, in memory.
    auto& common = DataManager::commonData();
    if (!CreatureMasterData::GetCreature(common.selectedBossId)) {
        const auto bosses = CreatureMasterData::GetZombieBosses();
        if (!bosses.empty()) common.selectedBossId = bosses.front()->id;
    }
    shell->SetFakePlayers();
    shell->PlayTheGame();
    return true;
}

void MatchSimulator::StepSeconds(float seconds) {
    for (float t = 0.f; t < seconds; t += Frame) _engine.Step(Frame);
}

MatchSimulator::MatchReport MatchSimulator::PlayOne(int index) {
    MatchReport report;
    report.index = index;
    GlobalManager* shell = GlobalManager::instance();
    GameController* game = GameController::instance();
    if (!shell || !game) {
        report.problem = "the main scene is not loaded";
        return report;
    }
    const int errorsBefore = _engine.logger().count(LogLevel::Error);
    const int failedSavesBefore = DataManager::failedSaves();
    // A new player starts on the summon screen: take the boss it reveals, as a player would.
    if (SummonShowing()) {
        GotchaScene* summon = GotchaScene::instance();
        for (float t = 0.f; t < 15.f && !(summon->_cvgBtnSelect && summon->_cvgBtnSelect->sceneObject().activeSelf());
             t += Frame) {
            _engine.Step(Frame);
        }
        summon->OnBtnSelectClick();
        StepSeconds(1.f);
    }
    if (!LobbyShowing() || DataManager::commonData().selectedBossId <= 0) {
        report.problem = "the road did not reach the lobby with a boss selected";
        return report;
    }
    // Play, the matchmaking screen counts the bots in, and the match is prepared behind the cover.
    TitleSceneController::instance()->OnBtnPlayClick();
    for (float t = 0.f; t < 25.f && !game->mainChar(); t += Frame) _engine.Step(Frame);
    MainCharacterController* boss = game->mainChar();
    if (!boss) {
        report.problem = "the matchmaking screen never handed over to a match with the player's boss";
        return report;
    }
    boss->sceneObject().AddComponent<Autopilot>();

    float elapsed = 0.f;
    while (!ResultShowing() && elapsed < MatchTimeLimit + 10.f) {
        _engine.Step(Frame);
        elapsed += Frame;
        for (const Score& s : game->scores()) {
            if (const ZombieBossController* z = s.zombie.get()) {
                report.largestHorde = std::max(report.largestHorde, z->minionCount());
            }
        }
    }
    report.matchTime = game->gameTime();
    report.bossesKilledByPlayer = game->mainPlayerKillCount();
    if (!ResultShowing()) {
        report.problem = "the match did not end within " + std::to_string(static_cast<int>(MatchTimeLimit)) + " s";
    }

    // The final ranking, as the result screen sorts it.
    std::vector<Score> ranked = game->scores();
    std::sort(ranked.begin(), ranked.end(), [](const Score& a, const Score& b) { return a.CompareTo(&b) < 0; });
    std::reverse(ranked.begin(), ranked.end());
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        if (!ranked[i].fakePlayerData) report.playerRank = static_cast<int>(i) + 1;
    }

    const bool playerAlive = game->mainChar() && game->mainChar()->isAlive();
    report.cause = playerAlive ? "survived" : CauseName(game->killedByType());
    if (!playerAlive && game->killer() && game->killer()->data()) report.cause += " by " + game->killer()->data()->name;
    report.winner = "nobody";
    if (!ranked.empty() && ranked.front().zombieAlive()) {
        report.winner = ranked.front().fakePlayerData ? ranked.front().fakePlayerData->name + " (team " +
                                                            std::to_string(ranked.front().teamId) + ")"
                                                      : "the player";
    }

    if (report.problem.empty()) {
        const bool ninthDeath = game->bossDeathCount() >= 9;
        if (playerAlive && !ninthDeath) {
            report.problem = "the match ended with the player alive before the ninth boss death";
        }
        int alive = 0;
        for (const Score& s : ranked) alive += s.zombieAlive() ? 1 : 0;
        // The living rank above the dead, and the winner of a finished match is the one alive.
        for (std::size_t i = 1; i < ranked.size() && report.problem.empty(); ++i) {
            if (ranked[i].zombieAlive() && !ranked[i - 1].zombieAlive()) {
                report.problem = "a living boss ranks below a dead one";
            }
        }
        if (report.problem.empty() && ninthDeath && alive > 1) {
            report.problem = "more than one boss alive after the ninth death";
        }
    }
    // Nothing in a match should go wrong enough to be logged as an error. A save that could not
    // be written logs one too, which the game handles as designed (see `paySaved`).
    const int saveErrors = DataManager::failedSaves() - failedSavesBefore;
    if (report.problem.empty() && _engine.logger().count(LogLevel::Error) - saveErrors > errorsBefore) {
        report.problem = "an error was logged: " + _engine.logger().lastError();
    }

    // Next, once the result has faded in: the coins are paid and the shell returns to the lobby.
    const int coinsBefore = DataManager::commonData().coin;
    StepSeconds(1.f);
    if (ResultSceneController* result = ResultSceneController::instance()) {
        report.coinsEarned = result->GetReward();
        result->OnBtnNextClick();
    }
    StepSeconds(1.f);
    // The balance stops at the largest int rather than wrapping, so the expected sum does too.
    const long long expected = std::min<long long>(
        static_cast<long long>(coinsBefore) + std::max(0, report.coinsEarned), std::numeric_limits<int>::max());
    if (report.problem.empty() && DataManager::commonData().coin != expected) {
        report.problem = "the result screen's reward was not paid";
    }
    if (report.problem.empty() && !LobbyShowing()) report.problem = "Next did not return to the lobby";
    const Preferences& store = DataManager::store();
    if (store.hasPendingChanges()) {
        report.paySaved = false;
        report.saveProblem = store.writeProblem().empty() ? "the save file could not be written" : store.writeProblem();
    }
    report.endedProperly = report.problem.empty();
    return report;
}

std::string MatchSimulator::Describe(const MatchReport& r, std::uint32_t seed) {
    char line[512];
    std::snprintf(line, sizeof line,
                  "match %d seed %u: winner %s, player rank %d, player %s, time %.1f s, bosses killed by the player's "
                  "team %d, largest horde %d, coins +%d%s%s%s%s%s",
                  r.index, seed, r.winner.c_str(), r.playerRank, r.cause.c_str(), static_cast<double>(r.matchTime),
                  r.bossesKilledByPlayer, r.largestHorde, r.coinsEarned,
                  r.paySaved ? "" : " (not saved: ", r.paySaved ? "" : r.saveProblem.c_str(), r.paySaved ? "" : ")",
                  r.endedProperly ? "" : " -- FAILED: ", r.problem.c_str());
    return line;
}

}  // namespace horde
