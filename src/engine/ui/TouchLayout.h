#pragma once

#include <vector>

#include "engine/ui/RectTransform.h"

namespace horde {

/// Where fingers can press: each pressable widget's drawn rectangle grown to at least a
/// fingertip's size, kept inside the screen's safe area, and cut back where two would overlap, so
/// that a small drawn button still takes a thumb and a press between two buttons goes to the
/// nearer one. Pure geometry in screen pixels; the UI system feeds it what is on screen.
class TouchLayout {
public:
    using Rect = RectTransform::Rect;

    /// Fills `areas` with one touch area per rectangle of `drawn`, in the same order. An area
    /// holds its drawn rectangle, is at least `minSize` pixels each way where the neighbours and
    /// `bounds` leave room, lies inside `bounds` when it fits, and overlaps no other area unless
    /// their drawn rectangles overlap already (then neither is cut).
    static void Resolve(const std::vector<Rect>& drawn, float minSize, const Rect& bounds, std::vector<Rect>& areas);

    /// True when the two rectangles share more than an edge.
    static bool Overlap(const Rect& a, const Rect& b);
};

}  // namespace horde
