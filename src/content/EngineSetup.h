#pragma once

#include <memory>

#include "platform/app/DefaultAppServices.h"
#include "platform/audio/AudioBackend.h"

namespace gf {

class World;

/// The host's devices behind the engine services. Empty members keep the headless ones: the
/// silent audio backend, links recorded but not opened.
struct EngineDevices {
    std::unique_ptr<AudioBackend> audio;
    DefaultAppServices::UrlOpener urlOpener;
};

/// Adds every engine service a game world needs (input, UI routing, audio, GUI drawing, app
/// services, observables, physics), the same for the window build, the headless runner, tests and benchmarks.
/// The window build passes its sound device and link opener; a window's input is queued on the Input service.
void InstallEngineServices(World& world, EngineDevices devices = {});

}  // namespace gf
