#include "engine/core/Application.h"

#include "engine/core/Engine.h"

namespace horde {

int Application::screenWidth() { return Engine::current().screen().width; }
int Application::screenHeight() { return Engine::current().screen().height; }
int Application::renderWidth() { return Engine::current().screen().renderWidth; }
int Application::renderHeight() { return Engine::current().screen().renderHeight; }
void Application::SetResolution(int width, int height, bool fullScreen) {
    auto& s = Engine::current().screen();
    s.renderWidth = width > 0 ? width : 1;
    s.renderHeight = height > 0 ? height : 1;
    s.fullScreen = fullScreen;
}
void Application::Quit() { Engine::current().screen().quitRequested = true; }
bool Application::quitRequested() { return Engine::current().screen().quitRequested; }

}  // namespace horde

namespace horde {
const std::string& Application::dataPath() { return Engine::current().screen().dataPath; }
}  // namespace horde
