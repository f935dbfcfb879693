#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineService.h"

namespace horde {

struct MeshVertex {
    glm::vec3 position{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
};

/// Triangles that a renderer draws by name. Faces wind counter-clockwise seen from outside in a
/// right-handed reading of the coordinates (cross(b - a, c - a) points out of the surface).
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  // three per triangle; 16 bits keep low-poly parts small
    glm::vec3 boundsMin{0.f};
    glm::vec3 boundsMax{0.f};

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    /// Sets the bounds to the box around the vertices.
    void ComputeBounds();
};

/// The meshes of one engine, by name. It starts with low-poly primitives that all fit the unit
/// cube centred on the origin, so a renderer's default bounds fit them: "Box" (edge 1),
/// "Cylinder" and "Cone" (diameter 1, height 1, along y), "Sphere" (diameter 1), "Capsule"
/// (diameter 0.5, height 1, along y) and "Quad" (1 x 1 in the xy plane, facing -z, towards a
/// camera in front of it). Content registers more under its own names.
class MeshLibrary : public EngineService {
public:
    MeshLibrary();
    void OnStage(FrameStage, float) override {}

    /// Adds or replaces a mesh; returns its id, which stays the same when a name is replaced.
    int Register(std::string name, MeshData mesh);
    /// The id of a mesh, or -1 when no mesh has that name.
    int Find(std::string_view name) const;
    const MeshData& mesh(int id) const { return _meshes[static_cast<std::size_t>(id)].data; }
    const std::string& meshName(int id) const { return _meshes[static_cast<std::size_t>(id)].name; }
    /// Grows each time the mesh of that id is replaced, so a GPU copy knows when to upload again.
    std::uint32_t revision(int id) const { return _meshes[static_cast<std::size_t>(id)].revision; }
    int count() const { return static_cast<int>(_meshes.size()); }

    // --- the built-in shapes, also usable to build content meshes ---
    static MeshData MakeBox();
    static MeshData MakeCylinder(int segments = 12);
    static MeshData MakeCone(int segments = 12);
    static MeshData MakeSphere(int segments = 10, int rings = 6);  // 100 triangles: heads of hundreds of units
    static MeshData MakeCapsule(int segments = 8, int capRings = 2);
    static MeshData MakeQuad();

private:
    struct Entry {
        std::string name;
        MeshData data;
        std::uint32_t revision = 1;
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<Entry> _meshes;
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> _byName;
};

}  // namespace horde
