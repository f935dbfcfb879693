#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace horde {

class TextLabel;

/// A one-line text field: a press on it focuses it, typed text goes in at the caret, Backspace
/// removes the character before it, and Enter or a press elsewhere ends the edit, which tells
/// `onEndEdit` the final text.
class TextInput : public Component {
public:
    void Update() override;
    void OnDisable() override;

    const std::string& text() const { return _text; }
    /// Sets the text without telling anybody, as a screen does when it opens.
    void SetTextWithoutNotify(std::string text);
    bool focused() const { return _focused; }
    void Focus();
    /// Ends the edit as Enter would.
    void EndEdit();
    /// The caret, as a byte offset into the UTF-8 text.
    std::size_t caret() const { return _caret; }

    Signal<const std::string&>& onValueChanged() { return _onValueChanged; }
    Signal<const std::string&>& onEndEdit() { return _onEndEdit; }

    /// Longest text in characters (code points); 0 is no limit.
    std::size_t characterLimit = 0;
    bool interactable = true;
    /// The label that shows the text.
    Ref<TextLabel> textComponent;

private:
    void Refresh();
    /// A press at `point` (screen pixels) lands on this field: inside its rectangle and not
    /// caught by anything drawn over it, such as a modal window's backdrop.
    bool Reaches(glm::vec2 point) const;

    std::string _text;
    std::size_t _caret = 0;
    bool _focused = false;
    Signal<const std::string&> _onValueChanged;
    Signal<const std::string&> _onEndEdit;
};

}  // namespace horde
