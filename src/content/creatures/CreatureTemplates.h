#pragma once

namespace horde {

class Engine;
struct Template;

/// The object templates of the creatures and their effects, registered by resource path:
/// every human ("Characters/Prefabs/Human..."), the minion, the giants, one model per boss, the
/// giant's appearance effect ("FX/FxGiantAppear"); and the templates the match's layout refers
/// to directly: the player's boss, a computer-controlled boss, the bomb.
class CreatureTemplates {
public:
    static void Register(Engine& engine);

    static const Template& MainCharacter();
    static const Template& FakeCharacter();
    static const Template& AirstrikeBomb();
    /// The human templates, in creature-id order.
    static const Template* const* Humans(int& count);
};

}  // namespace horde
