#pragma once

namespace gf {

class World;

/// Adds every engine service a game world needs (input, UI routing, audio, GUI drawing, app
/// services, observables, physics), the same for the window build, the headless runner, tests and benchmarks.
/// Devices (a real audio device, a window's input) are plugged in by the host afterwards.
void InstallEngineServices(World& world);

}  // namespace gf
