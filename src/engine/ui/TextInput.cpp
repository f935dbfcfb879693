#include "engine/ui/TextInput.h"

#include "engine/core/Engine.h"
#include "engine/input/Clipboard.h"
#include "engine/input/ScreenKeyboard.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextFieldLayout.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UISystem.h"

namespace horde {

namespace {
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t CodePoints(const std::string& s) {
    std::size_t n = 0;
    for (char c : s) n += IsContinuation(c) ? 0 : 1;
    return n;
}

std::size_t PreviousBoundary(const std::string& s, std::size_t at) {
    if (at == 0) return 0;
    std::size_t i = at - 1;
    while (i > 0 && IsContinuation(s[i])) --i;
    return i;
}

std::size_t NextBoundary(const std::string& s, std::size_t at) {
    if (at >= s.size()) return s.size();
    std::size_t i = at + 1;
    while (i < s.size() && IsContinuation(s[i])) ++i;
    return i;
}

// Canvas units kept clear right of the caret at the box's edge, for the caret's own width.
constexpr float CaretRoom = 2.f;
}  // namespace

TextInput::TextInput() = default;
TextInput::~TextInput() = default;

void TextInput::SetTextWithoutNotify(std::string text) {
    _text = std::move(text);
    _caret = _anchor = _text.size();
    if (!_focused) _scroll = 0.f;
    Refresh();
}

void TextInput::Focus() {
    if (!interactable) return;
    _focused = true;
    MoveCaret(_text.size(), false);
}

void TextInput::SelectAll() {
    _anchor = 0;
    _caret = _text.size();
    _blinkStart = engine().time().unscaledTime;
    _viewStale = true;
}

void TextInput::EndEdit() {
    if (!_focused) return;
    _focused = false;
    if (ScreenKeyboard* keyboard = Keyboard()) keyboard->Close(this);
    _dragSelecting = false;
    _anchor = _caret;
    // A name reads from its start: the field shows it from there once the edit is over.
    _scroll = 0.f;
    _onEndEdit.Invoke(_text);
}

void TextInput::OnDisable() { EndEdit(); }

void TextInput::Refresh() {
    if (TextLabel* label = textComponent.get()) label->SetText(_text);
    _viewStale = true;
}

bool TextInput::Reaches(glm::vec2 point) const {
    const UISystem* ui = engine().FindService<UISystem>();
    if (ui) return ui->Reaches(*this, point);
    const RectTransform* rt = sceneObject().GetComponent<RectTransform>();
    return rt && rt->screenRect().Contains(point);
}

float TextInput::CanvasScale() const {
    const Canvas* canvas = sceneObject().GetComponentInParent<Canvas>();
    return canvas ? canvas->scaleFactor() : 1.f;
}

std::size_t TextInput::OffsetAt(glm::vec2 point) {
    RenderSystem* render = engine().FindService<RenderSystem>();
    if (!render) return _text.size();  // nothing draws the text, so nothing can say where it lies
    if (!_layout) _layout = std::make_unique<TextFieldLayout>();
    if (!_layout->Build(*this, CanvasScale(), render->text())) return _text.size();
    return _layout->OffsetAt(point);
}

void TextInput::MoveCaret(std::size_t to, bool extend) {
    _caret = std::min(to, _text.size());
    if (!extend) _anchor = _caret;
    _blinkStart = engine().time().unscaledTime;
    _viewStale = true;
}

void TextInput::KeepCaretInView() {
    const TextLabel* label = textComponent.get();
    const RectTransform* rt = label ? label->sceneObject().GetComponent<RectTransform>() : nullptr;
    RenderSystem* render = engine().FindService<RenderSystem>();
    if (!rt || !render) {
        _scroll = 0.f;  // nothing draws the text, so nothing can run out of its box
        return;
    }
    const RectTransform::Rect box = rt->screenRect();
    const glm::vec4 boxKey(box.min, box.max);
    if (!_viewStale && boxKey == _viewBox) return;
    _viewStale = false;
    _viewBox = boxKey;

    const float scale = CanvasScale();
    if (!_layout) _layout = std::make_unique<TextFieldLayout>();
    if (!_layout->Build(*this, scale, render->text())) return;
    // Where the label would put the text and the caret, unscrolled (pixels).
    const float shift = _scroll * scale;
    const float start = _layout->PositionOf(0).x + shift;
    const float end = _layout->PositionOf(_text.size()).x + shift;
    const float caret = _layout->PositionOf(_caret).x + shift;
    const float room = box.max.x - box.min.x - CaretRoom * scale;
    if (end - start <= room || room <= 0.f) {
        _scroll = 0.f;
        return;
    }
    // As little movement as brings the caret in, and never an empty gap at either end.
    float s = std::clamp(shift, caret - (box.min.x + room), caret - box.min.x);
    s = std::clamp(s, start - box.min.x, end - (box.min.x + room));
    _scroll = s / scale;
}

ScreenKeyboard* TextInput::Keyboard() const { return engine().FindService<ScreenKeyboard>(); }

void TextInput::DescribeTo(ScreenKeyboard& keyboard, bool opening) {
    ScreenKeyboard::Field field;
    field.text = _text;
    field.selectionStart = CodePoints(_text.substr(0, selectionStart()));
    field.selectionEnd = CodePoints(_text.substr(0, selectionEnd()));
    field.characterLimit = characterLimit;
    if (const RectTransform* rt = sceneObject().GetComponent<RectTransform>()) {
        const RectTransform::Rect r = rt->screenRect();
        field.rect = glm::vec4(r.min, r.max);
    }
    if (opening) {
        keyboard.Open(this, field);
    } else {
        keyboard.Sync(this, field);
    }
}

void TextInput::ApplyKeyboardEdit(const std::string& text, std::size_t start, std::size_t end) {
    // Control characters go, as from the keys; the selection keeps its place among the rest.
    std::string kept;
    kept.reserve(text.size());
    std::size_t startByte = 0;
    std::size_t endByte = 0;
    std::size_t index = 0;
    for (std::size_t i = 0; i < text.size(); ++index) {
        if (index == start) startByte = kept.size();
        if (index == end) endByte = kept.size();
        const std::size_t next = NextBoundary(text, i);
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0x20 && lead != 0x7F && !IsContinuation(text[i])) kept.append(text, i, next - i);
        i = next;
    }
    if (start >= index) startByte = kept.size();
    if (end >= index) endByte = kept.size();
    if (startByte > endByte) std::swap(startByte, endByte);

    // Past the limit, what was just typed (the characters before the caret) gives way, as the
    // keys' typing stops at the limit; the rest of the text stays.
    const std::size_t count = CodePoints(kept);
    if (characterLimit != 0 && count > characterLimit) {
        std::size_t excess = count - characterLimit;
        std::size_t from = endByte;
        while (excess > 0 && from > 0) {
            from = PreviousBoundary(kept, from);
            --excess;
        }
        kept.erase(from, endByte - from);
        endByte = from;
        startByte = std::min(startByte, endByte);
        // A caret too near the start to make room: the end of the text goes instead.
        while (excess > 0 && !kept.empty()) {
            kept.erase(PreviousBoundary(kept, kept.size()));
            --excess;
        }
        endByte = std::min(endByte, kept.size());
        startByte = std::min(startByte, endByte);
    }
    const bool textChanged = kept != _text;
    const bool asTyped = kept == text && CodePoints(kept.substr(0, startByte)) == std::min(start, end) &&
                         CodePoints(kept.substr(0, endByte)) == std::max(start, end);
    _text = std::move(kept);
    _anchor = startByte;
    _caret = endByte;
    _blinkStart = engine().time().unscaledTime;
    _viewStale = true;
    if (textChanged) {
        Refresh();
        _onValueChanged.Invoke(_text);
    }
    // The element holds what the field kept, so the two never drift apart.
    if (!asTyped) {
        if (ScreenKeyboard* keyboard = Keyboard()) DescribeTo(*keyboard, false);
    }
}

bool TextInput::DeleteSelection() {
    if (!hasSelection()) return false;
    const std::size_t start = selectionStart();
    _text.erase(start, selectionEnd() - start);
    _caret = _anchor = start;
    return true;
}

bool TextInput::DeleteCharacter(bool forward) {
    if (DeleteSelection()) return true;
    const std::size_t from = forward ? _caret : PreviousBoundary(_text, _caret);
    const std::size_t to = forward ? NextBoundary(_text, _caret) : _caret;
    if (from == to) return false;
    _text.erase(from, to - from);
    _caret = _anchor = from;
    return true;
}

bool TextInput::Insert(std::string_view typed) {
    if (typed.empty()) return false;
    bool changed = DeleteSelection();
    std::size_t count = CodePoints(_text);
    for (std::size_t i = 0; i < typed.size();) {
        // One code point at a time, so a limit never cuts a character in half.
        std::size_t n = 1;
        while (i + n < typed.size() && IsContinuation(typed[i + n])) ++n;
        const unsigned char lead = static_cast<unsigned char>(typed[i]);
        // Newlines and tabs of a paste, and stray bytes of broken UTF-8, stay out of a name.
        const bool skip = lead < 0x20 || lead == 0x7F || IsContinuation(typed[i]);
        if (!skip) {
            if (characterLimit != 0 && count >= characterLimit) break;
            _text.insert(_caret, typed.data() + i, n);
            _caret += n;
            ++count;
            changed = true;
        }
        i += n;
    }
    _anchor = _caret;
    return changed;
}

void TextInput::HandlePress() {
    const InputState& input = engine().input();
    const glm::vec2 point = input.pointerPosition();
    const double now = engine().time().unscaledTime;
    const float slop = DoublePressSlop * CanvasScale();
    const bool doublePress =
        _focused && now - _lastPressTime <= DoublePressTime && glm::length(point - _lastPressPoint) <= slop;
    _lastPressTime = now;
    _lastPressPoint = point;
    _dragSelecting = false;
    ScreenKeyboard* keyboard = Keyboard();
    if (!_focused) {
        Focus();
        if (!_focused) return;
        // A phone's field takes focus with all of it selected; a mouse puts the caret down.
        if (input.pointerIsTouch()) {
            SelectAll();
            if (keyboard && keyboard->available()) DescribeTo(*keyboard, true);
            return;
        }
    } else if (doublePress) {
        SelectAll();
        _lastPressTime = -1.0;  // a third press places the caret again
        if (keyboard) DescribeTo(*keyboard, false);
        return;
    }
    MoveCaret(OffsetAt(point), input.shiftHeld());
    _dragSelecting = !input.pointerIsTouch();
    _dragPoint = point;
    if (keyboard) DescribeTo(*keyboard, false);
}

bool TextInput::HandleKeys() {
    const InputState& input = engine().input();
    // Modifiers as they were when each key went down: a quick Ctrl+A can come and go within
    // one frame.
    auto shortcut = [&input](const char* key) { return input.GetKeyDown(key) && input.commandAtPress(key); };
    bool changed = false;
    if (shortcut("a")) SelectAll();
    if ((shortcut("c") || shortcut("x")) && hasSelection()) {
        Clipboard::SetText(std::string_view(_text).substr(selectionStart(), selectionEnd() - selectionStart()));
    }
    if (shortcut("x")) changed = DeleteSelection() || changed;
    if (input.GetKeyRepeat("v") && input.commandAtPress("v")) changed = Insert(Clipboard::GetText()) || changed;
    changed = Insert(input.typedText()) || changed;

    // Each press of the frame counts: two quick Backspaces take two characters.
    for (int n = input.GetKeyPresses("left"); n > 0; --n) {
        // With a selection, Left lands on its start, as Right lands on its end.
        const bool shift = input.shiftAtPress("left");
        MoveCaret(hasSelection() && !shift ? selectionStart() : PreviousBoundary(_text, _caret), shift);
    }
    for (int n = input.GetKeyPresses("right"); n > 0; --n) {
        const bool shift = input.shiftAtPress("right");
        MoveCaret(hasSelection() && !shift ? selectionEnd() : NextBoundary(_text, _caret), shift);
    }
    if (input.GetKeyDown("home")) MoveCaret(0, input.shiftAtPress("home"));
    if (input.GetKeyDown("end")) MoveCaret(_text.size(), input.shiftAtPress("end"));
    for (int n = input.GetKeyPresses("backspace"); n > 0; --n) changed = DeleteCharacter(false) || changed;
    for (int n = input.GetKeyPresses("delete"); n > 0; --n) changed = DeleteCharacter(true) || changed;
    return changed;
}

void TextInput::Update() {
    const InputState& input = engine().input();
    if (input.pointerDown()) {
        if (Reaches(input.pointerPosition())) {
            HandlePress();
        } else if (_focused) {
            EndEdit();
            return;
        }
    }
    if (!_focused) return;
    ScreenKeyboard* keyboard = Keyboard();
    if (keyboard && keyboard->editing(this)) {
        ScreenKeyboard::Edit edit = keyboard->TakeEdit(this);
        if (edit.changed) ApplyKeyboardEdit(edit.text, edit.selectionStart, edit.selectionEnd);
        if (edit.ended) {
            EndEdit();
            return;
        }
    }
    if (_dragSelecting) {
        if (!input.pointerHeld()) {
            _dragSelecting = false;
        } else if (input.pointerPosition() != _dragPoint) {
            _dragPoint = input.pointerPosition();
            MoveCaret(OffsetAt(_dragPoint), true);
        }
    }
    if (HandleKeys()) {
        Refresh();
        _blinkStart = engine().time().unscaledTime;
        _onValueChanged.Invoke(_text);
        if (keyboard) DescribeTo(*keyboard, false);
    }
    if (input.GetKeyDown("return") || input.GetKeyDown("enter") || input.GetKeyDown("keypad enter")) {
        EndEdit();
        return;
    }
    KeepCaretInView();
}

}  // namespace horde
