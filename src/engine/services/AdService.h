#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineService.h"

namespace horde {

/// How a placement's video ended.
enum class AdResult { Failed, Skipped, Finished };

/// How the local service behaves, for tests and demos: videos ready a moment after
/// initialisation, ready only after a long wait, never ready, or ready but failing mid-way.
enum class AdMode { Ready, Slow, Never, Fail };

/// Receives the service's notifications, always on the main thread during a frame.
class AdListener {
public:
    virtual ~AdListener() = default;
    virtual void OnAdReady(const std::string& placement) = 0;
    virtual void OnAdStarted(const std::string& placement) = 0;
    virtual void OnAdFinished(const std::string& placement, AdResult result) = 0;
    virtual void OnAdError(const std::string& message) = 0;
};

/// The rewarded-video service. There is no advertising network on this platform, so this one is
/// local: after initialisation its placements become ready, and showing one plays a short
/// "video" (a countdown the game draws as an overlay) that ends finished, skipped or failed.
/// It runs on real time, so a paused game (time scale 0) still plays videos to the end.
/// Notifications are delivered at the start of a frame, never from inside Show or Skip.
class AdService : public EngineService {
public:
    /// Seconds from initialisation (or from the end of the last video) until a video is ready.
    static constexpr float ReadyDelay = 0.5f;
    static constexpr float SlowReadyDelay = 6.f;
    /// Length of one video, and how long it plays before it may be skipped.
    static constexpr float VideoLength = 5.f;
    static constexpr float SkippableAfter = 2.f;
    /// In the failing mode a video breaks off after this long.
    static constexpr float FailAfter = 1.f;

    /// "ready", "slow", "never" or "fail"; nothing for any other word.
    static std::optional<AdMode> ParseMode(std::string_view word);

    void OnStage(FrameStage stage, float dt) override;

    /// Applies to a readiness wait in progress too (it restarts); a video already ready stays
    /// ready, and one already playing plays on as it began.
    void SetMode(AdMode mode);
    AdMode mode() const { return _mode; }
    /// The placements this game offers; IsReady and Show know no other.
    void SetPlacements(std::vector<std::string> placements) { _placements = std::move(placements); }
    const std::vector<std::string>& placements() const { return _placements; }

    /// The listener is not owned; remove it before it is destroyed. Adding twice adds once.
    void AddListener(AdListener* listener);
    void RemoveListener(AdListener* listener);

    /// Starts loading videos. A second call is ignored (the service initialises once per run).
    void Initialize(std::string gameId, bool testMode);
    bool initialized() const { return _initialized; }
    const std::string& gameId() const { return _gameId; }
    bool testMode() const { return _testMode; }

    /// Whether `placement` has a video ready to show now (false while one plays).
    bool IsReady(std::string_view placement) const;
    /// Plays the video of `placement`. When none is ready the listeners get an error instead.
    void Show(std::string_view placement);

    // What the overlay draws.
    bool playing() const { return !_playingPlacement.empty(); }
    /// The placement being played, or empty.
    const std::string& playingPlacement() const { return _playingPlacement; }
    /// Whole seconds of video left, rounded up (5, 4, ... 1); 0 when nothing plays.
    int secondsLeft() const;
    float elapsed() const { return _elapsed; }
    bool canSkip() const { return playing() && _elapsed >= SkippableAfter; }
    /// Ends the video as skipped, when it may be skipped; otherwise does nothing. The Back key
    /// does the same while a video plays, and never reaches the game then.
    void Skip();
    /// True for the frame in which a Back press skipped the video.
    bool skippedByBack() const { return _skippedByBack; }

private:
    struct Notice {
        enum class Kind { Ready, Started, Finished, Error } kind;
        std::string text;  // placement, or message for errors
        AdResult result = AdResult::Finished;
    };

    bool Knows(std::string_view placement) const;
    void StartLoading();
    void EndVideo(AdResult result);
    void Advance(float realDt);
    void Deliver();

    std::vector<std::string> _placements{"video", "rewardedVideo"};
    std::vector<AdListener*> _listeners;
    std::vector<Notice> _notices;
    std::vector<Notice> _delivering;
    std::string _gameId;
    std::string _playingPlacement;
    float _loadLeft = 0.f;
    float _elapsed = 0.f;
    AdMode _mode = AdMode::Ready;
    AdMode _playingMode = AdMode::Ready;
    bool _initialized = false;
    bool _testMode = false;
    bool _loading = false;
    bool _ready = false;
    bool _skippedByBack = false;
};

}  // namespace horde
