#include "game/creatures/FigurePaint.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace horde {

namespace {
// Built once: fading runs every frame for the figures in the camera's way and must not allocate.
const std::string BloodProperty = "_BloodColor";
const std::string TintProperty = "_ColorTint";
const std::string ColorProperty = "_Color";
const std::string EmissionProperty = "_EmissionColor";

void SetAlpha(Material& material, float alpha) {
    glm::vec4 c = material.GetColor(ColorProperty);
    if (c.a == alpha) return;
    c.a = alpha;
    material.SetColor(ColorProperty, c);
}
}  // namespace

void FigurePaint::AddPart(MeshRenderer& part, bool teamColoured) {
    _parts.emplace_back(&part);
    _teamColoured.push_back(teamColoured);
}

void FigurePaint::SetGroundMark(MeshRenderer& mark) {
    _groundMark = &mark;
    for (const auto& material : mark.sharedMaterials) {
        if (material) {
            _shadow = material->GetColor(EmissionProperty).r;
            break;
        }
    }
}

void FigurePaint::SetTeamColor(const Color& color) {
    // Alpha 0 lets the skin mix by its own share, the same on every screen.
    const Color blood(color.r, color.g, color.b, 0.f);
    for (std::size_t i = 0; i < _parts.size(); ++i) {
        MeshRenderer* part = _parts[i].get();
        if (!part || !_teamColoured[i]) continue;
        for (auto& material : part->materials()) {
            if (material) material->SetColor(BloodProperty, blood);
        }
    }
    // The skin takes the dimmed team colour; the ring shows the team's own, brighter one.
    const glm::vec3 ring = glm::min(glm::vec3(color) * RingBrightness, glm::vec3(1.f));
    _ring = Color(ring, RingAlpha);
    PaintMark();
}

void FigurePaint::ClearTeamColor() {
    _ring = Color(0.f);
    PaintMark();
}

void FigurePaint::SetTint(const Color& tint) {
    if (tint != _tint) {
        _tint = tint;
        PaintMark();
    }
    for (const Ref<MeshRenderer>& ref : _parts) {
        MeshRenderer* part = ref.get();
        if (!part) continue;
        for (auto& material : part->materials()) {
            if (material && material->GetColor(TintProperty) != tint) material->SetColor(TintProperty, tint);
        }
    }
}

void FigurePaint::SetFade(float alpha) {
    if (alpha == _fade) return;
    _fade = alpha;
    const bool solid = alpha >= 1.f;
    for (const Ref<MeshRenderer>& ref : _parts) {
        MeshRenderer* part = ref.get();
        if (!part) continue;
        for (auto& material : part->materials()) {
            if (!material) continue;
            if (solid) {
                material->SetOpaque();
            } else if (material->renderMode() != RenderMode::Transparent) {
                material->SetTransparent();
            }
            SetAlpha(*material, solid ? 1.f : alpha);
        }
    }
    PaintMark();
}

float FigurePaint::Top() const {
    float top = -std::numeric_limits<float>::infinity();
    for (const Ref<MeshRenderer>& ref : _parts) {
        const MeshRenderer* part = ref.get();
        if (!part) continue;
        const glm::mat4 m = part->transform().localToWorldMatrix();
        const glm::vec3 centre = 0.5f * (part->boundsMin + part->boundsMax);
        const glm::vec3 extent = 0.5f * (part->boundsMax - part->boundsMin);
        // The top of the turned box: the centre's height plus what each axis lifts it by.
        const float lift = std::abs(m[0][1]) * extent.x + std::abs(m[1][1]) * extent.y + std::abs(m[2][1]) * extent.z;
        top = std::max(top, (m * glm::vec4(centre, 1.f)).y + lift);
    }
    return top;
}

void FigurePaint::PaintMark() {
    MeshRenderer* mark = _groundMark.get();
    Material* material = mark ? mark->material() : nullptr;
    if (!material) return;
    // The ring's opacity rides in the colour's alpha; the shadow's strength in the emission's red.
    const Color ring(glm::vec3(_ring) * glm::vec3(_tint), _ring.a * _fade);
    if (material->GetColor(ColorProperty) != ring) material->SetColor(ColorProperty, ring);
    const Color shadow(_shadow * _fade, 0.f, 0.f, 1.f);
    if (material->GetColor(EmissionProperty) != shadow) material->SetColor(EmissionProperty, shadow);
}

namespace {
// The first paint below `obj`, passing over a model that is already on its way out (a screen
// that swaps models has the new one beside the old until the end of the frame).
FigurePaint* Below(const SceneObject& obj) {
    const Transform& t = obj.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        const SceneObject& child = t.GetChild(i)->sceneObject();
        if (child.destroyPending()) continue;
        if (auto* paint = child.GetComponent<FigurePaint>()) return paint;
        if (auto* paint = Below(child)) return paint;
    }
    return nullptr;
}
}  // namespace

FigurePaint* FigurePaint::Of(SceneObject& obj) {
    if (auto* paint = obj.GetComponentInParent<FigurePaint>()) return paint;
    return Below(obj);
}

}  // namespace horde
