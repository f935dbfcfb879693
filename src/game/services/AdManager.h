#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace horde {

/// The game's one contact with the rewarded-video service: tells whether a video is ready,
/// starts one, and raises `onReward` for every video watched to the end on the rewarded
/// placement. Subscribers keep the Connection and drop it inside their callback.
class AdManager : public Component {
public:
    static AdManager* instance() { return _instance; }

    void Awake() override;
    void OnDestroy() override;

    bool IsRewardAvailable() const;
    /// Starts a rewarded video if one is ready; otherwise only logs.
    void ShowRewardedVideo();
    Signal<>& onReward() { return _onReward; }

private:
    static inline AdManager* _instance = nullptr;
    Signal<> _onReward;
};

}  // namespace horde
