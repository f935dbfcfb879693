#include "content/map/CityProps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/map/CityLayout.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "game/match/BuildingController.h"

namespace horde {

namespace {

constexpr float LampSpacing = 36.f;  // along each street, on one side
constexpr float LampHeight = 4.2f;
constexpr float PropDrawDistance = 90.f;  // small street furniture is left out beyond this

/// A cone of few sides, pointed up: a tree's crown reads as a conifer at any distance.
constexpr const char* CrownMesh = "TreeCrown";
constexpr int CrownSegments = 7;
constexpr float CrownHeight = 3.f;
constexpr float CrownWidthPerGirth = 3.5f;

constexpr float CrossingDepth = CityProps::CrossingDepth;

// Street furniture. It is only drawn: no colliders, and the navigation mesh is built from the
// layout alone, so units walk through a parked car as through its shadow and the mesh cache
// stays valid. Everything here is placed from the layout by a fixed hash, the same every run.
// Each kind shares one material per colour and uses the built-in meshes, so the renderer
// batches it into a few instanced draws; none casts a shadow.
constexpr float CarLength = 4.2f;
constexpr float CarWidth = 1.8f;
constexpr float CarPitch = 5.6f;                           // between the centres of cars parked nose to tail
constexpr float KerbGap = 0.35f;                           // between a parked car's side and the kerb
constexpr float CrossingClearance = CrossingDepth + 1.5f;  // props stay this far from a crossing
constexpr float MarkerClearance = 10.f;                    // and from spawn points, escape targets and the anchor
constexpr float BuildingClearance = 0.4f;                  // a bin pushed against a wall reads as inside it
constexpr float BenchLength = 1.8f;
constexpr float BenchDepth = 0.55f;
constexpr float BenchSpacing = 12.f;  // along a park path, sides taking turns
constexpr float BinDiameter = 0.55f;
constexpr float BollardSpacing = 1.8f;

const glm::vec4 CarColors[] = {
    {0.62f, 0.12f, 0.1f, 1.f},   // red
    {0.85f, 0.85f, 0.82f, 1.f},  // white
    {0.16f, 0.3f, 0.56f, 1.f},   // blue
    {0.86f, 0.68f, 0.14f, 1.f},  // taxi yellow
};
const glm::vec4 CarGlassColor{0.14f, 0.16f, 0.2f, 1.f};  // windows and tyres alike
const glm::vec4 BenchColor{0.46f, 0.33f, 0.2f, 1.f};
const glm::vec4 BinColor{0.19f, 0.31f, 0.23f, 1.f};

CityRect Grow(const CityRect& r, float by) { return {r.min - by, r.max + by}; }

CityRect Footprint(const glm::vec2& center, const glm::vec2& size) {
    return {center - size * 0.5f, center + size * 0.5f};
}

float DistanceTo(const CityRect& r, const glm::vec2& p) {
    const glm::vec2 nearest = glm::clamp(p, r.min, r.max);
    return glm::length(p - nearest);
}

class StreetPropPlacer {
public:
    StreetPropPlacer(Engine& engine, Transform& parent, const CityLayout& city, std::shared_ptr<Material> metal)
        : _engine(engine), _parent(parent), _city(city), _metal(std::move(metal)) {
        for (const glm::vec4& c : CarColors) _carBodies.push_back(CityProps::Paint(c));
        _carGlass = CityProps::Paint(CarGlassColor);
        _bench = CityProps::Paint(BenchColor);
        _bin = CityProps::Paint(BinColor);
        for (const CityStreet& s : city.streets) (s.alongX ? _alongX : _alongZ).push_back(&s);
        const auto byCenter = [](bool x) {
            return [x](const CityStreet* a, const CityStreet* b) {
                return x ? a->area.center().x < b->area.center().x : a->area.center().y < b->area.center().y;
            };
        };
        std::sort(_alongZ.begin(), _alongZ.end(), byCenter(true));
        std::sort(_alongX.begin(), _alongX.end(), byCenter(false));
        // Every crossing with its zebra bars on all four approaches and a margin.
        for (const CityStreet* sx : _alongZ) {
            for (const CityStreet* sz : _alongX) {
                _crossings.push_back(
                    Grow({{sx->area.min.x, sz->area.min.y}, {sx->area.max.x, sz->area.max.y}}, CrossingClearance));
            }
        }
        _markers = city.spawnPoints;
        _markers.insert(_markers.end(), city.escapeTargets.begin(), city.escapeTargets.end());
        _markers.push_back(city.navmeshAnchor);
    }

    void PlaceAll() {
        for (std::size_t k = 0; k < _alongX.size(); ++k) {
            AlongStreet(*_alongX[k], _alongZ, static_cast<std::uint32_t>(k));
        }
        for (std::size_t k = 0; k < _alongZ.size(); ++k) {
            AlongStreet(*_alongZ[k], _alongX, static_cast<std::uint32_t>(100 + k));
        }
        for (const CityRect& square : _city.squares) Square(square);
    }

private:
    /// Free of crossings, markers, buildings, trees and fountains, and inside the map.
    bool Clear(const CityRect& r) const {
        const float edge = CityLayout::HalfExtent - 1.f;
        if (r.min.x < -edge || r.min.y < -edge || r.max.x > edge || r.max.y > edge) return false;
        for (const CityRect& c : _crossings) {
            if (c.Overlaps(r)) return false;
        }
        for (const glm::vec3& m : _markers) {
            if (DistanceTo(r, {m.x, m.z}) < MarkerClearance) return false;
        }
        for (const CityBuilding& b : _city.buildings) {
            if (Grow(b.footprint, BuildingClearance).Overlaps(r)) return false;
        }
        for (const CityProp& p : _city.props) {
            if (Grow(Footprint(p.position, {p.size.x, p.size.z}), 0.5f).Overlaps(r)) return false;
        }
        return true;
    }

    /// The stretches of a street between the streets crossing it: parked cars along the kerbs
    /// in town, benches beside the paths in the park, now and then a bin on the pavement.
    void AlongStreet(const CityStreet& street, const std::vector<const CityStreet*>& crossing, std::uint32_t id) {
        const bool x = street.alongX;
        const CityRect& a = street.area;
        const float across = x ? a.center().y : a.center().x;
        const float half = 0.5f * (x ? a.size().y : a.size().x);
        auto at = [x](float along, float side) { return x ? glm::vec2(along, side) : glm::vec2(side, along); };
        for (std::size_t k = 0; k + 1 < crossing.size(); ++k) {
            const float from = x ? crossing[k]->area.max.x : crossing[k]->area.max.y;
            const float to = x ? crossing[k + 1]->area.min.x : crossing[k + 1]->area.min.y;
            const std::uint32_t h = CityProps::Hash(id, static_cast<std::uint32_t>(k));
            if (_city.park.Contains(at(0.5f * (from + to), across))) {
                ParkPath(from, to, across, half, x, h);
                continue;
            }
            // A third of the kerbs get one or two cars, either side of the street.
            if (h % 3 == 0) {
                const int count = 1 + static_cast<int>((h >> 4) & 1u);
                const float side = (h >> 5) & 1u ? 1.f : -1.f;
                const float lo = from + CrossingClearance + 0.5f * CarLength;
                const float room =
                    to - CrossingClearance - 0.5f * CarLength - lo - CarPitch * static_cast<float>(count - 1);
                if (room > 0.f) {
                    const float first = lo + room * static_cast<float>((h >> 8) % 64u) / 63.f;
                    for (int c = 0; c < count; ++c) {
                        Car(at(first + CarPitch * static_cast<float>(c),
                               across + side * (half - KerbGap - 0.5f * CarWidth)),
                            x, (h >> 16) & 1u, (h >> 20) + static_cast<std::uint32_t>(c));
                    }
                }
            }
            // A bin halfway along some blocks, on the pavement a metre from the kerb.
            if ((h >> 24) % 4u == 0) {
                const float side = (h >> 28) & 1u ? 1.f : -1.f;
                Bin(at(0.5f * (from + to), across + side * (half + 1.f)));
            }
        }
    }

    void ParkPath(float from, float to, float across, float half, bool x, std::uint32_t h) {
        int n = 0;
        for (float t = from + BenchSpacing; t < to - BenchSpacing * 0.5f; t += BenchSpacing, ++n) {
            const float side = (n + static_cast<int>(h & 1u)) % 2 == 0 ? 1.f : -1.f;
            const float off = across + side * (half + 0.8f + 0.5f * BenchDepth);
            const glm::vec2 p = x ? glm::vec2(t, off) : glm::vec2(off, t);
            const glm::vec2 facing = x ? glm::vec2(0.f, -side) : glm::vec2(-side, 0.f);
            if (Bench(p, facing) && n % 2 == 1) Bin(p + (x ? glm::vec2(1.5f, 0.f) : glm::vec2(0.f, 1.5f)));
        }
    }

    /// Benches round the fountain, facing it, and rows of bollards where the square meets its
    /// streets.
    void Square(const CityRect& square) {
        const glm::vec2 c = square.center();
        for (const glm::vec2 dir :
             {glm::vec2(1.f, 0.f), glm::vec2(-1.f, 0.f), glm::vec2(0.f, 1.f), glm::vec2(0.f, -1.f)}) {
            const glm::vec2 seat = c + dir * 8.f;
            if (Bench(seat, -dir) && dir.y != 0.f) Bin(seat + glm::vec2(1.6f, 0.f));
            const glm::vec2 half = 0.5f * square.size();
            const glm::vec2 edge = c + dir * (glm::dot(glm::abs(dir), half) - 1.f);
            const glm::vec2 along{std::abs(dir.y), std::abs(dir.x)};
            for (int k = -1; k <= 1; ++k) Bollard(edge + along * (BollardSpacing * static_cast<float>(k)));
        }
    }

    /// Yaw in degrees that turns the forward axis (+z) to (x, z) `dir`.
    static float Yaw(const glm::vec2& dir) { return glm::degrees(std::atan2(dir.x, dir.y)); }

    MeshRenderer& Part(Transform& parent, const char* name, const char* mesh, const glm::vec3& center,
                       const glm::vec3& size, const std::shared_ptr<Material>& material) {
        auto& r = *CityProps::BoxPart(_engine, parent, name, center, size, material).GetComponent<MeshRenderer>();
        r.mesh = mesh;
        r.castShadows = false;
        r.maxDrawDistance = PropDrawDistance;
        return r;
    }

    Transform& Root(const std::string& name, const glm::vec2& p, float yaw) {
        SceneObject& obj = _engine.CreateObject(name, &_parent);
        obj.transform().SetLocalPosition({p.x, 0.f, p.y});
        obj.transform().SetLocalEulerAngles({0.f, yaw, 0.f});
        return obj.transform();
    }

    /// A low car on the road: body, cabin and two axles of tyres, its length along the street.
    void Car(const glm::vec2& p, bool alongX, bool flip, std::uint32_t color) {
        const glm::vec2 size = alongX ? glm::vec2(CarLength, CarWidth) : glm::vec2(CarWidth, CarLength);
        if (!Clear(Footprint(p, size))) return;
        const float yaw = (alongX ? 90.f : 0.f) + (flip ? 180.f : 0.f);
        Transform& car = Root("ParkedCar (" + std::to_string(_cars++) + ")", p, yaw);
        const auto& body = _carBodies[color % _carBodies.size()];
        Part(car, "Body", "Box", {0.f, 0.65f, 0.f}, {CarWidth, 0.7f, CarLength}, body);
        Part(car, "Cabin", "Box", {0.f, 1.24f, -0.25f}, {CarWidth - 0.2f, 0.5f, 2.2f}, _carGlass);
        for (float end : {-1.f, 1.f}) {
            Part(car, "Wheels", "Box", {0.f, 0.32f, end * 1.35f}, {CarWidth + 0.1f, 0.64f, 0.66f}, _carGlass);
        }
    }

    /// A bench whose seat looks towards (x, z) `facing`; false when there is no room for it.
    bool Bench(const glm::vec2& p, const glm::vec2& facing) {
        const glm::vec2 size =
            facing.x != 0.f ? glm::vec2(BenchDepth, BenchLength) : glm::vec2(BenchLength, BenchDepth);
        if (!Clear(Footprint(p, size))) return false;
        Transform& bench = Root("Bench (" + std::to_string(_benches++) + ")", p, Yaw(facing));
        Part(bench, "Seat", "Box", {0.f, 0.22f, 0.05f}, {BenchLength, 0.45f, BenchDepth - 0.1f}, _bench);
        Part(bench, "Back", "Box", {0.f, 0.66f, -0.5f * BenchDepth + 0.05f}, {BenchLength, 0.46f, 0.1f}, _bench);
        return true;
    }

    void Bin(const glm::vec2& p) {
        if (!Clear(Footprint(p, glm::vec2(BinDiameter)))) return;
        Part(_parent, "Bin", "Cylinder", {p.x, 0.45f, p.y}, {BinDiameter, 0.9f, BinDiameter}, _bin);
    }

    void Bollard(const glm::vec2& p) {
        if (!Clear(Footprint(p, glm::vec2(0.22f)))) return;
        Part(_parent, "Bollard", "Box", {p.x, 0.45f, p.y}, {0.22f, 0.9f, 0.22f}, _metal);
    }

    Engine& _engine;
    Transform& _parent;
    const CityLayout& _city;
    std::shared_ptr<Material> _metal;
    std::vector<std::shared_ptr<Material>> _carBodies;
    std::shared_ptr<Material> _carGlass, _bench, _bin;
    std::vector<const CityStreet*> _alongX, _alongZ;
    std::vector<CityRect> _crossings;
    std::vector<glm::vec3> _markers;
    int _cars = 0, _benches = 0;
};

}  // namespace

SceneObject& CityProps::BoxPart(Engine& engine, Transform& parent, const char* name, const glm::vec3& center,
                                const glm::vec3& size, const std::shared_ptr<Material>& material) {
    SceneObject& part = engine.CreateObject(name, &parent);
    part.SetLayer(parent.sceneObject().layer());
    part.transform().SetLocalPosition(center);
    part.transform().SetLocalScale(size);
    auto& renderer = part.AddComponent<MeshRenderer>();
    renderer.mesh = "Box";
    renderer.sharedMaterials.push_back(material);
    return part;
}

std::shared_ptr<Material> CityProps::Paint(const glm::vec4& color) {
    auto m = std::make_shared<Material>();
    m->SetColor("_Color", color);
    return m;
}

std::uint32_t CityProps::Hash(std::uint32_t a, std::uint32_t b) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

void CityProps::RegisterMeshes(Engine& engine) {
    MeshLibrary& meshes = engine.Service<MeshLibrary>();
    if (meshes.Find(CrownMesh) < 0) meshes.Register(CrownMesh, MeshLibrary::MakeCone(CrownSegments));
}

void CityProps::StreetLamps(Engine& engine, Transform& parent, const CityLayout& city, const CityStreet& s,
                            const std::shared_ptr<Material>& lamp) {
    const glm::vec2 c = s.area.center(), size = s.area.size();
    // Street lamps on the pavement of one side, a metre from the kerb.
    const float width = s.alongX ? size.y : size.x;
    const float from = s.alongX ? s.area.min.x : s.area.min.y;
    const float to = s.alongX ? s.area.max.x : s.area.max.y;
    for (float t = from + LampSpacing * 0.5f; t < to; t += LampSpacing) {
        const glm::vec2 at = s.alongX ? glm::vec2(t, c.y + width * 0.5f + 1.f) : glm::vec2(c.x + width * 0.5f + 1.f, t);
        if (city.BuildingAt(at) || city.park.Contains(at) || std::abs(at.x) > CityLayout::HalfExtent - 1.f ||
            std::abs(at.y) > CityLayout::HalfExtent - 1.f) {
            continue;
        }
        SceneObject& post = engine.CreateObject("StreetLamp", &parent);
        post.transform().SetLocalPosition({at.x, 0.f, at.y});
        SceneObject& pole =
            BoxPart(engine, post.transform(), "Pole", {0.f, LampHeight * 0.5f, 0.f}, {0.12f, LampHeight, 0.12f}, lamp);
        pole.GetComponent<MeshRenderer>()->maxDrawDistance = PropDrawDistance;
        // A post between the chase camera and the boss fades as a building does: the pass
        // finds it by the collider on its pole. A thin one, so little else ever meets it.
        pole.AddComponent<BoxCollider>();
        post.AddComponent<BuildingController>();
        // The lamp's head hangs out over the street.
        const glm::vec3 arm = s.alongX ? glm::vec3(0.f, LampHeight, -0.7f) : glm::vec3(-0.7f, LampHeight, 0.f);
        BoxPart(engine, post.transform(), "Head", arm,
                s.alongX ? glm::vec3(0.3f, 0.14f, 1.4f) : glm::vec3(1.4f, 0.14f, 0.3f), lamp)
            .GetComponent<MeshRenderer>()
            ->maxDrawDistance = PropDrawDistance;
    }
}

void CityProps::StreetFurniture(Engine& engine, Transform& parent, const CityLayout& city,
                                std::shared_ptr<Material> metal) {
    StreetPropPlacer(engine, parent, city, std::move(metal)).PlaceAll();
}

void CityProps::TreesAndFountains(Engine& engine, Transform& root, const CityLayout& city,
                                  const std::shared_ptr<Material>& basin) {
    const auto trunk = Paint(CityLayout::TrunkColor);
    const auto crown = Paint(CityLayout::CrownColor);
    SceneObject& props = engine.CreateObject("Props", &root);
    int trees = 0, fountains = 0;
    for (const CityProp& p : city.props) {
        const bool tree = p.kind == CityPropKind::Tree;
        SceneObject& prop = engine.CreateObject(
            (tree ? "Tree (" + std::to_string(trees++) : "Fountain (" + std::to_string(fountains++)) + ")",
            &props.transform());
        prop.transform().SetLocalPosition({p.position.x, 0.f, p.position.y});
        // The colliders sit on the parts, as on buildings, so that a tree or a fountain in
        // the chase camera's way fades with the buildings; the crown is where a tree hides
        // the boss from the camera above it.
        if (tree) {
            BoxPart(engine, prop.transform(), "Trunk", {0.f, p.size.y * 0.5f, 0.f}, p.size, trunk)
                .AddComponent<BoxCollider>();
            const float w = p.size.x * CrownWidthPerGirth;
            SceneObject& top = BoxPart(engine, prop.transform(), "Crown", {0.f, p.size.y + CrownHeight * 0.25f, 0.f},
                                       {w, CrownHeight, w}, crown);
            top.GetComponent<MeshRenderer>()->mesh = CrownMesh;
            top.AddComponent<BoxCollider>();
        } else {
            BoxPart(engine, prop.transform(), "Basin", {0.f, p.size.y * 0.5f, 0.f}, p.size, basin)
                .AddComponent<BoxCollider>();
        }
        prop.AddComponent<BuildingController>();
    }
}

}  // namespace horde
