#include "engine/ui/TouchLayout.h"

#include <algorithm>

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

/// Where to cut between a span that must keep [drawnLo, drawnHi] (first) and one that must keep
/// [otherLo, otherHi] (second, to its right): inside the gap between them, and where both keep
/// `size` if the gap allows it, else in the middle of the gap.
float Cut(float areaLo, float drawnHi, float otherLo, float otherAreaHi, float size) {
    const float lo = std::max(drawnHi, areaLo + size);
    const float hi = std::min(otherLo, otherAreaHi - size);
    const float mid = (drawnHi + otherLo) * 0.5f;
    if (lo <= hi) return std::clamp(mid, lo, hi);
    return mid;
}

/// Separates areas `a` and `b` (drawn `da` and `db`) along the axis on which their drawn
/// rectangles lie apart the most. Returns false when the drawn rectangles overlap.
bool Separate(TouchLayout::Rect& a, const TouchLayout::Rect& da, TouchLayout::Rect& b, const TouchLayout::Rect& db,
              float size) {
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
    return true;
}

}  // namespace

bool TouchLayout::Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

void TouchLayout::Resolve(const std::vector<Rect>& drawn, float minSize, const Rect& bounds, std::vector<Rect>& areas) {
    areas.assign(drawn.begin(), drawn.end());
    for (Rect& a : areas) {
        Grow(a.min.x, a.max.x, minSize, bounds.min.x, bounds.max.x);
        Grow(a.min.y, a.max.y, minSize, bounds.min.y, bounds.max.y);
    }
    const std::size_t n = areas.size();
    // Two rounds: a cut that leaves an area short on one side lets it grow away from that
    // neighbour (where the bounds allow), and the second round cuts what that growth reached.
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = i + 1; j < n; ++j) {
                if (Overlap(areas[i], areas[j])) Separate(areas[i], drawn[i], areas[j], drawn[j], minSize);
            }
        }
        if (round == 1) break;
        for (std::size_t i = 0; i < n; ++i) {
            Rect& a = areas[i];
            for (int axis = 0; axis < 2; ++axis) {
                const float missing = minSize - (a.max[axis] - a.min[axis]);
                if (missing <= 0.f) continue;
                // Grow on the side that kept the drawn edge's margin largest, the side not cut.
                const float before = drawn[i].min[axis] - a.min[axis];
                const float after = a.max[axis] - drawn[i].max[axis];
                if (before >= after) {
                    a.min[axis] = std::max(bounds.min[axis], a.min[axis] - missing);
                } else {
                    a.max[axis] = std::min(bounds.max[axis], a.max[axis] + missing);
                }
            }
        }
    }
}

}  // namespace horde
