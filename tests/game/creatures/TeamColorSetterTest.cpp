/*
 * Checks that a display object's team colour reaches the skin renderer on a child object. Each
 * case builds a fresh world, sets the team, runs one frame, and compares the renderer's own
 * material with the expected colour while the shared material stays untouched.
 */
#include "game/creatures/TeamColorSetter.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "game/flow/GlobalManager.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

TEST(TeamColorSetter, PaintsTheSkinInTheTeamColourWithoutHighlightAndAlphaZero) {
    struct Case {
        int team;
        Color painted;
    };
    const Color team3 = GlobalManager::GetTeamColor(3, false);
    const Case cases[] = {
        {0, Color(1.f, 1.f, 1.f, 0.f)},              // humans' team: white
        {3, Color(team3.r, team3.g, team3.b, 0.f)},  // a player's team, its darker shade
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.team);
        test::TestWorld world;
        SceneObject& display = world.engine.CreateObject("Display");
        SceneObject& body = world.engine.CreateObject("Body", &display.transform());
        auto& skin = body.AddComponent<MeshRenderer>();
        auto shared = std::make_shared<Material>("ZombieSkin");
        // The empty second slot makes the painter walk past a null material.
        skin.sharedMaterials = {shared, nullptr};
        // The team is set before the first frame, because the colour is looked up only after that
        // frame has run.
        display.AddComponent<TeamColorSetter>()._teamId = c.team;
        world.Step();
        EXPECT_EQ(skin.materials()[0]->GetColor("_BloodColor"), c.painted);
        EXPECT_FALSE(shared->HasProperty("_BloodColor")) << "the shared material is left alone";
    }
}

}  // namespace
}  // namespace horde
