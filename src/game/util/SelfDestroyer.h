#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace horde {

/// Destroys its own object after a delay of scaled game time, telling a callback first.
class SelfDestroyer : public Component {
public:
    using SelfDestroyCallback = std::function<void(SelfDestroyer&)>;

    void Setup(SelfDestroyCallback callback) { _onSelfDestroy = std::move(callback); }
    /// Restarts the count from zero with the new delay (seconds).
    void SetupDelayDuration(float delay);
    float delayDuration() const { return _delayDuration; }

    void Start() override;

    /// Set per template; the delay used when the count starts at the first frame.
    float _delayDuration = 0.f;

private:
    Routine IESelfDestroy();

    SelfDestroyCallback _onSelfDestroy;
};

}  // namespace horde
