/*
 * Drives the creature animation controllers by hand in steps of a sixtieth of a second, with no
 * engine or scene. Parameters such as HP and Bite are set between steps, and the results come back
 * through an event sink or a state listener, which the tests compare with the time that has
 * passed.
 */
#include "content/creatures/CreatureAnimations.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimationController.h"

namespace horde {
namespace {

// Lives on the stack and is never deleted through its listener base, whose destructor is
// protected and non-virtual for that reason.
struct Recorder : AnimStateListener {  // NOLINT(cppcoreguidelines-virtual-class-destructor)
    void OnStateEnter(const StateInfo& s, int layer) override {
        // Other layers are left out, so that the last entry is the base layer's current state.
        if (layer == 0) entered.emplace_back(s.name);
    }
    void OnStateExit(const StateInfo&, int) override {}
    std::vector<std::string> entered;
};

TEST(CreatureAnimations, ABiteLastsAboutASecondAndFiresItsEventsInOrder) {
    AnimationController c;
    c.SetAsset(CreatureAnimations::Zombie());
    std::vector<std::pair<std::string, float>> events;
    float t = 0.f;
    // The sink holds t by reference, and t grows only after Advance returns, so an event carries
    // the time at which its step began.
    c.SetEventSink(
        [&](std::string_view, const AnimEventArg& arg) { events.emplace_back(std::string(arg.stringParameter()), t); });
    for (int i = 0; i < 120; ++i, t += 1.f / 60.f) c.Advance(1.f / 60.f);  // the rise ends
    c.SetFloat("HP", 100.f);
    c.SetBool("Bite", true);
    c.SetBool("Attack", true);
    const float start = t;
    // 90 steps are 1.5 seconds, which leaves room for the whole bite. No event may fire during the
    // rise, or events[0] would not be the bite's start.
    for (int i = 0; i < 90; ++i, t += 1.f / 60.f) c.Advance(1.f / 60.f);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].first, "OnBiteStart");
    EXPECT_EQ(events[1].first, "OnBiteEnd");
    EXPECT_NEAR(events[1].second - start, CreatureAnimations::BiteLength, 0.1f);
}

TEST(CreatureAnimations, DeathEndsInAfterDieAfterAboutTwoSeconds) {
    for (const auto& asset : {CreatureAnimations::Zombie(), CreatureAnimations::Human()}) {
        AnimationController c;
        c.SetAsset(asset);
        Recorder rec;
        c.SetStateListener(&rec);
        c.SetFloat("HP", 50.f);
        for (int i = 0; i < 120; ++i) c.Advance(1.f / 60.f);
        c.SetFloat("HP", 0.f);
        // 115 steps are about 1.92 seconds and the ten below bring it to about 2.08, so the change
        // to AfterDie must fall between the two.
        for (int i = 0; i < 115; ++i) c.Advance(1.f / 60.f);
        EXPECT_EQ(rec.entered.back(), "Die");
        for (int i = 0; i < 10; ++i) c.Advance(1.f / 60.f);
        EXPECT_EQ(rec.entered.back(), "AfterDie");
    }
}

TEST(CreatureAnimations, TheShowcaseControllerBuilds) { EXPECT_NE(CreatureAnimations::Showcase(), nullptr); }

}  // namespace
}  // namespace horde
