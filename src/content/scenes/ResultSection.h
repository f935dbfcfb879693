#pragma once

namespace horde {

class Engine;

/// The result screen over the end of a match: the ranking, the rank, the cause and the reward.
class ResultSection {
public:
    static void Build(Engine& engine);
};

}  // namespace horde
