#pragma once

#include "sandbox/BaseCamera.h"

namespace gf {

/// The view from the flyer's seat: a camera placed on the flyer by the scene, with the boost
/// view it shares with the third-person camera.
class FPSCamera : public BaseCamera {};

}  // namespace gf
