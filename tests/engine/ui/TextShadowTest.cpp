/*
 * Checks which colour a text shadow takes and how it follows the label it copies. The first test
 * calls the colour function alone. The second puts source and shadow on separate objects and reads
 * the shadow's own label after stepping, since the copy is made during a frame.
 */
#include "engine/ui/TextShadow.h"

#include <gtest/gtest.h>

#include "engine/ui/TextLabel.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

TEST(TextShadow, PicksALightShadowUnderDarkTextAndADarkOneUnderLight) {
    struct Case {
        glm::vec4 text;
        // Expected value of all three colour channels: 1 is a white shadow, 0 a black one.
        float shade;
        const char* why;
    } cases[] = {
        {{0.f, 0.f, 1.f, 1.f}, 1.f, "pure blue is dark however saturated"},
        {{0.54f, 0.01f, 0.01f, 1.f}, 1.f, "a deep red team colour"},
        {{0.22f, 0.41f, 0.6f, 1.f}, 1.f, "a steel blue that vanishes on a dark panel"},
        {{0.74f, 1.f, 0.61f, 1.f}, 0.f, "a pale green is light"},
        {{1.f, 0.76f, 0.14f, 1.f}, 0.f, "yellow is light"},
        {{1.f, 1.f, 1.f, 1.f}, 0.f, "white"},
        {{0.f, 0.f, 0.f, 1.f}, 1.f, "black text on the player's white row"},
    };
    for (const Case& c : cases) {
        const glm::vec4 s = TextShadow::ShadowColorFor(c.text, 0.8f);
        EXPECT_EQ(glm::vec3(s), glm::vec3(c.shade)) << c.why;
        EXPECT_FLOAT_EQ(s.a, 0.8f) << c.why;
    }
    // The text's alpha scales the strength, 0.25 x 0.8 = 0.2, whereas the opaque rows above keep
    // the full 0.8.
    EXPECT_FLOAT_EQ(TextShadow::ShadowColorFor({1.f, 1.f, 1.f, 0.25f}, 0.8f).a, 0.2f) << "fades with its text";
}

TEST(TextShadow, FollowsItsSourceAndGoesBlankWhenTheSourceIsHiddenOrGone) {
    test::TestWorld world;
    SceneObject& sourceObj = world.engine.CreateObject("Name");
    TextLabel& source = sourceObj.AddComponent<TextLabel>();
    source.SetText("Mara");
    source.color = {0.f, 0.f, 1.f, 0.5f};
    source.fontSize = 23.f;
    source.alignment = TextAlignment::Left;
    SceneObject& shadowObj = world.engine.CreateObject("NameShadow");
    TextLabel& own = shadowObj.AddComponent<TextLabel>();
    TextShadow& shadow = shadowObj.AddComponent<TextShadow>();
    shadow.source = &source;
    shadow.strength = 1.f;

    world.Step();
    EXPECT_EQ(own.text(), "Mara");
    // Blue text gives a white shadow, and alpha 0.5 times strength 1 stays 0.5.
    EXPECT_EQ(own.color, glm::vec4(1.f, 1.f, 1.f, 0.5f));
    EXPECT_FLOAT_EQ(own.fontSize, 23.f);
    EXPECT_EQ(own.alignment, TextAlignment::Left);

    source.SetText("Velvet");  // the same frame's change shows before drawing
    source.color = glm::vec4(1.f);
    world.Step();
    EXPECT_EQ(own.text(), "Velvet");
    EXPECT_EQ(own.color, glm::vec4(0.f, 0.f, 0.f, 1.f));

    sourceObj.SetActive(false);
    world.Step();
    EXPECT_EQ(own.text(), "") << "a hidden text leaves no shadow behind";
    sourceObj.SetActive(true);
    world.Step();
    EXPECT_EQ(own.text(), "Velvet");
    // The test leaves shadow.source as it was set, so the shadow itself has to notice that the
    // label is gone.
    world.engine.Destroy(&sourceObj);
    world.Step(2);
    EXPECT_EQ(own.text(), "");
}

}  // namespace
}  // namespace horde
