#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

namespace horde {

class ParticleEffect;

/// One bomb of an airstrike: its model falls for a second onto the target point, the blast hits
/// what stands outside the safe circle, and the explosion effect takes over.
class AirstrikeController : public Component {
public:
    static constexpr float FallDuration = 1.f;
    /// The trail lingers this long after the bomb lands, so its smoke can thin out.
    static constexpr float TrailLinger = 3.f;

    void Awake() override;

    const Template* _prefabAirStrikeFx = nullptr;
    Ref<SceneObject> _trfModel;
    Ref<ParticleEffect> _trailFx;

private:
    void Land();
};

}  // namespace horde
