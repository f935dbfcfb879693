#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "app/FrameBenchmark.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/SceneScaleGovernor.h"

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

    /// The frames as the page sees them: the game's own work in each of the last ones (ms, a
    /// ring), frames drawn and frames left out while the drawing context was gone.
    static constexpr std::size_t FrameRecord = 600;
    std::vector<double> workMs;
    std::size_t workNext = 0;
    long framesDrawn = 0;
    long framesSkipped = 0;
    int contextRestorations = 0;
    /// The 3D view's scale follows the frames' pace, never under one pixel per CSS pixel; a
    /// positive `fixedSceneScale` holds it instead (measurements).
    SceneScaleGovernor governor;
    float fixedSceneScale = 0.f;
    double lastFrameStart = 0.0;
};

}  // namespace horde
