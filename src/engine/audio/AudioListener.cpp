/*
 * Ties a listener's lifetime to the AudioSystem's list: construction registers it and destruction
 * removes it, so the system must outlive every listener.
 */
#include "engine/audio/AudioListener.h"

#include <cassert>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace horde {

AudioListener::AudioListener() {
    Engine* engine = Engine::currentOrNull();
    assert(engine && "AudioListener created without an engine: create a horde::Engine first");
    _system = &engine->Service<AudioSystem>();
    _system->RegisterListener(*this);
}

AudioListener::~AudioListener() { _system->UnregisterListener(*this); }

}  // namespace horde
