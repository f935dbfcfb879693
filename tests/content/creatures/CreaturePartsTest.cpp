/*
 * Builds figures with CreatureParts::Model and checks them twice, as a list of renderers and as a
 * drawn frame. The first test reads draw distances and mesh sizes straight off the renderers, so
 * it needs no camera and no step. The second sets up a backend, a camera and the figure, steps the
 * world once and reads the RenderFrame that results, so whatever should show has to be in place
 * before that step.
 */
#include "content/creatures/CreatureParts.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderSources.h"
#include "game/creatures/FigurePaint.h"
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
    // Keeps the loops below from passing on an empty or nearly empty list.
    ASSERT_GE(renderers.size(), 8u);

    int standIns = 0;
    // -1 means no part seen yet. The first part sets it, and the assert ahead of that guarantees a
    // positive distance, so a real value can't be mistaken for the mark.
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

TEST(CreatureParts, AFigureStandsOnASoftShadowAndLooksOutOfTheFrontOfItsHead) {
    // Each kind gets a world of its own, so the count of ground marks below belongs to a single
    // figure.
    for (bool zombie : {false, true}) {
        SCOPED_TRACE(zombie ? "zombie" : "human");
        test::TestWorld world;
        world.engine.Service<RenderSystem>().SetBackend(std::make_unique<NullRenderer>());
        SceneObject& eye = world.engine.CreateObject("Camera");
        eye.AddComponent<Camera>();
        // In front of the figure, a little above it, looking back at its face and down at its feet.
        eye.transform().SetPosition({0.f, 3.f, 5.f});
        eye.transform().LookAt({0.f, 0.5f, 0.f});
        SceneObject& root = world.engine.CreateObject("Unit");
        SceneObject& model = CreatureParts::Model(root, root, zombie, CreatureParts::Look{}, nullptr);
        FigurePaint* paint = model.GetComponent<FigurePaint>();
        ASSERT_NE(paint, nullptr);
        // Blue is 0.7 at alpha 0.7 here, while the ring below must come out at blue 1, so the
        // dimmed colour has to be brought back to full strength on the way.
        if (zombie) paint->SetTeamColor(glm::vec4(0.f, 0.f, 0.7f, 0.7f));
        world.Step();
        const RenderFrame& frame = world.engine.Service<RenderSystem>().frame();

        int marks = 0;
        for (const DrawBatch& b : frame.batches) {
            if (b.program != static_cast<int>(ShaderSources::MeshProgram::GroundMark)) continue;
            ASSERT_TRUE(b.transparent) << "it lays a shadow over the ground";
            // Batches share one instance array, and each owns the run of instanceCount entries
            // that begins at firstInstance.
            for (std::uint32_t i = 0; i < b.instanceCount; ++i) {
                const InstanceData& d = frame.instances[b.firstInstance + i];
                ++marks;
                EXPECT_GT(d.emission.r, 0.f) << "a shadow of some strength";
                // Column 3 of a glm matrix is the translation, so the mark may lie from 0 to 0.2
                // above the ground.
                EXPECT_NEAR(d.model[3].y, 0.1f, 0.1f) << "just above the ground under the feet";
                // A zombie is ringed in its team's colour, a human stands on a plain shadow.
                EXPECT_EQ(d.color.a > 0.f, zombie);
                if (zombie) {
                    EXPECT_NEAR(glm::distance(glm::vec3(d.color), glm::vec3(0.f, 0.f, 1.f)), 0.f, 1e-5f)
                        << "its full team colour";
                }
            }
        }
        // Also catches a frame without any mark, where the checks inside the loop would never run.
        EXPECT_EQ(marks, 1);

        // The face: on the head, in front of it (+z, the way the figure walks), turning with it.
        Transform* body = model.transform().Find("Body");
        ASSERT_NE(body, nullptr);
        Transform* head = body->Find("Head");
        ASSERT_NE(head, nullptr);
        ASSERT_NE(head->Find("Face"), nullptr);
        SceneObject* face = &head->Find("Face")->sceneObject();
        const MeshRenderer* r = face->GetComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr);
        const MeshLibrary& meshes = world.engine.Service<MeshLibrary>();
        const MeshData& mesh = meshes.mesh(meshes.Find(r->mesh));
        // In the head's own space (a sphere of diameter 1): all of it in front of the sphere.
        EXPECT_GT(mesh.boundsMin.z, 0.5f);
        // Every normal must be exactly +z, with no tilt, so that the face is lit as one flat
        // surface turned to the front.
        for (const MeshVertex& v : mesh.vertices) EXPECT_EQ(v.normal, glm::vec3(0.f, 0.f, 1.f));
        bool drawn = false;
        // The face's instance is recognised by its world matrix. Exact comparison works because
        // nothing moves between the step and this loop.
        for (const InstanceData& d : frame.instances) {
            drawn = drawn || d.model == face->transform().localToWorldMatrix();
        }
        EXPECT_TRUE(drawn) << "seen from the front the face is drawn";
    }
}

}  // namespace
}  // namespace horde
