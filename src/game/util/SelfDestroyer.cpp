/*
 * Runs one countdown at a time: starting again stops the earlier routine, and at the end the
 * callback runs before the object is destroyed.
 */
#include "game/util/SelfDestroyer.h"

#include "engine/core/Engine.h"

namespace horde {

void SelfDestroyer::SetupDelayDuration(float delay) {
    _delayDuration = delay;
    StopAllRoutines();
    StartRoutine(IESelfDestroy());
}

void SelfDestroyer::Start() {
    StopAllRoutines();
    StartRoutine(IESelfDestroy());
}

Routine SelfDestroyer::IESelfDestroy() {
    co_await WaitSeconds{_delayDuration};
    if (_onSelfDestroy) _onSelfDestroy(*this);
    engine().Destroy(&sceneObject());
}

}  // namespace horde
