#include "game/services/AdManager.h"

namespace horde {

// Placeholder until the video service lands (being written now).
void AdManager::Awake() { _instance = this; }
void AdManager::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}
bool AdManager::IsRewardAvailable() const { return false; }
void AdManager::ShowRewardedVideo() {}

}  // namespace horde
