#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace horde {

class MeshRenderer;

/// Paints a model placed in a scene by hand (lobby and summon displays) in a team's colour, the
/// way a zombie of that team is painted, and gives a health bar under it the same team.
class TeamColorSetter : public Component {
public:
    void Start() override;

    int _teamId = 0;  // set in the template

private:
    Ref<MeshRenderer> _skinMesh;
};

}  // namespace horde
