#pragma once

namespace gf {

class Controller;
class World;

/// The sandbox's on-screen controls on a canvas of their own: a stick bottom-left for pitch and
/// roll, dodge, sprint and camera buttons bottom-right, a menu button top-left and a line
/// naming the keyboard keys. Several fingers work at once.
void BuildSandboxControls(World& world, Controller& controller);

}  // namespace gf
