#include "engine/ui/TextInput.h"

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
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
}  // namespace

void TextInput::SetTextWithoutNotify(std::string text) {
    _text = std::move(text);
    _caret = _text.size();
    Refresh();
}

void TextInput::Focus() {
    if (!interactable) return;
    _focused = true;
    _caret = _text.size();
}

void TextInput::EndEdit() {
    if (!_focused) return;
    _focused = false;
    _onEndEdit.Invoke(_text);
}

void TextInput::OnDisable() { EndEdit(); }

void TextInput::Refresh() {
    if (TextLabel* label = textComponent.get()) label->SetText(_text);
}

bool TextInput::Reaches(glm::vec2 point) const {
    const RectTransform* rt = sceneObject().GetComponent<RectTransform>();
    if (!rt || !rt->screenRect().Contains(point)) return false;
    const UISystem* ui = engine().FindService<UISystem>();
    const Graphic* hit = ui ? ui->HitTest(point) : nullptr;
    if (!hit) return true;
    // The field's own branch, or the panel it sits on when it has no graphic of its own.
    const SceneObject& self = sceneObject();
    for (const SceneObject* o = &hit->sceneObject(); o; o = o->parentObject())
        if (o == &self) return true;
    for (const SceneObject* o = self.parentObject(); o; o = o->parentObject())
        if (o == &hit->sceneObject()) return true;
    return false;
}

void TextInput::Update() {
    const InputState& input = engine().input();
    if (input.pointerDown()) {
        const bool inside = Reaches(input.pointerPosition());
        if (inside && !_focused) {
            Focus();
        } else if (!inside && _focused) {
            EndEdit();
            return;
        }
    }
    if (!_focused) return;
    bool changed = false;
    const std::string& typed = input.typedText();
    for (std::size_t i = 0; i < typed.size();) {
        // One code point at a time, so a limit never cuts a character in half.
        std::size_t n = 1;
        while (i + n < typed.size() && IsContinuation(typed[i + n])) ++n;
        const bool control = static_cast<unsigned char>(typed[i]) < 0x20;  // a stray newline from a paste
        if (!control && (characterLimit == 0 || CodePoints(_text) < characterLimit)) {
            _text.insert(_caret, typed, i, n);
            _caret += n;
            changed = true;
        }
        i += n;
    }
    if (input.GetKeyDown("backspace") && _caret > 0) {
        std::size_t start = _caret - 1;
        while (start > 0 && IsContinuation(_text[start])) --start;
        _text.erase(start, _caret - start);
        _caret = start;
        changed = true;
    }
    if (changed) {
        Refresh();
        _onValueChanged.Invoke(_text);
    }
    if (input.GetKeyDown("return") || input.GetKeyDown("enter")) EndEdit();
}

}  // namespace horde
