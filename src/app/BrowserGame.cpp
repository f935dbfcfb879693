#include "app/BrowserGame.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/GameStart.h"
#include "app/MatchSimulator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Haptics.h"
#include "engine/input/ScreenKeyboard.h"
#include "engine/platform/BrowserLoop.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/GameLoop.h"
#include "engine/platform/PersistentStorage.h"
#include "engine/platform/WebHaptics.h"
#include "engine/platform/WebTextInput.h"
#include "engine/platform/Window.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UISystem.h"
#include "game/audio/SoundManager.h"
#include "game/creatures/DamageInfo.h"
#include "game/creatures/MainCharacterController.h"
#include "game/data/DataManager.h"
#include "game/match/Autopilot.h"
#include "game/match/GameController.h"

namespace horde {

namespace {
BrowserGame* browserGame = nullptr;
std::string stopMessage;  // why the game could not start, for the page's error screen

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
    ScreenState& screen = g.engine->screen();
    const float ratio = g.window->pixelScale().x;
    screen.safeLeft = g.safeInsets[0] * ratio;
    screen.safeTop = g.safeInsets[1] * ratio;
    screen.safeRight = g.safeInsets[2] * ratio;
    screen.safeBottom = g.safeInsets[3] * ratio;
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

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", c);
            out += code;
        } else {
            out += c;
        }
    }
    out += '"';
}

void AppendRect(std::string& out, const char* name, const RectTransform::Rect& r, float ratio) {
    char text[160];
    std::snprintf(text, sizeof text, "\"%s\":{\"x\":%.2f,\"y\":%.2f,\"width\":%.2f,\"height\":%.2f}", name,
                  r.min.x / ratio, r.min.y / ratio, (r.max.x - r.min.x) / ratio, (r.max.y - r.min.y) / ratio);
    out += text;
}

// Every widget a finger could press now, as a JSON array: label (a button's caption, else the
// object's name, which for a text field says what it holds), kind, its touch area and what is
// drawn of it, in CSS pixels; and the safe area the areas must keep to.
std::string Widgets(const BrowserGame& g) {
    UISystem& ui = g.engine->Service<UISystem>();
    const float ratio = g.window->pixelScale().x > 0.f ? g.window->pixelScale().x : 1.f;
    std::string out = "{\"widgets\":[";
    bool first = true;
    for (const TouchTarget& t : ui.TouchTargets()) {
        if (!first) out += ',';
        first = false;
        std::string label = t.widget->sceneObject().name();
        const char* kind = "button";
        switch (t.kind) {
            case TouchKind::Button:
                if (const TextLabel* text = t.widget->sceneObject().GetComponentInChildren<TextLabel>();
                    text && !text->text().empty()) {
                    label = text->text();
                }
                break;
            case TouchKind::Text: kind = "text"; break;
            case TouchKind::Slider: kind = "slider"; break;
            case TouchKind::DropDown: kind = "dropdown"; break;
            case TouchKind::Option:
                kind = "option";
                if (const auto* drop = dynamic_cast<const DropDown*>(t.widget);
                    drop && t.option >= 0 && t.option < static_cast<int>(drop->options.size())) {
                    label = drop->options[static_cast<std::size_t>(t.option)];
                }
                break;
        }
        out += "{\"label\":";
        AppendJsonString(out, label);
        out += ",\"kind\":\"";
        out += kind;
        out += "\",";
        AppendRect(out, "area", t.area, ratio);
        out += ',';
        AppendRect(out, "drawn", t.drawn, ratio);
        out += '}';
    }
    const ScreenState& s = g.engine->screen();
    RectTransform::Rect safe;
    safe.min = {s.safeLeft, s.safeTop};
    safe.max = {static_cast<float>(s.width) - s.safeRight, static_cast<float>(s.height) - s.safeBottom};
    out += "],";
    AppendRect(out, "safe", safe, ratio);
    out += '}';
    return out;
}

// The text field a tap at its centre would reach, as {"x":…,"y":…,"text":…,"focused":…} in
// CSS pixels (the topmost, so an open window's field rather than the lobby's under it); "{}"
// when there is none.
std::string FindTextField(const BrowserGame& g) {
    UISystem& ui = g.engine->Service<UISystem>();
    std::vector<TextInput*> fields;
    std::string found = "{}";
    int order = -1;
    for (Canvas* canvas : ui.trackedCanvases()) {
        fields.clear();
        canvas->sceneObject().GetComponentsInChildren(fields);
        for (TextInput* field : fields) {
            const RectTransform* rect = field->sceneObject().GetComponent<RectTransform>();
            if (!rect || !field->interactable || !field->sceneObject().activeInHierarchy()) continue;
            const glm::vec2 centre = rect->screenRect().center();
            if (!ui.Reaches(*field, centre) || canvas->sortingOrder < order) continue;
            order = canvas->sortingOrder;
            const glm::vec2 css = centre / g.window->pixelScale();
            found = "{\"x\":" + std::to_string(css.x) + ",\"y\":" + std::to_string(css.y) + ",\"text\":";
            AppendJsonString(found, field->text());
            found += std::string(",\"focused\":") + (field->focused() ? "true" : "false") + "}";
        }
    }
    return found;
}

// Text as a JSON string literal.
std::string JsonText(std::string_view text) {
    std::string out;
    AppendJsonString(out, text);
    return out;
}

}  // namespace

void BrowserGame::ShowStopped(const std::string& message) {
    stopMessage = message;
    BrowserLoop::NotifyPage("onGameStopped");
}

void BrowserGame::RestoreKeptRecords(Preferences& prefs, bool opened, const PersistentStorage::KeptRecords& kept) {
    if (!kept.complete) {
        if (!opened) return;  // a file that could not be read is no record set to start from
        PersistentStorage::BeginRecords(true);
        for (const std::string& key : prefs.Keys()) PersistentStorage::PutRecord(key, prefs.GetString(key));
        PersistentStorage::EndRecords();
        return;
    }
    std::set<std::string, std::less<>> keptKeys;
    int changed = 0;
    for (const auto& [key, value] : kept.records) {
        if (!prefs.HasKey(key) || prefs.GetString(key) != value) {
            prefs.SetString(key, value);
            ++changed;
        }
        keptKeys.insert(key);
    }
    for (const std::string& key : prefs.Keys()) {
        if (keptKeys.find(key) == keptKeys.end()) {
            prefs.DeleteKey(key);
            ++changed;
        }
    }
    if (changed == 0) return;
    Log::Info("The save file was behind the browser's kept records by " + std::to_string(changed) +
              " key(s), as after a page ended before its last copy: brought up to them.");
    if (Status flushed = prefs.Flush(); !flushed) Log::Error("Progress will not be kept this run: " + flushed.error());
}

int BrowserGame::Run(const CommandLine& cmd) {
    auto game = std::make_unique<BrowserGame>();
    game->workMs.assign(FrameRecord, 0.0);
    const std::string dataDir = cmd.dataDir.empty() ? std::string(PersistentStorage::BrowserFolder) : cmd.dataDir;
    std::string error;
    if (!DataFolder::Ensure(dataDir, error)) Log::Error(error);
    const Status opened = game->prefs.Open(dataDir + "/preferences.db");
    if (!opened) Log::Error("Progress will not be kept this run: " + opened.error());
    RestoreKeptRecords(game->prefs, static_cast<bool>(opened), PersistentStorage::TakeKeptRecords());
    DataManager::UseStore(&game->prefs);

    WindowConfig config;
    config.width = cmd.width;
    config.height = cmd.height;
    // The browser paces every frame, the benchmark's too: it times the frames the player sees.
    config.vsync = true;
    auto window = Window::Create(config);
    if (!window) {
        std::fprintf(stderr, "[error] Cannot open the game's canvas: %s\n", window.error().c_str());
        ShowStopped("The game cannot start: its canvas cannot be drawn into: " + window.error());
        return 1;
    }
    game->window = std::move(window.value());
    game->engine = std::make_unique<Engine>();
    game->events = std::make_unique<EventPump>();
    Engine& engine = *game->engine;
    WebTextInput::Install(engine.Service<ScreenKeyboard>());
    WebHaptics::Install(engine.Service<Haptics>());
    game->events->Pump(engine.input(), engine.screen(), game->window.get());
    if (!GameStart::StartDrawnGame(engine, cmd, dataDir)) {
        ShowStopped("The game cannot start: it cannot draw in this browser.");
        return 1;
    }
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

// Where the text field a tap would reach is, and what it holds (the browser test types there).
extern "C" const char* HordeWebFindTextField() {
    static std::string found;
    found = browserGame ? FindTextField(*browserGame) : std::string("{}");
    return found.c_str();
}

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
           ",\"totalMinion\":" + std::to_string(c.totalMinion) + ",\"username\":";
    AppendJsonString(text, c.username);
    text += "}";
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

// The page's safe-area insets (env(safe-area-inset-*)) in CSS pixels, sent whenever they change.
extern "C" void HordeWebSafeArea(float left, float top, float right, float bottom) {
    if (!browserGame) return;
    const float insets[4] = {left, top, right, bottom};
    for (int i = 0; i < 4; ++i) browserGame->safeInsets[i] = insets[i] > 0.f ? insets[i] : 0.f;
}

// Every widget a finger could press on the screen now, with its touch area, for the page.
extern "C" const char* HordeWebWidgets() {
    static std::string text;
    text = browserGame ? Widgets(*browserGame) : std::string("{\"widgets\":[]}");
    return text.c_str();
}

// The page's text element changed (typing, a composition, autocorrect, paste): its whole text
// and selection in characters.
extern "C" void HordeWebTextEdited(const char* text, int start, int end) {
    if (!browserGame || !text) return;
    browserGame->engine->Service<ScreenKeyboard>().Edited(text, static_cast<std::size_t>(std::max(start, 0)),
                                                          static_cast<std::size_t>(std::max(end, 0)));
}

// Done or Enter on the page's text element, or the element lost the focus.
extern "C" void HordeWebTextEnded() {
    if (browserGame) browserGame->engine->Service<ScreenKeyboard>().Ended();
}

// The saved records as the store holds them (not the game's memory, which may be ahead of its
// last save): {"coin":…,"selectedBossId":…,"obtainedZombies":[…],"username":"…",…,"pending":…}.
// What it shows is what the game has been told is saved; the browser test compares it across
// an ended page.
extern "C" const char* HordeWebRecords() {
    static std::string text;
    const DataManager::Common c = DataManager::GetData<DataManager::Common>("Common").value_or(DataManager::Common{});
    const DataManager::SettingManageData s =
        DataManager::GetData<DataManager::SettingManageData>("Setting").value_or(DataManager::SettingManageData{});
    std::string owned;
    for (const int id : c.obtainedZombies) owned += (owned.empty() ? "" : ",") + std::to_string(id);
    text = "{\"coin\":" + std::to_string(c.coin) + ",\"selectedBossId\":" + std::to_string(c.selectedBossId) +
           ",\"obtainedZombies\":[" + owned + "],\"username\":" + JsonText(c.username) +
           ",\"highestMinionCount\":" + std::to_string(c.highestMinionCount) +
           ",\"totalMinion\":" + std::to_string(c.totalMinion) + ",\"SEVolumne\":" + std::to_string(s.SEVolumne) +
           ",\"BGMVolume\":" + std::to_string(s.BGMVolume) +
           ",\"pending\":" + (DataManager::store().hasPendingChanges() ? "true" : "false") + "}";
    return text.c_str();
}

// A rename as the lobby's name field makes it when editing ends: kept at once. Lets the browser
// test make many saves quickly; returns what HordeWebRecords then reads.
extern "C" const char* HordeWebSetName(const char* name) {
    if (browserGame && name) {
        DataManager::commonData().username = name;
        DataManager::SaveData(DataManager::Key::Common, true);
    }
    return HordeWebRecords();
}

// The two volumes as the settings window sets them when a slider is let go: heard and kept.
extern "C" const char* HordeWebSetVolumes(float effects, float music) {
    if (browserGame) {
        DataManager::settingData().SEVolumne = std::clamp(effects, 0.f, 1.f);
        DataManager::settingData().BGMVolume = std::clamp(music, 0.f, 1.f);
        SoundManager::ApplyVolumeSettings();
        DataManager::SaveData(DataManager::Key::Setting, true);
    }
    return HordeWebRecords();
}

// Ends the match under way as the deadzone would, by draining the player's boss: the result
// screen follows as after any death. 1 when there was a living boss to drain.
extern "C" int HordeWebEndMatch() {
    GameController* game = GameController::instance();
    MainCharacterController* boss = game && !game->gameEnded() ? game->mainChar() : nullptr;
    if (!browserGame || !boss || !boss->isAlive()) return 0;
    boss->ReceiveDamage(DamageInfo(nullptr, boss->hpMax() * 10.f, boss->sceneObject().transform().position(),
                                   DamageSourceType::DeadzoneDrain));
    return 1;
}

// Forgets all progress, as clearing the site's data would, and keeps that at once: the next start
// is a new player's. The browser test uses it to play a new player's summon again.
extern "C" void HordeWebResetProgress() {
    if (browserGame) DataManager::ResetAllData();
}

// Why the game could not start, once it has told the page (onGameStopped); empty before.
extern "C" const char* HordeWebStopMessage() { return stopMessage.c_str(); }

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
