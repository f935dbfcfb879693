/*
 * Gets figures from the lobby, the summon, the boss browser and a match template, then reads the
 * colours back from their shared materials. The first test picks one team and expects the same
 * colour on the team parts and the ground ring of every figure. The second opens the browser and
 * expects each boss out of focus to be dimmed to half, ring included. What is compared is material
 * properties, not drawn pixels.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/creatures/FigurePaint.h"
#include "game/creatures/ZombieMinionController.h"
#include "game/data/CreatureMasterData.h"
#include "game/data/DataManager.h"
#include "game/flow/GlobalManager.h"
#include "game/lobby/CharacterWindow.h"
#include "game/lobby/GotchaPlayerController.h"
#include "game/lobby/GotchaScene.h"
#include "game/lobby/TitleSceneController.h"
#include "support/ShellWorld.h"

namespace horde {
namespace {

/// The parts of a figure that carry the team colour (their shared material is marked with
/// "_BloodColor"), and the colour each of them draws.
struct TeamParts {
    std::vector<std::string> names;
    std::vector<glm::vec4> colors;
};

// Only a renderer's first material is looked at, and one without materials, with a null first
// material or without the property is left out. Names and colours are pushed together, so one
// index serves both lists.
TeamParts TeamColouredParts(SceneObject& figure) {
    TeamParts out;
    std::vector<MeshRenderer*> renderers;
    figure.GetComponentsInChildren(renderers, true);
    for (MeshRenderer* r : renderers) {
        if (r->sharedMaterials.empty() || !r->sharedMaterials.front() ||
            !r->sharedMaterials.front()->HasProperty("_BloodColor")) {
            continue;
        }
        out.names.push_back(r->sceneObject().name());
        out.colors.push_back(r->sharedMaterials.front()->GetColor("_BloodColor"));
    }
    return out;
}

TEST(FigureLook, EveryScreenPaintsAFigureInOneTeamColourOnEveryPartAndRingsItOnTheGround) {
    test::ShellWorld world;
    constexpr int Team = 3;
    // Set before any figure is requested: the lobby, summon and browser calls below are not passed
    // a team, and only the minion is given one directly.
    DataManager::commonData().selectedTeamId = Team;
    const Color team = GlobalManager::GetTeamColor(Team, false);
    // The parts are compared exactly and on all four components, so an alpha other than 0 fails
    // too.
    const glm::vec4 expected(team.r, team.g, team.b, 0.f);
    const int boss = CreatureMasterData::GetZombieBosses().front()->id;

    struct Screen {
        const char* name;
        SceneObject* figure;
    };
    std::vector<Screen> screens;

    // The lobby's boss.
    TitleSceneController& title = *TitleSceneController::instance();
    title.SetupCharacterModel();
    Transform& lobbyRoot = title._trfCurrentCharModelRoot->transform();
    ASSERT_GE(lobbyRoot.childCount(), 1u);
    // The figure is taken to be the root's last child. The assertion above keeps the index valid
    // when the root is empty.
    screens.push_back({"lobby", &lobbyRoot.GetChild(lobbyRoot.childCount() - 1)->sceneObject()});

    // The summon's revealed boss.
    GotchaPlayerController* summon = GotchaScene::instance() ? GotchaScene::instance()->_gotchaPlayer.get() : nullptr;
    // Without a scene instance the pointer is null, so the test stops here instead of
    // dereferencing it.
    ASSERT_NE(summon, nullptr);
    summon->Setup(boss);
    ASSERT_NE(summon->model(), nullptr);
    screens.push_back({"summon", summon->model()});

    // The boss browser's row.
    CharacterWindow* browser = title._charWindow.get();
    ASSERT_NE(browser, nullptr);
    browser->Show(nullptr);
    world.Step();
    ASSERT_FALSE(browser->displayData().empty());
    // A slot may be empty, so the first one is checked before its model is read.
    ASSERT_TRUE(browser->displayData().front().has_value());
    screens.push_back({"boss browser", browser->displayData().front()->model.get()});

    // A zombie of the match, painted when it joins a team.
    const Template* minionTemplate = Resources::LoadTemplate("Characters/Prefabs/MinionZombie");
    ASSERT_TRUE(minionTemplate && *minionTemplate);
    SceneObject* minion = world.engine.Instantiate(*minionTemplate, nullptr);
    ASSERT_NE(minion, nullptr);
    // No step follows, so joining the team must itself paint the figure.
    minion->GetComponent<ZombieMinionController>()->SetTeam(Team);
    screens.push_back({"match", minion});

    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        const TeamParts parts = TeamColouredParts(*s.figure);
        // The exact count also keeps the loop below from passing on an empty list.
        ASSERT_EQ(parts.names.size(), 2u) << "the torso and the far stand-in";
        for (std::size_t i = 0; i < parts.names.size(); ++i) {
            EXPECT_EQ(parts.colors[i], expected) << parts.names[i] << ": the same share of team colour everywhere";
        }
        FigurePaint* paint = FigurePaint::Of(*s.figure);
        ASSERT_NE(paint, nullptr);
        ASSERT_NE(paint->groundMark(), nullptr);
        const glm::vec4 ring = paint->groundMark()->sharedMaterials.front()->GetColor("_Color");
        // The ring is held to the colour fetched with true, whereas the parts use the one fetched
        // with false. Only its red, green and blue are matched; its alpha just has to exceed 0.5.
        const glm::vec3 bright = glm::vec3(GlobalManager::GetTeamColor(Team, true));
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(ring[k], bright[k], 1e-5f) << "the ring under it, in the team's full colour";
        }
        EXPECT_GT(ring.a, 0.5f);
    }
}

TEST(FigureLook, TheBossBrowserGreysEveryPartOfTheBossesOutOfFocus) {
    test::ShellWorld world;
    CharacterWindow* window = TitleSceneController::instance()->_charWindow.get();
    ASSERT_NE(window, nullptr);
    window->Show(nullptr);
    world.StepSeconds(0.6);
    ASSERT_TRUE(window->isShowing());
    // Read after the stepping, so it is the focus that goes with the colours checked below.
    const int focused = window->currentIndex();
    int checked = 0;
    for (int i = 0; i < static_cast<int>(window->displayData().size()); ++i) {
        const auto& slot = window->displayData()[static_cast<std::size_t>(i)];
        // Empty slots are skipped but still counted by i, which keeps i comparable with the
        // focused index.
        if (!slot || !slot->model) continue;
        SCOPED_TRACE("boss " + std::to_string(i));
        const glm::vec4 tint = i == focused ? glm::vec4(1.f) : glm::vec4(0.5f, 0.5f, 0.5f, 1.f);
        FigurePaint* paint = FigurePaint::Of(*slot->model.get());
        ASSERT_NE(paint, nullptr);
        std::vector<MeshRenderer*> renderers;
        slot->model->GetComponentsInChildren(renderers, true);
        // The ring under it dims with the rest (the row wears the player's team colour).
        const Color bright = GlobalManager::GetTeamColor(DataManager::commonData().selectedTeamId, true);
        const glm::vec4 ring = paint->groundMark()->sharedMaterials.front()->GetColor("_Color");
        // The ring's expected colour is the product of team colour and tint: a channel of 0.8
        // stays 0.8 in focus and becomes 0.4 out of focus.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(ring[k], bright[k] * tint[k], 1e-5f) << "the ring";
        for (MeshRenderer* r : renderers) {
            // The ring was checked above through its "_Color"; the other parts carry the dimming
            // in "_ColorTint".
            if (r == paint->groundMark()) continue;
            ASSERT_FALSE(r->sharedMaterials.empty());
            EXPECT_EQ(r->sharedMaterials.front()->GetColor("_ColorTint"), tint) << r->sceneObject().name();
            ++checked;
        }
    }
    // Skipped slots check nothing, so this demands at least 21 compared parts before the test can
    // pass.
    EXPECT_GT(checked, 20);
}

}  // namespace
}  // namespace horde
