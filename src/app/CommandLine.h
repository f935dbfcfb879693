#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace horde {

/// What the player or a script asked for on the command line.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    /// Frames to run before quitting; none runs until the game quits.
    std::optional<long> frames;
    std::uint32_t seed = 1;
    bool seedGiven = false;
    std::string dataDir;
    /// Whole matches to play on autopilot (headless), or 0.
    int simulate = 0;
    /// The window's mode as asked for: neither flag leaves it to the game, which asks for full
    /// screen; the last of --windowed and --fullscreen counts.
    bool fullscreen = false;
    bool windowed = false;
    int width = 1280;  // window size
    int height = 720;
    bool sizeGiven = false;
    bool mute = false;
    /// Straight into a match after loading, past the lobby.
    bool quickMatch = false;
    /// How the local rewarded-video service behaves: "ready", "slow", "never" or "fail".
    std::string ads = "ready";
    /// Sign-in to the games service fails, as without a network.
    bool offline = false;
    /// Frames of a full-load match to time in the window, or 0.
    int benchmarkFrames = 0;

    /// Parses `args` (without the program name). On a mistake returns the message to show.
    static std::optional<std::string> Parse(const std::vector<std::string>& args, CommandLine& out);
    static std::string Usage();
};

}  // namespace horde
