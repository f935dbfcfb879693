#include "engine/ui/TouchLayout.h"

#include <algorithm>
#include <array>

namespace horde {

namespace {

/// Grows [lo, hi] to at least `size` around its middle, then slides it inside [minB, maxB] when it
/// fits there; a span wider than the bounds keeps its middle.
void Grow(float& lo, float& hi, float size, float minB, float maxB) {
    if (hi - lo < size) {
        const float mid = (lo + hi) * 0.5f;
        lo = mid - size * 0.5f;
        hi = mid + size * 0.5f;
    }
    if (hi - lo <= maxB - minB) {
        if (lo < minB) {
            hi += minB - lo;
            lo = minB;
        }
        if (hi > maxB) {
            lo -= hi - maxB;
            hi = maxB;
        }
    }
}

/// Where to cut between a span that must keep [.., drawnHi] (first) and one that must keep
/// [otherLo, ..] (second, after it): inside the gap between them, where both keep `size` if the
/// gap allows it, else where both fall short by the same amount.
float Cut(float areaLo, float drawnHi, float otherLo, float otherAreaHi, float size) {
    const float lo = std::max(drawnHi, areaLo + size);
    const float hi = std::min(otherLo, otherAreaHi - size);
    if (lo <= hi) return std::clamp((drawnHi + otherLo) * 0.5f, lo, hi);
    return std::clamp((areaLo + otherAreaHi) * 0.5f, drawnHi, otherLo);
}

/// Which sides of an area a neighbour has cut, per axis: bit 0 the low side, bit 1 the high.
using CutSides = std::array<int, 2>;

/// Separates areas `a` and `b` (drawn `da` and `db`) along the axis on which their drawn
/// rectangles lie apart the most. Returns false when the drawn rectangles overlap.
bool Separate(TouchLayout::Rect& a, const TouchLayout::Rect& da, CutSides& ca, TouchLayout::Rect& b,
              const TouchLayout::Rect& db, CutSides& cb, float size) {
    const float gapX = std::max(db.min.x - da.max.x, da.min.x - db.max.x);
    const float gapY = std::max(db.min.y - da.max.y, da.min.y - db.max.y);
    if (gapX < 0.f && gapY < 0.f) return false;
    const int axis = gapX >= gapY ? 0 : 1;
    const bool aFirst = da.max[axis] <= db.min[axis];
    TouchLayout::Rect& first = aFirst ? a : b;
    TouchLayout::Rect& second = aFirst ? b : a;
    const TouchLayout::Rect& dFirst = aFirst ? da : db;
    const TouchLayout::Rect& dSecond = aFirst ? db : da;
    const float cut = Cut(first.min[axis], dFirst.max[axis], dSecond.min[axis], second.max[axis], size);
    first.max[axis] = std::min(first.max[axis], cut);
    second.min[axis] = std::max(second.min[axis], cut);
    (aFirst ? ca : cb)[axis] |= 2;
    (aFirst ? cb : ca)[axis] |= 1;
    return true;
}

}  // namespace

bool TouchLayout::Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

void TouchLayout::Resolve(const std::vector<Rect>& drawn, float minSize, const Rect& bounds, std::vector<Rect>& areas) {
    // Aim a pixel past the fingertip: where neighbours share the room, the rounds below settle on
    // it from below, and the last pixel is the margin that keeps every area at least `minSize`.
    const float aim = minSize > 0.f ? minSize + 1.f : 0.f;
    areas.assign(drawn.begin(), drawn.end());
    for (Rect& a : areas) {
        Grow(a.min.x, a.max.x, aim, bounds.min.x, bounds.max.x);
        Grow(a.min.y, a.max.y, aim, bounds.min.y, bounds.max.y);
    }
    const std::size_t n = areas.size();
    std::vector<CutSides> cuts(n);
    // Rounds of cutting overlaps apart and letting what a cut left short grow on: away from the
    // cut where one side is free, into both neighbours (whose next cut shares the room evenly)
    // where both are taken. A row of small buttons so settles on areas of equal shortfall, and a
    // last cut keeps them apart whatever the rounds reached.
    constexpr int Rounds = 24;
    for (int round = 0; round <= Rounds; ++round) {
        bool changed = false;
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = i + 1; j < n; ++j) {
                if (Overlap(areas[i], areas[j])) {
                    changed = Separate(areas[i], drawn[i], cuts[i], areas[j], drawn[j], cuts[j], aim) || changed;
                }
            }
        }
        if (round == Rounds) break;
        bool grew = false;
        for (std::size_t i = 0; i < n; ++i) {
            Rect& a = areas[i];
            for (int axis = 0; axis < 2; ++axis) {
                const float missing = aim - (a.max[axis] - a.min[axis]);
                if (missing <= 1e-3f) continue;
                const int cut = cuts[i][axis];
                float low = 0.f, high = 0.f;
                if (cut == 1) {
                    high = missing;
                } else if (cut == 2) {
                    low = missing;
                } else {
                    low = high = missing * 0.5f;
                }
                const float newMin = std::max(bounds.min[axis], a.min[axis] - low);
                const float newMax = std::min(bounds.max[axis], a.max[axis] + high);
                grew = grew || newMin < a.min[axis] || newMax > a.max[axis];
                a.min[axis] = newMin;
                a.max[axis] = newMax;
            }
        }
        if (!grew && !changed) break;
    }
}

}  // namespace horde
