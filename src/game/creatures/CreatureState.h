#pragma once

namespace horde {

/// The mark an animation state carries, so the units hear which of their states the controller
/// entered or left. The numbers are stored in the controller assets: append, never renumber.
enum class CreatureState {
    Stand = 0,
    Move = 1,
    Attack = 2,
    Die = 3,
    BeBiten = 4,
    AfterDie = 5,
    Rise = 6,
    PrepareAttack = 7,
};

}  // namespace horde
