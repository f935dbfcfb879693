#pragma once

namespace horde {

class Engine;

/// The rewarded-video wrapper and the overlays of the local services: the "video" and the leaderboard.
class ServiceOverlays {
public:
    static void Build(Engine& engine);
};

}  // namespace horde
