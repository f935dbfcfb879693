/*
 * Checks which canvases the engine lists as shown and in what order, using one scene that is
 * changed step by step. Each check builds on the state left by the one before, so the order of the
 * edits matters.
 */
#include "engine/ui/Canvas.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace horde {
namespace {

constexpr float Frame = 1.f / 60.f;

std::vector<std::string> Shown(Engine& engine) {
    std::vector<Canvas*> canvases;
    Canvas::CollectShown(engine, canvases);
    std::vector<std::string> names;
    names.reserve(canvases.size());
    for (const Canvas* c : canvases) names.push_back(c->sceneObject().name());
    return names;
}

// A null parent puts the object at the root of the scene.
Canvas& AddCanvas(Engine& engine, const char* name, int order, SceneObject* parent = nullptr) {
    SceneObject& o = engine.CreateObject(name, parent ? &parent->transform() : nullptr);
    Canvas& c = o.AddComponent<Canvas>();
    c.sortingOrder = order;
    return c;
}

// The screen's canvases are found without walking the scene; they must come out as a walk
// would find them: by order, ties in scene order, and only what shows.
TEST(Canvas, ShownCanvasesComeByOrderThenSceneOrderAndOnlyWhileTheyShow) {
    Engine engine;
    SceneObject& kept = engine.CreateObject("Kept");
    engine.DontDestroyOnLoad(&kept);
    AddCanvas(engine, "KeptOverlay", 0, &kept);
    SceneObject& menu = engine.CreateObject("Menu");
    SceneObject& holder = engine.CreateObject("Holder", &menu.transform());
    AddCanvas(engine, "Second", 0, &holder);
    AddCanvas(engine, "First", 0, &menu);  // a later sibling, but its branch comes first
    // Child 1 is First, added after Holder; moving it to the front makes it win the tie at order 0
    // against Second, which sits inside Holder.
    menu.transform().GetChild(1)->SetAsFirstSibling();
    Canvas& top = AddCanvas(engine, "Top", 5);
    // Order 9 would put Inner last, but while Top is enabled it is not listed on its own.
    Canvas& inner = AddCanvas(engine, "Inner", 9, &top.sceneObject());
    AddCanvas(engine, "Back", -1);
    EXPECT_EQ(Shown(engine), (std::vector<std::string>{"Back", "First", "Second", "KeptOverlay", "Top"}))
        << "a canvas inside an enabled one is part of it; kept objects come after the scene's";

    top.SetEnabled(false);
    EXPECT_EQ(Shown(engine).back(), "Inner") << "a disabled outer canvas leaves its inner one to show alone";
    inner.sceneObject().SetActive(false);
    EXPECT_EQ(Shown(engine).back(), "KeptOverlay");
    inner.sceneObject().SetActive(true);
    top.SetEnabled(true);
    menu.SetActive(false);
    EXPECT_EQ(Shown(engine), (std::vector<std::string>{"Back", "KeptOverlay", "Top"}));

    // The step lets the destruction take effect before the list is read. Inner goes with Top as
    // its child.
    engine.Destroy(&top.sceneObject());
    engine.Step(Frame);
    EXPECT_EQ(Shown(engine), (std::vector<std::string>{"Back", "KeptOverlay"})) << "destroyed canvases go";
}

}  // namespace
}  // namespace horde
