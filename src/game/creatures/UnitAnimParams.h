#pragma once

#include "engine/anim/AnimationControllerAsset.h"

namespace horde {

/// The animation parameters the units drive, hashed once so the per-frame feed of hundreds of
/// units never hashes a string.
struct UnitAnimParams {
    static constexpr AnimParamId HP{"HP"};
    static constexpr AnimParamId CurrentVelocity{"CurrentVelocity"};
    static constexpr AnimParamId AnimSpeedMove{"AnimSpeedMove"};
    static constexpr AnimParamId AnimSpeedAttack{"AnimSpeedAttack"};
    static constexpr AnimParamId RandomSeed{"RandomSeed"};
    static constexpr AnimParamId Bite{"Bite"};
    static constexpr AnimParamId Attack{"Attack"};
    static constexpr AnimParamId HasRisen{"HasRisen"};
    static constexpr AnimParamId IsWalking{"IsWalking"};
    static constexpr AnimParamId BeBiten{"BeBiten"};
};

}  // namespace horde
