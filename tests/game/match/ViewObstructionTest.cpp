/*
 * Checks how the match keeps the boss in sight: buildings and the boss's own zombies that stand in
 * the camera's way turn see-through, and solid again once they do not. ObstructionWorld sets up a
 * controller, a boss and a movable camera; the tests place obstacles, step the world so that the
 * controller makes its pass, and then read alpha, queue or render mode from the materials. The
 * last test stands apart and measures the figure height by which a zombie is judged to reach into
 * the line of sight.
 */
#include <utility>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/MeshRenderer.h"
#include "game/creatures/FigurePaint.h"
#include "game/match/BuildingController.h"
#include "game/match/GameController.h"
#include "support/MatchLayoutEdit.h"
#include "support/TestUnits.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

/// A boss at the origin, its back camera on a stick that the test moves, and buildings.
class ObstructionWorld : public test::TestWorld {
public:
    ObstructionWorld() {
        game = &engine.CreateObject("Match").AddComponent<GameController>();
        test::EditLayout(
            *game, [&](MatchLayout& layout) { layout._buildingLayerMask = LayerMask::GetMask(engine, {"Building"}); });
        boss = &engine.CreateObject("Boss").AddComponent<test::TestMainChar>();
        camera = &engine.CreateObject("BackCamera");
        boss->_trfBackCamera = camera;
        game->PrepareGame();  // the pass runs while the match is prepared and while it runs
        game->SetMainChar(boss);
    }
    // The collider and renderer sit on a child body, so a hit has to be traced up to the
    // controller on the parent, and the controller has to find its meshes below itself. It is
    // added before the child exists and cannot collect them at that moment.
    BuildingController& Building(glm::vec3 at, glm::vec3 size, std::shared_ptr<Material> shared) {
        SceneObject& obj = engine.CreateObject("Building");
        obj.transform().SetPosition(at);
        auto& b = obj.AddComponent<BuildingController>();
        SceneObject& body = engine.CreateObject("Body", &obj.transform());
        body.AddComponent<BoxCollider>(size);
        auto& r = body.AddComponent<MeshRenderer>();
        r.sharedMaterials = {std::move(shared)};
        return b;
    }
    // Needs a building with at least one mesh and one material, as Building makes them; front() on
    // an empty list is undefined.
    static float Alpha(const BuildingController& b) {
        return b.meshes().front()->sharedMaterials.front()->GetColor("_Color").a;
    }

    GameController* game = nullptr;
    test::TestMainChar* boss = nullptr;
    SceneObject* camera = nullptr;
};

TEST(ViewObstruction, ABuildingInTheWayTurnsSeeThroughAtOnceAndSolidOnceItIsNot) {
    ObstructionWorld world;
    auto material = std::make_shared<Material>();
    material->SetColor("_Color", glm::vec4(0.5f, 0.5f, 0.5f, 1.f));
    // Fills x -3 to 3, y 0 to 2 and z -4.5 to -3.5, so the line from the camera at z -8 to the
    // boss, about 1 unit high, runs through it.
    BuildingController& between = world.Building({0.f, 1.f, -4.f}, {6.f, 2.f, 1.f}, material);
    // Both buildings are given the same material, so fading that material in place would turn this
    // one see-through as well.
    BuildingController& aside = world.Building({20.f, 1.f, 0.f}, {2.f, 2.f, 2.f}, material);
    world.camera->transform().SetPosition({0.f, 1.f, -8.f});
    world.Step();
    EXPECT_FLOAT_EQ(ObstructionWorld::Alpha(between), 0.1f);
    EXPECT_EQ(between.meshes().front()->sharedMaterials.front()->renderQueue(), Material::TransparentQueue);
    EXPECT_FLOAT_EQ(ObstructionWorld::Alpha(aside), 1.f) << "its own material instance stays opaque";

    world.camera->transform().SetPosition({0.f, 1.f, 8.f});  // the camera swings round the boss
    // Two steps are allowed for the return to solid, against the single step for fading.
    world.Step();
    world.Step();
    EXPECT_FLOAT_EQ(ObstructionWorld::Alpha(between), 1.f);
    EXPECT_TRUE(world.game->listObstruction().empty());
}

TEST(ViewObstruction, ABuildingRightBesideTheCameraTurnsSeeThroughToo) {
    ObstructionWorld world;
    auto material = std::make_shared<Material>();
    // Its near face is at x 1, one unit from the camera, while the ray runs along x 0 and misses
    // it.
    BuildingController& beside = world.Building({1.5f, 1.f, -8.f}, {1.f, 2.f, 1.f}, material);
    world.camera->transform().SetPosition({0.f, 1.f, -8.f});
    world.Step();
    EXPECT_FLOAT_EQ(ObstructionWorld::Alpha(beside), 0.1f) << "within 2 units of the camera, off the ray";
}

TEST(ViewObstruction, TheBossesOwnZombiesInTheWayFadeByTheirOwnHeightAndComeBackOnceTheyStepAside) {
    ObstructionWorld world;
    world.boss->SetTeamDirect(2);
    // The line from the camera to the boss's chest (1.1 m up at the origin) falls from 4 m.
    world.camera->transform().SetPosition({0.f, 4.f, -8.f});
    constexpr float Minion = 1.96f;  // a minion's head top
    constexpr float Giant = 3.3f;    // a giant's
    struct Zombie {
        const char* why;
        glm::vec3 at;
        float height;
        int team;
        bool faded;
    };
    // At distance d from the boss the line is 1.1 + 2.9 x d / 8 high. At 1.5 that is 1.64, below a
    // minion's 1.96, so the minion fades; at 4 it is 2.55, which clears a minion but not a giant
    // of 3.3. The giant touching the boss reaches far above the line, about 1.25 there, and still
    // stays solid because it is too close.
    const Zombie cases[] = {
        {"a minion whose head is in the line (1.64 m there)", {0.f, 0.f, -1.5f}, Minion, 2, true},
        {"a minion under the line (2.55 m there): the camera looks over it", {0.2f, 0.f, -4.f}, Minion, 2, false},
        {"a giant where the line passes at 2.55 m hides the boss", {-0.2f, 0.f, -4.f}, Giant, 2, true},
        {"a giant under the line (3.46 m there)", {0.f, 0.f, -6.5f}, Giant, 2, false},
        {"a giant lying on the ground (its body 0.6 m high)", {0.f, 0.f, -3.f}, 0.6f, 2, false},
        {"touching the boss", {0.f, 0.f, -0.4f}, Giant, 2, false},
        {"off to the side", {3.f, 0.f, -2.f}, Giant, 2, false},
        {"in the way but of another team", {0.f, 0.f, -2.5f}, Giant, 5, false},
    };
    // Both lists are filled in the order of the cases, so index i means the same zombie in each of
    // them.
    std::vector<FigurePaint*> paints;
    std::vector<MeshRenderer*> renderers;
    // Looks the material up at each call instead of keeping a pointer, so it sees whichever
    // instance the renderer holds after a pass.
    auto material = [&renderers](std::size_t i) { return renderers[i]->sharedMaterials.front(); };
    for (const Zombie& z : cases) {
        auto& minion = world.engine.CreateObject("Minion").AddComponent<test::TestMinion>();
        minion.transform().SetPosition(z.at);
        minion.SetTeamDirect(z.team);
        minion.SetHp(10.f);
        SceneObject& model = world.engine.CreateObject("Model", &minion.transform());
        auto& paint = model.AddComponent<FigurePaint>();
        // One box from the feet to the head's top stands for the figure.
        SceneObject& body = world.engine.CreateObject("Body", &model.transform());
        // The box is centred on its own origin, so raising it by half the height puts the feet at
        // 0: for 1.96 the centre is at 0.98 and the top at 1.96.
        body.transform().SetLocalPosition({0.f, 0.5f * z.height, 0.f});
        body.transform().SetLocalScale({0.5f, z.height, 0.3f});
        auto& r = body.AddComponent<MeshRenderer>();
        r.mesh = "Box";
        r.sharedMaterials = {std::make_shared<Material>()};
        paint.AddPart(r, true);
        // Registered last, when the team, health and painted figure are in place for the first
        // pass.
        world.game->RegisterZombie(&minion);
        paints.push_back(&paint);
        renderers.push_back(&r);
    }
    world.Step();
    std::size_t fadedCount = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].why);
        EXPECT_NEAR(paints[i]->Top(), cases[i].height, 1e-4f) << "measured on the figure";
        EXPECT_EQ(paints[i]->fade() < 1.f, cases[i].faded);
        EXPECT_EQ(material(i)->renderMode() == RenderMode::Transparent, cases[i].faded);
        if (cases[i].faded) {
            EXPECT_FLOAT_EQ(material(i)->GetColor("_Color").a, FigurePaint::FadedAlpha);
            ++fadedCount;
        }
    }
    ASSERT_EQ(world.game->listFadedMinions().size(), fadedCount);

    // It steps aside: solid again at the next pass, as a building would be.
    paints[0]->sceneObject().parentObject()->transform().SetPosition({4.f, 0.f, -2.f});
    world.Step();
    EXPECT_FLOAT_EQ(paints[0]->fade(), 1.f);
    EXPECT_EQ(material(0)->renderMode(), RenderMode::Opaque);
    EXPECT_FLOAT_EQ(material(0)->GetColor("_Color").a, 1.f);
    // Cases 0 and 2 had faded, so the list goes from two to one; the giant still stands in the
    // line.
    EXPECT_EQ(world.game->listFadedMinions().size(), fadedCount - 1);
}

TEST(FigurePaint, TopFollowsTheFigureAsItIsTurnedAndScaled) {
    test::TestWorld world;
    SceneObject& model = world.engine.CreateObject("Model");
    auto& paint = model.AddComponent<FigurePaint>();
    // With no parts the answer is hugely negative, so an empty figure does not reach up to a line
    // of sight.
    EXPECT_LT(paint.Top(), -1e30f) << "nothing to measure";
    SceneObject& body = world.engine.CreateObject("Body", &model.transform());
    body.transform().SetLocalPosition({0.f, 0.9f, 0.f});
    body.transform().SetLocalScale({0.5f, 1.8f, 0.3f});
    auto& r = body.AddComponent<MeshRenderer>();
    r.mesh = "Box";
    paint.AddPart(r, false);
    struct Case {
        const char* why;
        glm::vec3 at;
        glm::vec3 euler;
        float scale;
        float top;
    };
    // The box is 1.8 high and 0.3 deep with its feet at the model's origin. The kerb gives 0.25 +
    // 1.8 = 2.05, and the turn about the upright axis changes nothing; the giant gives 1.8 x 1.8 =
    // 3.24. On its back the depth stands upright, half of it above the origin: 0.15.
    const Case cases[] = {
        {"standing", {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, 1.f, 1.8f},
        {"standing on a kerb", {2.f, 0.25f, 1.f}, {0.f, 40.f, 0.f}, 1.f, 2.05f},
        {"a giant's build", {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, 1.8f, 3.24f},
        {"laid on its back: its depth is its height", {0.f, 0.f, 0.f}, {-90.f, 0.f, 0.f}, 1.f, 0.15f},
    };
    // One model serves all the cases. Each sets position, turn and scale anew, so nothing carries
    // over from the case before.
    for (const Case& c : cases) {
        model.transform().SetPosition(c.at);
        model.transform().SetEulerAngles(c.euler);
        model.transform().SetLocalScale(glm::vec3(c.scale));
        EXPECT_NEAR(paint.Top(), c.top, 1e-4f) << c.why;
    }
}

}  // namespace
}  // namespace horde
