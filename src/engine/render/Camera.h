#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/RenderPart.h"

namespace horde {

/// A view into the scene from its object, looking along the object's forward (+z) with +y up.
/// Perspective by default; orthographic cameras (the minimap) frame `orthographicSize` units
/// above and below the centre. A camera with a render target draws off screen into the named
/// texture instead of the window.
class Camera : public Component {
public:
    bool orthographic = false;
    /// Half the height of the view, world units; orthographic cameras only.
    float orthographicSize = 5.f;
    /// Vertical field of view in degrees; perspective cameras only.
    float fieldOfView = 60.f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    /// Name of the off-screen texture it draws into; empty draws to the screen.
    std::string renderTarget;
    /// A camera with a render target may draw only every n-th frame; its target keeps showing
    /// the last picture in between. A map that follows a walking unit loses nothing at half rate.
    int renderInterval = 1;
    /// Cameras with a higher depth draw later, over the ones below.
    int depth = 0;
    /// One bit per layer index: a camera draws only renderers on the layers it has set, so the
    /// boss line-up camera can see its own layer alone and the main camera skip it.
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    /// What the camera paints before drawing: the sky, a flat colour (render images with a
    /// see-through backdrop use alpha 0), or nothing but a fresh depth buffer.
    enum class ClearFlags { Skybox, SolidColor, DepthOnly };
    ClearFlags clearFlags = ClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 0.f};

    /// The projection for a view `aspect` (width / height) wide; looks along +z, as our axes do.
    glm::mat4 ProjectionMatrix(float aspect) const;
    /// World to view: the inverse of the object's placement, scale ignored.
    glm::mat4 ViewMatrix() const;

    void OnEnable() override { _renderPart.Join(*this); }
    void OnDisable() override { _renderPart.Leave(*this); }

private:
    RenderPart _renderPart{RenderPart::Kind::Camera};
};

}  // namespace horde
