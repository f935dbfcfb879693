/*
 * Passes joining and leaving on to the engine's RenderSystem; tracking needs the component and its
 * part, untracking the part alone.
 */
#include "engine/render/RenderPart.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace horde {

void RenderPart::Join(Component& owner) { owner.engine().Service<RenderSystem>().Track(owner, *this); }

void RenderPart::Leave(Component& owner) { owner.engine().Service<RenderSystem>().Untrack(*this); }

}  // namespace horde
