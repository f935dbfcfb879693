#pragma once

namespace horde {

/// One phase of the deadzone timeline.
struct DeadZoneTimelineData {
    int id = 0;
    /// Seconds after the deadzone starts at which this phase's shrink begins (cumulative).
    int timeStart = 0;
    /// Diameter after the shrink, in percent of the initial deadzone size.
    int ratioTo = 100;
    int humanLimit = 0;
    float shrinkDuration = 0.f;
    /// Percent of a unit's maximum health drained per second outside the safe circle.
    float dmgPerSec = 0.f;
    /// Percent chance per unit outside and per roll that a bomb is aimed at it.
    float airstrikeChance = 0.f;
    float airstrikeInterval = 0.f;

    template <class M>
    void Map(M& m) {
        m.Field("id", id);
        m.Field("timeStart", timeStart);
        m.Field("ratioTo", ratioTo);
        m.Field("humanLimit", humanLimit);
        m.Field("shrinkDuration", shrinkDuration);
        m.Field("dmgPerSec", dmgPerSec);
        m.Field("airstrikeChance", airstrikeChance);
        m.Field("airstrikeInterval", airstrikeInterval);
    }
};

}  // namespace horde
