#pragma once

#include "platform/base/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace gf {

/// The dashboard widgets the chase camera writes every frame. Any of them may be left unset.
struct CarUIClass {
    /// Tachometer needle, turned about its pivot with the engine speed.
    Ref<Image> tachometerNeedle;
    /// Speed as a whole number.
    Ref<Text> speedText;
    /// Gear number or letter, coloured green (forward), red (reverse) or white (neutral).
    Ref<Text> GearText;
};

}  // namespace gf
