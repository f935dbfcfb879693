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
    /// A match's safe circle on the ground: everything drawn outside it (ground, walls, units)
    /// leans towards `outsideTint` by its alpha, so the danger reads from afar.
    bool safeZoneOn = false;
    glm::vec2 safeZoneCenter{0.f};  // world (x, z)
    float safeZoneRadius = 0.f;
    glm::vec4 outsideTint{0.80f, 0.12f, 0.10f, 0.22f};
    /// The sky's material; its "_Tint" colours the sky.
    std::shared_ptr<Material> skybox = std::make_shared<Material>("Skybox");
};

}  // namespace horde
