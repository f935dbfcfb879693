/*
 * Measures how well the text on the screen reads, using the contrast ratio of web accessibility
 * rules, and lists the labels that fall below 4.5 : 1. The shown canvases are flattened into one
 * list in drawing order; for each label, what comes earlier in the list is its background and what
 * comes later may cover it. The tests bring the game to a screen, let its animations run, and
 * expect an empty list. Where a count is taken too, it proves that enough labels were really
 * examined.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextShadow.h"
#include "engine/ui/UISystem.h"
#include "game/data/DataManager.h"
#include "game/data/FakePlayer.h"
#include "game/flow/GlobalManager.h"
#include "game/match/GameController.h"
#include "game/match/Score.h"
#include "support/ShellWorld.h"

namespace horde {
namespace {

// Undoes the sRGB curve, which is a straight line near black and a power above it; luminance must
// be summed from linear values.
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(glm::vec3 c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }
// Gives the same result for either order of colours: 1 for equal ones, and 1.05 / 0.05 = 21 for
// black and white.
float Contrast(glm::vec3 a, glm::vec3 b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

struct Drawn {
    const Graphic* graphic;
    float alpha;  // its colour's alpha times the fading groups' above it
    RectTransform::Rect rect;
};

// Adds a parent before its children and siblings in their order, so a later entry is drawn over an
// earlier one. An inactive object drops its whole subtree.
void Collect(const SceneObject& o, float alpha, std::vector<Drawn>& out) {
    if (!o.activeInHierarchy()) return;
    // Fading multiplies down the tree: a group at 0.5 inside one at 0.8 leaves 0.4 for an opaque
    // graphic.
    if (const auto* g = o.GetComponent<FadingGroup>()) alpha *= g->alpha();
    if (const auto* graphic = o.GetComponent<Graphic>(); graphic && graphic->isActiveAndEnabled()) {
        if (const auto* rt = o.GetComponent<RectTransform>()) {
            out.push_back({graphic, alpha * graphic->color.a, rt->screenRect()});
        }
    }
    for (std::size_t i = 0; i < o.transform().childCount(); ++i) {
        Collect(o.transform().GetChild(i)->sceneObject(), alpha, out);
    }
}

/// The labels that show on the screen now (not under anything drawn over them) and read at less
/// than 4.5 : 1 against what is behind them, whatever the 3D view there shows (taken as black and
/// as white): their own backings composited over it, or their outline or shadow.
std::vector<std::string> PoorlyReadTexts(Engine& engine, int* checked = nullptr) {
    std::vector<Canvas*> canvases;
    // The canvases' order carries over into the drawn list, and the tests for covered and behind
    // below both rely on it.
    Canvas::CollectShown(engine, canvases);
    std::vector<Drawn> drawn;
    for (const Canvas* c : canvases) Collect(c->sceneObject(), 1.f, drawn);
    std::vector<std::string> poor;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const auto* label = dynamic_cast<const TextLabel*>(drawn[i].graphic);
        // Labels less than half visible are passed over, along with empty ones.
        if (!label || label->text().empty() || drawn[i].alpha < 0.5f) continue;
        if (label->sceneObject().GetComponent<TextShadow>()) continue;  // the shadow copy itself
        const glm::vec2 at = drawn[i].rect.center();
        bool covered = false;
        // Only the label's centre is tested, and only against images at least half opaque, so a
        // faint tint does not hide a label.
        for (std::size_t j = i + 1; j < drawn.size() && !covered; ++j) {
            covered =
                dynamic_cast<const Image*>(drawn[j].graphic) && drawn[j].alpha >= 0.5f && drawn[j].rect.Contains(at);
        }
        if (covered) continue;  // a window's backdrop dims what lies under it
        if (checked) ++*checked;
        const glm::vec3 text(label->color);
        float worst = 1e9f;
        for (const glm::vec3 view : {glm::vec3(0.f), glm::vec3(1.f)}) {
            glm::vec3 behind = view;
            // Lays the images under the label over the view from back to front. Black at alpha 0.6
            // over a white view leaves 0.4 grey, against which white text has about 5.7 : 1; over
            // a black view it has 21 : 1, so 5.7 is the worst.
            for (std::size_t j = 0; j < i; ++j) {
                if (!dynamic_cast<const Image*>(drawn[j].graphic) || !drawn[j].rect.Contains(at)) continue;
                behind = glm::mix(behind, glm::vec3(drawn[j].graphic->color), std::min(drawn[j].alpha, 1.f));
            }
            worst = std::min(worst, Contrast(text, behind));
        }
        // Takes the better of the two, since a contrasting edge makes the letters readable even
        // where the background does not.
        if (label->outlineWidth > 0.f) worst = std::max(worst, Contrast(text, glm::vec3(label->outlineColor)));
        // A shadow laid behind the label: a TextShadow whose source it is.
        for (std::size_t j = 0; j < i; ++j) {
            const auto* s = drawn[j].graphic->sceneObject().GetComponent<TextShadow>();
            if (s && s->source.get() == label) {
                worst = std::max(worst, Contrast(text, glm::vec3(drawn[j].graphic->color)));
            }
        }
        if (worst < 4.5f) {
            // Four characters of the number are enough for the message: 3.271234 becomes 3.27.
            poor.push_back("\"" + label->text() + "\" (" + label->sceneObject().name() + ") at " +
                           std::to_string(worst).substr(0, 4) + " : 1");
        }
    }
    return poor;
}

class Phone : public test::ShellWorld {
public:
    explicit Phone(Save save = Save::ReturningPlayer) : ShellWorld(1, save) {
        // The size is set before the UI is asked for and stepped: 2532 x 1170 pixels at 3 per
        // point is 844 x 390 points.
        ScreenState& s = engine.screen();
        s.width = 2532;
        s.height = 1170;
        s.pixelsPerPoint = 3.f;
        engine.Service<UISystem>();
        engine.Service<RenderSystem>();
        StepSeconds(0.5);
    }
    void Open(const std::string& button) {
        const glm::vec2 at = engine.FindObject(button)->GetComponent<RectTransform>()->screenRect().center();
        engine.input().QueuePointer(at, true, true);
        Step();
        engine.input().QueuePointer(at, false, true);
        Step();
        StepSeconds(0.6);
    }
    void Back() {
        engine.input().QueueKey("escape", true);
        Step();
        engine.input().QueueKey("escape", false);
        Step();
        StepSeconds(0.6);
    }
};

TEST(ScreenTextContrast, EveryTextOfTheLobbyAndItsWindowsReadsOverAnyStreet) {
    Phone phone;
    EXPECT_EQ(PoorlyReadTexts(phone.engine), std::vector<std::string>{}) << "the lobby";
    for (const char* button : {"BtnProfile", "BtnSetting", "BtnCharacter"}) {
        phone.Open(button);
        EXPECT_EQ(PoorlyReadTexts(phone.engine), std::vector<std::string>{}) << button;
        phone.Back();
    }
    // The loop's Back has closed the last window, so this one finds nothing open and brings up the
    // quit question.
    phone.Back();
    EXPECT_EQ(PoorlyReadTexts(phone.engine), std::vector<std::string>{}) << "the quit question";
}

TEST(ScreenTextContrast, TheSummonsRevealReadsOverItsGlow) {
    Phone phone(test::ShellWorld::Save::NewPlayer);
    phone.StepSeconds(8.0);  // the charge, the burst and the reveal
    int checked = 0;
    EXPECT_EQ(PoorlyReadTexts(phone.engine, &checked), std::vector<std::string>{});
    EXPECT_GE(checked, 8) << "NEW, the name, the stats' captions and numbers, BACK, SELECT";
}

TEST(ScreenTextContrast, TheMatchsHudAndTheBotsNamesReadOverTheCity) {
    Phone phone;
    ASSERT_TRUE(phone.PlayOnAutopilot());
    phone.StepSeconds(6.0);  // past the countdown, the HUD and the name bars show
    int checked = 0;
    EXPECT_EQ(PoorlyReadTexts(phone.engine, &checked), std::vector<std::string>{});
    EXPECT_GE(checked, 10) << "the HUD's counts, the ranking's names and scores, the bots' names";
}

TEST(ScreenTextContrast, TheResultsRanksAndRewardReadInEveryTeamsColour) {
    Phone phone;
    GameController* game = GameController::instance();
    ASSERT_NE(game, nullptr);
    DataManager::commonData().selectedTeamId = 1;
    phone.shell().SetFakePlayers();
    // Ten places, each bot in its own team's colour, the player fourth.
    game->scores().clear();
    // Team 1 is the player's, so the nine bots take teams 2 to 10, found at list places 1 to 9.
    int botTeam = 2;
    // Filled from the last place to the first, with survival time rising along the way: rank 10
    // gets 900, the player at rank 4 gets 960 and rank 1 gets 990.
    for (int rank = 10; rank >= 1; --rank) {
        if (rank == 4) {
            game->scores().emplace_back();
            game->scores().back().point = 5;
        } else {
            const FakePlayer* bot = phone.shell().listFakePlayers()[static_cast<std::size_t>(botTeam - 1)].get();
            game->scores().emplace_back(botTeam++, bot->data());
            game->scores().back().point = -1;
        }
        game->scores().back().surviveTime = 1000.f - 10.f * static_cast<float>(rank);
    }
    phone.shell().ShowResult(123.f);
    phone.StepSeconds(2.1);
    int checked = 0;
    EXPECT_EQ(PoorlyReadTexts(phone.engine, &checked), std::vector<std::string>{});
    EXPECT_GE(checked, 14) << "the ten ranks, the place, the cause, the coins, NEXT";
}

}  // namespace
}  // namespace horde
