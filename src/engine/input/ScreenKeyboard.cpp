/*
 * Passes a text edit between one owning field and the platform's keyboard. Reports gather in one
 * pending Edit until the owner takes it, and calls from anyone but the owner do nothing, except
 * Open, which takes over.
 */
#include "engine/input/ScreenKeyboard.h"

#include <utility>

namespace horde {

void ScreenKeyboard::Open(const void* owner, const Field& field) {
    _owner = owner;
    _pending = Edit{};
    if (open) open(field);
}

void ScreenKeyboard::Sync(const void* owner, const Field& field) {
    if (editing(owner) && sync) sync(field);
}

void ScreenKeyboard::Close(const void* owner) {
    if (!editing(owner)) return;
    // Cleared before the callback, so reports that closing sets off find no owner and are dropped.
    _owner = nullptr;
    _pending = Edit{};
    if (close) close();
}

ScreenKeyboard::Edit ScreenKeyboard::TakeEdit(const void* owner) {
    if (!editing(owner)) return {};
    return std::exchange(_pending, Edit{});
}

void ScreenKeyboard::Edited(std::string_view text, std::size_t selectionStart, std::size_t selectionEnd) {
    if (!_owner) return;  // the element's last events after the edit ended
    _pending.changed = true;
    // Each report carries the whole text, so the latest one replaces those not yet taken.
    _pending.text.assign(text);
    _pending.selectionStart = selectionStart;
    _pending.selectionEnd = selectionEnd;
}

void ScreenKeyboard::Ended() {
    if (_owner) _pending.ended = true;
}

}  // namespace horde
