#pragma once

namespace horde {

/// Chooses the share of the shell's resolution at which the 3D view draws, from how long the
/// frames the display shows take. Where the pixels cost most of a frame (a phone's GPU, a
/// software one), a view a little coarser keeps sixty frames where the full one would show
/// thirty. It lowers the scale in steps while a window of frames runs late, raises it back only
/// after a long run of frames on time, and waits twice as long before the next raise each time
/// a raise is followed by late frames, so the picture does not pump between two sizes.
class SceneScaleGovernor {
public:
    struct Settings {
        double lateMs = 18.5;          // a window averaging more than this is late (under 54 fps)
        double onTimeMs = 17.4;        // and less than this on time (a display's 60 Hz with jitter)
        int window = 30;               // frames averaged for each judgement
        int raiseAfter = 180;          // frames on time before a raise, at first
        int maxBackoff = 8;            // the wait before a raise grows to this many times raiseAfter
        float stepDown = 0.85f;        // times the scale when late
        float stepUp = 1.08f;          // times the scale when on time long enough
        double ignoreAboveMs = 250.0;  // a hitch this long (a hidden page, a lost context) says nothing of the pixels
    };

    SceneScaleGovernor() = default;
    explicit SceneScaleGovernor(const Settings& settings) : _settings(settings) {}

    /// One displayed frame took `intervalMs`; `floor` (0 to 1) is the least scale allowed now.
    /// Returns the scale to draw the next frames at, from `floor` to 1.
    float Frame(double intervalMs, float floor);
    float scale() const { return _scale; }
    /// How many times the next raise waits `raiseAfter` frames.
    int backoff() const { return _backoff; }

private:
    Settings _settings;
    float _scale = 1.f;
    double _sum = 0.0;
    int _count = 0;
    int _onTimeFrames = 0;
    int _sinceRaise = -1;  // frames since the last raise; -1 when none is recent
    int _backoff = 1;
};

}  // namespace horde
