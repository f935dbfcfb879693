/*
 * Runs the tutorial hints as a small state machine with one current hint at most. Each frame
 * Update asks Due for a hint to start, has Show fill the panel and record the hint as seen, then
 * ages the current hint and either hides it or places it again around the boss. The seen flags in
 * the settings record decide what can still come up. Placement may switch the panel off while a
 * hint is running, so _showing, not the panel's active state, tells whether one is current.
 */
#include "game/match/FirstMatchHints.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/creatures/Direction.h"
#include "game/creatures/HumanController.h"
#include "game/creatures/MainCharacterController.h"
#include "game/data/DataManager.h"
#include "game/match/GameController.h"
#include "game/util/Billboard.h"

namespace horde {

namespace {
// The human check walks every human: a few times a second is soon enough for a hint.
constexpr float HumanCheckEvery = 0.25f;
// World units of the boss kept clear: up to its head, and a body's width to either side.
constexpr float BossHeight = 2.2f;
constexpr float BossHalfWidth = 0.8f;

// Returns a reference so that Show can set the flag in place. The default case would also catch
// None, so pass a real hint.
bool& SeenFlag(DataManager::SettingManageData& s, FirstMatchHints::Hint hint) {
    switch (hint) {
        case FirstMatchHints::Hint::Steering: return s.seenSteeringHint;
        case FirstMatchHints::Hint::Bite: return s.seenBiteHint;
        default: return s.seenSafeCircleHint;
    }
}
}  // namespace

std::string FirstMatchHints::SteeringText(SteeringMode mode) {
    if (mode == SteeringMode::Direct) {
        return "Drag anywhere or use WASD: your boss runs where you point.\n"
               "To turn on the spot instead: lobby SETTINGS, Steering: Classic.";
    }
    return "Drag anywhere or use WASD: up walks on, sideways turns.\n"
           "To run where you point instead: lobby SETTINGS, Steering: Direct.";
}

Camera* FirstMatchHints::ScreenCamera() {
    Camera* cached = _camera.get();
    if (cached && cached->enabled() && cached->sceneObject().activeInHierarchy()) return cached;
    _camera = Billboard::FindScreenCamera(engine());
    return _camera.get();
}

// None means "start nothing new", not "hide the current hint". The order of the tests is the order
// of priority.
FirstMatchHints::Hint FirstMatchHints::Due() {
    const GameController* game = GameController::instance();
    const MainCharacterController* boss = game ? game->mainChar() : nullptr;
    if (!boss || !boss->isAlive()) return Hint::None;
    const DataManager::SettingManageData& seen = DataManager::settingData();
    // The shrink is the most urgent: it takes the place of a hint still showing.
    if (!seen.seenSafeCircleHint && game->isShrinking()) return Hint::SafeCircle;
    // Placed after the shrink test so that only the safe circle hint can interrupt another; the
    // bite hint also waits until the steering hint has been seen.
    if (_showing != Hint::None) return Hint::None;
    if (!seen.seenSteeringHint) return Hint::Steering;
    if (!seen.seenBiteHint) {
        // This clock runs only while the bite hint is next in line; at 60 frames a second the
        // search happens about every 15 frames.
        _sinceHumanCheck += Time::deltaTime();
        if (_sinceHumanCheck < HumanCheckEvery) return Hint::None;
        _sinceHumanCheck = 0.f;
        const glm::vec3 at = boss->transform().position();
        const HumanController* human = game->GetNearestHuman(at, true, nullptr, false);
        if (human && glm::distance(human->transform().position(), at) <= NearHumanDistance) return Hint::Bite;
    }
    return Hint::None;
}

void FirstMatchHints::Update() {
    const GameController* game = GameController::instance();
    if (!game || game->gameEnded() || game->inPreparePhase()) {
        if (_showing != Hint::None) Hide();
        return;
    }
    const DataManager::SettingManageData& seen = DataManager::settingData();
    // Nothing left to teach: the usual match, at the cost of three flags read.
    if (_showing == Hint::None && seen.seenSteeringHint && seen.seenBiteHint && seen.seenSafeCircleHint) return;

    const Hint due = Due();
    if (due != Hint::None && due != _showing) Show(due);
    if (_showing == Hint::None) return;

    const float dt = Time::deltaTime();
    _shownFor += dt;
    const MainCharacterController* boss = game->mainChar();
    // Losing the boss ends any hint, whatever time it has left.
    bool done = !boss || !boss->isAlive();
    switch (_showing) {
        case Hint::Steering:
            // Adds up every frame with input, so the 3 seconds of steering may come in several
            // short pushes.
            if (boss && (boss->GetHorizontalInput() != 0.f || boss->GetVerticalInput() != 0.f)) _steeredFor += dt;
            done = done || _shownFor >= SteeringSeconds || _steeredFor >= SteeredEnough;
            break;
        case Hint::Bite:
            // Compared with the count when the hint appeared: shown at 4 minions, it goes at 5,
            // but after a drop to 2 it takes three gains.
            done = done || _shownFor >= BiteSeconds || (boss && boss->minionCount() > _minionsWhenShown);
            break;
        default: done = done || _shownFor >= SafeCircleSeconds; break;
    }
    if (done) {
        Hide();
        return;
    }
    PlaceClearOfBoss();
}

void FirstMatchHints::Show(Hint hint) {
    // Both timers restart here, so a hint that replaces another gets its full time.
    _showing = hint;
    _shownFor = 0.f;
    _steeredFor = 0.f;
    const GameController* game = GameController::instance();
    const MainCharacterController* boss = game ? game->mainChar() : nullptr;
    _minionsWhenShown = boss ? boss->minionCount() : 0;
    if (TextLabel* label = _lblHint.get()) {
        switch (hint) {
            case Hint::Steering:
                label->SetText(SteeringText(boss ? boss->steeringMode() : SteeringMode::Classic));
                break;
            case Hint::Bite: label->SetText(BiteText); break;
            default: label->SetText(SafeCircleText); break;
        }
    }
    // Seen the moment it shows: a match left early does not bring it back.
    DataManager::SettingManageData& settings = DataManager::settingData();
    // Set before SaveData, so that the record being saved already holds the flag.
    SeenFlag(settings, hint) = true;
    DataManager::SaveData(DataManager::Key::Setting, true);
    if (RectTransform* panel = _rtHint.get()) panel->sceneObject().SetActive(true);
    // Comes after the panel is activated, because it may switch it off again when neither place is
    // free.
    PlaceClearOfBoss();
}

void FirstMatchHints::Hide() {
    _showing = Hint::None;
    if (RectTransform* panel = _rtHint.get()) panel->sceneObject().SetActive(false);
}

void FirstMatchHints::OnBtnHintClick() {
    if (_showing != Hint::None) Hide();
}

void FirstMatchHints::OnDisable() { Hide(); }

void FirstMatchHints::PlaceClearOfBoss() {
    RectTransform* panel = _rtHint.get();
    if (!panel) return;
    // Read before the panel moves and handed back to Place, so only the position changes.
    const glm::vec2 size = panel->rect().size();
    panel->Place(glm::vec2(0.5f, 1.f), glm::vec2(0.5f, 1.f), glm::vec2(0.f, -lowerMargin), size);
    // CoversBoss reads the panel's present rectangle, so each place is tried by moving there
    // first. The lower one is tried first on every call, which brings the panel back down once the
    // boss has left it.
    bool clear = !CoversBoss(*panel);
    if (!clear) {
        panel->Place(glm::vec2(0.5f, 0.f), glm::vec2(0.5f, 0.f), glm::vec2(0.f, upperMargin), size);
        clear = !CoversBoss(*panel);
    }
    // A hint hidden here still uses up its time, and it reappears if a place frees up before that
    // runs out.
    if (panel->sceneObject().activeSelf() != clear) panel->sceneObject().SetActive(clear);
}

bool FirstMatchHints::CoversBoss(const RectTransform& panel) {
    const GameController* game = GameController::instance();
    const MainCharacterController* boss = game ? game->mainChar() : nullptr;
    const Camera* camera = ScreenCamera();
    const ScreenState& screen = engine().screen();
    // With no boss or camera to measure there is nothing to cover, so the panel stays visible in
    // the lower place.
    if (!boss || !camera || screen.width <= 0 || screen.height <= 0) return false;
    // The boss's box on screen, from its feet to its head, a body's width to either side.
    const glm::vec2 pixels(static_cast<float>(screen.width), static_cast<float>(screen.height));
    const glm::vec3 feet = boss->transform().position();
    // Sideways is taken from the camera and not from the boss, so the box keeps its width on
    // screen whichever way the boss faces.
    const glm::vec3 side = Direction::Flat(camera->transform().right()) * BossHalfWidth;
    const glm::vec3 head(0.f, BossHeight, 0.f);
    // Starts inside out, so the first projected corner sets both bounds.
    glm::vec2 lo(1e9f);
    glm::vec2 hi(-1e9f);
    for (const glm::vec3& p : {feet - side, feet + side, feet - side + head, feet + side + head}) {
        glm::vec2 px;
        if (!Billboard::Project(*camera, pixels, p, px)) return false;  // behind the camera: not in view
        lo = glm::min(lo, px);
        hi = glm::max(hi, px);
    }
    const RectTransform::Rect placed = panel.screenRect();
    // The two boxes must overlap on both axes, and touching edges do not count: a panel ending at
    // x = 300 does not cover a boss starting at 300.
    return placed.min.x < hi.x && lo.x < placed.max.x && placed.min.y < hi.y && lo.y < placed.max.y;
}

}  // namespace horde
