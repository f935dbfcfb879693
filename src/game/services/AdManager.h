#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/services/AdService.h"

namespace horde {

/// The game's one contact with the rewarded-video service: tells whether a video is ready,
/// starts one, and raises `onReward` for every video watched to the end on the rewarded
/// placement. Subscribers keep the Connection and drop it inside their callback.
class AdManager : public Component, public AdListener {
public:
    static AdManager* instance() { return _instance; }

    void Awake() override;
    void OnDestroy() override;

    bool IsRewardAvailable() const;
    /// Starts a rewarded video if one is ready; otherwise only logs.
    void ShowRewardedVideo();
    Signal<>& onReward() { return _onReward; }

    void OnAdReady(const std::string& placement) override;
    void OnAdStarted(const std::string& placement) override;
    void OnAdFinished(const std::string& placement, AdResult result) override;
    void OnAdError(const std::string& message) override;

private:
    static inline AdManager* _instance = nullptr;
    AdService* _service = nullptr;
    Signal<> _onReward;
};

}  // namespace horde
