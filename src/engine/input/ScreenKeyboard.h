#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/EngineService.h"

namespace horde {

/// A keyboard of the platform's own that edits a text field for the game: a phone's on-screen
/// keyboard, reached through a real text element of the web page. Its input method (letters,
/// accents and other scripts composed in several steps, autocorrect, paste) only reaches text
/// elements of the page, never a canvas, so while a finger edits a field the page's element
/// holds the text and this service carries each change across.
///
/// Without a platform that installs the three calls (the desktop, tests that do not), nothing
/// asks for it and a field edits from the keys as usual.
class ScreenKeyboard : public EngineService {
public:
    /// What the platform's element should show: the text, the selection [start, end) in
    /// characters (code points), the field's screen rectangle in pixels, the longest text in
    /// characters (0: no limit).
    struct Field {
        std::string text;
        std::size_t selectionStart = 0;
        std::size_t selectionEnd = 0;
        glm::vec4 rect{0.f};  // min x, min y, max x, max y
        std::size_t characterLimit = 0;
    };
    /// An edit the platform reported, waiting for the field's next frame.
    struct Edit {
        bool changed = false;  // `text` and the selection are new
        std::string text;
        std::size_t selectionStart = 0;
        std::size_t selectionEnd = 0;
        bool ended = false;  // Done, Enter, or the keyboard went away
    };

    void OnStage(FrameStage, float) override {}

    // --- installed by the platform ---
    std::function<void(const Field&)> open;  ///< focus the element; the keyboard comes up
    std::function<void(const Field&)> sync;  ///< the game changed the text or the selection
    std::function<void()> close;             ///< blur the element; the keyboard goes away
    bool available() const { return static_cast<bool>(open); }

    // --- used by the text field ---
    /// `owner` edits through the keyboard from now on; any earlier owner's edit is over.
    void Open(const void* owner, const Field& field);
    void Sync(const void* owner, const Field& field);
    void Close(const void* owner);
    bool editing(const void* owner) const { return owner != nullptr && _owner == owner; }
    /// What the platform reported for `owner` since the last call; clears it.
    Edit TakeEdit(const void* owner);

    // --- called by the platform, between frames ---
    /// The element's whole text and selection (code points) after a change.
    void Edited(std::string_view text, std::size_t selectionStart, std::size_t selectionEnd);
    /// Done or Enter, or the element lost the focus: the edit ends as Enter ends it.
    void Ended();

private:
    const void* _owner = nullptr;
    Edit _pending;
};

}  // namespace horde
