/*
 * Runs the render system inside a real engine and checks the frame it gathers, with a null backend
 * that counts draws in place of a graphics device. Most tests place objects in a scene, step the
 * engine once and read the resulting views, batches, instances, effect vertices and statistics. A
 * batch names a mesh and a range in the shared instance list, so checks on a batch's contents go
 * through its first instance. Later tests cover the list of live parts, running without a backend,
 * captures and the moment at which a finished frame is shown.
 */
#include "engine/render/RenderSystem.h"

#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderSources.h"

namespace horde {
namespace {

constexpr float Frame = 1.f / 60.f;

// A scene with a null backend and one camera at the origin looking along +z.
struct Scene {
    Engine engine;
    NullRenderer* backend = nullptr;
    Camera* camera = nullptr;

    Scene() {
        auto owned = std::make_unique<NullRenderer>();
        // The render system takes ownership on the next line, which empties the local pointer. The
        // raw pointer must therefore be taken first, and stays valid while the engine keeps this
        // backend.
        backend = owned.get();
        engine.Service<RenderSystem>().SetBackend(std::move(owned));
        camera = &engine.CreateObject("Camera").AddComponent<Camera>();
        camera->farClipPlane = 100.f;
    }
    RenderSystem& render() { return engine.Service<RenderSystem>(); }
    // Without a material each call makes a fresh one, so two such renderers share a mesh but not a
    // material. The object is named after its mesh, and its position is given in world space.
    MeshRenderer& Add(const char* mesh, glm::vec3 position, std::shared_ptr<Material> material = nullptr) {
        SceneObject& o = engine.CreateObject(mesh);
        o.transform().SetPosition(position);
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = mesh;
        if (!material) material = std::make_shared<Material>();
        r.sharedMaterials.push_back(std::move(material));
        return r;
    }
    // One step runs the whole engine, including the render stage. The result is a reference to the
    // system's current frame, so read what you need before the next call.
    const RenderFrame& Draw() {
        engine.Step(Frame);
        return render().frame();
    }
};

std::shared_ptr<Material> Colored(glm::vec4 c) {
    auto m = std::make_shared<Material>();
    m->SetColor("_Color", c);
    return m;
}

TEST(RenderSystem, CullsRenderersOutsideTheViewOrItsLayers) {
    struct Case {
        glm::vec3 position;
        glm::vec3 scale;
        bool onHiddenLayer;
        bool drawn;
        const char* why;
    };
    // The boxes are unit cubes, so scale is also size. Stretched to 80, the one centred at x = 40
    // spans 0 to 80 and touches the middle of the view; the one at z = 0.1 spans -0.4 to 0.6 and
    // encloses the camera.
    const Case cases[] = {
        {{0.f, 0.f, 10.f}, glm::vec3(1.f), false, true, "straight ahead"},
        {{0.f, 0.f, -10.f}, glm::vec3(1.f), false, false, "behind the camera"},
        {{0.f, 0.f, 150.f}, glm::vec3(1.f), false, false, "beyond the far plane"},
        {{40.f, 0.f, 10.f}, glm::vec3(1.f), false, false, "far outside the field of view"},
        {{40.f, 0.f, 10.f}, glm::vec3(80.f, 1.f, 1.f), false, true, "its centre is outside but its bounds reach in"},
        {{0.f, 0.f, 0.1f}, glm::vec3(1.f), false, true, "the camera stands inside it"},
        {{0.f, 0.f, 10.f}, glm::vec3(1.f), true, false, "on a layer the camera does not draw"},
    };
    for (const Case& c : cases) {
        Scene s;
        MeshRenderer& r = s.Add("Box", c.position);
        r.transform().SetLocalScale(c.scale);
        if (c.onHiddenLayer) {
            const int layer = s.engine.NameToLayer("CharRender");
            r.sceneObject().SetLayer(layer);
            // Clears this layer's bit and leaves the others, so the box straight ahead can be
            // missing for no reason but its layer.
            s.camera->cullingMask &= ~(1u << layer);
        }
        const RenderFrame& f = s.Draw();
        EXPECT_EQ(f.stats.instances, c.drawn ? 1 : 0) << c.why;
        // A renderer left out because of its layer counts as culled too, so drawn and culled add
        // up to the one box in each case.
        EXPECT_EQ(f.stats.culled, c.drawn ? 0 : 1) << c.why;
    }
}

TEST(RenderSystem, BatchesRenderersOfOneMeshIntoOneInstancedDraw) {
    Scene s;
    auto material = Colored({0.5f, 0.5f, 0.5f, 1.f});
    // Ten columns and ten rows centred on the view axis, from -4.5 to 4.5 both ways, at a distance
    // that keeps them in view. One box culled would already break the count of 100.
    for (int i = 0; i < 100; ++i) {
        s.Add("Box",
              {static_cast<float>(i % 10) - 4.5f,
               static_cast<float>(i / 10) - 4.5f /* NOLINT(bugprone-integer-division): the row */, 30.f},
              material);
    }
    const RenderFrame& f = s.Draw();
    ASSERT_EQ(f.batches.size(), 1u);
    EXPECT_EQ(f.batches[0].instanceCount, 100u);
    EXPECT_EQ(f.stats.triangles, 100 * 12);
    EXPECT_EQ(s.backend->lastStats().drawCalls, 1);  // no UI and no effects: the boxes alone
}

TEST(RenderSystem, KeepsEachRenderersOwnColourInsideASharedBatch) {
    Scene s;
    auto shared = Colored({1.f, 1.f, 1.f, 1.f});
    MeshRenderer& tinted = s.Add("Box", {0.f, 0.f, 10.f}, shared);
    s.Add("Box", {2.f, 0.f, 10.f}, shared);
    tinted.materials()[0]->SetColor("_Color", glm::vec4(1.f, 0.f, 0.f, 1.f));  // its own copy now
    s.Add("Sphere", {-2.f, 0.f, 10.f}, shared);
    const RenderFrame& f = s.Draw();
    ASSERT_EQ(f.batches.size(), 2u) << "one per mesh, whatever the colours";
    int red = 0, white = 0;
    // Colour travels with the instance and not with the batch, so the red box can share a draw
    // with the white one. Two whites prove that tinting the copy left the shared material alone
    // for the other box and the sphere.
    for (const InstanceData& i : f.instances) (i.color == glm::vec4(1.f, 0.f, 0.f, 1.f) ? red : white)++;
    EXPECT_EQ(red, 1);
    EXPECT_EQ(white, 2);
}

// What a renderer draws is worked out once and kept; every way of changing it must show at the
// next frame.
TEST(RenderSystem, ShowsAChangedMeshMaterialOrColourAtTheNextFrame) {
    Scene s;
    const MeshLibrary& meshes = s.engine.Service<MeshLibrary>();
    auto shared = Colored({1.f, 1.f, 1.f, 1.f});
    MeshRenderer& r = s.Add("Box", {0.f, 0.f, 10.f}, shared);
    // This first frame lets the system work out and keep what the renderer draws. Without it the
    // changes below would be seen as initial values, and a stale result could not show.
    s.Draw();
    // Draws a new frame on each call, so every check below sees exactly the changes made since the
    // previous one.
    auto only = [&]() -> const InstanceData& {
        const RenderFrame& f = s.Draw();
        EXPECT_EQ(f.instances.size(), 1u);
        return f.instances.front();
    };

    shared->SetColor("_Color", glm::vec4(0.f, 1.f, 0.f, 1.f));
    EXPECT_EQ(only().color, glm::vec4(0.f, 1.f, 0.f, 1.f)) << "the shared material changed";
    // At alpha 1 the tint replaces the base colour entirely, so green turns to pure red. The
    // shared material must stay green, which the check after next confirms.
    r.materials()[0]->SetColor("_BloodColor", glm::vec4(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(only().color, glm::vec4(1.f, 0.f, 0.f, 1.f)) << "the renderer's own copy changed";
    EXPECT_EQ(shared->GetColor("_Color"), glm::vec4(0.f, 1.f, 0.f, 1.f));
    // Writing to the shared slot must win over the private copy made above; otherwise the renderer
    // would stay red.
    r.sharedMaterials[0] = Colored({0.f, 0.f, 1.f, 1.f});
    EXPECT_EQ(only().color, glm::vec4(0.f, 0.f, 1.f, 1.f)) << "another material took its place";
    // The order of the two calls does not matter to the check, but both are needed: an opaque
    // material draws with alpha 1 whatever its colour says, so 0.5 can appear only once the
    // material is transparent.
    r.sharedMaterials[0]->SetTransparent();
    r.sharedMaterials[0]->SetColor("_Color", glm::vec4(0.f, 0.f, 1.f, 0.5f));
    EXPECT_EQ(only().color.a, 0.5f) << "turned transparent";
    EXPECT_TRUE(s.render().frame().batches.front().transparent);
    r.sharedMaterials[0] = nullptr;
    EXPECT_EQ(only().color, glm::vec4(1.f)) << "no material draws white";

    r.mesh = "Sphere";
    s.Draw();
    ASSERT_EQ(s.render().frame().batches.size(), 1u);
    EXPECT_EQ(meshes.meshName(s.render().frame().batches.front().mesh), "Sphere");
    // The renderer has a known mesh from the frame before, so an unknown name must drop that
    // earlier result instead of going on drawing the sphere.
    r.mesh = "NoSuchMesh";
    EXPECT_TRUE(s.Draw().instances.empty()) << "a renamed mesh that does not exist draws nothing";
}

TEST(RenderSystem, DrawsOpaqueNearestFirstThenTransparentFarthestFirst) {
    Scene s;
    s.Add("Sphere", {0.f, 0.f, 40.f});
    s.Add("Box", {0.f, 0.f, 5.f});
    auto glass = Colored({1.f, 1.f, 1.f, 0.1f});
    glass->SetTransparent();
    s.Add("Cylinder", {0.f, 0.f, 8.f}, glass);
    s.Add("Cone", {0.f, 0.f, 20.f}, glass);
    const RenderFrame& f = s.Draw();
    const MeshLibrary& meshes = s.engine.Service<MeshLibrary>();
    ASSERT_EQ(f.batches.size(), 4u);
    // Opaque distances run 5 then 40, so near surfaces hide far ones early. Transparent ones run
    // 20 then 8, because blending needs what lies behind to be there already. The objects are
    // added in another order, so insertion order cannot pass.
    const char* order[] = {"Box", "Sphere", "Cone", "Cylinder"};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(meshes.meshName(f.batches[i].mesh), order[i]) << "batch " << i;
    EXPECT_FALSE(f.batches[1].transparent);
    EXPECT_TRUE(f.batches[2].transparent);
    // A transparent surface that wrote depth would hide whatever is drawn behind it later.
    EXPECT_FALSE(f.batches[2].depthWrite);
    EXPECT_FLOAT_EQ(f.instances[f.batches[3].firstInstance].color.a, 0.1f);
}

// The ground fills most of a view and lies under everything: drawn after what stands on it,
// the depth test spares each pixel those cover. Paint on the ground still comes after it.
TEST(RenderSystem, DrawsWhatStandsBeforeTheGroundUnderItAndPaintLast) {
    Scene s;
    MeshRenderer& ground = s.Add("Box", {0.f, -0.1f, 20.f});
    // The box is 0.2 high around y = -0.1, so its top lies at y = 0. It reaches from z = -30 to
    // 70, which puts it under everything else in the scene.
    ground.sceneObject().transform().SetLocalScale({100.f, 0.2f, 100.f});
    MeshRenderer& paint = s.Add("Quad", {0.f, 0.01f, 20.f}, std::make_shared<Material>("RoadDashes"));
    paint.sceneObject().transform().SetLocalScale({0.3f, 0.02f, 40.f});
    s.Add("Sphere", {0.f, 1.f, 30.f});  // a figure standing on the ground, farther than its centre
    MeshRenderer& pavement = s.Add("Box", {0.f, 0.03f, 40.f});  // on the ground, behind its centre
    pavement.sceneObject().transform().SetLocalScale({10.f, 0.06f, 10.f});
    s.Add("Box", {0.f, 1.f, 10.f});  // a crate on the ground: the same mesh, still one draw
    const RenderFrame& f = s.Draw();
    const MeshLibrary& meshes = s.engine.Service<MeshLibrary>();
    ASSERT_EQ(f.batches.size(), 3u);
    // The crate at z = 10 is nearer than the sphere at 30, yet the sphere comes first: the boxes
    // share one draw with the ground, and that draw waits for the other standing things.
    const char* order[] = {"Sphere", "Box", "Quad"};
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(meshes.meshName(f.batches[i].mesh), order[i]) << "batch " << i;
    // Inside the boxes' draw the crate comes first, then the pavement, then the ground under both.
    ASSERT_EQ(f.batches[1].instanceCount, 3u);
    const InstanceData* boxes = &f.instances[f.batches[1].firstInstance];
    // Column 3 of the model matrix is the translation, so its z tells the boxes apart. Distance
    // alone would put the ground (20) before the pavement (40); lying underneath sends it last.
    EXPECT_FLOAT_EQ(boxes[0].model[3].z, 10.f);
    EXPECT_FLOAT_EQ(boxes[1].model[3].z, 40.f);
    EXPECT_FLOAT_EQ(boxes[2].model[3].z, 20.f);
}

TEST(RenderSystem, MapsMaterialColoursToInstanceColours) {
    struct Case {
        const char* property;
        glm::vec4 value;
        glm::vec4 color;
        glm::vec4 emission;
        const char* why;
    };
    // A tint mixes the base towards the tint colour by its share. White towards red by 0.35 leaves
    // 1 - 0.35 = 0.65 in green and blue; white towards blue by 0.5 leaves 0.5 in red and green.
    // The untouched properties keep their defaults, so each row shows the effect of one.
    const Case cases[] = {
        {"_Color",
         {0.2f, 0.4f, 0.6f, 0.5f},
         {0.2f, 0.4f, 0.6f, 1.f},
         {0.f, 0.f, 0.f, 0.f},
         "an opaque material draws fully opaque"},
        {"_BloodColor",
         {1.f, 0.f, 0.f, 0.f},
         {1.f, 0.65f, 0.65f, 1.f},
         {0.f, 0.f, 0.f, 0.f},
         "a team colour without alpha tints by 0.35"},
        {"_BloodColor",
         {0.f, 0.f, 1.f, 0.5f},
         {0.5f, 0.5f, 1.f, 1.f},
         {0.f, 0.f, 0.f, 0.f},
         "its own alpha sets the tint's share"},
        {"_ColorTint",
         {0.5f, 0.5f, 0.5f, 1.f},
         {0.5f, 0.5f, 0.5f, 1.f},
         {0.f, 0.f, 0.f, 0.f},
         "the line-up greys its unfocused bosses"},
        {"_EmissionColor",
         {0.f, 1.f, 0.f, 1.f},
         {1.f, 1.f, 1.f, 1.f},
         {0.f, 1.f, 0.f, 0.f},
         "glow adds on top of the lit colour"},
    };
    for (const Case& c : cases) {
        Scene s;
        auto m = std::make_shared<Material>();
        m->SetColor(c.property, c.value);
        s.Add("Box", {0.f, 0.f, 10.f}, m);
        const RenderFrame& f = s.Draw();
        ASSERT_EQ(f.instances.size(), 1u) << c.why;
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(f.instances[0].color[k], c.color[k], 1e-5f) << c.why;
            // The fourth emission value is not the glow's alpha: a glow set with alpha 1 still
            // gives 0 here, because that slot carries the number of the surface kind.
            EXPECT_NEAR(f.instances[0].emission[k], c.emission[k], 1e-5f) << c.why;
        }
    }
}

TEST(RenderSystem, OffScreenCamerasDrawFirstAtTheirTargetsSize) {
    Scene s;
    s.engine.screen().width = 1600;
    s.engine.screen().height = 900;
    s.engine.screen().renderWidth = 800;
    s.engine.screen().renderHeight = 450;
    Camera& minimap = s.engine.CreateObject("Minimap").AddComponent<Camera>();
    minimap.orthographic = true;
    minimap.renderTarget = "Minimap";
    // The target decides the order, not this number: the minimap must be finished before the
    // window's view, which may show it.
    minimap.depth = 5;
    s.render().SetRenderTargetSize("Minimap", 256, 128);
    const RenderFrame& f = s.Draw();
    ASSERT_EQ(f.views.size(), 2u);
    EXPECT_EQ(f.views[0].target, "Minimap");
    EXPECT_EQ(f.views[0].width, 256);
    EXPECT_EQ(f.views[0].height, 128);
    EXPECT_TRUE(f.views[1].target.empty());
    EXPECT_EQ(f.views[1].width, 800);
    EXPECT_EQ(f.views[1].height, 450);
    // The scene buffer is stretched over the window, so its projection takes the window's shape.
    EXPECT_NEAR(f.views[1].projection[1][1] / f.views[1].projection[0][0], 1600.f / 900.f, 1e-4f);
}

// The shell sets the scene's resolution once, for the drawable it starts with; a phone turned
// afterwards must not keep a buffer of the old shape stretched over the new one (blocky edges).
TEST(RenderSystem, SceneBufferFollowsTheDrawableFromTheFrameItChangesIn) {
    struct Case {
        int startW, startH, nowW, nowH, sceneW, sceneH;
        const char* why;
    };
    // What is kept is the share of the drawable and not the pixel counts: 640 of 1280 is a half,
    // so a width of 1920 gives 960. In the last row nearbyint rounds halves to the even neighbour,
    // so 633.5 becomes 634 and 360.5 becomes 360.
    const Case cases[] = {
        {1170, 2532, 2532, 1170, 1266, 585, "a phone started upright and turned: the landscape's half"},
        {2532, 1170, 1170, 2532, 585, 1266, "turned back upright"},
        {1280, 720, 1280, 720, 640, 360, "unchanged: exactly the set resolution"},
        {1280, 720, 1920, 1080, 960, 540, "a window made larger keeps the same share of its pixels"},
        {1267, 721, 1267, 721, 634, 360, "odd sides keep the shell's own rounding"},
    };
    for (const Case& c : cases) {
        Scene s;
        ScreenState& screen = s.engine.screen();
        screen.width = c.startW;
        screen.height = c.startH;
        // The drawable's size must be set before this call, because the share is taken against the
        // size it has at that time.
        Application::SetResolution(static_cast<int>(std::nearbyint(c.startW * 0.5)),
                                   static_cast<int>(std::nearbyint(c.startH * 0.5)), true);
        // A frame at the starting size comes first, so the change falls between two frames as it
        // would when a phone is turned.
        s.Draw();
        screen.width = c.nowW;
        screen.height = c.nowH;
        const RenderFrame& f = s.Draw();
        ASSERT_EQ(f.views.size(), 1u) << c.why;
        EXPECT_EQ(f.views[0].width, c.sceneW) << c.why;
        EXPECT_EQ(f.views[0].height, c.sceneH) << c.why;
        EXPECT_EQ(f.renderWidth, c.sceneW) << c.why;
        // The shell's own setting stays as it was set.
        EXPECT_EQ(Application::renderWidth(), static_cast<int>(std::nearbyint(c.startW * 0.5))) << c.why;
    }
}

// A page may draw its canvas below the phone's pixel ratio; the shell's half is still half of
// the phone's own pixels, never more than the canvas holds.
TEST(RenderSystem, SceneKeepsItsShareOfTheDevicesPixelsWhenThePageDrawsFewer) {
    struct Case {
        int drawW, drawH;
        float displayScale;
        int sceneW, sceneH;
        const char* why;
    };
    // The set half is multiplied by the display scale and limited to the canvas. Row two: 1688 / 2
    // = 844, times 1.5 is 1266. Row three: 422 times 3 would be 1266, but the canvas holds 844. In
    // row one 585 halves to 292, which doubles to 584, and the view still takes the full 585.
    const Case cases[] = {
        {1266, 585, 2.f, 1266, 585, "a 3x phone's canvas at 1.5: the view fills it, within the halving's rounding"},
        {1688, 780, 1.5f, 1266, 585, "the same phone's canvas at 2: the same view, stretched"},
        {844, 390, 3.f, 844, 390, "a canvas at 1: never more than the canvas"},
        {2532, 1170, 1.f, 1266, 585, "the canvas at the phone's own ratio, as before"},
    };
    for (const Case& c : cases) {
        Scene s;
        ScreenState& screen = s.engine.screen();
        screen.width = c.drawW;
        screen.height = c.drawH;
        screen.displayScale = c.displayScale;
        Application::SetResolution(static_cast<int>(std::nearbyint(c.drawW * 0.5)),
                                   static_cast<int>(std::nearbyint(c.drawH * 0.5)), true);
        const RenderFrame& f = s.Draw();
        EXPECT_EQ(f.renderWidth, c.sceneW) << c.why;
        EXPECT_EQ(f.renderHeight, c.sceneH) << c.why;
    }
}

TEST(RenderSystem, PassesTheSunAndTheNearestEightPointLightsThatReachTheView) {
    Scene s;
    SceneObject& sun = s.engine.CreateObject("Sun");
    // A light shines along its forward axis, +z when unturned; 90 degrees about x points it
    // straight down, hence the direction of -1 in y.
    sun.transform().SetEulerAngles({90.f, 0.f, 0.f});
    Light& sunLight = sun.AddComponent<Light>();
    sunLight.type = Light::Type::Directional;
    sunLight.intensity = 0.5f;
    // The lamps stand 3 apart from z = 5 to z = 38, twelve in all, so more of them reach the view
    // than a view can carry.
    for (int i = 0; i < 12; ++i) {
        SceneObject& lamp = s.engine.CreateObject("Lamp");
        lamp.transform().SetPosition({0.f, 0.f, 5.f + static_cast<float>(i) * 3.f});
        lamp.AddComponent<Light>().range = 2.f;
    }
    SceneObject& behind = s.engine.CreateObject("Behind");
    behind.transform().SetPosition({0.f, 0.f, -20.f});
    behind.AddComponent<Light>().range = 2.f;
    const RenderFrame& f = s.Draw();
    const RenderView& v = f.views[0];
    EXPECT_NEAR(v.sunDirection.y, -1.f, 1e-5f);
    EXPECT_NEAR(v.sunColor.r, 0.5f, 1e-5f);
    ASSERT_EQ(v.pointLightCount, RenderView::MaxPointLights);
    for (int i = 0; i < v.pointLightCount; ++i) {
        // The eighth lamp stands at z = 26 and the ninth at 29, so the bound of 29 shuts out the
        // ninth and those beyond it.
        EXPECT_LT(v.pointLights[i].position.z, 5.f + 8.f * 3.f) << "light " << i;
    }
}

TEST(RenderSystem, TurnsLinesAndParticlesIntoCameraFacingQuads) {
    Scene s;
    LineRenderer& line = s.engine.CreateObject("Circle").AddComponent<LineRenderer>();
    line.SetPositionCount(4);
    const glm::vec3 square[] = {{-1.f, 0.f, 10.f}, {1.f, 0.f, 10.f}, {1.f, 2.f, 10.f}, {-1.f, 2.f, 10.f}};
    for (int i = 0; i < 4; ++i) line.SetPosition(i, square[i]);
    // Closing the loop adds a piece from the last point back to the first: four points give four
    // pieces instead of three.
    line.loop = true;
    line.width = 0.2f;
    SceneObject& fxObject = s.engine.CreateObject("Burst");
    fxObject.transform().SetPosition({0.f, 0.f, 10.f});
    ParticleEffect& fx = fxObject.AddComponent<ParticleEffect>();
    fx.burstCount = 5;
    fx.ratePerSecond = 0.f;
    fx.Play();
    const RenderFrame& f = s.Draw();
    EXPECT_EQ(f.stats.effectQuads, 4 + fx.particleCount());
    // Each quad is two triangles with their own corners, six vertices. With the five particles
    // alive that is 4 + 5 = 9 quads and 54 vertices.
    ASSERT_EQ(f.views[0].effectVertexCount, static_cast<std::uint32_t>(6 * f.stats.effectQuads));
    // A segment across the view is widened up and down, facing the camera: all corners of the
    // first quad stay in the plane z = 10, half the width from the segment.
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(f.effects[static_cast<std::size_t>(k)].position.z, 10.f, 1e-4f);
        EXPECT_NEAR(std::abs(f.effects[static_cast<std::size_t>(k)].position.y), 0.1f, 1e-4f);
    }
}

// The render system draws from the list its components keep as they turn on and off, not from a
// walk of the scene: whatever stops showing must leave the frame and come back, and effects keep
// drawing in the order they came when one between them goes.
TEST(RenderSystem, DrawsWhatIsLiveAsItComesAndGoesAndKeepsTheEffectsOrder) {
    Scene s;
    MeshRenderer& box = s.Add("Box", {0.f, 0.f, 10.f});
    SceneObject& parent = s.engine.CreateObject("Parent");
    SceneObject& child = s.engine.CreateObject("Sphere", &parent.transform());
    // Set after parenting and in world space, so the place does not depend on the parent.
    child.transform().SetPosition({2.f, 0.f, 10.f});
    child.AddComponent<MeshRenderer>().mesh = "Sphere";
    MeshRenderer& doomed = s.Add("Cylinder", {-2.f, 0.f, 10.f});
    auto line = [&](const char* name, glm::vec4 color) -> LineRenderer& {
        LineRenderer& l = s.engine.CreateObject(name).AddComponent<LineRenderer>();
        l.SetPositionCount(2);
        l.SetPosition(0, {-1.f, 0.f, 10.f});
        l.SetPosition(1, {1.f, 0.f, 10.f});
        l.color = color;
        return l;
    };
    LineRenderer& red = line("Red", {1.f, 0.f, 0.f, 1.f});
    line("Green", {0.f, 1.f, 0.f, 1.f});
    line("Blue", {0.f, 0.f, 1.f, 1.f});
    auto lineColours = [&] {
        std::vector<glm::vec4> colours;
        const RenderFrame& f = s.render().frame();
        // Steps by six to take one vertex from each quad, which gives one colour per line because
        // these lines have a single piece. Alpha is set to 1 so that the comparison rests on the
        // colour alone.
        for (std::size_t v = 0; v < f.effects.size(); v += 6) {
            colours.push_back(glm::vec4(glm::vec3(f.effects[v].color), 1.f));
        }
        return colours;
    };

    EXPECT_EQ(s.Draw().stats.instances, 3);
    box.SetEnabled(false);
    parent.SetActive(false);
    s.engine.Destroy(&doomed.sceneObject());
    s.engine.Destroy(&red.sceneObject());
    // The result of this frame is dropped; the checks read the one after it, when the destroyed
    // objects have had a full step to go.
    s.Draw();
    EXPECT_EQ(s.Draw().stats.instances, 0) << "disabled, under an inactive parent, destroyed";
    // Red was the first line created, so removing it tests that the others close up without
    // changing places.
    EXPECT_EQ(lineColours(), (std::vector<glm::vec4>{{0.f, 1.f, 0.f, 1.f}, {0.f, 0.f, 1.f, 1.f}}));

    box.SetEnabled(true);
    parent.SetActive(true);
    line("Red again", {1.f, 0.f, 0.f, 1.f});
    // The box and the child sphere are back, while the destroyed cylinder stays away.
    EXPECT_EQ(s.Draw().stats.instances, 2);
    EXPECT_EQ(lineColours().back(), glm::vec4(1.f, 0.f, 0.f, 1.f)) << "a newcomer draws last";
}

// Headless runs never gather a frame, so the list itself must close the gaps its parts leave:
// otherwise every part that ever lived stays listed and a long session grows without end. The
// effects that stay must still draw in the order they came once a renderer draws.
TEST(RenderSystem, WithoutABackendTheListKeepsToTheLivePartsAndTheirOrder) {
    Engine engine;
    RenderSystem& render = engine.Service<RenderSystem>();
    engine.CreateObject("Camera").AddComponent<Camera>().farClipPlane = 100.f;
    auto line = [&](const char* name, glm::vec4 color) -> LineRenderer& {
        LineRenderer& l = engine.CreateObject(name).AddComponent<LineRenderer>();
        l.SetPositionCount(2);
        l.SetPosition(0, {-1.f, 0.f, 10.f});
        l.SetPosition(1, {1.f, 0.f, 10.f});
        l.color = color;
        return l;
    };
    line("Red", {1.f, 0.f, 0.f, 1.f});
    LineRenderer& green = line("Green", {0.f, 1.f, 0.f, 1.f});
    line("Blue", {0.f, 0.f, 1.f, 1.f});

    constexpr int Rounds = 50;
    constexpr int PerRound = 200;  // a match's worth of units coming and going, many times over
    for (int round = 0; round < Rounds; ++round) {
        std::vector<SceneObject*> made;
        for (int i = 0; i < PerRound; ++i) {
            SceneObject& o = engine.CreateObject("Unit");
            o.AddComponent<MeshRenderer>().mesh = "Box";
            made.push_back(&o);
        }
        // Halfway through, a line between two survivors goes, so closing gaps has to keep red
        // before blue while many units come and go around them.
        if (round == Rounds / 2) engine.Destroy(&green.sceneObject());
        // The units live through one step before they are destroyed, and the second step lets
        // their removal take effect before the next round adds more.
        engine.Step(Frame);
        for (SceneObject* o : made) engine.Destroy(o);
        engine.Step(Frame);
    }
    const std::size_t live = 3;  // the camera, red and blue
    // The rounds create 10,000 units, but the list may hold at most 2 * (3 + 200) = 406 entries.
    // The factor of two allows gaps to build up to the number of live parts before they are
    // closed.
    EXPECT_LE(render.listedParts(), 2 * (live + PerRound)) << "gaps closed without a renderer";

    render.SetBackend(std::make_unique<NullRenderer>());
    line("White", {1.f, 1.f, 1.f, 1.f});
    engine.Step(Frame);
    // Once a frame is gathered the count must be exact: the camera, red, blue and white, with no
    // gaps left.
    EXPECT_EQ(render.listedParts(), live + 1);
    std::vector<glm::vec4> colours;
    const RenderFrame& f = render.frame();
    for (std::size_t v = 0; v < f.effects.size(); v += 6) colours.push_back(f.effects[v].color);
    EXPECT_EQ(colours, (std::vector<glm::vec4>{{1.f, 0.f, 0.f, 1.f}, {0.f, 0.f, 1.f, 1.f}, {1.f, 1.f, 1.f, 1.f}}))
        << "the effects that stayed keep their order, and a newcomer draws last";
}

TEST(RenderSystem, WithoutABackendTheRenderStageDrawsNothing) {
    Engine engine;
    engine.CreateObject("Camera").AddComponent<Camera>();
    RenderSystem& render = engine.Service<RenderSystem>();
    engine.Step(Frame);
    EXPECT_EQ(render.frame().views.size(), 0u);
    EXPECT_FALSE(render.ReadPixels().ok());
    // Both ways of reading a picture must report failure as a result here, since there is no
    // backend to take pixels from.
    EXPECT_FALSE(render.CaptureCamera(*engine.FindObject("Camera")->GetComponent<Camera>(), 8, 8).ok());
}

TEST(RenderSystem, CapturesACameraAtTheAskedSize) {
    Scene s;
    s.Add("Box", {0.f, 0.f, 10.f});
    // No step comes before this, so the capture has to gather the scene for itself. Its size is
    // independent of the window's.
    auto picture = s.render().CaptureCamera(*s.camera, 108, 192);
    ASSERT_TRUE(picture.ok()) << picture.error();
    EXPECT_EQ(picture.value().width, 108);
    EXPECT_EQ(picture.value().height, 192);
    // Four bytes per pixel: 108 * 192 * 4 = 82,944.
    EXPECT_EQ(picture.value().pixels.size(), 108u * 192u * 4u);
    EXPECT_EQ(s.backend->capturesTaken(), 1);
    EXPECT_EQ(s.backend->lastStats().instances, 1);
}

TEST(RenderSystem, SkipsRenderersOfUnknownOrEmptyMeshes) {
    Scene s;
    s.Add("NoSuchMesh", {0.f, 0.f, 10.f});
    s.Add("", {0.f, 0.f, 10.f});
    s.Add("Box", {0.f, 0.f, 10.f});
    const RenderFrame& f = s.Draw();
    // The two renderers without a usable mesh are passed over singly; the good one after them must
    // still be reached.
    EXPECT_EQ(f.stats.instances, 1);
    s.Draw();  // the warning is given once, not every frame; the frame still draws
    EXPECT_EQ(s.backend->framesDrawn(), 2);
}

TEST(RenderSystem, DrawsDetailNearAndItsStandInFarAndLeavesBothOffTheMap) {
    struct Case {
        float distance;
        bool detailDrawn;
        bool standInDrawn;
        const char* why;
    };
    const Case cases[] = {
        {10.f, true, false, "close: the parts"},
        {39.9f, true, false, "just inside the parts' reach"},
        {40.f, false, true, "the stand-in starts where the parts stop"},
        {119.f, false, true, "far, still the stand-in"},
        {121.f, false, false, "past the stand-in: too small to matter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Scene s;
        // The far plane moves out and the fog goes off, so the draw distances are the one thing
        // that can remove an object up to 121.
        s.camera->farClipPlane = 500.f;
        s.engine.Service<RenderSettings>().fog = false;
        MeshRenderer& detail = s.Add("Box", {0.f, 0.f, c.distance}, Colored(glm::vec4(1.f, 0.f, 0.f, 1.f)));
        detail.maxDrawDistance = 40.f;
        MeshRenderer& standIn = s.Add("Sphere", {0.f, 0.f, c.distance}, Colored(glm::vec4(0.f, 1.f, 0.f, 1.f)));
        standIn.minDrawDistance = 40.f;
        standIn.maxDrawDistance = 120.f;
        const RenderFrame& f = s.Draw();
        bool sawDetail = false, sawStandIn = false;
        for (const DrawBatch& b : f.batches) {
            sawDetail |= f.meshes->meshName(b.mesh) == "Box";
            sawStandIn |= f.meshes->meshName(b.mesh) == "Sphere";
        }
        EXPECT_EQ(sawDetail, c.detailDrawn);
        EXPECT_EQ(sawStandIn, c.standInDrawn);
    }

    // A map camera straight above sees buildings, not the figures' parts or stand-ins.
    Scene s;
    s.camera->orthographic = true;
    s.camera->orthographicSize = 30.f;
    // At a distance of 10 the box is well inside its limit of 40, so its absence comes from the
    // orthographic camera, which leaves out renderers with a draw distance limit. The cylinder has
    // none and stays.
    s.Add("Box", {0.f, 0.f, 10.f}).maxDrawDistance = 40.f;
    s.Add("Sphere", {0.f, 0.f, 10.f}).minDrawDistance = 40.f;
    s.Add("Cylinder", {0.f, 0.f, 10.f});
    const RenderFrame& f = s.Draw();
    ASSERT_EQ(f.batches.size(), 1u);
    EXPECT_EQ(f.meshes->meshName(f.batches[0].mesh), "Cylinder");
}

TEST(RenderSystem, LeavesOutWhatLiesWhollyPastTheFogButKeepsWhatReachesIntoIt) {
    Scene s;
    s.camera->farClipPlane = 1000.f;
    RenderSettings& look = s.engine.Service<RenderSettings>();
    look.fog = true;
    look.fogStart = 50.f;
    look.fogEnd = 200.f;
    // Depth counts with the box's extent: this one ends at 199.5, the next begins at 259.5, and
    // the long ground runs from 0 to 800, so its near part lies before the fog's end at 200.
    s.Add("Box", {0.f, 0.f, 199.f});                                                 // inside the fog's end
    s.Add("Box", {0.f, 0.f, 260.f});                                                 // wholly past it
    s.Add("Box", {0.f, -1.f, 400.f}).transform().SetLocalScale({50.f, 1.f, 800.f});  // a ground from here to there
    EXPECT_EQ(s.Draw().stats.instances, 2);
    look.fog = false;
    EXPECT_EQ(s.Draw().stats.instances, 3) << "without fog only the far plane limits the view";
}

TEST(RenderSystem, SendsOnlyTheLinePiecesInViewAndTheSafeCircleToTheBackend) {
    Scene s;
    SceneObject& o = s.engine.CreateObject("Outline");
    LineRenderer& line = o.AddComponent<LineRenderer>();
    line.SetPositionCount(3);
    line.SetPosition(0, {-1.f, 0.f, 10.f});
    line.SetPosition(1, {1.f, 0.f, 10.f});   // in front: drawn
    line.SetPosition(2, {1.f, 0.f, -30.f});  // running away behind the camera: dropped
    // Raising the count must keep the three points already set. Without a loop, four points make
    // three pieces: one in front, one crossing past the camera and one behind it.
    line.SetPositionCount(4);
    line.SetPosition(3, {-1.f, 0.f, -30.f});  // wholly behind
    RenderSettings& look = s.engine.Service<RenderSettings>();
    look.safeZoneOn = true;
    look.safeZoneCenter = {3.f, -4.f};
    look.safeZoneRadius = 25.f;
    const RenderFrame& f = s.Draw();
    ASSERT_EQ(f.views.size(), 1u);
    EXPECT_EQ(f.stats.effectQuads, 2) << "the piece in front and the one that starts in front";
    // Packed for the shader as the centre's two coordinates, the radius and an on switch, which is
    // why turning the zone off below is read from w.
    EXPECT_EQ(f.views[0].safeZone, glm::vec4(3.f, -4.f, 25.f, 1.f));
    EXPECT_EQ(f.views[0].safeTint, look.outsideTint);
    look.safeZoneOn = false;
    EXPECT_EQ(s.Draw().views[0].safeZone.w, 0.f) << "no match, no tint";
}

TEST(RenderSystem, TellsTheShaderWhichSurfaceAMaterialIs) {
    struct Case {
        const char* shader;
        ShaderSources::Surface surface;
        const char* why;
    };
    const Case cases[] = {
        {"Standard", ShaderSources::Surface::Lit, "the default"},
        {"UnlitColor", ShaderSources::Surface::Unlit, "any unlit shader"},
        {"Building", ShaderSources::Surface::Building, "windows and roofs"},
        {"RoadDashes", ShaderSources::Surface::RoadDashes, "lane lines"},
        {"RoadBars", ShaderSources::Surface::RoadBars, "crossings"},
        {"GroundMark", ShaderSources::Surface::GroundMark, "the shadow and team ring under a figure"},
    };
    for (const Case& c : cases) {
        Scene s;
        auto m = std::make_shared<Material>(c.shader);
        // Both colours are set for every shader, so the kinds without gaps must cope with a gap
        // colour they have no use for.
        m->SetColor("_Color", glm::vec4(0.9f, 0.9f, 0.9f, 1.f));
        m->SetColor("_GapColor", glm::vec4(0.2f, 0.3f, 0.4f, 1.f));
        s.Add("Box", {0.f, 0.f, 10.f}, m);
        const RenderFrame& f = s.Draw();
        ASSERT_EQ(f.instances.size(), 1u) << c.why;
        // The surface number travels as a float in the emission's fourth value; small whole
        // numbers are exact in a float, so plain equality holds.
        EXPECT_EQ(f.instances[0].emission.a, static_cast<float>(c.surface)) << c.why;
        ASSERT_EQ(f.batches.size(), 1u);
        EXPECT_EQ(f.batches[0].program, static_cast<int>(ShaderSources::ProgramFor(c.surface))) << c.why;
        if (c.surface == ShaderSources::Surface::RoadDashes || c.surface == ShaderSources::Surface::RoadBars) {
            // Road surfaces do not glow, so the emission's first three values carry the colour
            // between the markings.
            EXPECT_EQ(glm::vec3(f.instances[0].emission), glm::vec3(0.2f, 0.3f, 0.4f)) << "the gaps show the road";
        }
    }
}

// The window's swap shows a frame only once the next one has been gathered, so a GPU that draws
// after the calls return works alongside the next frame's logic; nothing is shown twice or lost.
TEST(RenderSystem, ShowsEachFrameOnceTheNextIsGatheredAndBeforeItIsDrawn) {
    Scene s;
    std::vector<int> shownAfterDrawing;  // frames the backend had drawn when each swap came
    // Recording the backend's count at each swap shows where the swap falls. During the second
    // draw it reads 1: the first frame is drawn and the second is not yet, so the swap comes
    // before the drawing.
    s.render().SetPresenter([&] { shownAfterDrawing.push_back(s.backend->framesDrawn()); });
    s.Draw();
    EXPECT_TRUE(shownAfterDrawing.empty()) << "nothing was drawn before the first frame";
    s.Draw();
    s.Draw();
    EXPECT_EQ(shownAfterDrawing, (std::vector<int>{1, 2}));
    s.render().PresentPending();
    // With nothing pending this call must do nothing; a second swap would add another 3 to the
    // list.
    s.render().PresentPending();
    EXPECT_EQ(shownAfterDrawing, (std::vector<int>{1, 2, 3})) << "the last frame is shown once";

    s.render().SetPresenter({});
    s.Draw();
    s.render().PresentPending();
    EXPECT_EQ(shownAfterDrawing.size(), 3u) << "without a presenter the caller shows its frames";
}

}  // namespace
}  // namespace horde
