/*
 * Builds primitive meshes in code and keeps each registered mesh in a list whose index is its id,
 * with a map from name to id beside it. Every Make function takes the same path: it adds vertices
 * with normals on the visible side and triangles in either winding, then OrientTriangles settles
 * the winding from those normals, then ComputeBounds measures the result. Register stores a mesh
 * as it comes, so content that builds its own must settle winding and bounds before handing it
 * over. Entries are never removed, which keeps ids valid.
 */
#include "engine/render/MeshLibrary.h"

#include <cassert>
#include <cmath>
#include <numbers>
#include <utility>

namespace horde {

namespace {

constexpr float Tau = 2.f * std::numbers::pi_v<float>;

// Returns the new vertex's index for use in triangles. The normal may have any length but zero,
// since normalizing divides by the length; the assert holds the largest index to 65534.
std::uint16_t AddVertex(MeshData& m, glm::vec3 p, glm::vec3 n) {
    assert(m.vertices.size() < 65535 && "mesh has more than 65535 vertices: split it into parts");
    m.vertices.push_back({p, glm::normalize(n)});
    return static_cast<std::uint16_t>(m.vertices.size() - 1);
}

void AddTriangle(MeshData& m, std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// The corners must go round the edge in order, because the quad is split along the diagonal from a
// to c.
void AddQuad(MeshData& m, std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    AddTriangle(m, a, b, c);
    AddTriangle(m, a, c, d);
}

// The generators below list corners in whichever order is easiest to write; this pass turns
// every triangle so that its face points the way its vertex normals do, which is the winding
// the renderer treats as the front.
void OrientTriangles(MeshData& m) {
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const MeshVertex& a = m.vertices[m.indices[i]];
        const MeshVertex& b = m.vertices[m.indices[i + 1]];
        const MeshVertex& c = m.vertices[m.indices[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // Summing the three normals gives a usable direction on curved faces too, where they
        // differ. Swapping two corners reverses the face without touching the vertices, which
        // other triangles may share.
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0.f) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

// A flat disc at height `y` facing `up` (+1) or down (-1).
void AddCap(MeshData& m, float y, float radius, int segments, float up) {
    const glm::vec3 n(0.f, up, 0.f);
    // A cap gets its own vertices even where a side ring has the same rim: one vertex holds one
    // normal, so sharing would smooth over the hard edge.
    const std::uint16_t centre = AddVertex(m, {0.f, y, 0.f}, n);
    const std::uint16_t first = static_cast<std::uint16_t>(m.vertices.size());
    for (int s = 0; s < segments; ++s) {
        const float a = Tau * static_cast<float>(s) / static_cast<float>(segments);
        AddVertex(m, {radius * std::cos(a), y, radius * std::sin(a)}, n);
    }
    for (int s = 0; s < segments; ++s) {
        // The remainder closes the fan: with 12 segments the last triangle joins rim vertex 11 to
        // rim vertex 0.
        AddTriangle(m, centre, static_cast<std::uint16_t>(first + s),
                    static_cast<std::uint16_t>(first + (s + 1) % segments));
    }
}

// Rings of a surface of revolution around y, joined into quads; `profile(t)` gives (radius, y)
// and `normal(t, angle)` the normal for t in [0, 1] from the top down.
template <typename Profile, typename Normal>
void AddRevolution(MeshData& m, int segments, int steps, Profile profile, Normal normal) {
    const std::uint16_t base = static_cast<std::uint16_t>(m.vertices.size());
    for (int r = 0; r <= steps; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(steps);
        const glm::vec2 ry = profile(t);
        // One column more than there are segments: the last lies on the first after a full turn,
        // so no quad has to wrap round to column 0.
        for (int s = 0; s <= segments; ++s) {
            const float a = Tau * static_cast<float>(s) / static_cast<float>(segments);
            AddVertex(m, {ry.x * std::cos(a), ry.y, ry.x * std::sin(a)}, normal(t, a));
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < steps; ++r) {
        for (int s = 0; s < segments; ++s) {
            // i is a corner on ring r and j the one below it on the next ring. With 10 segments a
            // row has 11 vertices, so ring 2, column 3 gives i = base + 25 and j = base + 36.
            const auto i = static_cast<std::uint16_t>(base + r * row + s);
            const auto j = static_cast<std::uint16_t>(i + row);
            // Quads at a pole have two corners in one place; skip the empty half.
            const bool topPole = profile(static_cast<float>(r) / static_cast<float>(steps)).x < 1e-6f;
            // The tolerance is needed because the sine of a rounded pi is close to zero but not
            // exactly zero. Each pole drops the half whose edge lies on its ring, so a sphere of
            // 10 segments and 6 rings has 120 - 20 = 100 triangles.
            const bool bottomPole = profile(static_cast<float>(r + 1) / static_cast<float>(steps)).x < 1e-6f;
            if (!topPole) AddTriangle(m, i, static_cast<std::uint16_t>(i + 1), static_cast<std::uint16_t>(j + 1));
            if (!bottomPole) AddTriangle(m, i, static_cast<std::uint16_t>(j + 1), j);
        }
    }
}

}  // namespace

void MeshData::ComputeBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = glm::vec3(0.f);
        return;
    }
    // Starting from a real vertex rather than from zero keeps the origin out of the box of a mesh
    // that lies away from it.
    boundsMin = boundsMax = vertices.front().position;
    for (const MeshVertex& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

// The order fixes the built-in ids, from 0 for "Box" to 5 for "Quad"; content gets ids from 6 on.
MeshLibrary::MeshLibrary() {
    Register("Box", MakeBox());
    Register("Cylinder", MakeCylinder());
    Register("Cone", MakeCone());
    Register("Sphere", MakeSphere());
    Register("Capsule", MakeCapsule());
    Register("Quad", MakeQuad());
}

// A known name keeps its id and slot and only raises the revision; a new one is appended.
// Appending can move the whole list, so a reference from mesh() or meshName() must not be held
// across a call.
int MeshLibrary::Register(std::string name, MeshData mesh) {
    assert(!name.empty() && "a mesh needs a name: renderers find meshes by it");
    if (auto it = _byName.find(name); it != _byName.end()) {
        Entry& e = _meshes[static_cast<std::size_t>(it->second)];
        e.data = std::move(mesh);
        ++e.revision;
        return it->second;
    }
    const int id = static_cast<int>(_meshes.size());
    // The map takes its copy of the name first, as the next line moves the string away.
    _byName.emplace(name, id);
    _meshes.push_back({std::move(name), std::move(mesh), 1});
    return id;
}

// NameHash and the transparent comparison let the map search with the view itself, without
// building a string. Check for -1 before passing the result to mesh(), which does not test its
// index.
int MeshLibrary::Find(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? -1 : it->second;
}

// Each face has four vertices of its own to keep its normal flat, 24 in all. On the three negative
// sides u and v still span the positive direction, so OrientTriangles flips those six triangles.
MeshData MeshLibrary::MakeBox() {
    MeshData m;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        for (float sign : {1.f, -1.f}) {
            const glm::vec3 n = axes[a] * sign;
            const glm::vec3 u = axes[(a + 1) % 3] * 0.5f;
            const glm::vec3 v = axes[(a + 2) % 3] * 0.5f;
            const glm::vec3 c = n * 0.5f;
            const std::uint16_t i0 = AddVertex(m, c - u - v, n);
            const std::uint16_t i1 = AddVertex(m, c + u - v, n);
            const std::uint16_t i2 = AddVertex(m, c + u + v, n);
            const std::uint16_t i3 = AddVertex(m, c - u + v, n);
            AddQuad(m, i0, i1, i2, i3);
        }
    }
    OrientTriangles(m);
    m.ComputeBounds();
    return m;
}

// One step gives two side rings at y = 0.5 and -0.5 with horizontal normals, and the caps cover
// the ends. Twelve segments make 24 side and 24 cap triangles.
MeshData MeshLibrary::MakeCylinder(int segments) {
    MeshData m;
    AddRevolution(
        m, segments, 1, [](float t) { return glm::vec2(0.5f, 0.5f - t); },
        [](float, float a) { return glm::vec3(std::cos(a), 0.f, std::sin(a)); });
    AddCap(m, 0.5f, 0.5f, segments, 1.f);
    AddCap(m, -0.5f, 0.5f, segments, -1.f);
    OrientTriangles(m);
    m.ComputeBounds();
    return m;
}

MeshData MeshLibrary::MakeCone(int segments) {
    MeshData m;
    // One apex vertex per segment, so each slanted face keeps its own normal.
    const float slantY = 0.5f;  // radius over height for a cone of radius 0.5 and height 1
    for (int s = 0; s < segments; ++s) {
        const float a0 = Tau * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = Tau * static_cast<float>(s + 1) / static_cast<float>(segments);
        const float am = 0.5f * (a0 + a1);
        // The apex normal points along the middle angle of its segment. The slope fits because the
        // side runs along (0.5, -1), and its dot product with (1, 0.5) is zero.
        const std::uint16_t apex = AddVertex(m, {0.f, 0.5f, 0.f}, {std::cos(am), slantY, std::sin(am)});
        const std::uint16_t b0 =
            AddVertex(m, {0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0)}, {std::cos(a0), slantY, std::sin(a0)});
        const std::uint16_t b1 =
            AddVertex(m, {0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1)}, {std::cos(a1), slantY, std::sin(a1)});
        AddTriangle(m, apex, b0, b1);
    }
    AddCap(m, -0.5f, 0.5f, segments, -1.f);
    OrientTriangles(m);
    m.ComputeBounds();
    return m;
}

// The polar angle runs from 0 to pi with t, and the normal is the position's direction from the
// centre.
MeshData MeshLibrary::MakeSphere(int segments, int rings) {
    MeshData m;
    const float pi = std::numbers::pi_v<float>;
    AddRevolution(
        m, segments, rings, [pi](float t) { return glm::vec2(0.5f * std::sin(pi * t), 0.5f * std::cos(pi * t)); },
        [pi](float t, float a) {
            return glm::vec3(std::sin(pi * t) * std::cos(a), std::cos(pi * t), std::sin(pi * t) * std::sin(a));
        });
    OrientTriangles(m);
    m.ComputeBounds();
    return m;
}

// Needs at least one cap ring, since the angle is divided by the caps' share. With 2 there are 5
// steps and a share of 0.4: rings 0 to 2 form the top cap, rings 3 to 5 the bottom one.
MeshData MeshLibrary::MakeCapsule(int segments, int capRings) {
    MeshData m;
    const float radius = 0.25f, half = 0.25f;  // half the straight part
    const float pi = std::numbers::pi_v<float>;
    // From the top pole to the bottom pole: a hemisphere, the straight side, a hemisphere; the
    // profile parameter is split so that each cap gets `capRings` steps and the side one.
    const int steps = 2 * capRings + 1;
    const float capShare = static_cast<float>(capRings) / static_cast<float>(steps);
    auto angleAt = [=](float t) {
        // Polar angle from the top, and the height offset of the cap it belongs to.
        if (t <= capShare) return glm::vec2(0.5f * pi * t / capShare, half);
        if (t >= 1.f - capShare) return glm::vec2(0.5f * pi + 0.5f * pi * (t - (1.f - capShare)) / capShare, -half);
        // The angle stays at a right angle while the height falls from half to -half. The pieces
        // agree where they meet, so rounding t to either side of a boundary leaves the ring in
        // place.
        return glm::vec2(0.5f * pi, half - 2.f * half * (t - capShare) / (1.f - 2.f * capShare));
    };
    AddRevolution(
        m, segments, steps,
        [=](float t) {
            const glm::vec2 p = angleAt(t);
            return glm::vec2(radius * std::sin(p.x), p.y + radius * std::cos(p.x));
        },
        [=](float t, float a) {
            const glm::vec2 p = angleAt(t);
            return glm::vec3(std::sin(p.x) * std::cos(a), std::cos(p.x), std::sin(p.x) * std::sin(a));
        });
    OrientTriangles(m);
    m.ComputeBounds();
    return m;
}

// The corners as listed face +z, so OrientTriangles turns both triangles to match the -z normal.
MeshData MeshLibrary::MakeQuad() {
    MeshData m;
    const glm::vec3 n(0.f, 0.f, -1.f);
    const std::uint16_t a = AddVertex(m, {-0.5f, -0.5f, 0.f}, n);
    const std::uint16_t b = AddVertex(m, {0.5f, -0.5f, 0.f}, n);
    const std::uint16_t c = AddVertex(m, {0.5f, 0.5f, 0.f}, n);
    const std::uint16_t d = AddVertex(m, {-0.5f, 0.5f, 0.f}, n);
    AddQuad(m, a, b, c, d);
    OrientTriangles(m);
    m.ComputeBounds();
    return m;
}

}  // namespace horde
