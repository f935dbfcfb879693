#pragma once

#include <memory>

namespace horde {

class AnimationControllerAsset;

/// The animation controllers of the lobby's screens. Model events go out as "SendEventToTarget"
/// with the receiver's name, for the model's event relay to hand to the screen that owns it.
class LobbyAnimations {
public:
    /// Seconds into the summon sequence at which the boss is drawn and starts to appear.
    static constexpr float SummonDrawAt = 1.2f;
    /// Length of the whole summon sequence; the reveal runs at its end.
    static constexpr float SummonLength = 2.6f;

    /// The lobby boss: a showcase pose broken now and then by a bite ("PlayEatSound") and a roar
    /// ("PlayStrongRoarSound").
    static std::shared_ptr<const AnimationControllerAsset> Title();
    /// The matchmaking slots: "Move" walks on the spot; "Rise" plays at "AnimSpeedRise", so 0
    /// holds the model at the start of its rise. The rise roars ("PlayStrongRoarSound") and the
    /// walk now and then attacks ("PlayAttackSound").
    static std::shared_ptr<const AnimationControllerAsset> Matchmaking();
    /// Revealed and browsed bosses: the showcase pose; the bool "Roar" roars once and holds,
    /// the bool "Selected" plays the showcase attack loop while it is set.
    static std::shared_ptr<const AnimationControllerAsset> Showcase();
    /// The summon screen's own sequence: raises "OnAnimationStart" when the boss is to appear and
    /// "OnSummonAnimationCompleted" at its end, on the object that plays it.
    static std::shared_ptr<const AnimationControllerAsset> SummonSequence();
};

}  // namespace horde
