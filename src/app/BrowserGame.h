#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/FrameBenchmark.h"
#include "engine/platform/PersistentStorage.h"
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

    /// Brings the store just opened up to the records the browser kept. Each commit's records
    /// are kept on their own the moment it is made and the database file is copied only frames
    /// later, so after a page was ended the kept records can be newer than the file: they are
    /// the truth, and the file is written to match them. A profile saved by a page that kept
    /// only the file has no record set yet (`kept.complete` false); it gets one made from the
    /// file, whole, so nothing stored before the upgrade is lost. `opened`: whether the store
    /// could read its file (one it could not is no record set to start from).
    /// The game cannot start (a game-data table it cannot play with, a canvas it cannot draw
    /// into): the page puts `message`, a whole sentence for the player, on its error screen
    /// instead of loading for ever.
    static void ShowStopped(const std::string& message);

    static void RestoreKeptRecords(Preferences& prefs, bool opened, const PersistentStorage::KeptRecords& kept);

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
