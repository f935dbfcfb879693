#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace horde {

class ScreenKeyboard;
class TextFieldLayout;
class TextLabel;

/// A one-line text field, edited the way people expect. A press on it focuses it: a mouse puts
/// the caret where it pressed (a drag selects), a finger selects the whole text, as a phone's
/// field does, so the first letter typed replaces it. A second press places the caret, a double
/// press selects all. Left/Right/Home/End move the caret (with Shift they select), Backspace and
/// Delete remove the selection or one character, Ctrl+A selects all, Ctrl+C/X/V copy, cut and
/// paste through the system clipboard, and typing replaces the selection. Enter or a press
/// elsewhere ends the edit, which tells `onEndEdit` the final text. A text wider than its label
/// is drawn only inside the label's box: while it is edited it scrolls so the caret stays in
/// view, and otherwise it shows from its start.
///
/// Where the platform offers a screen keyboard (`ScreenKeyboard`: a phone's, through the web
/// page), a finger's press edits through it instead: the keyboard's element gets the text and
/// the selection, and every change typed there (letters, composed characters, autocorrect,
/// paste, Backspace) comes back into the field within the same limit; Done or Enter ends the
/// edit as Enter does here, and an edit that ends here puts the keyboard away.
class TextInput : public Component {
public:
    TextInput();
    ~TextInput() override;

    void Update() override;
    void OnDisable() override;

    const std::string& text() const { return _text; }
    /// Sets the text without telling anybody, as a screen does when it opens; the caret goes to
    /// its end.
    void SetTextWithoutNotify(std::string text);
    bool focused() const { return _focused; }
    /// Focuses the field with the caret at the end of the text.
    void Focus();
    /// Ends the edit as Enter would.
    void EndEdit();
    void SelectAll();

    /// The caret, as a byte offset into the UTF-8 text (always at a character boundary).
    std::size_t caret() const { return _caret; }
    /// The selection, byte offsets [selectionStart, selectionEnd); empty when they are equal.
    std::size_t selectionStart() const { return std::min(_anchor, _caret); }
    std::size_t selectionEnd() const { return std::max(_anchor, _caret); }
    bool hasSelection() const { return _anchor != _caret; }
    /// Real time (seconds) of the caret's last move: its blink starts over there, so the caret
    /// shows at once wherever it lands.
    double caretBlinkStart() const { return _blinkStart; }
    /// Canvas units by which the text is drawn left of where its label would put it, so that
    /// the caret of a text wider than its box stays in view; 0 whenever the text fits or the
    /// field is not being edited.
    float scroll() const { return _scroll; }

    Signal<const std::string&>& onValueChanged() { return _onValueChanged; }
    Signal<const std::string&>& onEndEdit() { return _onEndEdit; }

    /// Longest text in characters (code points, not bytes); 0 is no limit.
    std::size_t characterLimit = 0;
    bool interactable = true;
    /// The label that shows the text.
    Ref<TextLabel> textComponent;

    /// Two presses within this many seconds, close together, select all.
    static constexpr double DoublePressTime = 0.4;
    /// Canvas units between two presses that still count as one place.
    static constexpr float DoublePressSlop = 12.f;

private:
    void Refresh();
    /// A press at `point` (screen pixels) lands on this field: inside its rectangle and not
    /// caught by anything drawn over it, such as a modal window's backdrop.
    bool Reaches(glm::vec2 point) const;
    /// The caret offset under a screen point, measured as the label draws the text.
    std::size_t OffsetAt(glm::vec2 point);
    float CanvasScale() const;
    void MoveCaret(std::size_t to, bool extend);
    /// Puts `typed` in place of the selection, without control characters and within the
    /// limit; true when the text changed.
    bool Insert(std::string_view typed);
    bool DeleteSelection();
    /// Removes the character before (`forward` false) or after the caret, or the selection.
    bool DeleteCharacter(bool forward);
    /// Takes the screen keyboard's whole text and selection (code points), without control
    /// characters and within the limit; the keyboard is told when the field kept less.
    void ApplyKeyboardEdit(const std::string& text, std::size_t start, std::size_t end);
    /// What the screen keyboard's element should hold now.
    void DescribeTo(ScreenKeyboard& keyboard, bool opening);
    ScreenKeyboard* Keyboard() const;
    void HandlePress();
    bool HandleKeys();
    /// Scrolls the text as little as needed to bring the caret into the label's box, measured
    /// again only after the caret, the text or the box has changed.
    void KeepCaretInView();

    std::string _text;
    std::size_t _caret = 0;
    std::size_t _anchor = 0;  // the fixed end of the selection; equal to the caret when none
    bool _focused = false;
    bool _dragSelecting = false;  // a mouse press on the field is being dragged
    glm::vec2 _dragPoint{0.f};
    double _blinkStart = 0.0;
    double _lastPressTime = -1.0;
    glm::vec2 _lastPressPoint{0.f};
    float _scroll = 0.f;
    bool _viewStale = true;                    // the caret or the text moved since the scroll was worked out
    glm::vec4 _viewBox{0.f};                   // the label's screen box (min, max) the scroll was worked out in
    std::unique_ptr<TextFieldLayout> _layout;  // made on the first press that needs measuring
    Signal<const std::string&> _onValueChanged;
    Signal<const std::string&> _onEndEdit;
};

}  // namespace horde
