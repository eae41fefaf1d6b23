#include "content/GameScenes.h"

#include "content/DemoScene.h"
#include "platform/scene/World.h"

namespace gf {

void RegisterGameScenes(World& world) { world.RegisterScene(kFirstScene, BuildDemoScene); }

}  // namespace gf
