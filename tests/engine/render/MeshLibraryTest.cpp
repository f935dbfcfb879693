/*
 * Walks the triangles and vertices of the built-in meshes to check size, winding and normals, then
 * checks what registering a second mesh under a taken name does. Ids are the handle between the
 * two halves of the library: a name is looked up once and the id fetches the data.
 */
#include "engine/render/MeshLibrary.h"

#include <gtest/gtest.h>

namespace horde {
namespace {

TEST(MeshLibrary, BuiltInShapesFitTheUnitCubeAndFaceOutwards) {
    const MeshLibrary library;
    for (const char* name : {"Box", "Cylinder", "Cone", "Sphere", "Capsule", "Quad"}) {
        const int id = library.Find(name);
        ASSERT_GE(id, 0) << name;
        const MeshData& m = library.mesh(id);
        ASSERT_GT(m.triangleCount(), 0) << name;
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(m.boundsMin[k], -0.5f - 1e-5f) << name;
            EXPECT_LE(m.boundsMax[k], 0.5f + 1e-5f) << name;
        }
        // Every shape is convex around the origin (the quad faces -z), so a front face points
        // away from the centre; a flipped triangle would vanish under back-face culling.
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            // Three indices make one triangle. The cross product follows the order of its corners,
            // so swapping two corners flips the sign; a triangle without area gives 0 and fails as
            // well.
            const glm::vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                            c = m.vertices[m.indices[i + 2]].position;
            const glm::vec3 face = glm::cross(b - a, c - a);
            const glm::vec3 out = std::string(name) == "Quad" ? glm::vec3(0.f, 0.f, -1.f) : (a + b + c) / 3.f;
            EXPECT_GT(glm::dot(face, out), 0.f) << name << " triangle " << i / 3;
        }
        for (const MeshVertex& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f) << name;
    }
    EXPECT_EQ(library.mesh(library.Find("Box")).triangleCount(), 12);
}

TEST(MeshLibrary, ReplacingAMeshKeepsItsIdAndMarksItChanged) {
    MeshLibrary library;
    EXPECT_EQ(library.Find("Crate"), -1);
    const int id = library.Register("Crate", MeshLibrary::MakeBox());
    const std::uint32_t first = library.revision(id);
    EXPECT_EQ(library.Register("Crate", MeshLibrary::MakeSphere()), id);
    // A holder of the id cannot tell from the id that the data was replaced, so the revision has
    // to grow.
    EXPECT_GT(library.revision(id), first);
    EXPECT_EQ(library.mesh(id).triangleCount(), MeshLibrary::MakeSphere().triangleCount());
    EXPECT_EQ(library.meshName(id), "Crate");
}

}  // namespace
}  // namespace horde
