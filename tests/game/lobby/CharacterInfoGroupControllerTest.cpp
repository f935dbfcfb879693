/*
 * Checks how four stat bars and their labels are filled from a creature record, measured against
 * bounds held in a constants table. The fixture swaps in a table of its own, wires up bars and
 * labels by hand, and each test loads bounds before calling Set. Set reads the table on each call,
 * so a test can change the bounds between calls and see the effect at once.
 */
#include "game/lobby/CharacterInfoGroupController.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/data/ConstantMasterData.h"
#include "game/data/CreatureData.h"
#include "support/TableSwap.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

/// A stat group with its four bars and labels, over a stat-bound table of the test's own.
class CharacterInfoGroupTest : public testing::Test {
protected:
    void SetUp() override {
        SceneObject& obj = world.engine.CreateObject("Info");
        group = &obj.AddComponent<CharacterInfoGroupController>();
        for (int i = 0; i < 4; ++i) {
            bars[i] = &world.engine.CreateObject("Bar", &obj.transform()).AddComponent<Image>();
            labels[i] = &world.engine.CreateObject("Label", &obj.transform()).AddComponent<TextLabel>();
        }
        // The arrays run HP, AP, AS, MS, and the tests index them that way: bars[0] is HP and
        // labels[3] is MS. The ids in the table start with AP instead, so the two orders must not
        // be mixed up.
        group->_sldHP = bars[0];
        group->_lblHP = labels[0];
        group->_sldAP = bars[1];
        group->_lblAP = labels[1];
        group->_sldAS = bars[2];
        group->_lblAS = labels[2];
        group->_sldMS = bars[3];
        group->_lblMS = labels[3];
    }
    /// Bounds: AP 10..20, HP 100..300, AS 50..150, MS 2..6.
    void LoadBounds(const std::string& overrideHp = {}) {
        // The HP pair alone can be replaced, as it is the one the range tests vary. The
        // replacement is pasted into the middle of the list, so it must be two records without a
        // leading or trailing comma.
        const std::string hp =
            overrideHp.empty() ? R"({"id": 3, "fValue": 100}, {"id": 4, "fValue": 300})" : overrideHp;
        bounds.Load(R"([{"id": 1, "fValue": 10}, {"id": 2, "fValue": 20}, )" + hp +
                        R"(, {"id": 5, "fValue": 50}, {"id": 6, "fValue": 150},
                          {"id": 7, "fValue": 2}, {"id": 8, "fValue": 6}])",
                    "test");
    }

    // Declared before the world, so it is destroyed after it and the swapped table outlasts the
    // components that read it.
    test::TableSwap<ConstantMasterData> bounds;
    test::TestWorld world;
    CharacterInfoGroupController* group = nullptr;
    Image* bars[4] = {};
    TextLabel* labels[4] = {};
};

TEST_F(CharacterInfoGroupTest, EachBarShowsItsOwnStatBetweenItsOwnBounds) {
    LoadBounds();
    CreatureData boss;
    boss.hp = 150.f;           // a quarter of 100..300
    boss.attackPower = 15.f;   // half of 10..20
    boss.attackSpeed = 125.f;  // three quarters of 50..150
    boss.moveSpeed = 6.f;      // the top of 2..6
    group->Set(&boss);
    // Four different fills and texts, so a bar or label wired to the wrong stat cannot pass by
    // chance.
    const float fills[4] = {0.25f, 0.5f, 0.75f, 1.f};
    const char* texts[4] = {"150", "15", "125", "6"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(bars[i]->fillAmount(), fills[i]) << "bar " << i;
        EXPECT_EQ(labels[i]->text(), texts[i]) << "label " << i;
    }
    EXPECT_EQ(group->data(), &boss);
}

TEST_F(CharacterInfoGroupTest, FillIsClampedAndDegenerateRangesReadFullAboveTheMinimum) {
    struct Case {
        const char* bounds;
        float hp;
        float fill;
        const char* why;
    };
    // The minimum is tested first: a value not above it gives 0. After that, a value at or above
    // the maximum gives 1, and the division is reached only when the value lies strictly between
    // the two. That is why equal bounds never divide by zero, and why 200 with a minimum of 300
    // and a maximum of 100 reads empty while 301 reads full.
    const Case cases[] = {
        {R"({"id": 3, "fValue": 100}, {"id": 4, "fValue": 300})", 100.f, 0.f, "equal to min: empty"},
        {R"({"id": 3, "fValue": 100}, {"id": 4, "fValue": 300})", 40.f, 0.f, "below min: empty, not negative"},
        {R"({"id": 3, "fValue": 100}, {"id": 4, "fValue": 300})", 300.f, 1.f, "equal to max: full"},
        {R"({"id": 3, "fValue": 100}, {"id": 4, "fValue": 300})", 900.f, 1.f, "above max: full, not beyond"},
        {R"({"id": 3, "fValue": 100}, {"id": 4, "fValue": 100})", 101.f, 1.f,
         "min = max, above: full, no division by 0"},
        {R"({"id": 3, "fValue": 100}, {"id": 4, "fValue": 100})", 100.f, 0.f, "min = max, at it: the minimum wins"},
        {R"({"id": 3, "fValue": 300}, {"id": 4, "fValue": 100})", 200.f, 0.f,
         "min > max, between them: still not above min"},
        {R"({"id": 3, "fValue": 300}, {"id": 4, "fValue": 100})", 301.f, 1.f, "min > max, above min: full"},
    };
    for (const Case& c : cases) {
        LoadBounds(c.bounds);
        CreatureData boss;
        boss.hp = c.hp;
        group->Set(&boss);
        EXPECT_FLOAT_EQ(bars[0]->fillAmount(), c.fill) << c.why;
    }
}

TEST_F(CharacterInfoGroupTest, NumbersRoundHalvesToTheEvenNeighbour) {
    LoadBounds();
    struct Case {
        float value;
        const char* text;
        const char* why;
    };
    // Plain rounding away from zero would turn 2.5 into 3 and 0.5 into 1. The pair 2.5 and 3.5
    // shows that a half goes to the even side, not always down.
    const Case cases[] = {
        {2.5f, "2", "half goes down to the even 2"}, {3.5f, "4", "half goes up to the even 4"},
        {2.51f, "3", "past the half goes up"},       {7.49f, "7", "short of the half goes down"},
        {0.5f, "0", "half of one rounds to zero"},   {360.f, "360", "whole numbers as they are"},
    };
    for (const Case& c : cases) {
        CreatureData boss;
        // Move speed stands in for the four numbers here; its label is the last one.
        boss.moveSpeed = c.value;
        group->Set(&boss);
        EXPECT_EQ(labels[3]->text(), c.text) << c.why;
    }
}

TEST_F(CharacterInfoGroupTest, ReadsTheBoundsAgainOnEveryCall) {
    LoadBounds();
    CreatureData boss;
    boss.hp = 200.f;
    group->Set(&boss);
    EXPECT_FLOAT_EQ(bars[0]->fillAmount(), 0.5f);
    // The same record goes from (200 - 100) / 200 = 0.5 to 200 / 800 = 0.25, so the change can
    // come from nothing but the table.
    LoadBounds(R"({"id": 3, "fValue": 0}, {"id": 4, "fValue": 800})");
    group->Set(&boss);
    EXPECT_FLOAT_EQ(bars[0]->fillAmount(), 0.25f) << "a reloaded table counts at once";
}

TEST_F(CharacterInfoGroupTest, AnEmptyRecordClearsEveryLabelAndBar) {
    LoadBounds();
    CreatureData boss;
    // 1000 is above each upper bound, so the bars are full and the labels written before the null
    // record arrives. Otherwise the checks would pass on a group that had never been filled.
    boss.hp = boss.attackPower = boss.attackSpeed = boss.moveSpeed = 1000.f;
    group->Set(&boss);
    group->Set(nullptr);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bars[i]->fillAmount(), 0.f) << "bar " << i;
        EXPECT_EQ(labels[i]->text(), "") << "label " << i;
    }
    EXPECT_EQ(group->data(), nullptr);
}

}  // namespace
}  // namespace horde
