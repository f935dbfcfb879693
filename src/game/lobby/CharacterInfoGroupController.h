#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace horde {

class Image;
class TextLabel;
struct ConstantData;
struct CreatureData;

/// The four stat bars of a boss (health, attack power, attack speed, move speed), each with
/// its number, scaled between the bounds of the stat-bound table.
class CharacterInfoGroupController : public Component {
public:
    /// Shows `creatureData`'s stats; null clears the group. The record must outlive the group
    /// (master-data records do). A missing bound record counts as 0.
    void Set(const CreatureData* creatureData);

    const CreatureData* data() const { return _data; }

    /// The bar fill for `value` between `min` and `max`: 0 at or below min, 1 at or above max,
    /// and 1 above min when the range is empty or inverted.
    static float NormalizedStat(float value, float min, float max);

    Ref<Image> _sldHP;
    Ref<TextLabel> _lblHP;
    Ref<Image> _sldAP;
    Ref<TextLabel> _lblAP;
    Ref<Image> _sldAS;
    Ref<TextLabel> _lblAS;
    Ref<Image> _sldMS;
    Ref<TextLabel> _lblMS;

private:
    const CreatureData* _data = nullptr;
    const ConstantData* _minHP = nullptr;
    const ConstantData* _maxHP = nullptr;
    const ConstantData* _minAP = nullptr;
    const ConstantData* _maxAP = nullptr;
    const ConstantData* _minAS = nullptr;
    const ConstantData* _maxAS = nullptr;
    const ConstantData* _minMS = nullptr;
    const ConstantData* _maxMS = nullptr;
};

}  // namespace horde
