#include "content/map/CityMap.h"

#include <gtest/gtest.h>

#include "game/data/Constant.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/map/CityLayout.h"
#include "content/map/CityNavMesh.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/match/BuildingController.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

namespace fs = std::filesystem;

constexpr NavAreaMask Walkable = 1;  // the area human spawning paths over

/// A folder of its own under the test temp directory, removed with the fixture. The process id
/// keeps test runs in parallel (ctest -j, several build trees) out of each other's files.
class TempFolder {
public:
    explicit TempFolder(const std::string& name)
        : path(fs::path(::testing::TempDir()) / ("horde-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// --- the mesh alone, built once: what units can and cannot reach ---

class CityNavigation : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        city = new CityLayout(CityLayout::Generate());
        mesh = new NavMesh();
        const Status built = mesh->Build(CityNavMesh::Geometry(*city), CityNavMesh::Settings());
        ASSERT_TRUE(built.ok()) << built.error();
        ASSERT_TRUE(mesh->ComputeReachable(city->navmeshAnchor, Walkable)) << "the anchor is off the mesh";
    }
    static void TearDownTestSuite() {
        delete mesh;
        delete city;
        mesh = nullptr;
        city = nullptr;
    }
    static CityLayout* city;
    static NavMesh* mesh;
};
CityLayout* CityNavigation::city = nullptr;
NavMesh* CityNavigation::mesh = nullptr;

TEST_F(CityNavigation, EverySpawnPointAndEscapeTargetIsOnStreetsConnectedToTheAnchor) {
    std::vector<glm::vec3> points = city->spawnPoints;
    points.insert(points.end(), city->escapeTargets.begin(), city->escapeTargets.end());
    for (const glm::vec3& p : points) {
        SCOPED_TRACE("marker at (" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")");
        const std::optional<NavHit> hit = mesh->SamplePosition(p, 0.5f, Walkable);
        ASSERT_TRUE(hit.has_value());
        EXPECT_TRUE(mesh->IsReachableFromAnchor(hit->position, 0.01f));
    }
}

TEST_F(CityNavigation, RooftopsInteriorsAndPropsAreCutOffFromTheStreets) {
    // A handful of buildings across the list, plus the tallest and the narrowest.
    std::vector<const CityBuilding*> picked;
    for (std::size_t k = 0; k < city->buildings.size(); k += 23) picked.push_back(&city->buildings[k]);
    const auto byHeight = [](const CityBuilding& a, const CityBuilding& b) { return a.height < b.height; };
    const auto byWidth = [](const CityBuilding& a, const CityBuilding& b) {
        return std::min(a.footprint.size().x, a.footprint.size().y) <
               std::min(b.footprint.size().x, b.footprint.size().y);
    };
    picked.push_back(&*std::max_element(city->buildings.begin(), city->buildings.end(), byHeight));
    picked.push_back(&*std::min_element(city->buildings.begin(), city->buildings.end(), byWidth));
    ASSERT_GE(picked.size(), 6u);

    for (const CityBuilding* b : picked) {
        const glm::vec2 c = b->footprint.center();
        SCOPED_TRACE("building at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
        const glm::vec3 roof{c.x, b->height, c.y};
        // The roof is walkable mesh of its own, so only the flood fill keeps units off it.
        ASSERT_TRUE(mesh->SamplePosition(roof, 0.5f).has_value());
        EXPECT_FALSE(mesh->IsReachableFromAnchor(roof, 0.5f));
        EXPECT_FALSE(mesh->IsReachableFromAnchor({c.x, 0.f, c.y}, 0.5f)) << "the floor inside";
        EXPECT_FALSE(mesh->IsReachableFromAnchor({c.x, b->height * 0.5f, c.y}, 0.5f)) << "halfway up inside";
    }
    for (const CityProp& p : city->props) {
        SCOPED_TRACE(p.kind == CityPropKind::Tree ? "tree" : "fountain");
        EXPECT_FALSE(mesh->IsReachableFromAnchor({p.position.x, 0.f, p.position.y}, 0.3f)) << "inside the trunk";
        // Just clear of it on the side away from everything else: open, reachable ground.
        const glm::vec3 beside{p.position.x + p.size.x * 0.5f + 1.f, 0.f, p.position.y};
        if (!city->BuildingAt({beside.x, beside.z})) {
            EXPECT_TRUE(mesh->IsReachableFromAnchor(beside, 0.5f));
        }
    }
}

TEST_F(CityNavigation, NearlyAllStreetPointsAreReachable) {
    test::TestWorld world(7);
    RandomSource& random = world.engine.random();
    const int samples = 2000;
    int reachable = 0;
    for (int i = 0; i < samples; ++i) {
        const CityRect& street =
            city->streets[static_cast<std::size_t>(random.Range(0, static_cast<int>(city->streets.size())))].area;
        const glm::vec3 p{random.Range(street.min.x, street.max.x), 0.f, random.Range(street.min.y, street.max.y)};
        if (mesh->IsReachableFromAnchor(p, 0.5f)) ++reachable;
    }
    // Only the map's eroded outer rim and the odd tree by a park path may miss.
    EXPECT_GE(reachable, samples * 98 / 100);
}

// --- the city in a scene ---

class CityMapScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() { folder = new TempFolder("citymap-scene"); }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    /// Every test after the first loads the mesh the first one cached.
    static std::string cachePath() { return (folder->path / "city.navmesh").string(); }
    static TempFolder* folder;
};
TempFolder* CityMapScene::folder = nullptr;

TEST_F(CityMapScene, HandsOverMarkersThatKeepBossesApartAndFleeingMinionsAtTheEdges) {
    test::TestWorld world;
    const CityMapRefs refs = CityMap::Build(world.engine, nullptr, cachePath());
    ASSERT_TRUE(refs.nav.ready);
    ASSERT_NE(world.engine.Service<NavWorld>().mesh(), nullptr);

    ASSERT_GE(refs.spawnPoints.size(), 10u);
    for (std::size_t a = 0; a < refs.spawnPoints.size(); ++a) {
        for (std::size_t b = a + 1; b < refs.spawnPoints.size(); ++b) {
            EXPECT_GE(
                glm::distance(refs.spawnPoints[a]->transform().position(), refs.spawnPoints[b]->transform().position()),
                40.f);
        }
    }
    ASSERT_GE(refs.escapeTargets.size(), 8u);
    for (const SceneObject* target : refs.escapeTargets) {
        const glm::vec3 p = target->transform().position();
        EXPECT_GE(std::max(std::abs(p.x), std::abs(p.z)), 290.f) << target->name() << " is not at the edge";
    }
    const glm::vec3 topLeft = refs.mapTopLeft->transform().position();
    const glm::vec3 bottomRight = refs.mapBottomRight->transform().position();
    EXPECT_EQ(topLeft, glm::vec3(-300.f, 0.f, 300.f));
    EXPECT_EQ(bottomRight, glm::vec3(300.f, 0.f, -300.f));
    // The safe circle's centre range lies inside the map, first marker at smaller x, larger z.
    const glm::vec3 dzA = refs.deadZoneMinXMaxZ->transform().localPosition();
    const glm::vec3 dzB = refs.deadZoneMaxXMinZ->transform().localPosition();
    EXPECT_LT(dzA.x, dzB.x);
    EXPECT_GT(dzA.z, dzB.z);
    EXPECT_TRUE(refs.streetLightRoot && refs.streetLightRoot->transform().childCount() == 0);
    EXPECT_TRUE(refs.buildingLightRoot && refs.buildingLightRoot->transform().childCount() == 0);

    NavMesh& mesh = *world.engine.Service<NavWorld>().mesh();
    ASSERT_TRUE(mesh.ComputeReachable(refs.navmeshAnchor->transform().position(), Walkable));
    for (const SceneObject* spawn : refs.spawnPoints) {
        EXPECT_TRUE(mesh.IsReachableFromAnchor(spawn->transform().position(), 0.5f)) << spawn->name();
        // A boss must not start its match in the drain of the first circle, centred on the map.
        const glm::vec3 p = spawn->transform().position();
        EXPECT_LT(glm::length(glm::vec2(p.x, p.z)), Constant::InitDeadZoneSize * 0.5f - 20.f) << spawn->name();
    }
}

TEST_F(CityMapScene, BuildingsStandOnTheirLayerAndRaysFindTheirControllerOnTheHitsParent) {
    test::TestWorld world;
    const CityMapRefs refs = CityMap::Build(world.engine, nullptr, cachePath());
    const CityLayout city = CityLayout::Generate();
    ASSERT_EQ(refs.buildings.size(), city.buildings.size());
    world.Step();

    const int buildingLayer = world.engine.NameToLayer("Building");
    const int mask = LayerMask::Bit(buildingLayer);
    PhysicsWorld& physics = world.engine.Service<PhysicsWorld>();
    for (std::size_t k = 0; k < city.buildings.size(); k += 17) {
        const CityBuilding& b = city.buildings[k];
        SCOPED_TRACE("building " + std::to_string(k));
        // The body, and on taller buildings a stair house: the pass fades them together.
        ASSERT_GE(refs.buildings[k]->meshes().size(), 1u);
        ASSERT_LE(refs.buildings[k]->meshes().size(), 2u);
        for (const auto& mesh : refs.buildings[k]->meshes()) EXPECT_EQ(mesh->sceneObject().layer(), buildingLayer);
        // What the view-obstruction pass does: a ray from above, the hit object's parent.
        const glm::vec2 c = b.footprint.center();
        RaycastHit hit;
        ASSERT_TRUE(physics.Raycast({c.x, 100.f, c.y}, {0.f, -1.f, 0.f}, hit, 200.f, mask));
        EXPECT_NEAR(hit.point.y, b.height, 0.01f);
        SceneObject* parent = hit.collider->sceneObject().parentObject();
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(parent->GetComponent<BuildingController>(), refs.buildings[k]);
    }
    // Streets are not on the building layer: nothing there for the pass to fade.
    RaycastHit hit;
    EXPECT_FALSE(
        physics.Raycast({city.navmeshAnchor.x, 100.f, city.navmeshAnchor.z}, {0.f, -1.f, 0.f}, hit, 200.f, mask));
    EXPECT_TRUE(physics.Raycast({city.navmeshAnchor.x, 100.f, city.navmeshAnchor.z}, {0.f, -1.f, 0.f}, hit, 200.f));
    EXPECT_NEAR(hit.point.y, 0.f, 0.01f) << "the ground collider's top is the street";
}

TEST_F(CityMapScene, TreesLampPostsAndTheEdgeWallFadeInTheCamerasWayAsBuildingsDo) {
    test::TestWorld world;
    const CityMapRefs refs = CityMap::Build(world.engine, nullptr, cachePath());
    world.Step();
    const int mask = LayerMask::Bit(world.engine.NameToLayer("Building"));
    PhysicsWorld& physics = world.engine.Service<PhysicsWorld>();
    struct Prop {
        const char* name;
        float aimHeight;  // where the chase camera's ray to the boss would cross it
    };
    for (const Prop& p :
         {Prop{"Tree (0)", 1.f}, Prop{"Tree (0)", 4.f}, Prop{"StreetLamp", 2.f}, Prop{"Fountain (0)", 0.5f}}) {
        SCOPED_TRACE(std::string(p.name) + " at height " + std::to_string(p.aimHeight));
        SceneObject* prop = world.engine.FindObject(p.name);
        ASSERT_NE(prop, nullptr);
        BuildingController* controller = prop->GetComponent<BuildingController>();
        ASSERT_NE(controller, nullptr);
        // A level ray at the prop, as the pass casts: the hit's parent is the prop's controller.
        const glm::vec3 at = prop->transform().position();
        RaycastHit hit;
        ASSERT_TRUE(physics.Raycast(at + glm::vec3(-10.f, p.aimHeight, 0.f), {1.f, 0.f, 0.f}, hit, 20.f, mask));
        ASSERT_NE(hit.collider->sceneObject().parentObject(), nullptr);
        EXPECT_EQ(hit.collider->sceneObject().parentObject()->GetComponent<BuildingController>(), controller);
    }

    // The wall round the edge: a ray out of the city anywhere along an edge meets a piece of it.
    const float h = CityLayout::HalfExtent;
    for (float along = -h + 5.f; along < h; along += 37.f) {
        for (const glm::vec3& dir : {glm::vec3(1.f, 0.f, 0.f), glm::vec3(-1.f, 0.f, 0.f), glm::vec3(0.f, 0.f, 1.f),
                                     glm::vec3(0.f, 0.f, -1.f)}) {
            const glm::vec3 from = dir * (h - 3.f) + glm::vec3(dir.z, 0.f, dir.x) * along + glm::vec3(0.f, 1.f, 0.f);
            // A building may stand at the edge too; the wall is the hit at the edge itself.
            RaycastHit hits[8];
            const int count = physics.RaycastNonAlloc(from, dir, hits, 8, 10.f, mask);
            bool wall = false;
            for (int i = 0; i < count; ++i) {
                SceneObject* piece = hits[i].collider->sceneObject().parentObject();
                wall = wall || (piece && piece->name().starts_with("Wall") &&
                                piece->GetComponent<BuildingController>() && std::abs(hits[i].distance - 3.f) < 0.01f);
            }
            EXPECT_TRUE(wall) << "a gap in the edge at " << along;
        }
    }
}

TEST_F(CityMapScene, AHiddenBuildingFadesAloneThoughItSharesItsMaterial) {
    test::TestWorld world;
    const CityMapRefs refs = CityMap::Build(world.engine, nullptr, cachePath());
    const CityLayout city = CityLayout::Generate();
    // Two buildings of the same colour: their renderers start on one shared material.
    std::size_t first = 0, second = 1;
    while (second < city.buildings.size() && city.buildings[second].colorIndex != city.buildings[first].colorIndex) {
        ++second;
    }
    ASSERT_LT(second, city.buildings.size());
    world.Step();  // Start collects the renderers

    MeshRenderer& hidden = *refs.buildings[first]->meshes().at(0).get();
    MeshRenderer& other = *refs.buildings[second]->meshes().at(0).get();
    ASSERT_EQ(hidden.sharedMaterials.at(0), other.sharedMaterials.at(0));
    const Material* shared = other.sharedMaterials[0].get();
    const glm::vec4 color = CityLayout::Palette[city.buildings[first].colorIndex];

    refs.buildings[first]->Hide();
    const Material& faded = *hidden.materials().at(0);
    EXPECT_NE(&faded, shared);
    EXPECT_EQ(faded.renderMode(), RenderMode::Transparent);
    EXPECT_EQ(faded.renderQueue(), Material::TransparentQueue);
    EXPECT_FALSE(faded.depthWrite());
    EXPECT_EQ(faded.GetColor("_Color"), glm::vec4(glm::vec3(color), 0.1f));
    EXPECT_EQ(other.sharedMaterials[0].get(), shared) << "the other building kept the shared one";
    EXPECT_EQ(shared->renderMode(), RenderMode::Opaque);
    EXPECT_EQ(shared->GetColor("_Color"), color);

    refs.buildings[first]->Hide();  // twice in one pass, as when both ray and sphere find it
    refs.buildings[first]->Show();
    EXPECT_EQ(faded.renderMode(), RenderMode::Opaque);
    EXPECT_EQ(faded.renderQueue(), Material::OpaqueQueue);
    EXPECT_TRUE(faded.depthWrite());
    EXPECT_EQ(faded.GetColor("_Color"), color);
}

/// The box on the ground plane that a renderer of a unit primitive covers, and how low it reaches.
struct PartBounds {
    CityRect rect;
    float bottom;
};
PartBounds BoundsOf(const MeshRenderer& r) {
    const glm::mat4 m = r.sceneObject().transform().localToWorldMatrix();
    PartBounds b{{glm::vec2(1e9f), glm::vec2(-1e9f)}, 1e9f};
    for (int k = 0; k < 8; ++k) {
        const glm::vec3 corner{k & 1 ? r.boundsMax.x : r.boundsMin.x, k & 2 ? r.boundsMax.y : r.boundsMin.y,
                               k & 4 ? r.boundsMax.z : r.boundsMin.z};
        const glm::vec3 w = glm::vec3(m * glm::vec4(corner, 1.f));
        b.rect.min = glm::min(b.rect.min, glm::vec2(w.x, w.z));
        b.rect.max = glm::max(b.rect.max, glm::vec2(w.x, w.z));
        b.bottom = std::min(b.bottom, w.y);
    }
    return b;
}
bool RectsOverlap(const CityRect& a, const CityRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}
float RectDistance(const CityRect& r, const glm::vec3& p) {
    return glm::length(glm::vec2(p.x, p.z) - glm::clamp(glm::vec2(p.x, p.z), r.min, r.max));
}

TEST_F(CityMapScene, StreetPropsAreOnlyDrawnAndKeepOffCrossingsMarkersAndBuildings) {
    test::TestWorld world;
    const CityMapRefs refs = CityMap::Build(world.engine, nullptr, cachePath());
    const CityLayout city = CityLayout::Generate();
    const SceneObject* props = world.engine.FindObject("StreetProps");
    ASSERT_NE(props, nullptr);

    std::vector<Collider*> colliders;
    props->GetComponentsInChildren(colliders, true);
    EXPECT_TRUE(colliders.empty()) << "street props must not block units or rays";

    // Every crossing, with its zebra bars on each approach (3 deep, half a metre from the edge).
    std::vector<CityRect> crossings;
    for (const CityStreet& a : city.streets) {
        for (const CityStreet& b : city.streets) {
            if (!a.alongX && b.alongX) {
                crossings.push_back(
                    {glm::vec2(a.area.min.x, b.area.min.y) - 3.5f, glm::vec2(a.area.max.x, b.area.max.y) + 3.5f});
            }
        }
    }
    std::vector<glm::vec3> markers = city.spawnPoints;
    markers.insert(markers.end(), city.escapeTargets.begin(), city.escapeTargets.end());

    std::map<std::string, int> kinds;  // "ParkedCar (3)" counts as a ParkedCar
    for (std::size_t i = 0; i < props->transform().childCount(); ++i) {
        const SceneObject& prop = props->transform().GetChild(i)->sceneObject();
        const std::string kind = prop.name().substr(0, prop.name().find(" ("));
        ++kinds[kind];
        std::vector<MeshRenderer*> parts;
        prop.GetComponentsInChildren(parts, true);
        ASSERT_FALSE(parts.empty()) << prop.name();
        float bottom = 1e9f;
        for (const MeshRenderer* part : parts) {
            SCOPED_TRACE(prop.name() + "/" + part->sceneObject().name());
            EXPECT_FALSE(part->castShadows);
            EXPECT_GT(part->maxDrawDistance, 0.f) << "drawn at any distance";
            const PartBounds b = BoundsOf(*part);
            bottom = std::min(bottom, b.bottom);
            EXPECT_LE(std::max(std::abs(b.rect.min.x), std::abs(b.rect.max.x)), CityLayout::HalfExtent);
            EXPECT_LE(std::max(std::abs(b.rect.min.y), std::abs(b.rect.max.y)), CityLayout::HalfExtent);
            for (const CityBuilding& building : city.buildings) {
                EXPECT_FALSE(RectsOverlap(b.rect, building.footprint)) << "inside a building";
            }
            for (const CityProp& solid : city.props) {
                EXPECT_FALSE(RectsOverlap(b.rect, {solid.position - 0.5f * glm::vec2(solid.size.x, solid.size.z),
                                                   solid.position + 0.5f * glm::vec2(solid.size.x, solid.size.z)}))
                    << "inside a tree or a fountain";
            }
            for (const CityRect& crossing : crossings) EXPECT_FALSE(RectsOverlap(b.rect, crossing)) << "on a crossing";
            for (const glm::vec3& m : markers) {
                EXPECT_GE(RectDistance(b.rect, m), 5.f) << "by a spawn point or escape target";
            }
        }
        EXPECT_NEAR(bottom, 0.f, 0.01f) << prop.name() << " floats or sinks";
    }
    // Enough of each to read as a town, too few to weigh on the frame.
    EXPECT_GE(kinds["ParkedCar"], 30);
    EXPECT_LE(kinds["ParkedCar"], 90);
    EXPECT_GE(kinds["Bench"], 12);
    EXPECT_GE(kinds["Bin"], 10);
    EXPECT_GE(kinds["Bollard"], 10);
    EXPECT_EQ(kinds.size(), 4u) << "an unexpected kind of prop";

    // Few (mesh, material) pairs of their own, so that props join the city's instanced draws.
    std::set<std::pair<std::string, const Material*>> cityPairs, propPairs;
    std::vector<MeshRenderer*> all, ofProps;
    refs.root->GetComponentsInChildren(all, true);
    props->GetComponentsInChildren(ofProps, true);
    for (const MeshRenderer* r : ofProps) propPairs.insert({r->mesh, r->sharedMaterials.at(0).get()});
    for (const MeshRenderer* r : all) {
        const SceneObject* o = &r->sceneObject();
        while (o && o != props) o = o->parentObject();
        if (!o) cityPairs.insert({r->mesh, r->sharedMaterials.at(0).get()});
    }
    int added = 0;
    for (const auto& pair : propPairs) added += cityPairs.count(pair) ? 0 : 1;
    EXPECT_LE(added, 8);

    // Units walk through a parked car: the ground under it is on the mesh and a ray finds the
    // street, not the roof.
    world.Step();
    NavMesh& mesh = *world.engine.Service<NavWorld>().mesh();
    ASSERT_TRUE(mesh.ComputeReachable(city.navmeshAnchor, Walkable));
    int checked = 0;
    for (std::size_t i = 0; i < props->transform().childCount() && checked < 10; ++i) {
        const SceneObject& prop = props->transform().GetChild(i)->sceneObject();
        if (prop.name().rfind("ParkedCar", 0) != 0) continue;
        const glm::vec3 p = prop.transform().position();
        SCOPED_TRACE(prop.name());
        EXPECT_TRUE(mesh.IsReachableFromAnchor(p, 0.3f));
        RaycastHit hit;
        ASSERT_TRUE(
            world.engine.Service<PhysicsWorld>().Raycast(p + glm::vec3(0.f, 10.f, 0.f), {0.f, -1.f, 0.f}, hit, 20.f));
        EXPECT_NEAR(hit.point.y, 0.f, 0.01f);
        ++checked;
    }
    EXPECT_EQ(checked, 10);
}

TEST(CityNavCache, BuildsOnceLoadsAfterwardsAndRebuildsADamagedFile) {
    TempFolder folder("citymap-cache");
    const std::string cachePath = (folder.path / "city.navmesh").string();
    const CityLayout city = CityLayout::Generate();
    const std::string expected =
        CityNavMesh::CacheFile(cachePath, CityNavMesh::Hash(CityNavMesh::Geometry(city), CityNavMesh::Settings()));
    // A cache of some earlier city, and a file that merely looks alike.
    const fs::path stale = folder.path / "city-00000000deadbeef.navmesh";
    const fs::path unrelated = folder.path / "city-notes.navmesh";
    std::ofstream(stale) << "old";
    std::ofstream(unrelated) << "keep";

    int builtPolygons = 0;
    {
        test::TestWorld world;
        const CityMapRefs refs = CityMap::Build(world.engine, nullptr, cachePath);
        ASSERT_TRUE(refs.nav.ready);
        EXPECT_FALSE(refs.nav.fromCache);
        EXPECT_EQ(refs.nav.cacheFile, expected);
        EXPECT_TRUE(fs::exists(expected));
        EXPECT_FALSE(fs::exists(stale));
        EXPECT_TRUE(fs::exists(unrelated));
        builtPolygons = refs.nav.polygons;
        EXPECT_EQ(world.engine.Service<NavWorld>().mesh()->polygonCount(), builtPolygons);
    }
    {
        test::TestWorld world;
        const CityMapRefs refs = CityMap::Build(world.engine, nullptr, cachePath);
        EXPECT_TRUE(refs.nav.fromCache);
        EXPECT_EQ(world.engine.Service<NavWorld>().mesh()->polygonCount(), builtPolygons);
        EXPECT_EQ(world.CountLogged(LogLevel::Warning), 0);
    }
    {
        // Cut the file short, as a crash in the middle of a copy would.
        fs::resize_file(expected, fs::file_size(expected) / 2);
        test::TestWorld world;
        const CityMapRefs refs = CityMap::Build(world.engine, nullptr, cachePath);
        EXPECT_TRUE(refs.nav.ready);
        EXPECT_FALSE(refs.nav.fromCache);
        EXPECT_EQ(world.CountLogged(LogLevel::Warning), 1);
        EXPECT_EQ(refs.nav.polygons, builtPolygons);
    }
    {
        test::TestWorld world;
        EXPECT_TRUE(CityMap::Build(world.engine, nullptr, cachePath).nav.fromCache) << "the rebuilt file is whole";
    }
}

}  // namespace
}  // namespace horde
