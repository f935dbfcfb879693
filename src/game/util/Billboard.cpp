/*
 * Pins a canvas rectangle to a world point by projecting that point once per frame. LateUpdate
 * asks ScreenCamera for the cached camera, tests distance and projection, then converts the pixel
 * to canvas units and places the target. A missing camera, canvas or usable screen size hides the
 * target just as a point out of view does.
 */
#include "game/util/Billboard.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace horde {

namespace {

// The camera that draws the screen: an active perspective camera without a render target, the
// one drawn last (highest depth) when there are several.
void SearchScreenCamera(SceneObject& o, Camera*& best) {
    // An inactive object ends the walk here, since nothing below it can be active in the
    // hierarchy.
    if (!o.activeInHierarchy()) return;
    // The depth test is strict, so between cameras of equal depth the first one found stays.
    if (auto* c = o.GetComponent<Camera>();
        c && c->enabled() && !c->orthographic && c->renderTarget.empty() && (!best || c->depth > best->depth)) {
        best = c;
    }
    for (std::size_t i = 0; i < o.transform().childCount(); ++i) {
        SearchScreenCamera(o.transform().GetChild(i)->sceneObject(), best);
    }
}

Canvas* CanvasAbove(Transform* t) {
    for (; t; t = t->parent()) {
        if (auto* c = t->sceneObject().GetComponent<Canvas>()) return c;
    }
    return nullptr;
}

}  // namespace

bool Billboard::Project(const Camera& camera, glm::vec2 screen, const glm::vec3& world, glm::vec2& pixel) {
    const float aspect = screen.y > 0.f ? screen.x / screen.y : 1.f;
    const glm::vec4 clip = camera.ProjectionMatrix(aspect) * camera.ViewMatrix() * glm::vec4(world, 1.f);
    // Under a perspective projection w shrinks to zero at the camera and is negative behind it;
    // dividing by it would blow up or mirror the point.
    if (clip.w <= 1e-4f) return false;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // NDC y points up and pixel y down, hence the flipped sign: on 1080x1920, ndc (0, 0.5) becomes
    // pixel (540, 480).
    pixel = glm::vec2((ndc.x * 0.5f + 0.5f) * screen.x, (0.5f - ndc.y * 0.5f) * screen.y);
    return true;
}

Camera* Billboard::ScreenCamera() {
    // Cameras change only between matches, so the search runs when the last one went away.
    Camera* cached = _camera.get();
    if (cached && cached->enabled() && cached->sceneObject().activeInHierarchy()) return cached;
    Camera* best = FindScreenCamera(engine());
    _camera = best;
    return best;
}

Camera* Billboard::FindScreenCamera(Engine& engine) {
    Camera* best = nullptr;
    for (auto* roots : {&engine.sceneRoots(), &engine.keptRoots()}) {
        for (auto& r : *roots) SearchScreenCamera(*r, best);
    }
    return best;
}

void Billboard::LateUpdate() {
    RectTransform* target = _rtTarget.get();
    if (!target) return;
    SceneObject& shown = target->sceneObject();
    const Camera* camera = ScreenCamera();
    const ScreenState& screen = engine().screen();
    const glm::vec3 at = transform().position();
    glm::vec2 pixel(0.f);
    bool visible = camera && screen.width > 0 && screen.height > 0;
    if (visible) {
        const glm::vec3 d = at - camera->transform().position();
        // Squared lengths are compared to avoid a square root: a maxDistance of 45 admits squares
        // up to 2025.
        visible =
            glm::dot(d, d) <= maxDistance * maxDistance &&
            Project(*camera, glm::vec2(static_cast<float>(screen.width), static_cast<float>(screen.height)), at, pixel);
    }
    const Canvas* canvas = CanvasAbove(target->transform().parent());
    if (visible && canvas) {
        const float scale = canvas->scaleFactor();
        target->ignoreSafeArea = true;  // the point is the screen's, notch or not
        // Dividing by the canvas scale turns pixels into canvas units: at scale 2, pixel 540
        // becomes 270.
        target->Place(glm::vec2(0.f), glm::vec2(0.5f, 1.f), pixel / (scale > 0.f ? scale : 1.f), size);
    }
    if (shown.activeSelf() != (visible && canvas)) shown.SetActive(visible && canvas);
}

}  // namespace horde
