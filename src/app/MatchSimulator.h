#pragma once

#include <cstdint>
#include <string>

namespace horde {

class Engine;

/// Plays whole matches headless with the player's boss on autopilot, through the same road a
/// player takes (a new player's summon, the lobby's Play, the matchmaking screen, the countdown,
/// the match, the result and its Next back to the lobby), and reports each one.
class MatchSimulator {
public:
    struct MatchReport {
        int index = 0;
        bool endedProperly = false;
        std::string winner;  // "the player", a bot's name and team, or "nobody"
        int playerRank = 0;
        std::string cause;      // how the player's boss died, or "survived"
        float matchTime = 0.f;  // seconds of game time
        int bossesKilledByPlayer = 0;
        int largestHorde = 0;
        int coinsEarned = 0;  // the result screen's reward, paid at Next
        std::string problem;  // why the match did not end properly
        // Whether the pay reached the save file. A save the game could not write (a read-only
        // folder, a full disk) is told to the player and tried again, as designed: the match
        // itself still ended properly, and the line says the pay was not saved.
        bool paySaved = true;
        std::string saveProblem;  // why not, in the player's words
    };

    explicit MatchSimulator(Engine& engine) : _engine(engine) {}

    /// Draws the bots and starts a match from the lobby, as the matchmaking screen does when it
    /// is done; a player without a boss plays the first one. False while the main scene is not
    /// there yet.
    static bool StartQuickMatch();

    /// Plays one match from the lobby to the lobby. The engine must have loaded the main scene.
    MatchReport PlayOne(int index);
    static std::string Describe(const MatchReport& report, std::uint32_t seed);

    /// Longest match before the simulator gives up on it, in seconds of game time.
    static constexpr float MatchTimeLimit = 20.f * 60.f;

private:
    void StepSeconds(float seconds);
    Engine& _engine;
};

}  // namespace horde
