#pragma once

#include <string>
#include <string_view>

namespace horde {

/// The system clipboard as UTF-8 text, for pasting into and copying from text fields. Without a
/// video system (headless runs, tests) it keeps the text for this process alone, so copy and
/// paste still pair up.
class Clipboard {
public:
    static std::string GetText();
    static void SetText(std::string_view utf8);
};

}  // namespace horde
