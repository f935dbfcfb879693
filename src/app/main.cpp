// The game's entry point: reads the command line, sets up the engine and runs the frame loop.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/DataFolderLock.h"
#include "app/FrameBenchmark.h"
#include "app/MatchSimulator.h"
#include "content/GameContent.h"
#include "engine/core/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/GameLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"
#include "engine/prefs/Preferences.h"
#include "engine/services/AdService.h"
#include "engine/services/GamesService.h"
#include "game/data/DataManager.h"
#include "game/data/MasterDataCheck.h"
#include "game/match/GameController.h"

#ifdef __EMSCRIPTEN__
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/platform/BrowserLoop.h"
#include "engine/platform/PersistentStorage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/creatures/MainCharacterController.h"
#include "game/match/Autopilot.h"
#endif

using namespace horde;

namespace {
// Headless runs step a fixed frame time, so a seed replays the same game.
constexpr float HeadlessFrameTime = 1.f / 60.f;

int RunSimulation(Engine& engine, const CommandLine& cmd) {
    // Through the first-load scene into the lobby.
    for (int i = 0; i < 30; ++i) engine.Step(HeadlessFrameTime);
    MatchSimulator simulator(engine);
    int passed = 0;
    for (int k = 1; k <= cmd.simulate; ++k) {
        const MatchSimulator::MatchReport report = simulator.PlayOne(k);
        std::printf("%s\n", MatchSimulator::Describe(report, cmd.seed).c_str());
        std::fflush(stdout);
        if (report.endedProperly) ++passed;
    }
    std::printf("%d passed, %d failed\n", passed, cmd.simulate - passed);
    return passed == cmd.simulate ? 0 : 1;
}

int RunHeadless(Engine& engine, const CommandLine& cmd) {
    long frame = 0;
    while (!engine.screen().quitRequested && (!cmd.frames || frame < *cmd.frames)) {
        engine.Step(HeadlessFrameTime);
        ++frame;
    }
    Log::Info("Ran " + std::to_string(frame) + " frames headless.");
    return 0;
}
/// Everything the game needs before its first frame, headless or windowed.
void SetUp(Engine& engine, const CommandLine& cmd, const std::string& dataDir) {
    engine.screen().dataPath = dataDir;
    if (!engine.logger().OpenFile(dataDir + "/horde.log")) Log::Warning("Cannot write the log file in '" + dataDir + "'.");
    engine.resources().SetRoot(DataFolder::ResourcesBesideExecutable());
    engine.random().Seed(cmd.seedGiven ? cmd.seed : static_cast<std::uint32_t>(std::time(nullptr)));
    engine.Service<UISystem>();
    // The local video and games services stand in for network ones; the command line picks how
    // they answer. Leaderboard totals go into the same preferences database as the progress.
    engine.Service<AdService>().SetMode(AdService::ParseMode(cmd.ads).value_or(AdMode::Ready));
    GamesService& games = engine.Service<GamesService>();
    games.SetOffline(cmd.offline);
    games.SetStore(&DataManager::store());
    GameContent::SetCacheFolder(dataDir);
    GameContent::Register(engine);
    Log::Info(std::string("Horde ") + HORDE_VERSION + " starting; data in '" + dataDir + "'.");
}

// Gives the engine its GL backend and its sound, sets the game up and loads the first scene;
// false, after saying why, when nothing can be drawn.
bool StartDrawnGame(Engine& engine, const CommandLine& cmd, const std::string& dataDir) {
    auto renderer = GLRenderer::Create();
    if (!renderer) {
        std::fprintf(stderr, "horde: cannot draw: %s\n", renderer.error().c_str());
        return false;
    }
    SetUp(engine, cmd, dataDir);
    Log::Info("Rendering with " + renderer.value()->description() + ".");
    engine.Service<RenderSystem>().SetBackend(std::move(renderer.value()));
    // A sound device plays in real time and the game reacts to sounds ending (it picks the
    // next one at random), so the benchmark keeps sound on the game's clock: a seed then
    // replays the same frames and runs compare.
    static_cast<void>(engine.Service<AudioSystem>().UseDeviceBackend(cmd.mute || cmd.benchmarkFrames > 0));
    engine.LoadScene(0);
    return true;
}

int RunWindowed(const CommandLine& cmd, const std::string& dataDir) {
    WindowConfig config;
    config.width = cmd.width;
    config.height = cmd.height;
    config.fullscreen = cmd.fullscreen;
    config.vsync = cmd.benchmarkFrames == 0;  // the benchmark times the work, not the display
    auto window = Window::Create(config);
    if (!window) {
        std::fprintf(stderr, "horde: cannot open a window: %s.\nRun it with --headless to play without a display.\n", window.error().c_str());
        return 1;
    }
    int code = 0;
    {
        // The engine, and with it the GL backend, goes before the window and its context.
        Engine engine;
        EventPump events;
        events.Pump(engine.input(), engine.screen(), window.value().get());
        if (!StartDrawnGame(engine, cmd, dataDir)) return 1;
        if (cmd.benchmarkFrames > 0) {
            code = FrameBenchmark::Run(engine, *window.value(), events, cmd.benchmarkFrames, cmd.seedGiven ? cmd.seed : 1u);
            DataManager::UseStore(nullptr);
            return code;
        }
        GameLoop loop(engine, *window.value(), events);
        bool started = !cmd.quickMatch;
        loop.afterStep = [&] {
            if (!started && engine.activeSceneIndex() == 1) started = MatchSimulator::StartQuickMatch();
        };
        loop.Run(cmd.frames.value_or(0));
        DataManager::UseStore(nullptr);
        code = 0;
    }
    return code;
}

#ifdef __EMSCRIPTEN__
// In a browser the page owns the loop: main sets the game up and returns, and each animation
// frame steps it once. Everything the frames need lives here for the page's whole life.
struct BrowserGame {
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
};
BrowserGame* browserGame = nullptr;

void BrowserFrame(BrowserGame* game) {
    BrowserGame& g = *game;
    if (g.benchmark) {
        if (!g.benchmark->Step()) {
            BrowserLoop::Stop();
            if (g.benchmark->exitCode() != 0) std::fprintf(stderr, "[error] The frame benchmark did not finish.\n");
        }
        return;
    }
    // The browser's Back arrives between frames as a press; it is let go one frame later, so
    // the game sees a whole press of its Back key.
    if (g.backHeld) {
        g.engine->input().QueueKey("escape", false);
        g.backHeld = false;
    }
    g.loop->Tick();
    if (g.quickMatchPending && g.engine->activeSceneIndex() == 1)
        g.quickMatchPending = !MatchSimulator::StartQuickMatch();
    // The city's navigation mesh is cached in the data folder when the main scene first loads;
    // keeping it makes the next visit start without building it again.
    if (!g.mainScenePersisted && g.engine->activeSceneIndex() == 1) {
        g.mainScenePersisted = true;
        PersistentStorage::PersistNow();
    }
    GameController* match = GameController::instance();
    if (g.autopilotAfter >= 0.f && match && match != g.pilotedMatch && !match->gameEnded() && match->mainChar() &&
        match->gameTime() >= g.autopilotAfter) {
        match->mainChar()->sceneObject().AddComponent<Autopilot>();
        g.pilotedMatch = match;
    }
    if (g.engine->screen().quitRequested) {
        // Quitting in a browser leaves the page; the page says so and offers to start again.
        BrowserLoop::Stop();
        PersistentStorage::PersistNow();
        BrowserLoop::NotifyPage("onGameQuit");
    }
}

// The pressable button whose label reads `label` (case aside) and that a tap at its centre
// would reach, as "x,y" in CSS pixels; empty when there is none.
std::string FindButton(const BrowserGame& g, std::string_view label) {
    const auto same = [label](const std::string& text) {
        return text.size() == label.size() && std::equal(text.begin(), text.end(), label.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    };
    UISystem& ui = g.engine->Service<UISystem>();
    std::vector<Button*> buttons;
    for (Canvas* canvas : ui.trackedCanvases()) {
        buttons.clear();
        canvas->sceneObject().GetComponentsInChildren(buttons);
        for (Button* button : buttons) {
            const TextLabel* text = button->sceneObject().GetComponentInChildren<TextLabel>();
            const RectTransform* rect = button->sceneObject().GetComponent<RectTransform>();
            if (!text || !rect || !button->IsPressable() || !same(text->text())) continue;
            const glm::vec2 centre = rect->screenRect().center();
            const Graphic* hit = ui.HitTest(centre);
            if (!hit || hit->sceneObject().GetComponentInParent<Button>() != button) continue;
            const glm::vec2 css = centre / g.window->pixelScale();
            return std::to_string(css.x) + "," + std::to_string(css.y);
        }
    }
    return {};
}

int RunInBrowser(const CommandLine& cmd) {
    auto game = std::make_unique<BrowserGame>();
    const std::string dataDir = cmd.dataDir.empty() ? std::string(PersistentStorage::BrowserFolder) : cmd.dataDir;
    std::string error;
    if (!DataFolder::Ensure(dataDir, error)) Log::Error(error);
    if (auto opened = game->prefs.Open(dataDir + "/preferences.db"); !opened)
        Log::Error("Progress will not be kept this run: " + opened.error());
    DataManager::UseStore(&game->prefs);

    WindowConfig config;
    config.width = cmd.width;
    config.height = cmd.height;
    config.vsync = cmd.benchmarkFrames == 0;  // the benchmark times the work, not the display
    auto window = Window::Create(config);
    if (!window) {
        std::fprintf(stderr, "[error] Cannot open the game's canvas: %s\n", window.error().c_str());
        return 1;
    }
    game->window = std::move(window.value());
    game->engine = std::make_unique<Engine>();
    game->events = std::make_unique<EventPump>();
    Engine& engine = *game->engine;
    game->events->Pump(engine.input(), engine.screen(), game->window.get());
    if (!StartDrawnGame(engine, cmd, dataDir)) return 1;
    if (cmd.benchmarkFrames > 0) {
        game->benchmark = std::make_unique<FrameBenchmark::Runner>(engine, *game->window, *game->events,
                                                                   cmd.benchmarkFrames, cmd.seedGiven ? cmd.seed : 1u);
        // A browser draws behind the page's back; a timed frame lasts until the GPU is done.
        game->benchmark->afterTick = [] { BrowserLoop::WaitForGpu(); };
    } else {
        game->loop = std::make_unique<GameLoop>(engine, *game->window, *game->events);
    }
    game->quickMatchPending = cmd.quickMatch;
    browserGame = game.release();
    BrowserLoop::Start([] { BrowserFrame(browserGame); }, BrowserLoop::Pacing::Display);
    return 0;
}
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// Called by the page when the browser's back gesture or key fires.
extern "C" void HordeWebBack() {
    if (!browserGame || browserGame->backHeld) return;
    browserGame->engine->input().QueueKey("escape", true);
    browserGame->backHeld = true;
}

// The page's autopilot option: from `seconds` into each match on, the player's boss plays itself.
extern "C" void HordeWebAutopilotAfter(float seconds) {
    if (browserGame) browserGame->autopilotAfter = seconds;
}

// Where to tap a button by its label (the browser test finds its way through the screens so).
extern "C" const char* HordeWebFindButton(const char* label) {
    static std::string found;
    found = browserGame && label ? FindButton(*browserGame, label) : std::string();
    return found.c_str();
}

// The player's progress as the game holds it: {"coin":…,"selectedBossId":…,…}, for the page.
extern "C" const char* HordeWebProgress() {
    static std::string text;
    const DataManager::Common& c = DataManager::commonData();
    text = "{\"coin\":" + std::to_string(c.coin) + ",\"selectedBossId\":" + std::to_string(c.selectedBossId) +
           ",\"obtainedZombies\":" + std::to_string(c.obtainedZombies.size()) +
           ",\"totalMinion\":" + std::to_string(c.totalMinion) + "}";
    return text.c_str();
}

// The match as it stands: {"time":…,"ended":…,"x":…,"z":…} with the player's boss's position,
// or "{}" outside a match.
extern "C" const char* HordeWebMatch() {
    static std::string text;
    const GameController* game = GameController::instance();
    if (!game) return "{}";
    text = "{\"time\":" + std::to_string(game->gameTime()) + ",\"ended\":" + (game->gameEnded() ? "true" : "false");
    if (const MainCharacterController* boss = game->mainChar()) {
        const glm::vec3 p = boss->sceneObject().transform().position();
        text += ",\"x\":" + std::to_string(p.x) + ",\"z\":" + std::to_string(p.z);
    }
    text += "}";
    return text.c_str();
}

// Whether a match is being played, so the page keeps the screen awake.
extern "C" int HordeWebInMatch() {
    const GameController* game = GameController::instance();
    return game && !game->gameEnded() ? 1 : 0;
}
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine cmd;
    if (auto error = CommandLine::Parse(args, cmd)) {
        std::fprintf(stderr, "horde: %s\n\n%s", error->c_str(), CommandLine::Usage().c_str());
        return 2;
    }
    if (cmd.help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (cmd.version) {
        std::printf("horde %s\n", HORDE_VERSION);
        return 0;
    }
    if (cmd.simulate > 0 && !cmd.headless) {
        std::fprintf(stderr, "horde: --simulate plays headless; add --headless.\n");
        return 2;
    }

    // Game data the game cannot play with stops it here, before a window opens or saves are read.
    if (Status tables = MasterDataCheck::LoadAll(DataFolder::ResourcesBesideExecutable()); !tables) {
        std::fprintf(stderr, "horde: %s\n", tables.error().c_str());
        return 1;
    }
#ifdef __EMSCRIPTEN__
    return RunInBrowser(cmd);
#endif
    std::string dataDir;
    std::string error;
    if (!DataFolder::Prepare(cmd.dataDir, dataDir, error)) {
        std::fprintf(stderr, "horde: %s\n", error.c_str());
        return 1;
    }
    // One game per data folder: two would load the same progress and the last to save would
    // wipe out what the other earned. A second game leaves before it opens anything there.
    auto lock = DataFolderLock::Acquire(dataDir);
    if (!lock) {
        std::fprintf(stderr, "horde: %s\n", lock.error().c_str());
        return 1;
    }
    // Progress lives in one database in the data folder. One that can only be read is played
    // from, and the player is told that nothing will be kept; one that cannot be read at all
    // leaves the store without a file, so it never overwrites what it could not read.
    Preferences prefs;
    if (auto opened = prefs.Open(dataDir + "/preferences.db"); !opened) Log::Error("Progress will not be kept this run: " + opened.error());
    DataManager::UseStore(&prefs);
    if (!lock.value()->held()) Log::Warning("The data folder '" + dataDir + "' cannot be locked; do not run two games on it at once.");

    if (!cmd.headless) {
        const int code = RunWindowed(cmd, dataDir);
        DataManager::UseStore(nullptr);
        return code;
    }
    Engine engine;
    SetUp(engine, cmd, dataDir);
    engine.LoadScene(0);
    const int code = cmd.simulate > 0 ? RunSimulation(engine, cmd) : RunHeadless(engine, cmd);
    DataManager::UseStore(nullptr);
    return code;
}
