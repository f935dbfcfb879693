#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace horde {

class Image;
class TextLabel;
struct CreatureData;

/// The four stat bars of a boss (health, attack power, attack speed, move speed), each with
/// its number, scaled between the bounds of the stat-bound table.
class CharacterInfoGroupController : public Component {
public:
    /// Shows `creatureData`'s stats; null clears the group.
    void Set(const CreatureData* creatureData);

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
};

}  // namespace horde
