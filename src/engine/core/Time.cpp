/*
 * Forwards each clock query to the current engine's TimeState, looked up anew on every call, so no
 * clock data is kept here.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace horde {

float Time::deltaTime() { return Engine::current().time().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::current().time().unscaledDeltaTime; }
float Time::timeScale() { return Engine::current().time().timeScale; }
// A negative scale is stored as 0, so -0.5 becomes 0.
void Time::SetTimeScale(float scale) { Engine::current().time().timeScale = scale < 0.f ? 0.f : scale; }
double Time::time() { return Engine::current().time().time; }
double Time::unscaledTime() { return Engine::current().time().unscaledTime; }
std::int64_t Time::frameCount() { return Engine::current().time().frameCount; }

}  // namespace horde
