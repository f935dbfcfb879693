/*
 * Keeps the fill amount within 0 to 1.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace horde {

void Image::SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.f, 1.f); }

}  // namespace horde
