/*
 * Checks what PhysicsWorld reports for raycasts, sphere overlaps and pointer presses against small
 * scenes whose distances can be worked out by hand. A shared fixture owns an engine, borrows its
 * physics service and places boxes by name and layer; derived fixtures add a row of targets or a
 * pointer ray with a message log. Queries fill a buffer owned by the caller and return a count,
 * and the tests compare the names of the objects found. Where a change is made through a
 * transform, a frame is stepped before the next query.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace horde {
namespace {

constexpr float Frame = 1.f / 60.f;

class PhysicsWorldTest : public ::testing::Test {
protected:
    PhysicsWorldTest() : physics(engine.Service<PhysicsWorld>()) { engine.logger().SetEchoToStderr(false); }

    // The layer and position are set before the collider is added, so it is created where it
    // belongs. The object is returned so that a caller can turn it or add more components.
    SceneObject& Box(const std::string& name, glm::vec3 at, glm::vec3 size, const char* layer) {
        SceneObject& o = engine.CreateObject(name);
        o.SetLayer(engine.NameToLayer(layer));
        o.transform().SetPosition(at);
        o.AddComponent<BoxCollider>(size);
        return o;
    }

    // Only the first `count` entries are read, since the rest of the buffer may be stale or unset.
    // The names are sorted because the tests promise nothing about the order of hits, so expected
    // lists must be written in alphabetical order.
    std::vector<std::string> NamesOf(const RaycastHit* hits, int count) const {
        std::vector<std::string> names;
        names.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) names.push_back(hits[i].collider->sceneObject().name());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> NamesOf(Collider* const* found, int count) const {
        std::vector<std::string> names;
        names.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) names.push_back(found[i]->sceneObject().name());
        std::sort(names.begin(), names.end());
        return names;
    }

    // `engine` must stay declared before `physics`: members are built in declaration order, and
    // the reference is taken from the engine's service.
    Engine engine;
    PhysicsWorld& physics;
};

// Unit boxes at x = 2, 4, 6, 8 on "Building" and one at x = 5 on "Unit", all on the ray along +x
// from the origin; a "Building" box off to the side that no ray here passes.
class RowOfBoxes : public PhysicsWorldTest {
protected:
    RowOfBoxes() {
        for (int x : {2, 4, 6, 8}) Box("b" + std::to_string(x), {float(x), 0.f, 0.f}, glm::vec3(1.f), "Building");
        Box("u5", {5.f, 0.f, 0.f}, glm::vec3(0.5f), "Unit");
        Box("aside", {4.f, 3.f, 0.f}, glm::vec3(1.f), "Building");
        // Masks are built from layer names and can be joined with `|`, as the tests do to query
        // both layers at once.
        building = LayerMask::GetMask(engine, {"Building"});
        unit = LayerMask::GetMask(engine, {"Unit"});
    }
    int building = 0;
    int unit = 0;
};

TEST_F(RowOfBoxes, RaycastNonAllocReturnsEveryHitUpToTheBufferWithinDistanceAndMask) {
    struct Case {
        int maxHits;
        float maxDistance;
        bool both;  // Building and Unit, else Building only
        std::vector<std::string> expected;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {10,
         PhysicsWorld::Infinity,
         false,
         {"b2", "b4", "b6", "b8"},
         "every building along the ray, not only the nearest"},
        {10, PhysicsWorld::Infinity, true, {"b2", "b4", "b6", "b8", "u5"}, "a mask of two layers takes both"},
        {10, 5.6f, false, {"b2", "b4", "b6"}, "b6 starts at 5.5, inside the distance; b8 at 7.5 is beyond"},
        {10, 5.4f, false, {"b2", "b4"}, "b6's face is just past the end of the ray"},
        {10, 1.4f, false, {}, "the nearest face is at 1.5"},
    };
    // Ten slots are more than the five boxes on the ray, so in these cases distance and mask alone
    // limit the result.
    RaycastHit hits[10];
    for (const Case& c : cases) {
        const int n = physics.RaycastNonAlloc({0, 0, 0}, {1, 0, 0}, hits, c.maxHits, c.maxDistance,
                                              c.both ? building | unit : building);
        EXPECT_EQ(NamesOf(hits, n), c.expected) << c.reason;
        for (int i = 0; i < n; ++i) {
            // The ray starts at the origin along +x, so the near face lies at the centre less half
            // the width: 2 - 0.5 = 1.5 for b2 and 5 - 0.25 = 4.75 for u5. Distance and point.x
            // must therefore agree.
            const float x = hits[i].collider->transform().position().x;
            const float half = hits[i].collider->sceneObject().name() == "u5" ? 0.25f : 0.5f;
            EXPECT_NEAR(hits[i].distance, x - half, 1e-4f) << c.reason;
            EXPECT_NEAR(hits[i].point.x, x - half, 1e-4f) << c.reason;
            EXPECT_NEAR(glm::length(hits[i].normal - glm::vec3(-1, 0, 0)), 0.f, 1e-5f) << "the face turned to the ray";
        }
    }
    // A full buffer stops the cast without writing past it.
    RaycastHit few[3];
    // The array has three slots but the call is told of two, so the third shows whether anything
    // was written past the limit. Five boxes are on the ray, which makes the limit the reason for
    // stopping.
    EXPECT_EQ(physics.RaycastNonAlloc({0, 0, 0}, {1, 0, 0}, few, 2, PhysicsWorld::Infinity, building | unit), 2);
    EXPECT_EQ(few[2].collider, nullptr);
}

TEST_F(RowOfBoxes, RaycastTakesTheNearestHitAndSkipsTheBoxItStartsIn) {
    RaycastHit hit;
    // The direction has length 2 on purpose: the distance must still come out as 1.5 world units,
    // not as 0.75 multiples of the vector.
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {2, 0, 0}, hit, PhysicsWorld::Infinity, building | unit));
    EXPECT_EQ(hit.collider->sceneObject().name(), "b2");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);

    // b4 spans 3.5 to 4.5 and so contains the origin at 4. The next face is u5's at 4.75, ahead of
    // b6's at 5.5.
    ASSERT_TRUE(physics.Raycast({4, 0, 0}, {1, 0, 0}, hit, PhysicsWorld::Infinity, building | unit));
    EXPECT_EQ(hit.collider->sceneObject().name(), "u5") << "b4 holds the origin and is not hit";

    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {-1, 0, 0}, hit, PhysicsWorld::Infinity, building)) << "nothing behind";
}

TEST_F(RowOfBoxes, DisabledOrInactiveCollidersAreNotHitUntilEnabledAgain) {
    SceneObject& b2 = *engine.FindObject("b2");
    SceneObject& b4 = *engine.FindObject("b4");
    RaycastHit hit;
    Collider* found[8];

    // One box loses only its collider component and the other its whole object, so both ways of
    // switching off are covered by the same queries.
    b2.GetComponent<BoxCollider>()->SetEnabled(false);
    b4.SetActive(false);
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {1, 0, 0}, hit, PhysicsWorld::Infinity, building));
    EXPECT_EQ(hit.collider->sceneObject().name(), "b6");
    // The sphere spans x = 2 to 4, reaching b2, which ends at 2.5, and b4, which starts at 3.5,
    // but not b6 at 5.5. With those two off it must find nothing.
    EXPECT_EQ(physics.OverlapSphereNonAlloc({3, 0, 0}, 1.f, found, 8, building), 0);

    b2.GetComponent<BoxCollider>()->SetEnabled(true);
    b4.SetActive(true);
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {1, 0, 0}, hit, PhysicsWorld::Infinity, building));
    EXPECT_EQ(hit.collider->sceneObject().name(), "b2");
    // The overlap call is an argument, so it has filled `found` before the body of NamesOf reads
    // it.
    EXPECT_EQ(NamesOf(found, physics.OverlapSphereNonAlloc({3, 0, 0}, 1.f, found, 8, building)),
              (std::vector<std::string>{"b2", "b4"}));
}

TEST_F(RowOfBoxes, DestroyedCollidersLeaveTheWorld) {
    const int before = physics.objectCount();
    engine.Destroy(engine.FindObject("b2"));
    // A frame is stepped before looking, so the test does not depend on the object vanishing
    // within the Destroy call itself. The count must drop by exactly one, as b2 has a single
    // collider.
    engine.Step(Frame);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {1, 0, 0}, hit, PhysicsWorld::Infinity, building));
    EXPECT_EQ(hit.collider->sceneObject().name(), "b4");
    EXPECT_EQ(physics.objectCount(), before - 1);
}

TEST_F(RowOfBoxes, AQueryReadsTheLayerAnObjectHasNow) {
    // No frame is stepped after this, so the query has to read the object's current layer and not
    // one stored when the collider was added.
    engine.FindObject("b2")->SetLayer(engine.NameToLayer("Unit"));
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {1, 0, 0}, hit, PhysicsWorld::Infinity, building));
    EXPECT_EQ(hit.collider->sceneObject().name(), "b4");
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {1, 0, 0}, hit, PhysicsWorld::Infinity, unit));
    EXPECT_EQ(hit.collider->sceneObject().name(), "b2");
}

TEST_F(PhysicsWorldTest, OverlapSphereFindsShapesReachingIntoItNotOnlyCentres) {
    // A long wall whose centre is far off but whose end comes within reach.
    Box("wall", {9.8f, 0.f, 0.f}, {16.f, 2.f, 1.f}, "Building");
    // A lying capsule: centre 4.7 away, its near cap's surface 1.7 away.
    SceneObject& lying = engine.CreateObject("capsule");
    // The capsule is 6 long in all, caps included, so it reaches 3 from its centre along z and its
    // near end is at 4.7 - 3 = 1.7.
    lying.SetLayer(engine.NameToLayer("Building"));
    lying.transform().SetPosition({0.f, 0.f, 4.7f});
    lying.AddComponent<CapsuleCollider>(0.5f, 6.f, glm::vec3(0.f), CapsuleCollider::Axis::Z);
    // A turned box: its corner reaches towards the centre only because of the turn.
    Box("turned", {0.f, 0.f, -3.3f}, glm::vec3(2.f), "Building").transform().SetEulerAngles({0.f, 45.f, 0.f});
    // A sphere just out of reach, and one in reach on another layer.
    SceneObject& ball = engine.CreateObject("ball");
    ball.SetLayer(engine.NameToLayer("Building"));
    ball.transform().SetPosition({0.f, 2.6f, 0.f});
    ball.AddComponent<SphereCollider>(0.5f);
    Box("unit", {-1.f, 0.f, 0.f}, glm::vec3(1.f), "Unit");
    const int building = LayerMask::GetMask(engine, {"Building"});

    struct Case {
        float radius;
        int mask;
        std::vector<std::string> expected;
        const char* reason;
    };
    // The turned box has a half diagonal of about 1.414, which puts its corner at 3.3 - 1.414 =
    // 1.886. Unturned, its face would be at 2.3, beyond every radius here, so finding it proves
    // that rotation counts. The 1.6 case lies below the nearest surface, and 1.95 still stops
    // short of the ball.
    const std::vector<Case> cases = {
        {1.9f, building, {"capsule", "turned", "wall"}, "wall end at 1.8, capsule cap at 1.7, turned corner at 1.886"},
        {1.6f, building, {}, "every shape is just out of reach"},
        {1.95f,
         building | LayerMask::GetMask(engine, {"Unit"}),
         {"capsule", "turned", "unit", "wall"},
         "the mask adds the unit"},
        {2.15f, building, {"ball", "capsule", "turned", "wall"}, "the ball's surface is at 2.1"},
    };
    Collider* found[8];
    for (const Case& c : cases) {
        EXPECT_EQ(NamesOf(found, physics.OverlapSphereNonAlloc({0, 0, 0}, c.radius, found, 8, c.mask)), c.expected)
            << c.reason;
    }
    // A radius of 3 reaches all four Building shapes, so the result of 2 comes from the buffer
    // limit.
    EXPECT_EQ(physics.OverlapSphereNonAlloc({0, 0, 0}, 3.f, found, 2, building), 2) << "stops at the buffer's size";
}

TEST_F(PhysicsWorldTest, MovedCollidersAreFoundAtTheirNewPlaceAfterThePhysicsStage) {
    // A kinematic unit body with its capsule, and a body-less pointer capsule on a child of a
    // unit that moves as a whole (its own transform never changes locally).
    SceneObject& unit = engine.CreateObject("unit");
    unit.AddComponent<Rigidbody>().SetIsKinematic(true);
    // With its centre 0.9 up and a height of 1.8 the capsule stands on the object's origin, so a
    // probe at y = 1 falls inside it.
    unit.AddComponent<CapsuleCollider>(0.4f, 1.8f, glm::vec3(0.f, 0.9f, 0.f));
    SceneObject& walker = engine.CreateObject("walker");
    walker.transform().SetPosition({0.f, 0.f, 20.f});
    SceneObject& pointer = engine.CreateObject("pointer", &walker.transform());
    pointer.AddComponent<CapsuleCollider>().SetCenter({0.f, 1.f, 0.f});
    engine.Step(Frame);

    Collider* found[4];
    // The probe takes every layer and compares whole lists, so a stray collider at the same spot
    // would fail the check as surely as a missing one.
    auto at = [&](glm::vec3 p) {
        return NamesOf(found, physics.OverlapSphereNonAlloc(p, 0.2f, found, 4, LayerMask::Everything));
    };
    ASSERT_EQ(at({0.f, 1.f, 0.f}), std::vector<std::string>{"unit"});
    ASSERT_EQ(at({0.f, 1.f, 20.f}), std::vector<std::string>{"pointer"});

    // Both objects are moved by their transforms alone. The pointer's collider must follow its
    // parent, because nothing on the child itself is touched.
    unit.transform().SetPosition({30.f, 0.f, 0.f});
    walker.transform().SetPosition({-30.f, 0.f, 20.f});
    engine.Step(Frame);
    EXPECT_EQ(at({30.f, 1.f, 0.f}), std::vector<std::string>{"unit"});
    EXPECT_EQ(at({-30.f, 1.f, 20.f}), std::vector<std::string>{"pointer"});
    // The old places are probed too, since a collider found in both would mean its former bounds
    // were still in use.
    EXPECT_TRUE(at({0.f, 1.f, 0.f}).empty());
    EXPECT_TRUE(at({0.f, 1.f, 20.f}).empty());
}

TEST_F(PhysicsWorldTest, ChangedShapeAndScaleAreSeenByTheNextQuery) {
    SceneObject& o = Box("box", {0.f, 0.f, 0.f}, glm::vec3(1.f), "Default");
    RaycastHit hit;
    // The ray starts at x = -10, so adding the hit distance gives the world x of the near face:
    // 9.5 gives -0.5 for the unit box. A miss returns 0, which matches none of the expected
    // values.
    auto faceAt = [&] {
        return physics.Raycast({-10.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, hit, PhysicsWorld::Infinity, LayerMask::Everything)
                   ? -10.f + hit.distance
                   : 0.f;
    };
    EXPECT_NEAR(faceAt(), -0.5f, 1e-4f);
    // A width of 4 puts the face at -2, and no frame is stepped before that is checked. Doubling
    // the x scale afterwards makes it 8 wide, with the face at -4.
    o.GetComponent<BoxCollider>()->SetSize({4.f, 1.f, 1.f});
    EXPECT_NEAR(faceAt(), -2.f, 1e-4f) << "a new size counts at once";
    o.transform().SetLocalScale({2.f, 1.f, 1.f});
    engine.Step(Frame);
    EXPECT_NEAR(faceAt(), -4.f, 1e-4f) << "the scale multiplies the size";
}

// --- pointer presses --------------------------------------------------------------------------

/// Records the pointer messages its object receives.
class PointerLog : public Component {
public:
    // The handlers keep a reference to `log`, so it must outlive every message sent to this
    // object. `name` is captured by value because the loop variable changes, and it points at a
    // string literal, which lives as long as the program.
    explicit PointerLog(std::vector<std::string>& log) {
        for (const char* name : {"OnPointerDown", "OnPointerUp", "OnPointerClick"}) {
            RegisterMessage(
                name, [this, &log, name](const MessageArg&) { log.push_back(sceneObject().name() + " " + name); });
        }
    }
};

class PointerPresses : public PhysicsWorldTest {
protected:
    PointerPresses() {
        // Screen pixel (x, y) looks straight down at world (x / 10, 0, y / 10).
        physics.SetPointerRay([](glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) {
            // Pixel (100, 100) becomes (10, 50, 10), well above the zombie box, which spans 9 to
            // 11 in x and z.
            origin = {screen.x / 10.f, 50.f, screen.y / 10.f};
            direction = {0.f, -1.f, 0.f};
            return true;
        });
        Box("zombie", {10.f, 0.f, 10.f}, glm::vec3(2.f), "Default").AddComponent<PointerLog>(log);
        Box("ignored", {30.f, 0.f, 10.f}, glm::vec3(2.f), "Ignore Raycast").AddComponent<PointerLog>(log);
    }
    // The pointer event is only queued here; the step that follows processes it, so press and
    // release fall in separate frames.
    void Press(glm::vec2 at) {
        engine.input().QueuePointer(at, true);
        engine.Step(Frame);
    }
    void Release(glm::vec2 at) {
        engine.input().QueuePointer(at, false);
        engine.Step(Frame);
    }
    std::vector<std::string> log;
};

TEST_F(PointerPresses, PressAndReleaseReachTheColliderUnderThePointer) {
    struct Case {
        glm::vec2 press, release;
        std::vector<std::string> expected;
        const char* reason;
    };
    // A release at (105, 95) maps to (10.5, 9.5), a different point but still on the zombie, so a
    // click does not need the pointer to stay still. (500, 500) maps to (50, 50), where nothing
    // stands, and (300, 100) to the box on the ignored layer.
    const std::vector<Case> cases = {
        {{100, 100},
         {105, 95},
         {"zombie OnPointerDown", "zombie OnPointerUp", "zombie OnPointerClick"},
         "released over it: a click"},
        {{100, 100}, {500, 500}, {"zombie OnPointerDown", "zombie OnPointerUp"}, "released elsewhere: up but no click"},
        {{500, 500}, {100, 100}, {}, "pressed on nothing: releasing over it is not a press"},
        {{300, 100}, {300, 100}, {}, "the Ignore Raycast layer is not pressed"},
    };
    for (const Case& c : cases) {
        // The fixture and its log are shared by all cases, so messages from the last one must go
        // first. The comparison is unsorted, which also fixes the order down, up, click.
        log.clear();
        Press(c.press);
        Release(c.release);
        EXPECT_EQ(log, c.expected) << c.reason;
    }
}

TEST_F(PointerPresses, NothingIsDeliveredWithoutAProviderOrWhenTheUICaughtThePress) {
    physics.SetPointerRay(nullptr);
    Press({100, 100});
    Release({100, 100});
    EXPECT_TRUE(log.empty()) << "no camera, no ray";

    // The fixture's mapping is put back, so the ray would reach the zombie again and only the
    // panel can explain an empty log.
    physics.SetPointerRay([](glm::vec2 s, glm::vec3& o, glm::vec3& d) {
        o = {s.x / 10.f, 50.f, s.y / 10.f};
        d = {0.f, -1.f, 0.f};
        return true;
    });
    // The result is not used: the call is there to have the UI system in the engine before the
    // canvas is made.
    engine.Service<UISystem>();
    SceneObject& canvas = engine.CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& panel = engine.CreateObject("panel", &canvas.transform());
    panel.AddComponent<RectTransform>().Stretch();
    panel.AddComponent<Image>();
    Press({100, 100});
    Release({100, 100});
    EXPECT_TRUE(log.empty()) << "the panel covers the screen";

    // The same press now gets through, which shows that the panel was what held it back. There is
    // no release, so only the down message is expected.
    panel.SetActive(false);
    Press({100, 100});
    EXPECT_EQ(log, std::vector<std::string>{"zombie OnPointerDown"});
}

}  // namespace
}  // namespace horde
