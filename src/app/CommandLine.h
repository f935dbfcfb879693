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
    bool fullscreen = false;
    int width = 1280;  // window size
    int height = 720;
    bool mute = false;
    /// Straight into a match after loading, past the lobby. The lobby's screens are still to be
    /// built, so for now every windowed start does this.
    bool quickMatch = true;

    /// Parses `args` (without the program name). On a mistake returns the message to show.
    static std::optional<std::string> Parse(const std::vector<std::string>& args, CommandLine& out);
    static std::string Usage();
};

}  // namespace horde
