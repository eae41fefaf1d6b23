/*
 * Keeps an image's fill fraction finite and within 0..1.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/math/MathUtil.h"

namespace gf {

void Image::SetFillAmount(float amount) {
    if (std::isfinite(amount)) fill_ = Clamp01(amount);
}

}  // namespace gf
