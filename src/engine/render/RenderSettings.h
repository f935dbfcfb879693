#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/EngineService.h"
#include "engine/render/Material.h"

namespace horde {

/// The look of the world as a whole: fog, ambient light and the sky.
class RenderSettings : public EngineService {
public:
    void OnStage(FrameStage, float) override {}

    bool fog = true;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.f};
    float fogStart = 60.f;  // world units from the camera
    float fogEnd = 220.f;
    glm::vec4 ambientLight{0.45f, 0.45f, 0.5f, 1.f};
    /// The sky's material; its "_Tint" colours the sky.
    std::shared_ptr<Material> skybox = std::make_shared<Material>("Skybox");
};

}  // namespace horde
