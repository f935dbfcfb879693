#pragma once

#include "engine/core/Component.h"

namespace horde {

/// The first-load scene's only job: start loading the main scene.
class FirstLoadSceneController : public Component {
public:
    void Start() override;
};

}  // namespace horde
