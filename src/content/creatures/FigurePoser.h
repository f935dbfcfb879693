#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace horde {

class Animator;
class Transform;
struct StateInfo;

/// Moves the rigid parts of a creature figure (see CreatureParts::Model) after the clip its
/// Animator plays on the base layer: strides, breathing, bites, swings, shaking, the fall of a
/// death and the rise from the ground. The clips are names and times only; this is their motion.
///
/// Sits on the object with the Animator. The parts are found once, at Start, under the "Body"
/// pivot (or the object itself when there is none); the pivot carries the whole-figure turns
/// (falling over, lying, getting up) about the feet. Figures far from every camera keep their
/// last pose, so a full horde costs only the ones that can be seen.
class FigurePoser : public Component {
public:
    /// Metres from the nearest perspective camera of the last frame drawn beyond which the pose
    /// is left alone. Runs without a renderer (headless) pose every figure.
    static constexpr float PoseDistance = 60.f;
    /// Rate (1/s) at which the parts close in on the pose of the clip, so a change of clip
    /// blends over a few frames instead of snapping.
    static constexpr float BlendRate = 18.f;

    void Start() override;
    void LateUpdate() override;

private:
    enum Slot { Torso, Hips, Head, LegL, LegR, ArmL, ArmR, Hat, SlotCount };
    enum class Clip { None, Idle, Walk, Run, Bite, Attack, BeBiten, Die, AfterDie, Rise, Showcase, Roar };

    struct Part {
        Transform* transform = nullptr;
        glm::vec3 rest{0.f};   ///< local position as built
        glm::vec3 pivot{0.f};  ///< joint it turns about, in the same space as `rest`
    };
    /// Target pose of one frame, as angles in degrees (pitch about x: positive leans forward /
    /// swings a hanging limb backwards).
    struct Pose {
        float upperPitch = 0.f, upperRoll = 0.f, upperYaw = 0.f;  ///< torso, about the waist
        float headPitch = 0.f, headYaw = 0.f;
        float legPitch[2] = {0.f, 0.f};
        float armPitch[2] = {0.f, 0.f};
        float armRoll[2] = {0.f, 0.f};  ///< outwards from the side
        float bob = 0.f;                ///< metres up
        float sway = 0.f;               ///< metres sideways
        float down = 0.f;               ///< 0 standing, 1 lying on the back
    };

    static Clip ClipOf(const StateInfo& state);
    Pose PoseFor(Clip clip, float normalizedTime, float speed) const;
    bool NearACamera() const;
    void Blend(const Pose& target, float amount);
    void Apply() const;

    Animator* _animator = nullptr;
    Transform* _body = nullptr;
    Part _parts[SlotCount];
    Pose _pose;            ///< as shown; blends towards the clip's
    int _stateIndex = -2;  ///< base-layer state whose clip `_clip` is
    Clip _clip = Clip::None;
    float _height = 1.f;        ///< metres from the feet to the top of the torso; scales bob
    float _lying = 0.15f;       ///< lift that keeps the back above the ground when lying
    bool _armsForward = false;  ///< zombies hold their arms out in front
    bool _posedOnce = false;
};

}  // namespace horde
