#pragma once

#include "engine/core/Component.h"

namespace horde {

class AudioSystem;

/// The ears of the scene, on a camera's object. Each frame the AudioSystem hears from the
/// active one: among enabled listeners, one on an enabled camera drawing to the screen with the
/// lowest depth wins; a listener on no camera counts only when no camera carries one. Listeners
/// on off-screen cameras (the minimap) never hear, so the city does not sound from above.
/// Without any listener the ears stay where they were last put (the origin at first).
class AudioListener : public Component {
public:
    AudioListener();
    ~AudioListener() override;

private:
    friend class AudioSystem;
    AudioSystem* _system = nullptr;
};

}  // namespace horde
