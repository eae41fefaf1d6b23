#pragma once

#include "platform/messages/Message.h"

namespace gf {

/// Stops a car for good: zero velocity, no more driving, engine sounds muted.
inline constexpr Message<void> kStopPlayerCar{"StopPlayerCar"};
/// Silences a car's engine, gear and boost sounds; nothing unmutes them again.
inline constexpr Message<void> kOffSoundCar{"OffSoundCar"};

}  // namespace gf
