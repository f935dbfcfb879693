#pragma once

#include <string>

#include <glm/glm.hpp>

namespace horde {

class Animator;
class AudioSource;
class MeshRenderer;
class ParticleEffect;
class NavAgent;
class RagdollController;
class SceneObject;
class UnitController;
class ZombieBaseController;

/// The pieces every creature template is made of: the model with its animation controller and
/// relay, the minimap marker, the voice and the navigation agent. The look of a creature is one
/// `Look` of colours and proportions; the drawn figure is built from it.
class CreatureParts {
public:
    struct Look {
        glm::vec4 skin{0.85f, 0.7f, 0.6f, 1.f};
        glm::vec4 shirt{0.3f, 0.4f, 0.8f, 1.f};
        glm::vec4 legs{0.2f, 0.2f, 0.25f, 1.f};
        glm::vec4 hat{0.f};  // alpha 0: no hat
        float height = 1.f;  // 1 is a human's 1.8 units
        float girth = 1.f;
    };

    /// The model child: the Animator of `zombie` or human controller, its relay to `target`,
    /// the state behaviour, and the body whose materials carry the team colour.
    static SceneObject& Model(SceneObject& parent, SceneObject& target, bool zombie, const Look& look,
                              MeshRenderer** body);
    /// A minimap marker disc above the unit.
    static MeshRenderer& MinimapSign(SceneObject& parent);
    /// A particle effect on a new child of `parent` at `at`, on the parent's layer: one part of
    /// an effect built from several.
    static ParticleEffect& ChildEffect(SceneObject& parent, const char* name, const glm::vec3& at);
    /// A bomb's blast: smoke rising slowly on `obj` itself, with child effects for a fireball
    /// that turns to grey, falling embers and a short bright flash. Returns the smoke, the
    /// longest part, which plays them all and is playing as long as any of them.
    static ParticleEffect& Explosion(SceneObject& obj);
    /// The unit's own voice, positional.
    static AudioSource& Voice(SceneObject& root);
    static NavAgent& Agent(SceneObject& root, float radius, bool enabled);
    /// A ragdoll of capsules and joints under the model, off until a death switches it on.
    static RagdollController& Ragdoll(SceneObject& model, float scale);
    /// Wires the parts a unit reads into it.
    static void Wire(UnitController& unit, SceneObject& model, MeshRenderer& sign, AudioSource& voice, NavAgent* agent);
};

}  // namespace horde
