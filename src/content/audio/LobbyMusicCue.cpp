#include "content/audio/LobbyMusicCue.h"

#include "content/audio/SoundCatalog.h"
#include "game/audio/SoundManager.h"

namespace horde {

// Resumes where the lobby music was last stopped, so coming back from a match picks the tune
// up again rather than restarting it.
void LobbyMusicCue::Start() { SoundManager::PlayBGM(SoundCatalog::LobbyTrack, 1.f, true, -1.f); }

}  // namespace horde
