#include "engine/render/SceneScaleGovernor.h"

#include <algorithm>

namespace horde {

float SceneScaleGovernor::Frame(double intervalMs, float floor) {
    floor = std::clamp(floor, 0.f, 1.f);
    _scale = std::clamp(_scale, floor, 1.f);
    if (intervalMs <= 0.0 || intervalMs > _settings.ignoreAboveMs) return _scale;
    if (_sinceRaise >= 0) ++_sinceRaise;
    _sum += intervalMs;
    if (++_count < _settings.window) return _scale;

    const double mean = _sum / _count;
    _sum = 0.0;
    _count = 0;
    if (mean > _settings.lateMs) {
        _onTimeFrames = 0;
        // Late soon after a raise: that size does not hold, so try it again only later.
        if (_sinceRaise >= 0 && _sinceRaise <= 2 * _settings.raiseAfter * _backoff) {
            _backoff = std::min(_backoff * 2, _settings.maxBackoff);
        }
        _sinceRaise = -1;
        _scale = std::max(floor, _scale * _settings.stepDown);
    } else if (mean < _settings.onTimeMs) {
        _onTimeFrames += _settings.window;
        // A raise that held for a long while forgives the earlier failures.
        if (_sinceRaise > 4 * _settings.raiseAfter * _backoff) {
            _backoff = 1;
            _sinceRaise = -1;
        }
        if (_scale < 1.f && _onTimeFrames >= _settings.raiseAfter * _backoff) {
            _scale = std::min(1.f, _scale * _settings.stepUp);
            _onTimeFrames = 0;
            _sinceRaise = 0;
        }
    } else {
        _onTimeFrames = 0;  // neither: hold
    }
    return _scale;
}

}  // namespace horde
