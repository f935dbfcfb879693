#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace horde {

class MainCharacterController;

/// Buzzes the phone on what matters in a match: a short buzz as the player's boss sinks its
/// teeth into a human (at most one per `BiteGap`, so a quick run of bites does not make one
/// long rattle), a longer one when the player's team kills a boss, and the longest when the
/// player's boss dies. Only while the settings' Vibration switch is on; the engine's haptics
/// decide whether the device can.
class HapticFeedback : public Component {
public:
    void LateUpdate() override;

    static constexpr int BiteBuzz = 25;    // milliseconds
    static constexpr int KillBuzz = 150;   // milliseconds
    static constexpr int DeathBuzz = 400;  // milliseconds
    /// Real seconds between two bite buzzes at the least.
    static constexpr double BiteGap = 0.25;

private:
    void ResetFor(MainCharacterController* boss, int kills);

    Ref<MainCharacterController> _boss;
    bool _biting = false;
    bool _alive = false;
    int _kills = 0;
    double _lastBiteBuzz = -1.0;
};

}  // namespace horde
