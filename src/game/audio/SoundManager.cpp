#include "game/audio/SoundManager.h"

#include "engine/core/Engine.h"

namespace horde {

namespace {
bool CheckInstance() {
    if (SoundManager::instance()) return true;
    Log::Error("Sound Manager's instance is null!");
    return false;
}
}  // namespace

void SoundManager::Awake() {
    if (_instance && _instance != this) {
        engine().Destroy(&sceneObject());
        return;
    }
    _instance = this;
}

void SoundManager::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void SoundManager::PlaySE(const std::string&, float) { CheckInstance(); }
void SoundManager::PlayBGM(const std::string&, float, bool, float) { CheckInstance(); }
void SoundManager::StopBGM() { CheckInstance(); }

}  // namespace horde
