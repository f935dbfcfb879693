#pragma once

#include <utility>

#include "game/match/GameController.h"
#include "game/match/MatchLayout.h"

namespace horde::test {

/// Changes some of a match's scene references the way the match section supplies them: the
/// layout is copied, edited and handed back whole.
template <typename Edit>
void EditLayout(GameController& game, Edit edit) {
    MatchLayout layout = game.layout();
    edit(layout);
    game.SetLayout(std::move(layout));
}

}  // namespace horde::test
