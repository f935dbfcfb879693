#pragma once

#include "engine/core/Component.h"

namespace horde {

/// Plays the lobby track each time the lobby comes on screen: at the start of the run, and on
/// every return from a match (which stops the music when it ends) or from the summon screen;
/// and when matchmaking comes on straight from a result's PLAY AGAIN.
/// It resumes where the track was last stopped, so a return picks the tune up again rather than
/// restarting it; a track still playing just plays on.
class LobbyMusicCue : public Component {
public:
    void Update() override;

private:
    bool _lobbyWasShown = false;
};

}  // namespace horde
