#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/EngineSetup.h"
#include "content/GameScenes.h"
#include "core/SceneIndex.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"
#include "platform/settings/MemorySettingsStore.h"

namespace gf {
namespace {

struct BuiltScene {
    std::vector<std::string> objects;  // names, in creation order
    std::size_t colliders = 0;
    std::size_t filters = 0;
    std::size_t vertices = 0;
};

BuiltScene BuildRace(bool drawn) {
    MemorySettingsStore store;
    RunContext context(store);
    context.SetDrawn(drawn);
    World world(context);
    InstallEngineServices(world);
    RegisterGameScenes(world);
    world.LoadSceneNow(scenes::kGameplay);
    world.RunFrame(1.0 / 60.0);
    BuiltScene scene;
    for (const SceneObject* object : world.AllObjects()) scene.objects.push_back(object->Name());
    scene.colliders = world.FindComponents<Collider>().size();
    for (const MeshFilter* filter : world.FindComponents<MeshFilter>()) {
        ++scene.filters;
        if (filter->mesh) scene.vertices += filter->mesh->positions.size();
    }
    return scene;
}

// A run that is never drawn (the headless runner) builds no vertices and keeps none, but its
// scene is the drawn one object for object, collider for collider: the race cannot differ.
TEST(UndrawnSceneTest, AnUndrawnRaceHasTheDrawnRacesObjectsAndCollidersButNoVertices) {
    const BuiltScene drawn = BuildRace(true);
    const BuiltScene undrawn = BuildRace(false);
    EXPECT_GT(drawn.vertices, 10000u);
    EXPECT_EQ(undrawn.vertices, 0u);
    EXPECT_EQ(undrawn.objects, drawn.objects);
    EXPECT_EQ(undrawn.colliders, drawn.colliders);
    EXPECT_EQ(undrawn.filters, drawn.filters);
}

}  // namespace
}  // namespace gf
