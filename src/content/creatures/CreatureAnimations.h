#pragma once

#include <memory>

namespace horde {

class AnimationControllerAsset;

/// The animation controllers of the creatures, written in code: their parameters, states with
/// their marks, transitions and the clip events that drive bites and blows. Clip lengths make a
/// bite last about a second and a death about two.
class CreatureAnimations {
public:
    static constexpr float BiteLength = 1.0f;
    static constexpr float AttackLength = 0.9f;
    static constexpr float DieLength = 2.0f;
    static constexpr float RiseLength = 1.6f;

    /// Bosses, minions and giants.
    static std::shared_ptr<const AnimationControllerAsset> Zombie();
    /// Wandering humans: they walk, run, get bitten and die.
    static std::shared_ptr<const AnimationControllerAsset> Human();
    /// Display models of the lobby screens: a showcase pose and a roar.
    static std::shared_ptr<const AnimationControllerAsset> Showcase();
};

}  // namespace horde
