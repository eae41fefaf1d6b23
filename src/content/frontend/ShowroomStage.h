#pragma once

namespace gf {

class Car_selection_Control;
class World;

/// Builds the showroom's 3D stage: a dark studio with a lit turntable carrying the four player
/// cars (the turntable's object holds the Car_selection_Control, whose Cars are filled), the
/// showroom lights and the camera. The screen's references are left for the showroom screen.
Car_selection_Control& BuildShowroomStage(World& world);

}  // namespace gf
