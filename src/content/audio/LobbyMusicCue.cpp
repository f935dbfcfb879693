#include "content/audio/LobbyMusicCue.h"

#include "content/audio/SoundCatalog.h"
#include "engine/core/SceneObject.h"
#include "game/audio/SoundManager.h"
#include "game/flow/LoadingSceneController.h"
#include "game/lobby/TitleSceneController.h"

namespace horde {

void LobbyMusicCue::Update() {
    // Watched rather than told: the lobby shows on the first frame of the main scene and at the
    // end of every return to it, whichever screen the player comes back from. Components run
    // Update only once every object of the scene exists, so the sound manager is there by now.
    const TitleSceneController* title = TitleSceneController::instance();
    const SceneObject* root = title ? title->_objRoot.get() : nullptr;
    // Matchmaking counts too: PLAY AGAIN goes there from the result, past the lobby, and the
    // match would otherwise begin in the silence its end left.
    const LoadingSceneController* loading = LoadingSceneController::instance();
    const SceneObject* matchmaking = loading ? loading->_objRoot.get() : nullptr;
    const bool shown = (root && root->activeInHierarchy()) || (matchmaking && matchmaking->activeInHierarchy());
    if (shown && !_lobbyWasShown) SoundManager::PlayBGM(SoundCatalog::LobbyTrack, 1.f, true, -1.f);
    _lobbyWasShown = shown;
}

}  // namespace horde
