/*
 * Poses a figure made of separate boxes from code, by the state its Animator is in. Start finds
 * the parts and works out the joint each one turns about. Every LateUpdate then maps the current
 * state to a Clip, has PoseFor turn the clip's time into a handful of angles and offsets, eases
 * the kept `_pose` towards them with Blend, and lets Apply write the part transforms. Apply
 * computes from the rest positions taken in Start, so nothing accumulates from frame to frame.
 * Figures far from all perspective views skip the work and hold their last pose.
 */
#include "content/creatures/FigurePoser.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace horde {

namespace {
constexpr float Tau = 6.2831853f;
constexpr AnimParamId CurrentVelocity{"CurrentVelocity"};

// Indexed by the slot numbers used for `_parts`, so the order here must match theirs. Apply also
// reaches the right limb as the left one plus 1.
constexpr const char* PartNames[] = {"Torso", "Hips", "Head", "LegL", "LegR", "ArmL", "ArmR", "Hat"};

float Clamp01(float x) { return std::clamp(x, 0.f, 1.f); }
// Eases from 0 at `a` to 1 at `b`, flat at both ends and held outside them. `a` and `b` must
// differ, as their difference is the divisor. Smooth(0, 0.4, 0.1) has t = 0.25 and gives about
// 0.16.
float Smooth(float a, float b, float x) {
    const float t = Clamp01((x - a) / (b - a));
    return t * t * (3.f - 2.f * t);
}
float Fract(float x) { return x - std::floor(x); }
// A whole number of `cycles` ends where it began when `p` wraps from 1 to 0, so a looping clip
// shows no jump. `shift` is in cycles: 0.5 is the opposite phase.
float Wave(float cycles, float p, float shift = 0.f) { return std::sin(Tau * (cycles * p + shift)); }

glm::quat About(float degrees, const glm::vec3& axis) { return glm::angleAxis(glm::radians(degrees), axis); }
const glm::vec3 X(1.f, 0.f, 0.f), Y(0.f, 1.f, 0.f), Z(0.f, 0.f, 1.f);
}  // namespace

void FigurePoser::Start() {
    _animator = sceneObject().GetComponent<Animator>();
    Transform* holder = transform().Find("Body");
    _body = holder;
    // Without a "Body" child the parts are looked up directly under this object. `_body` stays
    // null, and Apply then leaves out bob, sway and the fall.
    if (!holder) holder = &transform();
    for (int i = 0; i < SlotCount; ++i) {
        Part& part = _parts[i];
        part.transform = holder->Find(PartNames[i]);
        // A missing part is allowed, such as the hat of a bare-headed figure; Apply passes over it
        // too.
        if (!part.transform) continue;
        part.rest = part.transform->localPosition();
        const glm::vec3 size = part.transform->localScale();
        part.pivot = part.rest;
        switch (i) {
            case Torso: part.pivot.y -= 0.5f * size.y; break;  // the waist
            case LegL:
            case LegR: part.pivot.y += 0.5f * size.y; break;  // the hip
            case ArmL:
            case ArmR:
                // An arm held out in front is longest along z and turns about its back end.
                _armsForward = size.z > size.y;
                // The pivot is the shoulder: the back end of an arm held forward, the top of a
                // hanging one. The flag is shared by both arms, with the right one deciding last,
                // and PoseFor reads it to choose the zombie's angles.
                if (_armsForward) {
                    part.pivot.z -= 0.5f * size.z;
                } else {
                    part.pivot.y += 0.5f * size.y;
                }
                break;
            default: break;
        }
    }
    if (const Transform* torso = _parts[Torso].transform) {
        const glm::vec3 size = torso->localScale();
        _height = _parts[Torso].rest.y + 0.5f * size.y;
        // Half the body's depth, which is how far it must be lifted to lie on the ground. The
        // thicker of torso and head counts, so neither sinks in.
        _lying = 0.5f * size.z;
        // The head nods about the top of the torso.
        const glm::vec3 neck(0.f, _height, 0.f);
        _parts[Head].pivot = neck;
        _parts[Hat].pivot = neck;
    }
    if (const Transform* head = _parts[Head].transform) _lying = std::max(_lying, 0.5f * head->localScale().z);
}

FigurePoser::Clip FigurePoser::ClipOf(const StateInfo& state) {
    static constexpr struct {
        std::string_view name;
        Clip clip;
    } clips[] = {{"idle", Clip::Idle},         {"walk", Clip::Walk},         {"run", Clip::Run},
                 {"bite", Clip::Bite},         {"attack", Clip::Attack},     {"bebiten", Clip::BeBiten},
                 {"die", Clip::Die},           {"afterdie", Clip::AfterDie}, {"rise", Clip::Rise},
                 {"showcase", Clip::Showcase}, {"roar", Clip::Roar}};
    for (const auto& c : clips) {
        if (c.name == state.clipName) return c.clip;
    }
    // Names must match exactly, case included. An unknown one gives None, on which LateUpdate
    // leaves the parts as they stand.
    return Clip::None;
}

// Answers true when there is nothing to judge by, with no render system or no perspective view, so
// figures are still posed then. The distance is compared squared, which avoids a root.
bool FigurePoser::NearACamera() const {
    const RenderSystem* render = engine().FindService<RenderSystem>();
    if (!render) return true;
    const glm::vec3 at = transform().position();
    bool anyView = false;
    // Last frame's eyes: a frame late is nothing for a pose, and it spares a walk over cameras.
    for (const RenderView& view : render->frame().views) {
        if (view.orthographic) continue;  // the minimap sees everything and details nothing
        anyView = true;
        const glm::vec3 d = view.eye - at;
        if (glm::dot(d, d) < PoseDistance * PoseDistance) return true;
    }
    return !anyView;
}

void FigurePoser::LateUpdate() {
    if (!_animator) return;
    const StateInfo state = _animator->currentState(0);
    if (!state.valid()) return;
    // The name lookup runs only when the state changes. It comes before the distance test, so a
    // far figure already has the right clip when a camera comes near.
    if (state.index != _stateIndex) {
        _stateIndex = state.index;
        _clip = ClipOf(state);
    }
    if (_clip == Clip::None || !NearACamera()) return;
    // A controller without this parameter counts as speed 0, which gives the shortest stride.
    const float speed = _animator->HasParameter(CurrentVelocity) ? _animator->GetFloat(CurrentVelocity) : 0.f;
    const Pose target = PoseFor(_clip, state.normalizedTime, speed);
    // The first pose is taken outright: a zombie spawned lying must not be seen standing first.
    Blend(target, _posedOnce ? 1.f - std::exp(-BlendRate * Time::deltaTime()) : 1.f);
    _posedOnce = true;
    Apply();
}

// Angles are in degrees. Positive pitch leans the trunk and head forward, but swings a hanging
// limb back and lowers an arm held in front; negative pitch raises arms. Roll spreads the arms
// outwards, and `down` runs from 0 standing to 1 flat on the back. Fields a clip doesn't set keep
// their defaults.
FigurePoser::Pose FigurePoser::PoseFor(Clip clip, float t, float speed) const {
    Pose pose;
    // Looping clips use `p`. At t = 1 it is back at 0, so a clip that must hold its end uses
    // `once` instead.
    const float p = Fract(t);
    const float once = Clamp01(t);  // clips that play once hold their last frame
    const float slouch = _armsForward ? 8.f : 0.f;
    const float armsOut = _armsForward ? -4.f : 0.f;  // zombies keep theirs up, a little
    switch (clip) {
        case Clip::None: break;
        case Clip::Idle:
            pose.bob = 0.008f * _height * Wave(1.f, p);
            pose.upperPitch = slouch + 1.5f * Wave(1.f, p);
            pose.headPitch = 2.f * Wave(1.f, p, 0.2f);
            // Takes `t`, not `p`: half a cycle per loop turns the head one way in one loop and the
            // other way in the next. With `p` it would only ever look to one side.
            pose.headYaw = (_armsForward ? 12.f : 4.f) * Wave(0.5f, t);
            for (int s = 0; s < 2; ++s) {
                pose.armPitch[s] = armsOut + 2.f * Wave(1.f, p, 0.1f * static_cast<float>(s));
                pose.armRoll[s] = 4.f + 2.f * Wave(1.f, p);
            }
            break;
        case Clip::Walk:
        case Clip::Run: {
            const bool run = clip == Clip::Run;
            // The clip's time already follows the speed; the reach of the stride grows with it too.
            const float reach = std::clamp(0.6f + 0.3f * speed, 0.7f, 1.15f);
            const float legs = (run ? 42.f : 26.f) * reach;
            const float arms = _armsForward ? 7.f : (run ? 45.f : 24.f) * reach;
            const float s = Wave(1.f, p);
            pose.legPitch[0] = legs * s;  // left foot back while the right one reaches forward
            pose.legPitch[1] = -legs * s;
            pose.armPitch[0] = armsOut - arms * s;  // each arm against its own leg
            pose.armPitch[1] = armsOut + arms * s;
            pose.armRoll[0] = pose.armRoll[1] = 4.f;
            // Highest when the legs pass each other, twice a stride.
            pose.bob = (run ? 0.05f : 0.025f) * _height * (0.5f + 0.5f * std::cos(2.f * Tau * p));
            pose.upperPitch = slouch + (run ? 12.f : 4.f);
            pose.upperYaw = (run ? 8.f : 5.f) * s;
            pose.upperRoll = 2.f * std::cos(Tau * p);
            // The head inherits the trunk's turn, so this takes most of it back and keeps the gaze
            // steady: of 8 degrees in a run, 3.2 remain.
            pose.headYaw = -0.6f * pose.upperYaw;
            break;
        }
        case Clip::Bite: {
            // Lunge, three snaps of the jaws, back up.
            const float lean = Smooth(0.f, 0.2f, once) * (1.f - Smooth(0.85f, 1.f, once));
            pose.upperPitch = slouch + 25.f * lean;
            const float snapping = Smooth(0.15f, 0.25f, once) * (1.f - Smooth(0.75f, 0.85f, once));
            // The negative half of the wave is cut off, so the head returns to level between nods
            // instead of tossing back.
            pose.headPitch = 22.f * snapping * std::max(0.f, Wave(6.f, once));
            for (int s = 0; s < 2; ++s) {
                pose.armPitch[s] = armsOut - 35.f * lean;
                pose.armRoll[s] = 12.f * lean;
            }
            pose.legPitch[0] = -12.f * lean;  // a step into it
            pose.legPitch[1] = 8.f * lean;
            break;
        }
        case Clip::Attack: {
            // Raise over 0.4, slam by 0.5 (where the damage lands), settle back.
            float r;
            if (p < 0.4f) {
                r = Smooth(0.f, 0.4f, p);
            } else if (p < 0.5f) {
                r = 1.f - 1.5f * Smooth(0.4f, 0.5f, p);
            } else {
                r = -0.5f + 0.5f * Smooth(0.5f, 1.f, p);
            }
            pose.upperPitch = slouch + 6.f - 14.f * r;
            pose.headPitch = -8.f * r;
            for (int s = 0; s < 2; ++s) {
                pose.armPitch[s] = (_armsForward ? -60.f : -120.f) * r - 20.f;
                pose.armRoll[s] = 8.f;
            }
            pose.legPitch[0] = -10.f;
            pose.legPitch[1] = 10.f;
            // Only a negative `r` counts here, so the body dips during the slam and its recovery,
            // by at most 1% of `_height`.
            pose.bob = -0.02f * _height * std::max(0.f, -r);
            break;
        }
        case Clip::BeBiten:
            pose.upperRoll = 10.f * Wave(5.f, p);
            pose.upperPitch = -6.f + 4.f * Wave(3.f, p);
            pose.headYaw = 25.f * Wave(4.f, p, 0.3f);
            pose.headPitch = -10.f;
            for (int s = 0; s < 2; ++s) {
                // Half a cycle apart, so the arms flail in turn.
                pose.armPitch[s] = -70.f + 25.f * Wave(6.f, p, 0.5f * static_cast<float>(s));
                pose.armRoll[s] = 30.f;
            }
            pose.legPitch[0] = 8.f * Wave(3.f, p);
            pose.legPitch[1] = -pose.legPitch[0];
            pose.sway = 0.04f * Wave(7.f, p);
            break;
        case Clip::Die: {
            // Topples like a plank, faster as it goes, with a small bounce on landing.
            const float fall = Clamp01(once / 0.7f);
            // Squared for the acceleration: halfway through the fall, at 0.35, `down` is 0.25, or
            // 22.5 degrees. The bounce reaches 0.94 at 0.775 and is back to 1 at 0.85.
            pose.down = fall * fall;
            if (once > 0.7f && once < 0.85f) pose.down = 1.f - 0.06f * std::sin(3.14159265f * (once - 0.7f) / 0.15f);
            // Peaks at 0.4 and is gone by 0.8, so the limbs fly up during the fall and come to
            // rest after it. The terms with Smooth(0.7, 1) bring in the lying pose, which AfterDie
            // continues almost unchanged.
            const float fling = std::sin(3.14159265f * Clamp01(once / 0.8f));
            for (int s = 0; s < 2; ++s) {
                pose.armPitch[s] = -70.f * fling + (_armsForward ? 60.f : -10.f) * Smooth(0.7f, 1.f, once);
                pose.armRoll[s] = 20.f * fling + 15.f * Smooth(0.7f, 1.f, once);
            }
            pose.legPitch[0] = -15.f * fling;
            pose.legPitch[1] = -5.f * fling;
            pose.headPitch = 25.f * fling;
            pose.headYaw = 20.f * Smooth(0.7f, 1.f, once);
            break;
        }
        case Clip::AfterDie:
            pose.down = 1.f;
            for (int s = 0; s < 2; ++s) {
                pose.armPitch[s] = _armsForward ? 50.f : -10.f;
                pose.armRoll[s] = 15.f;
            }
            pose.headYaw = 20.f;
            break;
        case Clip::Rise: {
            // Sits up (leaning into it, pushing with the arms), then stands.
            pose.down = 1.f - Smooth(0.1f, 0.9f, once);
            // Zero at both ends, so the effort fades out as `down` reaches 0 and the figure
            // finishes close to the idle stance.
            const float effort = std::sin(3.14159265f * once);
            pose.upperPitch = slouch + 35.f * effort;
            pose.headPitch = -10.f * effort;
            for (int s = 0; s < 2; ++s) {
                pose.armPitch[s] = armsOut + 30.f * effort;
                pose.armRoll[s] = 15.f * effort;
            }
            pose.legPitch[0] = -20.f * effort;
            pose.legPitch[1] = 10.f * effort;
            break;
        }
        case Clip::Showcase:
            pose.bob = 0.01f * _height * Wave(1.f, p);
            pose.upperPitch = slouch - 3.f + 2.f * Wave(1.f, p);
            pose.headYaw = 15.f * Wave(1.f, p, 0.25f);
            for (int s = 0; s < 2; ++s) {
                pose.armPitch[s] = armsOut - 30.f + 10.f * Wave(1.f, p, 0.5f * static_cast<float>(s));
                pose.armRoll[s] = 45.f + 10.f * Wave(1.f, p);
            }
            break;
        case Clip::Roar: {
            const float e = std::sin(3.14159265f * once);
            // Scaled by `e`, so the shaking grows and dies with the roar instead of starting
            // abruptly.
            const float tremble = 3.f * Wave(12.f, once) * e;
            pose.upperPitch = slouch - 18.f * e;
            pose.headPitch = -25.f * e + tremble;
            for (int s = 0; s < 2; ++s) {
                pose.armPitch[s] = armsOut - (_armsForward ? 110.f : 150.f) * e + tremble;
                pose.armRoll[s] = 30.f * e;
            }
            break;
        }
    }
    return pose;
}

// Moves each field the fraction `k` of the way; 1 takes the target over whole. A field left out
// here would never reach Apply. Angles are eased as plain numbers, which works because the clips
// keep them below half a turn.
void FigurePoser::Blend(const Pose& target, float k) {
    const auto to = [k](float& value, float goal) { value += (goal - value) * k; };
    to(_pose.upperPitch, target.upperPitch);
    to(_pose.upperRoll, target.upperRoll);
    to(_pose.upperYaw, target.upperYaw);
    to(_pose.headPitch, target.headPitch);
    to(_pose.headYaw, target.headYaw);
    for (int s = 0; s < 2; ++s) {
        to(_pose.legPitch[s], target.legPitch[s]);
        to(_pose.armPitch[s], target.armPitch[s]);
        to(_pose.armRoll[s], target.armRoll[s]);
    }
    to(_pose.bob, target.bob);
    to(_pose.sway, target.sway);
    to(_pose.down, target.down);
}

void FigurePoser::Apply() const {
    const Pose& pose = _pose;
    const glm::vec3 waist = _parts[Torso].pivot;
    const glm::quat upper = About(pose.upperYaw, Y) * About(pose.upperPitch, X) * About(pose.upperRoll, Z);
    const auto place = [](const Part& part, const glm::vec3& pivotAt, const glm::quat& q) {
        if (!part.transform) return;
        part.transform->SetLocalRotation(q);
        // Puts the part's pivot at `pivotAt` and swings its centre round it; rotation alone would
        // spin the box about its middle. An arm hanging 0.3 below its shoulder, pitched -90, has
        // its centre 0.3 in front of it.
        part.transform->SetLocalPosition(pivotAt + q * (part.rest - part.pivot));
    };
    // Where a point fixed to the trunk ends up once the trunk has turned about the waist. Neck and
    // shoulders go through it, or head and arms would come loose when the figure leans.
    const auto carried = [&](const glm::vec3& point) { return waist + upper * (point - waist); };

    place(_parts[Torso], waist, upper);
    if (const Part& hips = _parts[Hips]; hips.transform) {
        hips.transform->SetLocalRotation(About(0.3f * pose.upperYaw, Y));
        hips.transform->SetLocalPosition(hips.rest);
    }
    const glm::quat head = upper * About(pose.headYaw, Y) * About(pose.headPitch, X);
    place(_parts[Head], carried(_parts[Head].pivot), head);
    // Same pivot and rotation as the head, which keeps the hat on it.
    place(_parts[Hat], carried(_parts[Hat].pivot), head);
    for (int s = 0; s < 2; ++s) {
        // Mirrors the roll, so a positive value spreads both arms away from the body.
        const float side = s == 0 ? -1.f : 1.f;  // left is -x
        const Part& arm = _parts[ArmL + s];
        place(arm, carried(arm.pivot), upper * About(side * pose.armRoll[s], Z) * About(pose.armPitch[s], X));
        const Part& leg = _parts[LegL + s];
        // The hip is not carried along, so the legs stay under the figure while the trunk bends.
        place(leg, leg.pivot, About(pose.legPitch[s], X));
    }
    if (_body) {
        // Tipping backwards about the feet; the lift keeps the back on the ground, not in it.
        _body->SetLocalRotation(About(-90.f * pose.down, X));
        // Replaces the whole local position, so an offset given to "Body" elsewhere doesn't
        // survive. With a depth of 0.3 the lift is 0.15 when lying flat, and half of that at
        // `down` 0.5.
        _body->SetLocalPosition({pose.sway, pose.bob + _lying * pose.down, 0.f});
    }
}

}  // namespace horde
