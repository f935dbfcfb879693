#include "engine/render/UiDrawList.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/FontAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace horde {

namespace {

constexpr float PressedShade = 0.75f;       // a held button darkens to this share of its colour
constexpr float PlainCornerRadius = 6.f;    // canvas units, for images without a known sprite
constexpr float ButtonCornerRadius = 22.f;  // canvas units
constexpr float RingWidthShare = 0.16f;     // of the ring's radius
constexpr float KnobShare = 0.45f;          // of the joystick's radius

void CollectCanvases(SceneObject& o, std::vector<Canvas*>& out) {
    if (!o.activeInHierarchy()) return;
    if (auto* c = o.GetComponent<Canvas>(); c && c->enabled()) {
        out.push_back(c);
        return;  // a nested canvas draws in its parent's walk
    }
    for (std::size_t i = 0; i < o.transform().childCount(); ++i)
        CollectCanvases(o.transform().GetChild(i)->sceneObject(), out);
}

}  // namespace

void UiDrawList::Clear() {
    _vertices.clear();
    _commands.clear();
    _textures.clear();
    _quads = 0;
    _glyphs = 0;
}

void UiDrawList::AddQuad(int texture, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color,
                         glm::vec4 params) {
    if (_commands.empty() || _commands.back().texture != texture)
        _commands.push_back({texture, static_cast<std::uint32_t>(_vertices.size()), 0});
    const glm::vec2 half = 0.5f * (max - min);
    const glm::vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    const glm::vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    for (int k : {0, 1, 2, 0, 2, 3}) {
        UiVertex v;
        v.position = corners[k];
        v.local = corners[k] - (min + half);
        v.halfSize = half;
        v.uv = uvs[k];
        v.color = color;
        v.params = params;
        _vertices.push_back(v);
    }
    _commands.back().vertexCount += 6;
}

void UiDrawList::AddShape(UiShape shape, glm::vec2 min, glm::vec2 max, glm::vec4 color, float radius, int fillMethod,
                          float fillAmount) {
    if (color.a <= 0.f || max.x <= min.x || max.y <= min.y) return;
    // Shapes sample nothing, so they join whatever texture run is open and cost no extra draw.
    const int texture = _commands.empty() ? -1 : _commands.back().texture;
    AddQuad(texture, min, max, glm::vec2(0.f), glm::vec2(1.f), color,
            glm::vec4(static_cast<float>(shape), radius, static_cast<float>(fillMethod), fillAmount));
    ++_quads;
}

void UiDrawList::AddGlyph(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color) {
    if (color.a <= 0.f) return;
    AddQuad(-1, min, max, uvMin, uvMax, color, glm::vec4(static_cast<float>(UiShape::Glyph), 0.f, 0.f, 1.f));
    ++_glyphs;
}

void UiDrawList::AddTexture(std::string_view renderTarget, glm::vec2 min, glm::vec2 max, glm::vec4 color) {
    if (color.a <= 0.f || max.x <= min.x || max.y <= min.y) return;
    auto it = std::find(_textures.begin(), _textures.end(), renderTarget);
    const int index = static_cast<int>(it - _textures.begin());
    if (it == _textures.end()) _textures.emplace_back(renderTarget);
    // Render targets hold their bottom row first, so the top of the quad takes v = 1.
    AddQuad(index, min, max, glm::vec2(0.f, 1.f), glm::vec2(1.f, 0.f), color,
            glm::vec4(static_cast<float>(UiShape::Texture), 0.f, 0.f, 1.f));
    ++_quads;
}

void UiDrawList::Build(Engine& engine, TextRenderer& text) {
    _canvases.clear();
    for (auto* roots : {&engine.sceneRoots(), &engine.keptRoots()})
        for (auto& r : *roots) CollectCanvases(*r, _canvases);
    std::stable_sort(_canvases.begin(), _canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : _canvases)
        Walk(c->sceneObject(), 1.f, c->scaleFactor(),
             glm::vec2(static_cast<float>(engine.screen().width), static_cast<float>(engine.screen().height)), text);
}

void UiDrawList::Walk(SceneObject& o, float alpha, float scale, glm::vec2 screen, TextRenderer& text) {
    if (!o.activeInHierarchy()) return;
    if (auto* group = o.GetComponent<FadingGroup>(); group && group->enabled()) alpha *= group->alpha();
    if (alpha <= 0.f) return;  // nothing below a fully faded group shows

    const RectTransform* rt = o.GetComponent<RectTransform>();
    for (const auto& owned : o.components()) {
        Component* c = owned.get();
        if (!c->enabled()) continue;
        if (auto* image = dynamic_cast<Image*>(c)) {
            if (!rt) continue;
            const RectTransform::Rect r = rt->screenRect();
            glm::vec4 color = image->color;
            color.a *= alpha;
            if (const Button* b = o.GetComponent<Button>(); b && b->pressed())
                color = glm::vec4(glm::vec3(color) * PressedShade, color.a);
            const std::string& sprite = image->sprite;
            const int fill = static_cast<int>(image->fillMethod);
            const float amount = image->fillMethod == Image::FillMethod::None ? 1.f : image->fillAmount();
            const float shortSide = std::min(r.size().x, r.size().y);
            if (sprite.starts_with(RenderTargetPrefix)) {
                AddTexture(std::string_view(sprite).substr(RenderTargetPrefix.size()), r.min, r.max, color);
            } else if (sprite == "UI/Circle") {
                AddShape(UiShape::Circle, r.min, r.max, color, 0.f, fill, amount);
            } else if (sprite == "UI/Ring") {
                AddShape(UiShape::Ring, r.min, r.max, color, 0.5f * shortSide * RingWidthShare, fill, amount);
            } else if (sprite == "UI/BloodSplash") {
                AddShape(UiShape::Blob, r.min, r.max, color, 0.f, fill, amount);
            } else if (sprite == "UI/Button") {
                AddShape(UiShape::RoundedRect, r.min, r.max, color,
                         std::min(ButtonCornerRadius * scale, 0.35f * shortSide), fill, amount);
            } else {
                // A plain panel; one that spans the whole screen one way is a cover or a bar
                // and keeps square corners, so nothing shows through at the screen's edges.
                const bool spans = r.min.x <= 0.f && r.max.x >= screen.x - 0.5f;
                const bool spansTall = r.min.y <= 0.f && r.max.y >= screen.y - 0.5f;
                const float radius = spans || spansTall ? 0.f : std::min(PlainCornerRadius * scale, 0.25f * shortSide);
                AddShape(UiShape::RoundedRect, r.min, r.max, color, radius, fill, amount);
            }
        } else if (auto* label = dynamic_cast<TextLabel*>(c)) {
            if (!rt || label->text().empty()) continue;
            const RectTransform::Rect r = rt->screenRect();
            TextStyle style;
            style.pixelSize = label->fontSize * scale;
            style.bold = label->bold;
            style.alignment = label->alignment;
            style.wrap = label->wrap;
            style.color = label->color;
            style.color.a *= alpha;
            text.Layout(label->text(), style, r.min, r.max, _layout);
            const float inv = 1.f / static_cast<float>(FontAtlas::Size);
            for (const TextLayout::Glyph& g : _layout.glyphs)
                AddGlyph(g.min, g.max, g.uvMin * inv, g.uvMax * inv, g.color);
        } else if (auto* stick = dynamic_cast<Joystick*>(c)) {
            if (!stick->dragging()) continue;
            const float radius = stick->radius * scale;
            const glm::vec2 origin = stick->origin();
            glm::vec2 knob = stick->knob() - origin;
            if (glm::length(knob) > radius) knob *= radius / glm::length(knob);
            const glm::vec2 ringHalf(radius), knobHalf(radius * KnobShare);
            AddShape(UiShape::Ring, origin - ringHalf, origin + ringHalf, glm::vec4(1.f, 1.f, 1.f, 0.45f * alpha),
                     radius * RingWidthShare);
            AddShape(UiShape::Circle, origin + knob - knobHalf, origin + knob + knobHalf,
                     glm::vec4(1.f, 1.f, 1.f, 0.6f * alpha));
        }
    }
    for (std::size_t i = 0; i < o.transform().childCount(); ++i)
        Walk(o.transform().GetChild(i)->sceneObject(), alpha, scale, screen, text);
}

}  // namespace horde
