#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace horde {

class MainCharacterController;

/// Plays the player's boss for simulations and tests: it pushes the movement axes through the
/// same input path as a gamepad stick, so the boss is steered exactly as a player would steer
/// it. It heads for humans, keeps away from stronger hordes and stays inside the safe circle.
/// No player ever sees it; the simulation adds it to the player's boss.
class Autopilot : public Component {
public:
    void Update() override;
    void OnDisable() override;

    /// Hordes this much larger than ours are avoided.
    float fearRatio = 1.5f;
    /// How far an enemy boss is watched for.
    float watchRange = 14.f;

private:
    glm::vec3 ChooseHeading(const MainCharacterController& boss) const;
    /// Joystick axes that turn the boss from its forward towards `heading` and walk on.
    static glm::vec2 AxesToward(const glm::vec3& forward, const glm::vec3& heading);

    float _stuckTime = 0.f;
    glm::vec3 _lastPosition{0.f};
    float _detourTime = 0.f;
    float _detourSign = 1.f;
};

}  // namespace horde
