/*
 * Drives a single ranking row by handing it scores and reading back its text, marker, colour and
 * outline. RowWorld wires the label and marker by hand, so no scene has to be loaded. One row runs
 * through the whole case table, which means a case also has to overwrite what the case before it
 * left. The second test covers the null score, where the text goes but the marker stays.
 */
#include "game/flow/RankItemController.h"

#include <gtest/gtest.h>

#include "engine/ui/TextLabel.h"
#include "game/data/DataManager.h"
#include "game/data/FakePlayerData.h"
#include "game/data/TeamNameColor.h"
#include "game/flow/GlobalManager.h"
#include "game/match/Score.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

/// One ranking row with its label and marker, outside any scene.
struct RowWorld : test::TestWorld {
    RowWorld() {
        SceneObject& obj = engine.CreateObject("Row");
        row = &obj.AddComponent<RankItemController>();
        row->_lblName = &engine.CreateObject("Name", &obj.transform()).AddComponent<TextLabel>();
        marker = &engine.CreateObject("Marker", &obj.transform());
        row->_objPlayer = marker;
        DataManager::commonData().username = "Zed";  // the world puts the record back
    }
    std::string Text() const { return row->_lblName->text(); }

    RankItemController* row = nullptr;
    SceneObject* marker = nullptr;
};

TEST(RankItemController, WritesPointsTimeAndName) {
    const FakePlayerData bot{7, "Grim"};
    struct Case {
        bool player;
        int point;
        float surviveTime;
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {false, 12, 185.f, "[12] [03:05] Grim", "minutes and seconds padded to two digits"},
        {false, -1, 185.f, "[-] [03:05] Grim", "a bot that died reads -1, shown as a dash"},
        {false, 0, 0.f, "[0] [-] Grim", "no recorded death: no time"},
        {false, 3, 0.99f, "[3] [-] Grim", "under one whole second counts as none"},
        {false, 3, 1.f, "[3] [00:01] Grim", "one second"},
        {false, 3, 7500.f, "[3] [125:00] Grim", "minutes grow past two digits"},
        {false, 3, 59.9f, "[3] [00:59] Grim", "truncated, never rounded up"},
        {true, 0, 61.f, "[0] [01:01] Zed", "the player's row shows the saved name"},
        {true, -1, 61.f, "[-] [01:01] Zed", "any negative count is a dash"},
    };
    RowWorld world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A score built without bot data stands for the player: the row takes the name from the
        // saved record and turns the marker on. A score built with a bot shows that bot's name and
        // turns the marker off.
        Score score = c.player ? Score() : Score(6, &bot);
        // Both kinds are put on team 6, because the colour check below looks up that team.
        score.teamId = 6;
        score.point = c.point;
        score.surviveTime = c.surviveTime;
        world.row->SetScore(&score);
        EXPECT_EQ(world.Text(), c.text);
        EXPECT_EQ(world.marker->activeSelf(), c.player);
        EXPECT_EQ(world.row->_lblName->color, TeamNameColor::Get(6))
            << "the team's highlight colour, lifted to read on the dark row";
        EXPECT_GT(world.row->_lblName->outlineWidth, 0.f) << "with a dark rim";
    }
}

TEST(RankItemController, NoScoreEmptiesTheTextAndLeavesTheMarker) {
    RowWorld world;
    Score own;
    own.teamId = 2;
    own.point = 4;
    // Showing the player's score first turns the marker on. Without that, a marker still on after
    // the null score could not be told from one that was never touched.
    world.row->SetScore(&own);
    ASSERT_TRUE(world.marker->activeSelf());
    world.row->SetScore(nullptr);
    EXPECT_EQ(world.Text(), "");
    EXPECT_TRUE(world.marker->activeSelf());
}

}  // namespace
}  // namespace horde
