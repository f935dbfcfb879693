#pragma once

#include <memory>

#include "app/FrameBenchmark.h"
#include "engine/prefs/Preferences.h"

namespace horde {

class Engine;
class EventPump;
class GameController;
class GameLoop;
class Window;
struct CommandLine;

/// The game in a browser. There the page owns the loop: `Run` sets the game up and returns, and
/// each animation frame steps it once. Everything the frames need lives here for the page's
/// whole life; the page reaches it through the `HordeWeb…` hooks.
struct BrowserGame {
    /// Sets the game up in the page's canvas and hands the page its frame; 1 when the canvas
    /// cannot be drawn into, else 0 at once (the game goes on in the page's frames).
    static int Run(const CommandLine& cmd);

    Preferences prefs;
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<EventPump> events;
    std::unique_ptr<GameLoop> loop;
    std::unique_ptr<FrameBenchmark::Runner> benchmark;
    bool quickMatchPending = false;
    bool mainScenePersisted = false;
    bool backHeld = false;
    /// Seconds of each match after which the player's boss plays itself; negative: never.
    float autopilotAfter = -1.f;
    const GameController* pilotedMatch = nullptr;
    /// The page's safe-area insets in CSS pixels (left, top, right, bottom); each frame turns
    /// them into the drawable's pixels, as the page's zoom may change.
    float safeInsets[4] = {0.f, 0.f, 0.f, 0.f};
};

}  // namespace horde
