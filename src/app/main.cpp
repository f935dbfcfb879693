// The game's entry point: reads the command line, sets up the engine and runs the frame loop.
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/BrowserGame.h"
#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/DataFolderLock.h"
#include "app/FrameBenchmark.h"
#include "app/FullScreenSwitch.h"
#include "app/GameStart.h"
#include "app/MatchSimulator.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/platform/ErrorBox.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/GameLoop.h"
#include "engine/platform/Window.h"
#include "engine/prefs/Preferences.h"
#include "game/data/DataManager.h"
#include "game/data/MasterDataCheck.h"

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

// A save that failed during the run is still pending: one more try before the game goes, and a
// line on standard error when even that fails, since no screen is left to say it on.
void SaveWhatIsPending() {
    if (Status saved = DataManager::FlushPending(); !saved) {
        std::fprintf(stderr, "horde: progress could not be saved before exit: %s\n", saved.error().c_str());
    }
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
int RunWindowed(const CommandLine& cmd, const std::string& dataDir) {
    WindowConfig config;
    config.width = cmd.width;
    config.height = cmd.height;
    config.fullscreen = cmd.fullscreen;
    config.vsync = cmd.benchmarkFrames == 0;  // the benchmark times the work, not the display
    auto window = Window::Create(config);
    if (!window) {
        std::fprintf(stderr, "horde: cannot open a window: %s.\nRun it with --headless to play without a display.\n",
                     window.error().c_str());
        return 1;
    }
    int code = 0;
    {
        // The engine, and with it the GL backend, goes before the window and its context.
        Engine engine;
        EventPump events;
        events.Pump(engine.input(), engine.screen(), window.value().get());
        if (!GameStart::StartDrawnGame(engine, cmd, dataDir)) return 1;
        if (cmd.benchmarkFrames > 0) {
            code = FrameBenchmark::Run(engine, *window.value(), events, cmd.benchmarkFrames,
                                       cmd.seedGiven ? cmd.seed : 1u);
            SaveWhatIsPending();
            DataManager::UseStore(nullptr);
            return code;
        }
        GameLoop loop(engine, *window.value(), events);
        bool started = !cmd.quickMatch;
        FullScreenSwitch screenMode(FullScreenSwitch::FromCommandLine(cmd), window.value()->fullscreen());
        loop.afterStep = [&] {
            if (!started && engine.activeSceneIndex() == 1) started = MatchSimulator::StartQuickMatch();
            if (const auto mode = screenMode.Update(engine.screen(), window.value()->drawableSize())) {
                window.value()->SetFullscreen(*mode);
            }
        };
        loop.Run(cmd.frames.value_or(0));
        SaveWhatIsPending();
        DataManager::UseStore(nullptr);
        code = 0;
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine cmd;
    if (auto error = CommandLine::Parse(args, cmd)) {
        std::fprintf(stderr, "horde: %s\n\n%s", error->c_str(), CommandLine::Usage().c_str());
#ifdef __EMSCRIPTEN__
        BrowserGame::ShowStopped("The game cannot start: the page's address holds an option the game cannot take: " +
                                 *error);
#endif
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
#ifdef __EMSCRIPTEN__
        BrowserGame::ShowStopped(tables.error());
#else
        // Started from a desktop icon there is no terminal to read that in. A run from a terminal
        // has read it already, and a headless one has nobody to click the box away.
        if (!cmd.headless && ::isatty(STDERR_FILENO) == 0) {
            static_cast<void>(ErrorBox::Show("Horde cannot start", tables.error()));
        }
#endif
        return 1;
    }
#ifdef __EMSCRIPTEN__
    return BrowserGame::Run(cmd);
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
    if (auto opened = prefs.Open(dataDir + "/preferences.db"); !opened) {
        Log::Error("Progress will not be kept this run: " + opened.error());
    }
    DataManager::UseStore(&prefs);
    if (!lock.value()->held()) {
        Log::Warning("The data folder '" + dataDir + "' cannot be locked; do not run two games on it at once.");
    }

    if (!cmd.headless) {
        const int code = RunWindowed(cmd, dataDir);
        SaveWhatIsPending();
        DataManager::UseStore(nullptr);
        return code;
    }
    Engine engine;
    GameStart::SetUp(engine, cmd, dataDir);
    engine.LoadScene(0);
    const int code = cmd.simulate > 0 ? RunSimulation(engine, cmd) : RunHeadless(engine, cmd);
    SaveWhatIsPending();
    DataManager::UseStore(nullptr);
    return code;
}
