#pragma once

#include "platform/messages/Message.h"

namespace gf {

/// Ends an AI car's driving: VehiclAIControl brakes to a standstill, waypoint_AI coasts to a
/// halt. Sent by an AI car's race progress at its finish and by its destruction. Header-only,
/// so combat code can include it without linking the race library.
inline constexpr Message<> kStopDriving{"Stop_Driving"};

}  // namespace gf
