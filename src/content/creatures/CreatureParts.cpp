#include "content/creatures/CreatureParts.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "content/creatures/CreatureAnimations.h"
#include "content/creatures/FigurePoser.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "game/creatures/AnimatorEventTransfer.h"
#include "game/creatures/CreatureAnimatorStateBehavior.h"
#include "game/creatures/FigurePaint.h"
#include "game/creatures/RagdollController.h"
#include "game/creatures/UnitController.h"

namespace horde {

namespace {
std::shared_ptr<Material> Paint(const char* shader, glm::vec4 color) {
    auto m = std::make_shared<Material>(shader);
    m->SetColor("_Color", color);
    return m;
}

// A crowd is hundreds of figures of eight parts each, and a software rasteriser pays per
// triangle: the parts are drawn only near a camera, farther away one box stands in for the
// whole figure, and past that the figure is too small to matter under the fog.
constexpr float DetailDistance = 40.f;
constexpr float StandInDistance = 120.f;

// Heads are the roundest part of a figure and the most numerous sphere; 48 triangles read as
// round at the size a head is ever seen.
constexpr const char* HeadMesh = "CreatureHead";
constexpr int HeadSegments = 8;
constexpr int HeadRings = 4;

MeshRenderer& Part(SceneObject& parent, const char* name, const char* mesh, glm::vec3 at, glm::vec3 scale,
                   std::shared_ptr<Material> material) {
    SceneObject& obj = parent.engine().CreateObject(name, &parent.transform());
    obj.transform().SetLocalPosition(at);
    obj.transform().SetLocalScale(scale);
    auto& r = obj.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.sharedMaterials = {std::move(material)};
    r.maxDrawDistance = DetailDistance;
    return r;
}

// The face: two eyes and a mouth, flat on the front of the head (+z, the way the figure looks),
// in the head's own space (a sphere of diameter 1), a hair in front of the sphere's facets. One
// mesh of three quads, so a face is one instance and six triangles.
constexpr const char* FaceMesh = "CreatureFace";
constexpr float FaceDepth = 0.51f;
// The ground mark under every figure: a flat square facing up, the shader draws the round
// shadow and the team's ring on it.
constexpr const char* GroundMarkMesh = "GroundMark";
// Above the ground and the road paint; units walk a little into the ground (the navigation
// mesh runs about a decimetre under the street), and a flat shadow floating that little over
// the ground does not show.
constexpr float GroundMarkLift = 0.16f;
constexpr float GroundMarkDiameter = 1.3f;  // metres for a figure of girth 1
constexpr float GroundMarkShadow = 0.45f;   // darkness of the shadow's middle

MeshData MakeFace() {
    MeshData m;
    auto quad = [&m](float x0, float y0, float x1, float y1) {
        const auto first = static_cast<std::uint16_t>(m.vertices.size());
        const glm::vec3 n(0.f, 0.f, 1.f);
        m.vertices.push_back({{x0, y0, FaceDepth}, n});
        m.vertices.push_back({{x1, y0, FaceDepth}, n});
        m.vertices.push_back({{x1, y1, FaceDepth}, n});
        m.vertices.push_back({{x0, y1, FaceDepth}, n});
        m.indices.insert(m.indices.end(),
                         {first, static_cast<std::uint16_t>(first + 1), static_cast<std::uint16_t>(first + 2), first,
                          static_cast<std::uint16_t>(first + 2), static_cast<std::uint16_t>(first + 3)});
    };
    quad(-0.27f, 0.04f, -0.09f, 0.2f);  // right eye
    quad(0.09f, 0.04f, 0.27f, 0.2f);    // left eye
    quad(-0.2f, -0.2f, 0.2f, -0.12f);   // mouth
    m.ComputeBounds();
    return m;
}

// An octagon round the unit circle of diameter 1 rather than the square: the shader draws
// nothing outside the circle, and the blended pixels are what a mark costs.
MeshData MakeGroundMark() {
    MeshData m;
    const glm::vec3 up(0.f, 1.f, 0.f);
    constexpr int Sides = 8;
    const float radius = 0.5f / std::cos(std::numbers::pi_v<float> / Sides);
    m.vertices.push_back({glm::vec3(0.f), up});
    for (int i = 0; i < Sides; ++i) {
        const float a = 2.f * std::numbers::pi_v<float> * (static_cast<float>(i) + 0.5f) / Sides;
        m.vertices.push_back({{radius * std::cos(a), 0.f, radius * std::sin(a)}, up});
    }
    // Counter-clockwise seen from above (+y): the centre, then the rim the other way round.
    for (int i = 0; i < Sides; ++i) {
        m.indices.insert(m.indices.end(),
                         {0, static_cast<std::uint16_t>(1 + (i + 1) % Sides), static_cast<std::uint16_t>(1 + i)});
    }
    m.ComputeBounds();
    return m;
}

void EnsureFigureMeshes(Engine& engine) {
    MeshLibrary& meshes = engine.Service<MeshLibrary>();
    if (meshes.Find(HeadMesh) < 0) meshes.Register(HeadMesh, MeshLibrary::MakeSphere(HeadSegments, HeadRings));
    if (meshes.Find(FaceMesh) < 0) meshes.Register(FaceMesh, MakeFace());
    if (meshes.Find(GroundMarkMesh) < 0) meshes.Register(GroundMarkMesh, MakeGroundMark());
}
}  // namespace

SceneObject& CreatureParts::Model(SceneObject& parent, SceneObject& target, bool zombie, const Look& look,
                                  MeshRenderer** body) {
    Engine& engine = parent.engine();
    SceneObject& model = engine.CreateObject("Model", &parent.transform());
    auto& animator = model.AddComponent<Animator>(zombie ? CreatureAnimations::Zombie() : CreatureAnimations::Human());
    animator.AddStateBehaviour<CreatureAnimatorStateBehavior>();
    model.AddComponent<AnimatorEventTransfer>().SetTarget(&target);
    model.AddComponent<FigurePoser>();

    // The parts hang from a pivot at the feet, which the poser turns to lay the whole figure down.
    SceneObject& pivot = engine.CreateObject("Body", &model.transform());
    EnsureFigureMeshes(engine);
    auto& paint = model.AddComponent<FigurePaint>();

    const float h = look.height;
    const float g = look.girth;
    // The torso carries the team colour of a zombie: its material mixes "_BloodColor" in.
    auto torso = Paint(zombie ? "ZombieSkin" : "Standard", look.shirt);
    if (zombie) torso->SetColor("_BloodColor", glm::vec4(0.f));
    MeshRenderer& chest = Part(pivot, "Torso", "Box", {0.f, 1.15f * h, 0.f}, {0.5f * g, 0.6f * h, 0.3f * g}, torso);
    paint.AddPart(chest, zombie);
    paint.AddPart(Part(pivot, "Hips", "Box", {0.f, 0.8f * h, 0.f}, {0.45f * g, 0.2f * h, 0.28f * g},
                       Paint("Standard", look.legs)),
                  false);
    MeshRenderer& head = Part(pivot, "Head", HeadMesh, {0.f, 1.65f * h, 0.f}, glm::vec3(0.32f * g + 0.02f),
                              Paint(zombie ? "ZombieSkin" : "Standard", look.skin));
    paint.AddPart(head, false);
    // Dark eyes and mouth on the front of the head, turning with it, so a figure shows which way
    // it looks; a zombie's are a sore red.
    MeshRenderer& face =
        Part(head.sceneObject(), "Face", FaceMesh, glm::vec3(0.f), glm::vec3(1.f),
             Paint("Unlit", zombie ? glm::vec4(0.32f, 0.03f, 0.03f, 1.f) : glm::vec4(0.1f, 0.07f, 0.06f, 1.f)));
    face.castShadows = false;
    face.maxDrawDistance = DetailDistance;
    face.boundsMin = {-0.3f, -0.25f, 0.45f};
    face.boundsMax = {0.3f, 0.25f, 0.55f};
    paint.AddPart(face, false);
    for (float side : {-1.f, 1.f}) {
        paint.AddPart(Part(pivot, side < 0 ? "LegL" : "LegR", "Box", {0.12f * side * g, 0.38f * h, 0.f},
                           {0.17f * g, 0.72f * h, 0.18f * g}, Paint("Standard", look.legs)),
                      false);
        paint.AddPart(
            Part(pivot, side < 0 ? "ArmL" : "ArmR", "Box", {0.33f * side * g, 1.12f * h, zombie ? 0.22f : 0.f},
                 zombie ? glm::vec3(0.13f * g, 0.13f * g, 0.6f * h) : glm::vec3(0.13f * g, 0.6f * h, 0.13f * g),
                 Paint("Standard", look.skin)),
            false);
    }
    if (look.hat.a > 0.f) {
        paint.AddPart(Part(pivot, "Hat", "Cylinder", {0.f, 1.86f * h, 0.f}, {0.36f * g, 0.12f, 0.36f * g},
                           Paint("Standard", look.hat)),
                      false);
    }
    // One box in the shirt's colour for the whole figure, from where the parts stop; it takes the
    // team colour with the torso.
    MeshRenderer& far = Part(pivot, "StandIn", "Box", {0.f, 0.92f * h, 0.f}, {0.5f * g, 1.84f * h, 0.3f * g}, torso);
    far.minDrawDistance = DetailDistance;
    far.maxDrawDistance = StandInDistance;
    paint.AddPart(far, zombie);

    // The ground mark hangs from the model, not the pivot, so it stays flat when the figure falls.
    auto markMaterial = std::make_shared<Material>("GroundMark");
    markMaterial->SetColor("_Color", glm::vec4(0.f));
    markMaterial->SetColor("_EmissionColor", glm::vec4(GroundMarkShadow, 0.f, 0.f, 1.f));
    markMaterial->SetTransparent();
    const float markSize = GroundMarkDiameter * g;
    MeshRenderer& mark =
        Part(model, "GroundMark", GroundMarkMesh, {0.f, GroundMarkLift, 0.f}, {markSize, 1.f, markSize}, markMaterial);
    mark.castShadows = false;
    mark.maxDrawDistance = DetailDistance;
    mark.boundsMin = {-0.5f, 0.f, -0.5f};
    mark.boundsMax = {0.5f, 0.01f, 0.5f};
    paint.SetGroundMark(mark);
    if (body) *body = &chest;
    return model;
}

MeshRenderer& CreatureParts::MinimapSign(SceneObject& parent) {
    SceneObject& obj = parent.engine().CreateObject("MinimapSign", &parent.transform());
    obj.SetLayer(parent.engine().NameToLayer("Minimap"));
    obj.transform().SetLocalPosition({0.f, 6.f, 0.f});
    obj.transform().SetLocalScale({2.2f, 0.05f, 2.2f});
    auto& r = obj.AddComponent<MeshRenderer>();
    r.mesh = "Cylinder";
    r.castShadows = false;
    r.sharedMaterials = {Paint("Unlit", glm::vec4(1.f))};
    return r;
}

ParticleEffect& CreatureParts::ChildEffect(SceneObject& parent, const char* name, const glm::vec3& at) {
    SceneObject& obj = parent.engine().CreateObject(name, &parent.transform());
    obj.SetLayer(parent.layer());
    obj.transform().SetLocalPosition(at);
    return obj.AddComponent<ParticleEffect>();
}

ParticleEffect& CreatureParts::Explosion(SceneObject& obj) {
    // About a hundred particles at the peak. Effects draw in the order of the tree, so the smoke
    // sits on the blast's own object and goes first, behind the fireball, the embers and a short
    // flash that shows over everything for the first few frames.
    auto& smoke = obj.AddComponent<ParticleEffect>();
    smoke.shape = ParticleEffect::Shape::Splash;
    smoke.emitRadius = 1.2f;  // a broad base round the fire
    smoke.startColor = glm::vec4(0.2f, 0.2f, 0.2f, 0.6f);
    smoke.endColor = glm::vec4(0.1f, 0.1f, 0.1f, 0.f);
    smoke.burstCount = 24;
    smoke.ratePerSecond = 0.f;
    smoke.speed = 2.f;
    smoke.gravity = -1.f;
    smoke.startSize = 1.5f;
    smoke.endSize = 4.f;
    // Gone just before the match removes the blast, two seconds after the bomb lands.
    smoke.particleLifetime = 1.8f;

    auto child = [&obj](const char* name, float height) -> ParticleEffect& {
        ParticleEffect& fx = ChildEffect(obj, name, {0.f, height, 0.f});
        fx.ratePerSecond = 0.f;
        return fx;
    };
    ParticleEffect& fire = child("Fire", 0.f);
    fire.startColor = glm::vec4(1.f, 0.75f, 0.28f, 1.f);
    fire.endColor = glm::vec4(0.3f, 0.28f, 0.26f, 0.f);
    fire.burstCount = 56;
    fire.speed = 7.f;
    fire.startSize = 1.3f;
    fire.endSize = 2.8f;
    fire.particleLifetime = 1.1f;

    ParticleEffect& embers = child("Embers", 0.3f);
    embers.shape = ParticleEffect::Shape::Splash;
    embers.startColor = glm::vec4(1.f, 0.62f, 0.18f, 1.f);
    embers.endColor = glm::vec4(0.7f, 0.15f, 0.05f, 0.f);
    embers.burstCount = 14;
    embers.speed = 10.f;
    embers.gravity = 12.f;
    embers.startSize = 0.3f;
    embers.endSize = 0.12f;
    embers.particleLifetime = 0.9f;

    ParticleEffect& flash = child("Flash", 0.8f);
    flash.startColor = glm::vec4(1.f, 0.98f, 0.88f, 1.f);
    flash.endColor = glm::vec4(1.f, 0.85f, 0.45f, 0.f);
    flash.burstCount = 6;
    flash.speed = 0.8f;
    flash.startSize = 3.2f;
    flash.endSize = 5.5f;
    flash.particleLifetime = 0.2f;
    return smoke;
}

AudioSource& CreatureParts::Voice(SceneObject& root) {
    auto& voice = root.AddComponent<AudioSource>();
    voice.playOnAwake = false;
    voice.spatialBlend = 1.f;
    voice.minDistance = 3.f;
    voice.maxDistance = 40.f;
    voice.rolloffMode = AudioRolloffMode::Linear;
    // Through the effects group, whose volume is the player's effect setting.
    voice.outputAudioMixerGroup = root.engine().Service<AudioSystem>().mixer().FindGroup("SoundFx");
    return voice;
}

NavAgent& CreatureParts::Agent(SceneObject& root, float radius, bool enabled) {
    auto& agent = root.AddComponent<NavAgent>();
    agent.SetRadius(radius);
    agent.SetHeight(1.8f);
    agent.SetAcceleration(24.f);
    agent.SetAngularSpeed(540.f);
    agent.SetStoppingDistance(0.2f);
    agent.SetAvoidance(NavAvoidance::Low);
    agent.SetEnabled(enabled);
    return agent;
}

RagdollController& CreatureParts::Ragdoll(SceneObject& model, float scale) {
    Engine& engine = model.engine();
    auto& ragdoll = model.AddComponent<RagdollController>();
    SceneObject& root = engine.CreateObject("RagdollRoot", &model.transform());
    root.transform().SetLocalPosition({0.f, 0.9f * scale, 0.f});
    root.SetActive(false);
    ragdoll._trfBoneRoot = &root;
    Rigidbody* previous = nullptr;
    const struct {
        const char* name;
        glm::vec3 at;
        float radius, height;
    } bones[] = {{"Pelvis", {0.f, 0.f, 0.f}, 0.22f, 0.5f},
                 {"Chest", {0.f, 0.45f, 0.f}, 0.24f, 0.6f},
                 {"Head", {0.f, 0.85f, 0.f}, 0.16f, 0.32f}};
    for (const auto& b : bones) {
        SceneObject& bone = engine.CreateObject(b.name, &root.transform());
        bone.SetLayer(engine.NameToLayer("Ragdoll"));
        bone.transform().SetLocalPosition(b.at * scale);
        auto& collider = bone.AddComponent<CapsuleCollider>(b.radius * scale, b.height * scale);
        auto& body = bone.AddComponent<Rigidbody>();
        body.SetMass(10.f * scale);
        ragdoll._colliders.emplace_back(&collider);
        ragdoll._rigidBodies.emplace_back(&body);
        if (previous) {
            auto& joint = bone.AddComponent<Joint>();
            joint.SetConnectedBody(previous);
            ragdoll._joints.emplace_back(&joint);
        }
        previous = &body;
    }
    return ragdoll;
}

void CreatureParts::Wire(UnitController& unit, SceneObject& model, MeshRenderer& sign, AudioSource& voice,
                         NavAgent* agent) {
    unit._animator = model.GetComponent<Animator>();
    unit._meshMinimapSign = &sign;
    unit._audioSource = &voice;
    unit._navMeshAgent = agent;
}

}  // namespace horde
