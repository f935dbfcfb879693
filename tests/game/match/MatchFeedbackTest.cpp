// How the match answers what the player does: bites, kills, leaving the safe zone, turning.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/data/Constant.h"
#include "game/data/DataManager.h"
#include "game/data/FakePlayerData.h"
#include "game/data/TeamNameColor.h"
#include "game/match/BiteFeedback.h"
#include "game/match/GameController.h"
#include "game/match/GamePrepareController.h"
#include "game/match/KillFeed.h"
#include "game/match/MinimapHeadingMarker.h"
#include "game/match/SafeZoneWarning.h"
#include "support/BotMatchWorld.h"
#include "support/ShellWorld.h"
#include "support/TestUnits.h"

namespace horde {
namespace {

using test::TestBot;
using test::TestMainChar;

/// A running match seen from behind the player's boss, with the HUD's features at hand.
class FeedbackWorld : public test::BotMatchWorld {
public:
    // The chase view matters to the tests that turn the boss: what lies left or right on the
    // screen must turn with it.
    FeedbackWorld() : BotMatchWorld(View::Chase) {}
    // Finds the component on the named object of the scene, so the tests work on the feature as it
    // is wired into the HUD.
    template <typename T>
    T& Feature(const char* object) {
        SceneObject* obj = engine.FindObject(object);
        EXPECT_NE(obj, nullptr) << object;
        return *obj->GetComponent<T>();
    }
};

// The list also holds popups that are not in use, so its size says nothing; only those with an
// active object are on the screen.
int Shown(const std::vector<BiteFeedback::Popup>& popups) {
    int n = 0;
    for (const auto& p : popups) n += p.rect->sceneObject().activeSelf() ? 1 : 0;
    return n;
}

TEST(BiteFeedback, EveryBiteRisesAPlusOneBurstsARingAndBumpsTheHordeCount) {
    FeedbackWorld world;
    BiteFeedback& feedback = world.Feature<BiteFeedback>("BiteFeedback");
    TextLabel& count = *feedback._lblHordeCount;
    // Read before the first bite, because the bump changes fontSize itself and the label has to
    // come back to this value.
    const float restingSize = count.fontSize;
    EXPECT_EQ(count.text(), "0");
    EXPECT_EQ(Shown(feedback._popups), 0);

    // The feedback watches the size of the horde: a rise from 0 to 1 is all it needs to answer a
    // bite.
    world.player->SetMinions(1);  // a bitten human joins the horde
    world.Step();
    EXPECT_EQ(feedback.answered(), 1);
    EXPECT_EQ(count.text(), "1");
    ASSERT_EQ(Shown(feedback._popups), 1);
    const BiteFeedback::Popup* popup = nullptr;
    for (const auto& p : feedback._popups) {
        if (p.rect->sceneObject().activeSelf()) popup = &p;
    }
    EXPECT_EQ(popup->label->text(), "+1");
    bool burst = false;
    for (const auto& b : feedback._bursts) burst = burst || b.rect->sceneObject().activeSelf();
    EXPECT_TRUE(burst) << "a ring bursts round the bite";
    // y runs down the screen, so a popup that rises has a smaller y afterwards.
    const float firstY = popup->rect->rect().center().y;
    world.StepSeconds(0.1);
    EXPECT_GT(count.fontSize, restingSize) << "the count bumps";
    EXPECT_LT(popup->rect->rect().center().y, firstY) << "the +1 rises";

    // Together with the 0.1 s above this goes past the whole life of the popup.
    world.StepSeconds(BiteFeedback::PopupLife);
    EXPECT_EQ(Shown(feedback._popups), 0) << "gone after its life";
    EXPECT_FLOAT_EQ(count.fontSize, restingSize) << "back to its size";

    // Quick bites each get their own popup; a loss gets none.
    world.player->SetMinions(2);
    world.Step();
    world.player->SetMinions(3);
    world.Step();
    EXPECT_EQ(Shown(feedback._popups), 2);
    world.player->SetMinions(1);
    world.Step();
    // The horde went 1, 2, 3 and back to 1: three rises in all were answered, while the drop only
    // changed the number shown.
    EXPECT_EQ(feedback.answered(), 3);
    EXPECT_EQ(count.text(), "1");
}

TEST(BiteFeedback, NothingAnswersOnceTheMatchHasEnded) {
    FeedbackWorld world;
    BiteFeedback& feedback = world.Feature<BiteFeedback>("BiteFeedback");
    world.player->SetHp(0.f);
    world.game->OnPlayerDie();
    // A rise from 0 to 4 would be answered in a running match; here the end of the match comes
    // first and must silence it.
    world.player->SetMinions(4);
    world.Step();
    EXPECT_EQ(feedback.answered(), 0);
    EXPECT_EQ(Shown(feedback._popups), 0);
}

/// The announcement's text while it shows, else empty.
std::string Announced(const GameController& game) {
    const TextLabel* label = game.layout()._lblInform.get();
    const FadingGroup* group = label ? label->sceneObject().GetComponent<FadingGroup>() : nullptr;
    // Text in the label does not mean that it is on the screen, so it counts only while the label
    // and all its parents are active. A missing label or group also gives the empty string.
    return group && label->sceneObject().activeInHierarchy() ? label->text() : std::string();
}

/// The announcement names the boss and no line of the feed does: each kill is said once.
void ExpectSaidOnce(const GameController& game, const KillFeed& feed, const std::string& name) {
    EXPECT_NE(Announced(game).find(name), std::string::npos) << name << " is not announced";
    // A line of the feed wraps the name in a colour tag, so it stands between > and <. Searching
    // with both signs matches the whole name: Bot1 would not be found in a line about Bot10.
    for (const std::string& line : feed.shownTexts()) {
        EXPECT_EQ(line.find(">" + name + "<"), std::string::npos) << name << " is announced and in the feed";
    }
}

TEST(KillFeed, AKillStillAnnouncedMovesIntoTheFeedWhenTheNextDeathTakesTheAnnouncement) {
    FeedbackWorld world;
    KillFeed& feed = world.Feature<KillFeed>("KillFeed");
    ASSERT_EQ(world.game->layout()._killFeed.get(), &feed);
    EXPECT_TRUE(feed.shownTexts().empty());

    // A kill by team 1 is announced first and enters the feed only when another death takes its
    // place while it still shows.
    world.Kill(world.bots[0], 1);  // Bot2, by the player's team
    EXPECT_EQ(Announced(*world.game), "You killed Bot2.");
    EXPECT_TRUE(feed.shownTexts().empty()) << "the announcement says it; the feed does not repeat it";
    world.Step();
    world.Kill(world.bots[1], 5);  // Bot3, by another team, takes the announcement
    EXPECT_EQ(Announced(*world.game), "Bot3 has died.");
    ASSERT_EQ(feed.shownTexts().size(), 1u);
    EXPECT_NE(feed.shownTexts()[0].find("Bot2"), std::string::npos) << "the kill it gave up";
    // rfind with position 0 can match only at the start, so this checks that the line begins with
    // these words.
    EXPECT_EQ(feed.shownTexts()[0].rfind("You killed ", 0), 0u);

    world.Step();
    world.Kill(world.bots[2], 1);  // Bot4
    ExpectSaidOnce(*world.game, feed, "Bot4");
    // Bot4 took the announcement from Bot3, which another team had killed, so the feed still holds
    // nothing but Bot2.
    EXPECT_EQ(feed.shownTexts().size(), 1u) << "another death's announcement never goes into the feed";
    // No frame passes between the two kills, so the handover must happen within the kill itself:
    // Bot4 has to move down at once and not be overwritten.
    world.Kill(world.bots[3], 1);  // Bot5, in the same frame
    EXPECT_EQ(Announced(*world.game), "You killed Bot5.");
    ExpectSaidOnce(*world.game, feed, "Bot5");
    const std::vector<std::string> shown = feed.shownTexts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find("Bot4"), std::string::npos) << "the newest on top";
    EXPECT_NE(shown[1].find("Bot2"), std::string::npos);
    // Bot4 leads team 4, so the line on top must carry the colour of that team.
    const Color c = TeamNameColor::Get(4);
    // Turns a channel of 0 to 1 into 0 to 255, rounded to the nearest: 0.5 gives 127.5 and so 128,
    // or 80 in hex. The tag takes 15 characters, well within the buffer.
    const auto channel = [](float v) { return static_cast<int>(std::lround(v * 255.f)); };
    char tag[32];
    std::snprintf(tag, sizeof tag, "<color=#%02x%02x%02x>", channel(c.r), channel(c.g), channel(c.b));
    EXPECT_NE(shown[0].find(tag), std::string::npos) << "the name in its team's readable colour";

    // An announcement that ran its course was read: the next death does not move it down.
    world.StepSeconds(2.6);
    // Bot5 was the player's kill and would have moved down like Bot2 and Bot4, had its
    // announcement still been showing.
    world.Kill(world.bots[4], 5);  // Bot6
    for (const std::string& line : feed.shownTexts()) EXPECT_EQ(line.find("Bot5"), std::string::npos);

    // Banners stay while a player can read them, then go.
    world.StepSeconds(KillFeed::Hold + KillFeed::FadeOut + 0.1);
    EXPECT_TRUE(feed.shownTexts().empty());
}

TEST(KillFeed, AKillWhenEveryRowShowsTakesTheOldestAndANewMatchClearsIt) {
    FeedbackWorld world;
    KillFeed& feed = world.Feature<KillFeed>("KillFeed");
    const std::size_t rows = feed._rows.size();
    ASSERT_GE(rows, 2u);
    // Kills in quick succession: each takes the announcement from the one before, which moves down.
    for (std::size_t i = 0; i <= rows + 1; ++i) {
        // The loop makes rows + 2 kills. The last stays in the announcement and rows + 1 move
        // down, one too many, so the first is pushed out. With four rows, Bot2 to Bot7 die, Bot7
        // is announced, Bot6 is on top and Bot2 is gone. As the ninth boss death ends a match,
        // this fits up to six rows.
        world.Kill(world.bots[i], 1);
        world.Step();
    }
    const std::vector<std::string> shown = feed.shownTexts();
    ASSERT_EQ(shown.size(), rows);
    EXPECT_NE(shown.front().find("Bot" + std::to_string(rows + 2)), std::string::npos) << "newest on top";
    EXPECT_EQ(Announced(*world.game), "You killed Bot" + std::to_string(rows + 3) + ".");
    for (const std::string& text : shown) EXPECT_EQ(text.find("Bot2<"), std::string::npos) << "the oldest made way";
    // No step follows, so preparing a match has to empty the feed by itself, without waiting for
    // the lines to fade.
    world.game->PrepareGame();
    EXPECT_TRUE(feed.shownTexts().empty());
}

TEST(SafeZoneWarning, ShowsWithTheWayBackOnlyWhileTheBossIsOutside) {
    FeedbackWorld world;
    SafeZoneWarning& warning = world.Feature<SafeZoneWarning>("SafeZoneAlert");
    world.Step();
    EXPECT_FALSE(warning.showing()) << "inside the circle";
    EXPECT_FALSE(warning._objBanner->activeSelf());

    // The zone 20 wide round the middle; the boss 30 units east of it, facing north.
    Transform& zone = *world.game->trfDeadZone();
    // The scale is the diameter of the circle, so 20 means a radius of 10.
    zone.SetLocalScale({20.f, 1.f, 20.f});
    const glm::vec3 centre = zone.position();
    world.player->transform().SetPosition(centre + glm::vec3(30.f, 0.f, 0.f));
    world.player->transform().SetEulerAngles({0.f, 0.f, 0.f});
    world.Step();
    EXPECT_TRUE(warning.showing());
    EXPECT_TRUE(warning._objBanner->activeSelf());
    EXPECT_EQ(warning._lblDistance->text(), "20 m") << "30 from the middle, 10 of it inside";
    EXPECT_EQ(warning._lblBannerArrow->text(), "\u2190") << "the circle lies to the boss's left, west";
    // The pointer and the banner must agree on the way back.
    EXPECT_EQ(warning._lblPointer->text(), warning._lblBannerArrow->text());
    ASSERT_TRUE(warning._rtPointer->sceneObject().activeSelf());

    // Turned round, facing south: the circle is now on the right of the screen.
    world.player->transform().SetEulerAngles({0.f, 180.f, 0.f});
    world.Step();
    EXPECT_EQ(warning._lblBannerArrow->text(), "\u2192");

    // A scale of 100 is a radius of 50, which takes in the boss 30 units from the middle: the
    // circle changes here, the boss stays where it is.
    zone.SetLocalScale({100.f, 1.f, 100.f});
    world.Step();
    world.Step();
    EXPECT_FALSE(warning.showing()) << "back inside";
    EXPECT_FALSE(warning._rtPointer->sceneObject().activeSelf());
}

TEST(SafeZoneWarning, ArrowsFollowTheScreenDirection) {
    struct Case {
        glm::vec2 direction;
        const char* arrow;
        const char* why;
    } cases[] = {
        {{1.f, 0.f}, "\u2192", "right"},
        {{0.f, -1.f}, "\u2191", "up: y runs down the screen"},
        {{-1.f, 0.2f}, "\u2190", "a little below left is still left"},
        {{0.7f, 0.7f}, "\u2198", "down and right"},
        {{-0.7f, -0.7f}, "\u2196", "up and left"},
        {{0.f, 0.f}, "\u2191", "no direction: straight on"},
    };
    // The slanted case (-1, 0.2) is about 11 degrees off left, closer to it than to the diagonal
    // at 45. The zero vector has no angle at all and needs an answer of its own, the arrow up.
    for (const Case& c : cases) EXPECT_EQ(SafeZoneWarning::ArrowFor(c.direction), std::string(c.arrow)) << c.why;
}

TEST(MinimapHeadingMarker, PointsWhereTheBossFacesOnTheMap) {
    FeedbackWorld world;
    SceneObject* frame = world.engine.FindObject("Minimap");
    ASSERT_NE(frame, nullptr);
    MinimapHeadingMarker& marker = *frame->GetComponent<MinimapHeadingMarker>();
    ASSERT_FALSE(marker._rtDots.empty());
    // The map shows north up and east to the right.
    struct Case {
        float yaw;
        glm::vec2 onMap;
        const char* why;
    } cases[] = {{0.f, {0.f, -1.f}, "north: up"},
                 {90.f, {1.f, 0.f}, "east: right"},
                 {180.f, {0.f, 1.f}, "south: down"},
                 {-90.f, {-1.f, 0.f}, "west: left"}};
    // On the map x grows to the east and y to the south, so a yaw gives the direction (sin yaw,
    // -cos yaw): 0 gives (0, -1) and 90 gives (1, 0).
    for (const Case& c : cases) {
        world.player->transform().SetEulerAngles({0.f, c.yaw, 0.f});
        world.Step();
        EXPECT_NEAR(marker.shownDirection().x, c.onMap.x, 1e-3f) << c.why;
        EXPECT_NEAR(marker.shownDirection().y, c.onMap.y, 1e-3f) << c.why;
        const glm::vec2 first = marker._rtDots.front()->rect().center();
        const glm::vec2 last = marker._rtDots.back()->rect().center();
        // Relies on the order of the dots, from the one nearest the boss outwards, and on the
        // first and last lying apart, since a zero vector cannot be normalised. Both directions
        // have length 1, so a dot product of 1 means that they are the same.
        const glm::vec2 run = glm::normalize(last - first);
        EXPECT_NEAR(glm::dot(run, c.onMap), 1.f, 1e-3f) << c.why << ": the dots run out that way";
    }
}

TEST(MinimapHeadingMarker, IsADarkRimmedArrowheadInAColourNoUnitSignWears) {
    FeedbackWorld world;
    SceneObject* frame = world.engine.FindObject("Minimap");
    ASSERT_NE(frame, nullptr);
    MinimapHeadingMarker& marker = *frame->GetComponent<MinimapHeadingMarker>();
    // With the heading along x, a part's x is its distance along the arrow and its y the distance
    // across it, so the shape can be checked without turning any points back.
    world.player->transform().SetEulerAngles({0.f, 90.f, 0.f});  // east: right on the map
    world.Step();
    const glm::vec2 middle = frame->GetComponent<RectTransform>()->rect().center();
    struct Part {
        glm::vec2 at;  // along the heading (right) and across it (down), from the middle
        float size;
        Color color;
    };
    std::vector<Part> parts;
    for (const Ref<RectTransform>& rt : marker._rtDots) {
        const Image* image = rt->sceneObject().GetComponent<Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(rt->sceneObject().activeInHierarchy());
        parts.push_back({rt->rect().center() - middle, rt->rect().size().x, image->color});
    }
    // The least that can form an arrowhead is a tip and a wing to each side.
    ASSERT_GE(parts.size(), 3u);

    // The shape: its farthest part, the tip, on the heading; the rest spread evenly either side.
    const Part* tip = &parts.front();
    // The list is complete by now, so pointers into it stay valid.
    for (const Part& p : parts) tip = p.at.x > tip->at.x ? &p : tip;
    EXPECT_NEAR(tip->at.y, 0.f, 1e-3f) << "the tip points the way";
    float left = 0.f, right = 0.f;
    for (const Part& p : parts) {
        left = std::min(left, p.at.y);
        right = std::max(right, p.at.y);
        EXPECT_GT(p.at.x, 9.f) << "clear of the boss's ring";
    }
    EXPECT_GT(right, 2.f) << "a wing to each side, wider behind the tip";
    // The outermost part on one side lies as far from the heading as the one on the other, so the
    // arrow does not lean.
    EXPECT_NEAR(left, -right, 1e-3f);

    // The colours: a dark rim round a fill that neither a human's white nor any team's sign has.
    const auto dark = [](const Part& p) { return p.color.r + p.color.g + p.color.b < 0.3f; };
    int fills = 0;
    for (const Part& p : parts) {
        if (dark(p)) continue;
        ++fills;
        bool rimmed = false;
        for (const Part& q : parts) {
            // A rim is a dark disc with the same centre and a larger size, so that it shows all
            // round the fill. A fill cannot match itself, as it is not dark.
            rimmed = rimmed || (dark(q) && q.size > p.size && glm::distance(q.at, p.at) < 1e-3f);
        }
        EXPECT_TRUE(rimmed) << "each disc sits on a larger dark one";
        // Measures the distance between the two colours in red, green and blue, leaving out alpha.
        // For example, (1, 1, 0.7) is 0.3 from white and passes, (1, 1, 0.9) is only 0.1 away and
        // fails.
        const auto far = [&](Color sign) { return glm::distance(glm::vec3(p.color), glm::vec3(sign)) > 0.2f; };
        EXPECT_TRUE(far(Color(1.f))) << "a human's white";
        for (int team = 1; team <= 10; ++team) EXPECT_TRUE(far(Constant::GetTeamColor(team, true))) << "team " << team;
    }
    // The loop skips dark parts, so a marker made of nothing else would pass it unchecked; this
    // count rules that out.
    EXPECT_GT(fills, 0);
}

}  // namespace
}  // namespace horde
