#include "engine/render/UiDrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/FontAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/TextFieldLayout.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextLabel.h"

namespace horde {

namespace {

constexpr float PressedShade = 0.75f;       // a held button darkens to this share of its colour
constexpr float PlainCornerRadius = 6.f;    // canvas units, for images without a known sprite
constexpr float ButtonCornerRadius = 22.f;  // canvas units
constexpr float RingWidthShare = 0.16f;     // of the ring's radius
constexpr float KnobShare = 0.45f;          // of the joystick's radius

const glm::vec4 DropDownPanel{0.12f, 0.13f, 0.16f, 0.94f};  // a drop-down without its own image
const glm::vec4 DropDownAccent{0.30f, 0.55f, 0.95f, 1.f};   // the selected row leans towards this
constexpr float DropDownAccentShare = 0.6f;
constexpr float DropDownTextShare = 0.45f;        // of the box's (or a row's) height
constexpr float DropDownPadding = 14.f;           // canvas units, text and marker from the box's sides
constexpr float DropDownMarkerShare = 0.32f;      // of the box's height
constexpr const char* DropDownMarker = "\u25BC";  // a down-pointing triangle

constexpr float CaretWidth = 2.f;         // canvas units
constexpr float CaretInsetShare = 0.12f;  // of the line height, kept clear above and below
constexpr double CaretPeriod = 1.0;       // seconds of real time, shown for the first half
const glm::vec4 SelectionColor{0.30f, 0.55f, 0.95f, 0.55f};

// Dark text on a light box, light text on a dark one.
glm::vec4 TextColorOn(glm::vec4 panel) {
    const float luma = 0.299f * panel.r + 0.587f * panel.g + 0.114f * panel.b;
    return luma > 0.6f ? glm::vec4(0.08f, 0.08f, 0.1f, 1.f) : glm::vec4(0.95f, 0.95f, 0.97f, 1.f);
}

}  // namespace

void UiDrawList::Clear() {
    _vertices.clear();
    _commands.clear();
    _heldPanels.clear();
    _heldText.clear();
    _heldTextRects.clear();
    _heldPanelPixels = 0.f;
    _textures.clear();
    _quads = 0;
    _glyphs = 0;
}

float UiDrawList::CommandPixels(const UiDrawCommand& c) const {
    float pixels = 0.f;
    for (std::uint32_t v = c.firstVertex; v + 2 < c.firstVertex + c.vertexCount; v += 6) {
        const glm::vec2 a = _vertices[v].position, b = _vertices[v + 2].position;  // opposite corners
        pixels += std::abs((b.x - a.x) * (b.y - a.y));
    }
    return pixels;
}

UiProgram UiDrawList::ProgramFor(const glm::vec4& params) {
    // The shape and the fill method ride in the parameters as small whole numbers, never negative,
    // so adding a half before truncating rounds them to the nearest.
    const int shape = static_cast<int>(params.x + 0.5f);  // NOLINT(bugprone-incorrect-roundings)
    if (shape == static_cast<int>(UiShape::Texture)) return UiProgram::Picture;
    if (shape == static_cast<int>(UiShape::Glyph)) return UiProgram::Text;
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): 3 is Image::FillMethod::Radial360
    const bool radial = static_cast<int>(params.z + 0.5f) == 3 && params.w < 1.f;
    const bool rare = shape == static_cast<int>(UiShape::Blob) || shape == static_cast<int>(UiShape::Vignette);
    return rare || radial ? UiProgram::Fancy : UiProgram::Basic;
}

namespace {
/// Basic, Text and Fancy by cost; -1 for Picture, which draws nothing of the others.
int Rank(UiProgram p) {
    switch (p) {
        case UiProgram::Basic: return 0;
        case UiProgram::Text: return 1;
        case UiProgram::Fancy: return 2;
        case UiProgram::Picture: break;
    }
    return -1;
}
}  // namespace

bool UiDrawList::Covers(UiProgram costly, UiProgram cheap) {
    if (costly == cheap) return true;
    return Rank(cheap) >= 0 && Rank(costly) > Rank(cheap);
}

float UiDrawList::MaxCheaperPixels(UiProgram costly) {
    // A splash's build costs several times a panel's per pixel, yet splashes are rare and a few
    // small panels beside one are cheaper shaded with it than drawn apart. The text build only
    // adds the atlas read, but text is everywhere: panels above a button's size keep their own.
    return costly == UiProgram::Fancy ? 24000.f : 3000.f;
}

void UiDrawList::SetClip(glm::vec2 min, glm::vec2 max) {
    _clipMin = min;
    _clipMax = max;
}

void UiDrawList::ClearClip() {
    _clipMin = glm::vec2(-1e30f);
    _clipMax = glm::vec2(1e30f);
}

bool UiDrawList::AddQuad(int texture, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color,
                         glm::vec4 params) {
    // The cut quad keeps the whole quad's centre and half size, so the fragment stage still
    // rebuilds the uncut shape and only the part inside the clip shows; uvs follow the cut.
    const glm::vec2 lo = glm::max(min, _clipMin);
    const glm::vec2 hi = glm::min(max, _clipMax);
    if (hi.x <= lo.x || hi.y <= lo.y) return false;
    const glm::vec2 span = glm::max(max - min, glm::vec2(1e-6f));
    const glm::vec2 uvLo = uvMin + (uvMax - uvMin) * (lo - min) / span;
    const glm::vec2 uvHi = uvMin + (uvMax - uvMin) * (hi - min) / span;

    const UiProgram program = ProgramFor(params);
    const float pixels = (hi.x - lo.x) * (hi.y - lo.y);
    const glm::vec2 half = 0.5f * (max - min);
    const glm::vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    const glm::vec2 uvs[4] = {uvLo, {uvHi.x, uvLo.y}, uvHi, {uvLo.x, uvHi.y}};
    UiVertex quad[6];
    int n = 0;
    for (int k : {0, 1, 2, 0, 2, 3}) {
        UiVertex& v = quad[n++];
        v.position = corners[k];
        v.local = corners[k] - (min + half);
        v.halfSize = half;
        v.uv = uvs[k];
        v.color = color;
        v.params = params;
    }

    // A small panel or label beside a splash joins the splash's run instead (see Append).
    const bool heldNothing = _heldPanels.empty() && _heldText.empty();
    const bool afterFancy = heldNothing && !_commands.empty() && _commands.back().program == UiProgram::Fancy &&
                            _commands.back().texture == texture &&
                            _commands.back().cheaperPixels + pixels <= MaxCheaperPixels(UiProgram::Fancy);
    if (texture < 0 && (program == UiProgram::Basic || program == UiProgram::Text) && !afterFancy) {
        if (program == UiProgram::Basic) {
            const glm::vec4 r(lo, hi);
            const bool coversText = std::any_of(_heldTextRects.begin(), _heldTextRects.end(), [&](const glm::vec4& t) {
                return r.x < t.z && t.x < r.z && r.y < t.w && t.y < r.w;
            });
            if (coversText) FlushHeld();
            _heldPanels.insert(_heldPanels.end(), quad, quad + 6);
            _heldPanelPixels += pixels;
        } else {
            _heldText.insert(_heldText.end(), quad, quad + 6);
            _heldTextRects.emplace_back(lo, hi);
        }
        return true;
    }
    FlushHeld();
    Append(texture, program, quad, 6, pixels);
    return true;
}

void UiDrawList::FlushHeld() {
    if (!_heldPanels.empty()) Append(-1, UiProgram::Basic, _heldPanels.data(), _heldPanels.size(), _heldPanelPixels);
    if (!_heldText.empty()) Append(-1, UiProgram::Text, _heldText.data(), _heldText.size(), 0.f);
    _heldPanels.clear();
    _heldText.clear();
    _heldTextRects.clear();
    _heldPanelPixels = 0.f;
}

void UiDrawList::Append(int texture, UiProgram program, const UiVertex* quads, std::size_t count, float pixels) {
    bool joined = false;
    if (!_commands.empty() && _commands.back().texture == texture) {
        UiDrawCommand& open = _commands.back();
        joined = open.program == program;
        const bool openCovers = Covers(open.program, program);
        if (!joined && (openCovers || Covers(program, open.program))) {
            // The costlier build takes the run: either these quads join it, or the run so far
            // moves up to their build and all of it counts as shaded above its need.
            const float cheaper = openCovers ? open.cheaperPixels + pixels : CommandPixels(open);
            const UiProgram costly = openCovers ? open.program : program;
            if (cheaper <= MaxCheaperPixels(costly)) {
                open.cheaperPixels = cheaper;
                open.program = costly;
                joined = true;
            }
        }
    }
    if (!joined) _commands.push_back({texture, program, 0.f, static_cast<std::uint32_t>(_vertices.size()), 0});
    _vertices.insert(_vertices.end(), quads, quads + count);
    _commands.back().vertexCount += static_cast<std::uint32_t>(count);
}

void UiDrawList::AddShape(UiShape shape, glm::vec2 min, glm::vec2 max, glm::vec4 color, float radius, int fillMethod,
                          float fillAmount) {
    if (color.a <= 0.f || max.x <= min.x || max.y <= min.y) return;
    // Shapes sample nothing, so they join whatever texture run of their program is open and cost
    // no extra draw.
    const glm::vec4 params(static_cast<float>(shape), radius, static_cast<float>(fillMethod), fillAmount);
    const bool joins = !_commands.empty() && _commands.back().program == ProgramFor(params);
    const int texture = joins ? _commands.back().texture : -1;
    if (AddQuad(texture, min, max, glm::vec2(0.f), glm::vec2(1.f), color, params)) ++_quads;
}

void UiDrawList::AddGlyph(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color) {
    if (color.a <= 0.f) return;
    if (AddQuad(-1, min, max, uvMin, uvMax, color, glm::vec4(static_cast<float>(UiShape::Glyph), 0.f, 0.f, 1.f))) {
        ++_glyphs;
    }
}

void UiDrawList::AddTexture(std::string_view renderTarget, glm::vec2 min, glm::vec2 max, glm::vec4 color) {
    if (color.a <= 0.f || max.x <= min.x || max.y <= min.y) return;
    auto it = std::find(_textures.begin(), _textures.end(), renderTarget);
    const int index = static_cast<int>(it - _textures.begin());
    if (it == _textures.end()) _textures.emplace_back(renderTarget);
    // Render targets hold their bottom row first, so the top of the quad takes v = 1.
    if (AddQuad(index, min, max, glm::vec2(0.f, 1.f), glm::vec2(1.f, 0.f), color,
                glm::vec4(static_cast<float>(UiShape::Texture), 0.f, 0.f, 1.f))) {
        ++_quads;
    }
}

void UiDrawList::Build(Engine& engine, TextRenderer& text) {
    Canvas::CollectShown(engine, _canvases);
    _realTime = engine.time().unscaledTime;
    const glm::vec2 screen(static_cast<float>(engine.screen().width), static_cast<float>(engine.screen().height));
    for (Canvas* c : _canvases) {
        _openLists.clear();
        ClearClip();
        Walk(c->sceneObject(), 1.f, c->scaleFactor(), screen, text);
        // Open lists hang over whatever their canvas drew after them, and out of any scroll list.
        ClearClip();
        for (const OpenList& open : _openLists) AddDropDownList(*open.drop, open.alpha, open.scale, text);
    }
    _openLists.clear();
    _fieldView = {};
    FlushHeld();
}

void UiDrawList::AddText(std::string_view str, const TextStyle& style, glm::vec2 min, glm::vec2 max,
                         TextRenderer& renderer) {
    renderer.Layout(str, style, min, max, _layout);
    const float inv = 1.f / static_cast<float>(FontAtlas::Size);
    if (style.outlineWidth > 0.f && style.outlineColor.a > 0.f) {
        // The rim: every glyph stamped in the outline's colour at eight points round it, all of
        // them under the letters, so one letter's rim never covers its neighbour. The stamps
        // are glyphs of the same run, so an outline costs no draw of its own.
        const float w = style.outlineWidth;
        const float d = w * 0.70710678f;
        const glm::vec2 offsets[8] = {{w, 0.f}, {-w, 0.f}, {0.f, w}, {0.f, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
        for (const TextLayout::Glyph& g : _layout.glyphs) {
            const glm::vec4 rim(glm::vec3(style.outlineColor), style.outlineColor.a * g.color.a);
            for (const glm::vec2& o : offsets) AddGlyph(g.min + o, g.max + o, g.uvMin * inv, g.uvMax * inv, rim);
        }
    }
    for (const TextLayout::Glyph& g : _layout.glyphs) AddGlyph(g.min, g.max, g.uvMin * inv, g.uvMax * inv, g.color);
}

void UiDrawList::AddDropDownBox(const DropDown& drop, glm::vec4 color, float alpha, float scale, TextRenderer& text) {
    const RectTransform* rt = drop.sceneObject().GetComponent<RectTransform>();
    if (!rt) return;
    const RectTransform::Rect r = rt->screenRect();
    const float height = r.size().y;
    color.a *= alpha;
    AddShape(UiShape::RoundedRect, r.min, r.max, color, std::min(PlainCornerRadius * scale, 0.25f * height));

    const float pad = DropDownPadding * scale;
    const float markerSize = DropDownMarkerShare * height;
    TextStyle style;
    style.wrap = false;
    style.color = TextColorOn(color);
    style.color.a *= alpha;
    style.alignment = TextAlignment::Right;
    style.pixelSize = markerSize;
    AddText(DropDownMarker, style, r.min, r.max - glm::vec2(pad, 0.f), text);
    if (drop.options.empty()) return;
    style.alignment = TextAlignment::Left;
    style.pixelSize = DropDownTextShare * height;
    const std::string& label = drop.options[static_cast<std::size_t>(drop.value())];
    AddText(label, style, r.min + glm::vec2(pad, 0.f), r.max - glm::vec2(2.f * pad + markerSize, 0.f), text);
}

void UiDrawList::AddDropDownList(const DropDown& drop, float alpha, float scale, TextRenderer& text) {
    const SceneObject& o = drop.sceneObject();
    const RectTransform* rt = o.GetComponent<RectTransform>();
    if (!rt) return;
    const RectTransform::Rect box = rt->screenRect();
    const Image* image = o.GetComponent<Image>();
    glm::vec4 base = image && image->enabled() ? image->color : DropDownPanel;
    base.a *= alpha;
    const glm::vec4 selected(glm::mix(glm::vec3(base), glm::vec3(DropDownAccent), DropDownAccentShare), base.a);
    // The same geometry as DropDown's own hit test: rows straight below the box.
    const float row = drop.rowPixels();
    const float pad = DropDownPadding * scale;
    TextStyle style;
    style.wrap = false;
    style.alignment = TextAlignment::Left;
    style.pixelSize = DropDownTextShare * row;
    for (std::size_t i = 0; i < drop.options.size(); ++i) {
        const glm::vec2 min(box.min.x, box.max.y + row * static_cast<float>(i));
        const glm::vec2 max(box.max.x, min.y + row);
        const glm::vec4 fill = static_cast<int>(i) == drop.value() ? selected : base;
        AddShape(UiShape::RoundedRect, min, max, fill, std::min(PlainCornerRadius * scale, 0.25f * row));
        style.color = TextColorOn(fill);
        style.color.a *= alpha;
        AddText(drop.options[i], style, min + glm::vec2(pad, 0.f), max - glm::vec2(pad, 0.f), text);
    }
}

void UiDrawList::AddCaret(const TextInput& input, float alpha, float scale, TextRenderer& text) {
    const TextLabel* label = input.textComponent.get();
    if (!label || !_field.Build(input, scale, text)) return;
    const float lineHeight = _field.lineHeight();
    if (input.hasSelection()) {
        // The selection sits behind its text (the label is drawn after the field), one band
        // per line it covers.
        glm::vec2 from = _field.PositionOf(input.selectionStart());
        const glm::vec2 to = _field.PositionOf(input.selectionEnd());
        glm::vec4 band = SelectionColor;
        band.a *= alpha;
        if (from.y < to.y - 0.5f) {
            // Across lines: from the start to the label's right edge, then up to the end.
            const RectTransform* rt = label->sceneObject().GetComponent<RectTransform>();
            const float right = rt ? rt->screenRect().max.x : to.x;
            const float left = rt ? rt->screenRect().min.x : from.x;
            AddShape(UiShape::RoundedRect, from, {right, from.y + lineHeight}, band);
            if (to.y - from.y > lineHeight + 0.5f) {
                AddShape(UiShape::RoundedRect, {left, from.y + lineHeight}, {right, to.y}, band);
            }
            from = {left, to.y};
        }
        AddShape(UiShape::RoundedRect, from, {to.x, to.y + lineHeight}, band);
    }
    if (std::fmod(_realTime - input.caretBlinkStart(), CaretPeriod) >= 0.5 * CaretPeriod) return;
    glm::vec4 color = label->color;
    color.a *= alpha;
    const glm::vec2 at = _field.PositionOf(input.caret());
    const float inset = CaretInsetShare * lineHeight;
    const float w = std::max(1.f, CaretWidth * scale);
    AddShape(UiShape::RoundedRect, {at.x, at.y + inset}, {at.x + w, at.y + lineHeight - inset}, color);
}

void UiDrawList::Walk(SceneObject& o, float alpha, float scale, glm::vec2 screen, TextRenderer& text) {
    if (!o.activeInHierarchy()) return;
    if (auto* group = o.GetComponent<FadingGroup>(); group && group->enabled()) alpha *= group->alpha();
    if (alpha <= 0.f) return;  // nothing below a fully faded group shows

    const RectTransform* rt = o.GetComponent<RectTransform>();
    const DropDown* drop = o.GetComponent<DropDown>();
    if (drop && !drop->enabled()) drop = nullptr;
    // A text field shows its text, caret and selection only across its label's box, and its
    // label moved by the field's scroll; the label is the field's child or on the field itself.
    const FieldView outerField = _fieldView;
    if (const TextInput* field = o.GetComponent<TextInput>(); field && field->enabled()) {
        const TextLabel* shown = field->textComponent.get();
        if (const RectTransform* box = shown ? shown->sceneObject().GetComponent<RectTransform>() : nullptr) {
            const RectTransform::Rect r = box->screenRect();
            _fieldView = {shown, field->focused(), field->scroll() * scale, r.min.x, r.max.x};
        }
    }
    for (const auto& owned : o.components()) {
        Component* c = owned.get();
        if (!c->enabled()) continue;
        if (auto* image = dynamic_cast<Image*>(c)) {
            if (!rt || drop) continue;  // a drop-down draws its box in its image's colour
            const RectTransform::Rect r = rt->screenRect();
            glm::vec4 color = image->color;
            color.a *= alpha;
            if (const Button* b = o.GetComponent<Button>(); b && b->pressed()) {
                color = glm::vec4(glm::vec3(color) * PressedShade, color.a);
            }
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
            } else if (sprite == "UI/Vignette") {
                AddShape(UiShape::Vignette, r.min, r.max, color, 0.f, fill, amount);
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
            style.outlineColor = label->outlineColor;
            style.outlineWidth = label->outlineWidth * scale;
            style.ellipsis = label->ellipsis;
            if (label == _fieldView.label) {
                style.ellipsis = style.ellipsis || !_fieldView.editing;
                const glm::vec2 clipMin = _clipMin, clipMax = _clipMax;
                ClipToField();
                const glm::vec2 shift(_fieldView.shift, 0.f);
                AddText(label->text(), style, r.min - shift, r.max - shift, text);
                SetClip(clipMin, clipMax);
            } else {
                AddText(label->text(), style, r.min, r.max, text);
            }
        } else if (auto* dd = dynamic_cast<DropDown*>(c)) {
            const Image* image = o.GetComponent<Image>();
            AddDropDownBox(*dd, image && image->enabled() ? image->color : DropDownPanel, alpha, scale, text);
            if (dd->expanded() && !dd->options.empty()) _openLists.push_back({dd, alpha, scale});
        } else if (auto* field = dynamic_cast<TextInput*>(c)) {
            if (!field->focused()) continue;
            const glm::vec2 clipMin = _clipMin, clipMax = _clipMax;
            if (field->textComponent.get() == _fieldView.label) ClipToField();
            AddCaret(*field, alpha, scale, text);
            SetClip(clipMin, clipMax);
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
    // A scroll list shows its sliding content only through its viewport; nested lists clip
    // to the overlap of both.
    const glm::vec2 outerMin = _clipMin, outerMax = _clipMax;
    if (const ScrollList* scroll = o.GetComponent<ScrollList>(); scroll && scroll->enabled() && rt) {
        const RectTransform::Rect view = rt->screenRect();
        SetClip(glm::max(view.min, outerMin), glm::min(view.max, outerMax));
    }
    for (std::size_t i = 0; i < o.transform().childCount(); ++i) {
        Walk(o.transform().GetChild(i)->sceneObject(), alpha, scale, screen, text);
    }
    SetClip(outerMin, outerMax);
    _fieldView = outerField;
}

void UiDrawList::ClipToField() {
    SetClip({std::max(_clipMin.x, _fieldView.left), _clipMin.y}, {std::min(_clipMax.x, _fieldView.right), _clipMax.y});
}

}  // namespace horde
