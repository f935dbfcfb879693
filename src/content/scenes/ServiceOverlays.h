#pragma once

namespace horde {

class Engine;

/// The rewarded-video wrapper and the overlays of the local services: the "video" and the
/// leaderboard, on a canvas above every screen and dialog.
class ServiceOverlays {
public:
    static constexpr int SortingOrder = 80;

    static void Build(Engine& engine);
};

}  // namespace horde
