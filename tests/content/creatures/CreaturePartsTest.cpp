#include "content/creatures/CreatureParts.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

TEST(CreatureParts, AFigureHandsOverFromItsPartsToOneStandInAtOneDistance) {
    test::TestWorld world;
    SceneObject& root = world.engine.CreateObject("Unit");
    CreatureParts::Look look;
    look.hat = glm::vec4(1.f);
    SceneObject& model = CreatureParts::Model(root, root, true, look, nullptr);
    std::vector<MeshRenderer*> renderers;
    model.GetComponentsInChildren(renderers);
    ASSERT_GE(renderers.size(), 8u);

    int standIns = 0;
    float partsStop = -1.f;
    for (const MeshRenderer* r : renderers) {
        if (r->minDrawDistance > 0.f) {
            ++standIns;
            EXPECT_GT(r->maxDrawDistance, r->minDrawDistance) << "a stand-in that is never drawn";
            EXPECT_EQ(r->mesh, "Box");
            continue;
        }
        ASSERT_GT(r->maxDrawDistance, 0.f) << r->sceneObject().name() << " is drawn at any distance";
        if (partsStop < 0.f) partsStop = r->maxDrawDistance;
        EXPECT_EQ(r->maxDrawDistance, partsStop) << r->sceneObject().name() << " leaves before the others";
    }
    ASSERT_EQ(standIns, 1);
    for (const MeshRenderer* r : renderers) {
        if (r->minDrawDistance > 0.f) {
            EXPECT_EQ(r->minDrawDistance, partsStop) << "a gap or an overlap at the hand-over";
        }
    }

    // The head is the figure's one round part and the most numerous sphere on screen.
    const MeshLibrary& meshes = world.engine.Service<MeshLibrary>();
    for (const MeshRenderer* r : renderers) {
        const int id = meshes.Find(r->mesh);
        ASSERT_GE(id, 0) << r->mesh;
        EXPECT_LE(meshes.mesh(id).triangleCount(), 48) << r->sceneObject().name();
    }
}

}  // namespace
}  // namespace horde
