/*
 * Turns the argument list into a filled `CommandLine` in one pass from left to right. An option
 * that needs a value takes the argument after it, and numeric text goes through one strict helper
 * before it is range-checked and stored. The first mistake ends the pass with a sentence for the
 * player. The help text is a fixed string, so the limits and defaults it quotes have to be kept in
 * step with the constants here and the field defaults in the header.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace horde {

namespace {
// Below this the lobby's windows do not fit; above it a side is past what GL drivers can draw
// into, and the window would open black or not at all.
constexpr int MinWidth = 320;
constexpr int MinHeight = 240;
constexpr int MaxSide = 8192;

// Succeeds only if the number uses up the whole text: "12x" stops at the x, so `ptr` falls short
// of `end` and it fails. Empty text, a leading space or plus sign, and a value too large for `T`
// fail as well.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
}  // namespace

std::string CommandLine::Usage() {
    return "Usage: horde [options]\n"
           "\n"
           "Lead a zombie horde through a shrinking city; the last boss standing wins.\n"
           "\n"
           "Options:\n"
           "  --headless          run without window, renderer or audio device, at a fixed\n"
           "                      frame time of 1/60 s\n"
           "  --windowed          play in a window (without it the game plays full screen)\n"
           "  --fullscreen        play full screen, even with --size\n"
           "  --size WxH          play in a window of this size in points, 320x240 to\n"
           "                      8192x8192 (1280x720 with --windowed alone)\n"
           "  --mute              play without sound\n"
           "  --quick-match       go straight into a match after loading\n"
           "  --ads MODE          rewarded videos: ready (default), slow (ready after a\n"
           "                      while), never, or fail (they break off with an error)\n"
           "  --offline           sign-in to the games service fails\n"
           "  --benchmark-frames N  play N frames of a full match in the window and print\n"
           "                      the frame times\n"
           "  --frames N          quit after N frames\n"
           "  --simulate N        play N whole matches with the player's boss on autopilot\n"
           "                      (with --headless) and print one line per match\n"
           "  --seed S            seed of the random source (default 1)\n"
           "  --data-dir DIR      keep save data and the log in DIR instead of\n"
           "                      $XDG_DATA_HOME/horde (or ~/.local/share/horde)\n"
           "  --version           print the version and exit\n"
           "  --help              print this help and exit\n";
}

// `out` is not reset first, so options not given keep the caller's values, and a repeated option
// overwrites the earlier one. After a mistake, `out` still holds whatever was parsed before it.
std::optional<std::string> CommandLine::Parse(const std::vector<std::string>& args, CommandLine& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advancing `i` here makes the loop step past the value instead of reading it as an
        // option. Null means the option was the last argument, so callers test the pointer before
        // using it.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) return nullptr;
            (void)what;
            return &args[++i];
        };
        // Parsing goes on after this, so a mistake later in the list is still reported.
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--frames") {
            const std::string* v = value("N");
            long n = 0;
            if (!v || !ParseNumber(*v, n) || n < 0) return "--frames needs a number of frames, 0 or more.";
            out.frames = n;
        } else if (a == "--windowed") {
            // Both flags are set each time, which is how the last of the two options wins.
            out.fullscreen = false;
            out.windowed = true;
        } else if (a == "--fullscreen") {
            out.fullscreen = true;
            out.windowed = false;
        } else if (a == "--mute") {
            out.mute = true;
        } else if (a == "--quick-match") {
            out.quickMatch = true;
        } else if (a == "--ads") {
            const std::string* v = value("MODE");
            if (!v || (*v != "ready" && *v != "slow" && *v != "never" && *v != "fail")) {
                return "--ads needs one of ready, slow, never or fail.";
            }
            out.ads = *v;
        } else if (a == "--offline") {
            out.offline = true;
        } else if (a == "--benchmark-frames") {
            const std::string* v = value("N");
            int n = 0;
            if (!v || !ParseNumber(*v, n) || n < 1) return "--benchmark-frames needs a number of frames, 1 or more.";
            out.benchmarkFrames = n;
        } else if (a == "--size") {
            const std::string* v = value("WxH");
            // A missing value and a value without an x both end up as `npos`, so the first test
            // below also guards `v`. For "1280x720" x is 4, giving "1280" and "720"; "1280x"
            // leaves an empty height, which does not parse.
            const std::size_t x = v ? v->find('x') : std::string::npos;
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v->substr(0, x), w) || !ParseNumber(v->substr(x + 1), h) ||
                w < MinWidth || h < MinHeight || w > MaxSide || h > MaxSide) {
                return "--size needs a width and a height like 1280x720, from 320x240 to 8192x8192.";
            }
            out.width = w;
            out.height = h;
            out.sizeGiven = true;
        } else if (a == "--simulate") {
            const std::string* v = value("N");
            int n = 0;
            if (!v || !ParseNumber(*v, n) || n < 1) return "--simulate needs a number of matches, 1 or more.";
            out.simulate = n;
        } else if (a == "--seed") {
            const std::string* v = value("S");
            std::uint32_t s = 0;
            // The unsigned 32-bit type sets the range: "-1" and "4294967296" both fail to parse.
            if (!v || !ParseNumber(*v, s)) return "--seed needs a whole number from 0 to 4294967295.";
            out.seed = s;
            out.seedGiven = true;
        } else if (a == "--data-dir") {
            const std::string* v = value("DIR");
            // An empty folder is refused because `DataFolder::Resolve` takes an empty string to
            // mean that none was requested.
            if (!v || v->empty()) return "--data-dir needs a folder.";
            out.dataDir = *v;
        } else {
            return "Unknown option '" + a + "'.";
        }
    }
    return std::nullopt;
}

}  // namespace horde
