/*
 * Builds the controls text by joining one line, picked by the steering choice, to two fixed lines
 * for keyboard and gamepad.
 */
#include "race/BriefingControls.h"

namespace gf {

std::string BriefingControls(int controlsId) {
    const char* onScreen = controlsId == 1 ? "Tilt: tilt the device to steer, pedals on the right"
                                           : "Touch: steer with the arrows on the left, pedals on the right";
    return std::string(onScreen) +
           "\nKeys: arrows or WASD drive, Space brake, Shift boost, F fire"
           "\nGamepad: triggers and left stick drive, B brake, X boost, A fire";
}

}  // namespace gf
