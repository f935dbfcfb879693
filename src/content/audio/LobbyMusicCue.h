#pragma once

#include "engine/core/Component.h"

namespace horde {

/// Starts the lobby track once the main scene is up. It waits for Start because the sound
/// manager is only reachable after every object of the scene has been created.
class LobbyMusicCue : public Component {
public:
    void Start() override;
};

}  // namespace horde
