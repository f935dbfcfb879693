/*
 * Checks the register through which the shell finds a screen by its place. ProbeScreen enters
 * itself in Awake and leaves in OnDestroy, so the tests steer the register by creating and
 * destroying scene objects. Because the register is shared by the whole process, a screen left
 * behind would show up in the next test.
 */
#include "game/flow/ShellScreen.h"

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

/// A screen that registers as the lobby and the summon screen do.
class ProbeScreen : public Component, public ShellScreen {
public:
    // The place is read at this moment, so it has to be set before Awake runs.
    void Awake() override { RegisterAt(place); }
    void OnDestroy() override { Unregister(); }
    void Show() override { ++shows; }
    void Hide() override { ++hides; }

    Place place = Place::Lobby;
    int shows = 0;
    int hides = 0;
};

TEST(ShellScreen, TheShellFindsTheScreenAtItsPlaceUntilItIsDestroyed) {
    test::TestWorld world;
    ASSERT_EQ(ShellScreen::At(ShellScreen::Place::Lobby), nullptr) << "no test leaves a screen behind";
    ProbeScreen* lobby = nullptr;
    ProbeScreen* summon = nullptr;
    {
        // The scope holds Awake back until its closing brace, which leaves time to set the summon
        // screen's place after the component is added.
        Engine::ConstructionScope scope(world.engine);
        lobby = &world.engine.CreateObject("Lobby").AddComponent<ProbeScreen>();
        summon = &world.engine.CreateObject("Summon").AddComponent<ProbeScreen>();
        summon->place = ShellScreen::Place::Summon;
    }
    EXPECT_EQ(ShellScreen::At(ShellScreen::Place::Lobby), lobby);
    EXPECT_EQ(ShellScreen::At(ShellScreen::Place::Summon), summon);

    world.engine.Destroy(&lobby->sceneObject());
    // The object goes away during the step, so the place is checked after it.
    world.Step();
    EXPECT_EQ(ShellScreen::At(ShellScreen::Place::Lobby), nullptr);
    EXPECT_EQ(ShellScreen::At(ShellScreen::Place::Summon), summon) << "the other place is untouched";
}

TEST(ShellScreen, ALaterScreenTakesThePlaceAndTheEarlierOnesEndDoesNotFreeIt) {
    test::TestWorld world;
    ProbeScreen* first = nullptr;
    ProbeScreen* second = nullptr;
    {
        Engine::ConstructionScope scope(world.engine);
        first = &world.engine.CreateObject("First").AddComponent<ProbeScreen>();
    }
    {
        // A second scope makes the order certain: the first screen has registered before this one
        // takes its place.
        Engine::ConstructionScope scope(world.engine);
        second = &world.engine.CreateObject("Second").AddComponent<ProbeScreen>();
    }
    EXPECT_EQ(ShellScreen::At(ShellScreen::Place::Lobby), second);
    // The first screen unregisters while the second holds the place, so it may free the place only
    // if it is still the holder.
    world.engine.Destroy(&first->sceneObject());
    world.Step();
    EXPECT_EQ(ShellScreen::At(ShellScreen::Place::Lobby), second);
    world.engine.Destroy(&second->sceneObject());
    world.Step();
    EXPECT_EQ(ShellScreen::At(ShellScreen::Place::Lobby), nullptr);
}

}  // namespace
}  // namespace horde
