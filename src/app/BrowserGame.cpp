#include "app/BrowserGame.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/GameStart.h"
#include "app/MatchSimulator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/BrowserLoop.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/GameLoop.h"
#include "engine/platform/PersistentStorage.h"
#include "engine/platform/Window.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UISystem.h"
#include "game/creatures/MainCharacterController.h"
#include "game/data/DataManager.h"
#include "game/match/Autopilot.h"
#include "game/match/GameController.h"

namespace horde {

namespace {
BrowserGame* browserGame = nullptr;

// The context is back, empty: a fresh renderer makes every shader, buffer, texture (the glyph
// atlas among them) and render target anew, and uploads each mesh again as it is first drawn.
// The old one's names belong to nothing now, so it is dropped without deleting them.
void RebuildRenderer(BrowserGame& g) {
    RenderSystem& render = g.engine->Service<RenderSystem>();
    if (auto* old = dynamic_cast<GLRenderer*>(render.backend())) old->ForgetContext();
    auto fresh = GLRenderer::Create();
    if (!fresh) {
        Log::Error("The drawing context came back, but the game cannot draw into it: " + fresh.error());
        render.SetBackend(nullptr);
        return;
    }
    render.SetBackend(std::move(fresh.value()));
    Log::Info("The drawing context came back; the game's GL objects were made anew.");
}

// Frames are left out while the drawing context is gone, and the game waits where it was;
// false when this frame may run.
bool ContextAway(BrowserGame& g) {
    if (BrowserLoop::ContextLost()) {
        ++g.framesSkipped;
        if (g.loop) g.loop->SkipTime();
        return true;
    }
    if (BrowserLoop::ContextRestorations() != g.contextRestorations) {
        g.contextRestorations = BrowserLoop::ContextRestorations();
        RebuildRenderer(g);
    }
    return false;
}

// The least share of the shell's resolution that still gives the 3D view one pixel per CSS
// pixel each way (1 where the shell's own is below that already, as on a desktop's screen).
float SceneFloor(const BrowserGame& g) {
    const ScreenState& screen = g.engine->screen();
    const glm::ivec2 css = g.window->windowSize();
    const float across = static_cast<float>(css.x) / static_cast<float>(std::max(screen.sceneWidth(), 1));
    const float down = static_cast<float>(css.y) / static_cast<float>(std::max(screen.sceneHeight(), 1));
    return std::min(std::max(across, down), 1.f);
}

// The 3D view's scale for this frame, from the pace of the frames shown so far.
void GovernSceneScale(BrowserGame& g, double now) {
    const double interval = g.lastFrameStart > 0.0 ? now - g.lastFrameStart : 0.0;
    g.lastFrameStart = now;
    RenderSystem& render = g.engine->Service<RenderSystem>();
    if (g.fixedSceneScale > 0.f) {
        render.SetSceneScale(g.fixedSceneScale);
    } else {
        render.SetSceneScale(g.governor.Frame(interval, SceneFloor(g)));
    }
}

void BrowserFrame(BrowserGame* game) {
    BrowserGame& g = *game;
    if (ContextAway(g)) return;
    const double began = BrowserLoop::Now();
    ++g.framesDrawn;
    GovernSceneScale(g, began);
    if (g.benchmark) {
        if (!g.benchmark->Step()) {
            BrowserLoop::Stop();
            if (g.benchmark->exitCode() != 0) std::fprintf(stderr, "[error] The frame benchmark did not finish.\n");
            const RenderFrame& frame = g.engine->Service<RenderSystem>().frame();
            std::printf("3D view %d x %d of %d x %d\n", frame.renderWidth, frame.renderHeight, frame.screenWidth,
                        frame.screenHeight);
            std::fflush(stdout);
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
    g.workMs[g.workNext] = BrowserLoop::Now() - began;
    g.workNext = (g.workNext + 1) % g.workMs.size();
    if (g.quickMatchPending && g.engine->activeSceneIndex() == 1) {
        g.quickMatchPending = !MatchSimulator::StartQuickMatch();
    }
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

}  // namespace

int BrowserGame::Run(const CommandLine& cmd) {
    auto game = std::make_unique<BrowserGame>();
    game->workMs.assign(FrameRecord, 0.0);
    const std::string dataDir = cmd.dataDir.empty() ? std::string(PersistentStorage::BrowserFolder) : cmd.dataDir;
    std::string error;
    if (!DataFolder::Ensure(dataDir, error)) Log::Error(error);
    if (auto opened = game->prefs.Open(dataDir + "/preferences.db"); !opened) {
        Log::Error("Progress will not be kept this run: " + opened.error());
    }
    DataManager::UseStore(&game->prefs);

    WindowConfig config;
    config.width = cmd.width;
    config.height = cmd.height;
    // The browser paces every frame, the benchmark's too: it times the frames the player sees.
    config.vsync = true;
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
    if (!GameStart::StartDrawnGame(engine, cmd, dataDir)) return 1;
    if (cmd.benchmarkFrames > 0) {
        game->benchmark = std::make_unique<FrameBenchmark::Runner>(engine, *game->window, *game->events,
                                                                   cmd.benchmarkFrames, cmd.seedGiven ? cmd.seed : 1u);
        // A browser draws behind the page's back: what the player sees is the pace of the
        // animation frames, so that is timed beside the game's own work in each.
        game->benchmark->displayPaced = true;
    } else {
        game->loop = std::make_unique<GameLoop>(engine, *game->window, *game->events);
    }
    game->quickMatchPending = cmd.quickMatch;
    browserGame = game.release();
    BrowserLoop::Start([] { BrowserFrame(browserGame); }, BrowserLoop::Pacing::Display);
    return 0;
}

}  // namespace horde

using namespace horde;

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

// Exported to the page without a link setting of their own: Emscripten keeps what is marked used.
#define HORDE_WEB_EXPORT __attribute__((used))

// The frames as the game sees them, for the page's frame checks and measures:
// {"frames":…,"skipped":…,"contextLost":…,"restored":…,"drawable":[w,h],"scene":[w,h],
// "sceneScale":…,"workMedian":…,"workP95":…}. "scene" is the 3D view's buffer as last drawn
// and "sceneScale" its pixels per CSS pixel across.
extern "C" HORDE_WEB_EXPORT const char* HordeWebFrame() {
    static std::string text;
    if (!browserGame) return "{}";
    const BrowserGame& g = *browserGame;
    const glm::ivec2 drawable = g.window->drawableSize();
    glm::ivec2 scene(0);
    if (const auto* gl = dynamic_cast<const GLRenderer*>(g.engine->Service<RenderSystem>().backend())) {
        scene = gl->sceneBufferSize();
    }
    const float css = static_cast<float>(drawable.x) / std::max(g.window->pixelScale().x, 1e-3f);
    const std::size_t filled = std::min<std::size_t>(static_cast<std::size_t>(g.framesDrawn), g.workMs.size());
    const std::vector<double> work(g.workMs.begin(), g.workMs.begin() + static_cast<std::ptrdiff_t>(filled));
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, "\"sceneScale\":%.3f,\"workMedian\":%.3f,\"workP95\":%.3f",
                  css > 0.f ? static_cast<float>(scene.x) / css : 0.f, FrameBenchmark::Percentile(work, 50.0),
                  FrameBenchmark::Percentile(work, 95.0));
    const RenderStats& stats = g.engine->Service<RenderSystem>().stats();
    text = "{\"triangles\":" + std::to_string(stats.triangles) + ",\"instances\":" + std::to_string(stats.instances) +
           ",\"drawCalls\":" + std::to_string(stats.drawCalls) + ",\"frames\":" + std::to_string(g.framesDrawn) +
           ",\"skipped\":" + std::to_string(g.framesSkipped) +
           ",\"contextLost\":" + (BrowserLoop::ContextLost() ? "true" : "false") +
           ",\"restored\":" + std::to_string(g.contextRestorations) + ",\"drawable\":[" + std::to_string(drawable.x) +
           "," + std::to_string(drawable.y) + "],\"scene\":[" + std::to_string(scene.x) + "," +
           std::to_string(scene.y) + "]," + numbers + "}";
    return text.c_str();
}

// Holds the 3D view at `scale` of the shell's resolution (0.25 to 1); 0 or less gives it back to
// the frame-rate governor.
extern "C" HORDE_WEB_EXPORT void HordeWebSceneScale(float scale) {
    if (browserGame) browserGame->fixedSceneScale = scale;
}

// Times where each frame's GPU work goes, pass by pass, while on (1); each start counts anew.
extern "C" HORDE_WEB_EXPORT void HordeWebPassTiming(int on) {
    if (!browserGame) return;
    if (auto* gl = dynamic_cast<GLRenderer*>(browserGame->engine->Service<RenderSystem>().backend())) {
        gl->SetPassTiming(on != 0);
    }
}

// The pass times summed since timing started, in milliseconds:
// {"frames":…,"offscreen":…,"opaque":…,"sky":…,"blended":…,"effects":…,"stretch":…,"ui":[4],"uiDraws":[4]}.
extern "C" HORDE_WEB_EXPORT const char* HordeWebPassTimes() {
    static std::string text;
    const GLRenderer* gl =
        browserGame ? dynamic_cast<const GLRenderer*>(browserGame->engine->Service<RenderSystem>().backend()) : nullptr;
    if (!gl) return "{}";
    const GLRenderer::PassTimes& t = gl->passTimes();
    char line[512];
    std::snprintf(line, sizeof line,
                  "{\"frames\":%d,\"offscreen\":%.3f,\"opaque\":%.3f,\"sky\":%.3f,\"blended\":%.3f,"
                  "\"effects\":%.3f,\"stretch\":%.3f,\"ui\":[%.3f,%.3f,%.3f,%.3f],\"uiDraws\":[%d,%d,%d,%d],"
                  "\"uiPixels\":[%.0f,%.0f,%.0f,%.0f]}",
                  t.frames, t.offscreenViews, t.opaque, t.sky, t.blended, t.effects, t.stretch, t.ui[0], t.ui[1],
                  t.ui[2], t.ui[3], t.uiDraws[0], t.uiDraws[1], t.uiDraws[2], t.uiDraws[3], t.uiPixels[0],
                  t.uiPixels[1], t.uiPixels[2], t.uiPixels[3]);
    text = line;
    // The meshes, as ,"meshes":[["name",program,ms,instances],…] before the closing brace.
    text.pop_back();
    text += ",\"meshes\":[";
    const MeshLibrary& library = browserGame->engine->Service<MeshLibrary>();
    bool first = true;
    for (const GLRenderer::PassTimes::Mesh& m : t.meshes) {
        if (m.mesh < 0 || m.mesh >= library.count()) continue;
        std::snprintf(line, sizeof line, "%s[\"%s\",%d,%.3f,%ld]", first ? "" : ",", library.meshName(m.mesh).c_str(),
                      m.program, m.ms, m.instances);
        text += line;
        first = false;
    }
    text += "]}";
    return text.c_str();
}
