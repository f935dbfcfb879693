/*
 * Connects the game to the ad service: requests go out through ShowRewardedVideo, and results come
 * back through the listener callbacks, where a finished video becomes the reward signal.
 */
#include "game/services/AdManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/Constant.h"

namespace horde {

void AdManager::Awake() {
    _instance = this;
    _service = &engine().Service<AdService>();
    // Registered before Initialize so that no callback raised during start-up is missed.
    _service->AddListener(this);
    _service->Initialize(Constant::AdGameId, Constant::AdTestMode);
}

void AdManager::OnDestroy() {
    if (_service) _service->RemoveListener(this);
    _service = nullptr;
    // Cleared only if it still points here, so destroying an older manager leaves a newer one in
    // place.
    if (_instance == this) _instance = nullptr;
}

bool AdManager::IsRewardAvailable() const { return _service && _service->IsReady(Constant::AdRewardSurfacingId); }

void AdManager::ShowRewardedVideo() {
    if (IsRewardAvailable()) {
        _service->Show(Constant::AdRewardSurfacingId);
    } else {
        Log::Info("Rewarded video is not ready at the moment! Please try again later!");
    }
}

void AdManager::OnAdReady(const std::string&) {}

void AdManager::OnAdStarted(const std::string&) {}

void AdManager::OnAdFinished(const std::string& placement, AdResult result) {
    if (result == AdResult::Failed) {
        Log::Warning("The ad did not finish due to an error.");
    } else if (result == AdResult::Finished && placement == Constant::AdRewardSurfacingId) {
        _onReward.Invoke();
    }
}

void AdManager::OnAdError(const std::string& message) { Log::Error("Ad error: " + message); }

}  // namespace horde
