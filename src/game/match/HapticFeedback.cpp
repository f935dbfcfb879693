/*
 * Compares the boss's state and the kill count with the previous frame's and vibrates on a change.
 * At most one buzz goes out per frame, death before kill before bite.
 */
#include "game/match/HapticFeedback.h"

#include "engine/core/Engine.h"
#include "engine/input/Haptics.h"
#include "game/creatures/MainCharacterController.h"
#include "game/data/DataManager.h"
#include "game/match/GameController.h"

namespace horde {

void HapticFeedback::ResetFor(MainCharacterController* boss, int kills) {
    _boss = boss;
    _biting = boss && boss->isBiting();
    _alive = boss && boss->isAlive();
    _kills = kills;
}

void HapticFeedback::LateUpdate() {
    const GameController* game = GameController::instance();
    MainCharacterController* boss = game ? game->mainChar() : nullptr;
    const int kills = game ? game->mainPlayerKillCount() : 0;
    // A new boss's current state becomes the baseline, so the switch itself does not buzz.
    if (boss != _boss.get()) ResetFor(boss, kills);
    if (!boss) return;

    const bool biting = boss->isBiting();
    const bool alive = boss->isAlive();
    const bool bit = biting && !_biting && alive && !game->gameEnded();
    const bool killed = kills > _kills;
    const bool died = _alive && !alive;
    // Stored before the Vibration check, so that turning the setting on does not buzz for
    // something that happened earlier.
    _biting = biting;
    _alive = alive;
    _kills = kills;  // a new match starts its count again from 0
    if (!DataManager::settingData().Vibration) return;

    Haptics& haptics = engine().Service<Haptics>();
    if (died) {
        haptics.Vibrate(DeathBuzz);
    } else if (killed) {
        haptics.Vibrate(KillBuzz);
    } else if (bit) {
        const double now = engine().time().unscaledTime;
        // A negative time means no bite has buzzed yet.
        if (_lastBiteBuzz < 0.0 || now - _lastBiteBuzz >= BiteGap) {
            _lastBiteBuzz = now;
            haptics.Vibrate(BiteBuzz);
        }
    }
}

}  // namespace horde
