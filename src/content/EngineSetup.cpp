#include "content/EngineSetup.h"

#include "combat/LiveProjectiles.h"
#include "content/frontend/StoreLinks.h"
#include "core/CombatLayers.h"
#include "core/GameLayers.h"
#include "platform/app/DefaultAppServices.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/observe/Observables.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/GuiDraw.h"
#include "platform/scene/World.h"
#include "platform/ui/SaveStatusNotice.h"
#include "platform/ui/UiSystem.h"

namespace gf {

void InstallEngineServices(World& world, EngineDevices devices) {
    // Input first: its BeginFrame must latch events before anything reads them.
    world.EmplaceService<Input>();
    // Then the UI, which routes this frame's pointers to buttons before any update runs.
    world.EmplaceService<UiSystem>();
    world.EmplaceService<Observables>();
    world.EmplaceService<AudioSystem>(world, std::move(devices.audio));
    world.EmplaceService<GuiDraw>();
    world.EmplaceService<SaveStatusNotice>();
    world.AddService<AppServices>(std::make_unique<DefaultAppServices>(BuildPlatform(), std::move(devices.urlOpener)))
        .SetStoreScheme(GameStoreLinks().storeScheme);
    world.EmplaceService<PhysicsWorld>();
    world.EmplaceService<LiveProjectiles>();
    ConfigureGameLayers(world);
    ConfigureCombatLayers(world);
}

}  // namespace gf
