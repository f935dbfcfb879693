#pragma once

namespace horde {

class Haptics;

/// The browser's `navigator.vibrate` as the engine's haptics, where the browser has it (phones'
/// Chrome and Firefox; not Safari, nor most desktops). Browsers refuse a vibration before the
/// player has touched the page, so none is asked for until then. `Install` does nothing outside
/// the web build.
class WebHaptics {
public:
    static void Install(Haptics& haptics);
};

}  // namespace horde
