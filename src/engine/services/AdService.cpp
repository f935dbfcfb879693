/*
 * Simulates rewarded videos with timers, moving from loading to ready to playing and back to
 * loading. `OnStage` drives it once per Input stage: it looks at the Back key, lets `Advance`
 * spend the frame's real time, then has `Deliver` tell the listeners. `Show`, `EndVideo` and
 * `Advance` only change state and queue notices, so a listener is called from `Deliver` alone. One
 * `_ready` flag serves all placements, so showing any of them uses up the video for the others
 * too.
 */
#include "engine/services/AdService.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace horde {

namespace {
bool TakeBackPress() {
    Engine* engine = Engine::currentOrNull();
    return engine && engine->input().TakeBack();
}
}  // namespace

std::optional<AdMode> AdService::ParseMode(std::string_view word) {
    if (word == "ready") return AdMode::Ready;
    if (word == "slow") return AdMode::Slow;
    if (word == "never") return AdMode::Never;
    if (word == "fail") return AdMode::Fail;
    return std::nullopt;
}

void AdService::SetMode(AdMode mode) {
    _mode = mode;
    // The wait starts over in full: switching to Slow 0.4 s into a Ready wait still takes 6 s from
    // here.
    if (_loading) StartLoading();
}

void AdService::AddListener(AdListener* listener) {
    if (listener && std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end()) {
        _listeners.push_back(listener);
    }
}

void AdService::RemoveListener(AdListener* listener) { std::erase(_listeners, listener); }

void AdService::Initialize(std::string gameId, bool testMode) {
    if (_initialized) return;
    _initialized = true;
    _gameId = std::move(gameId);
    _testMode = testMode;
    StartLoading();
}

bool AdService::Knows(std::string_view placement) const {
    return std::find(_placements.begin(), _placements.end(), placement) != _placements.end();
}

bool AdService::IsReady(std::string_view placement) const { return _ready && !playing() && Knows(placement); }

void AdService::Show(std::string_view placement) {
    if (!Knows(placement)) {
        _notices.push_back({Notice::Kind::Error, "Unknown placement \"" + std::string(placement) + "\".", {}});
        return;
    }
    // Tested before `_ready`, which is false during a video: the other order would report a
    // playing video as one not ready yet.
    if (playing()) {
        _notices.push_back({Notice::Kind::Error, "A video is already playing.", {}});
        return;
    }
    if (!_ready) {
        _notices.push_back({Notice::Kind::Error, "No video is ready for \"" + std::string(placement) + "\" yet.", {}});
        return;
    }
    _ready = false;
    _playingPlacement = std::string(placement);
    // Keeps the mode the video began with, so a later `SetMode` cannot make it fail or rescue it
    // halfway.
    _playingMode = _mode;
    _elapsed = 0.f;
    _notices.push_back({Notice::Kind::Started, _playingPlacement, {}});
}

int AdService::secondsLeft() const {
    if (!playing()) return 0;
    // Rounding up keeps a started second on show: 1.2 s in, 3.8 s remain and the result is 4.
    return std::max(1, static_cast<int>(std::ceil(VideoLength - _elapsed)));
}

void AdService::Skip() {
    if (canSkip()) EndVideo(AdResult::Skipped);
}

void AdService::StartLoading() {
    _ready = false;
    _loading = _mode != AdMode::Never;
    _loadLeft = _mode == AdMode::Slow ? SlowReadyDelay : ReadyDelay;
}

void AdService::EndVideo(AdResult result) {
    _notices.push_back({Notice::Kind::Finished, std::move(_playingPlacement), result});
    // A moved-from string has no guaranteed content, and `playing()` is judged by this string
    // being empty.
    _playingPlacement.clear();
    _elapsed = 0.f;
    // The next video loads as the first one did.
    StartLoading();
}

void AdService::Advance(float realDt) {
    if (playing()) {
        _elapsed += realDt;
        // Tested before the full length, so one very long frame in the failing mode still ends as
        // Failed, not Finished.
        if (_playingMode == AdMode::Fail && _elapsed >= FailAfter) {
            EndVideo(AdResult::Failed);
        } else if (_elapsed >= VideoLength) {
            EndVideo(AdResult::Finished);
        }
    } else if (_loading) {
        _loadLeft -= realDt;
        if (_loadLeft <= 0.f) {
            _loading = false;
            _ready = true;
            for (const std::string& placement : _placements) _notices.push_back({Notice::Kind::Ready, placement, {}});
        }
    }
}

void AdService::Deliver() {
    if (_notices.empty()) return;
    // A listener may show another video, or remove itself or others, while being told.
    _delivering.swap(_notices);
    for (const Notice& notice : _delivering) {
        // Iterates over a copy because a callback may change `_listeners`. The check below skips a
        // listener removed during this notice, whose pointer may already dangle; one added now
        // hears from the next notice on.
        const std::vector<AdListener*> listeners = _listeners;
        for (AdListener* listener : listeners) {
            if (std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end()) continue;
            switch (notice.kind) {
                case Notice::Kind::Ready: listener->OnAdReady(notice.text); break;
                case Notice::Kind::Started: listener->OnAdStarted(notice.text); break;
                case Notice::Kind::Finished: listener->OnAdFinished(notice.text, notice.result); break;
                case Notice::Kind::Error: listener->OnAdError(notice.text); break;
            }
        }
    }
    // Must be empty before the next swap, or old notices would land in `_notices` and be sent
    // again.
    _delivering.clear();
}

void AdService::OnStage(FrameStage stage, float dt) {
    // The input stage carries real time: videos play on while the game is paused.
    if (stage != FrameStage::Input) return;
    // A playing video is the platform's own screen over the game: it takes every Back press, so
    // the screen under it never reacts, and ends the video as skipped once that is allowed.
    _skippedByBack = false;
    // The press is taken before `canSkip()` is asked, so one in the first 2 s is swallowed without
    // ending the video.
    if (playing() && TakeBackPress() && canSkip()) {
        Skip();
        _skippedByBack = true;
    }
    Advance(dt);
    Deliver();
}

}  // namespace horde
