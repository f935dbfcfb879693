#include "engine/core/Application.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace horde {

namespace {
// The set size for a drawable side of `now` pixels that was `then` when it was set.
int Follow(int set, int then, int now) {
    if (then <= 0 || now == then) return std::max(set, 1);
    // Half to even, as the shell rounds its own halving, so a side that comes back to the size
    // it was set for lands on the same pixels.
    const double scaled = static_cast<double>(set) * static_cast<double>(now) / static_cast<double>(then);
    return std::max(static_cast<int>(std::nearbyint(scaled)), 1);
}

// A side of the scene for a drawable side of `drawable` pixels: scaled up by the display, and
// the drawable's own when it comes within rounding of it (then the scene may draw straight into
// the window, with no stretch).
int Displayed(int scene, float displayScale, int drawable) {
    if (displayScale == 1.f) return scene;
    const int scaled = static_cast<int>(std::lround(static_cast<float>(scene) * displayScale));
    // The set resolution went through a rounded halving, so allow the display's scale in slack.
    const int slack = static_cast<int>(std::ceil(displayScale));
    return scaled >= drawable - slack ? std::max(drawable, 1) : std::max(std::min(scaled, drawable), 1);
}
}  // namespace

int ScreenState::sceneWidth() const {
    return Displayed(Follow(renderWidth, resolutionForWidth, width), displayScale, width);
}
int ScreenState::sceneHeight() const {
    return Displayed(Follow(renderHeight, resolutionForHeight, height), displayScale, height);
}

int Application::screenWidth() { return Engine::current().screen().width; }
int Application::screenHeight() { return Engine::current().screen().height; }
int Application::renderWidth() { return Engine::current().screen().renderWidth; }
int Application::renderHeight() { return Engine::current().screen().renderHeight; }
void Application::SetResolution(int width, int height, bool fullScreen) {
    auto& s = Engine::current().screen();
    s.renderWidth = width > 0 ? width : 1;
    s.renderHeight = height > 0 ? height : 1;
    s.resolutionForWidth = s.width;
    s.resolutionForHeight = s.height;
    s.fullScreen = fullScreen;
}
void Application::Quit() { Engine::current().screen().quitRequested = true; }
bool Application::quitRequested() { return Engine::current().screen().quitRequested; }

}  // namespace horde

namespace horde {
const std::string& Application::dataPath() { return Engine::current().screen().dataPath; }
}  // namespace horde
