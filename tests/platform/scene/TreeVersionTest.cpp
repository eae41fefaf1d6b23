#include <gtest/gtest.h>

#include <functional>

#include "platform/scene/Template.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

class Marker : public Component {};

// Each structural change counts in the tree it happens in, and only there; a move between
// trees counts in both. The world's own number changes every time.
TEST(TreeVersion, StructuralChangesCountInTheirOwnTreeOnly) {
    World world;
    SceneObject& a = world.CreateObject("A");
    SceneObject& a1 = world.CreateObject("A1", &a);
    SceneObject& b = world.CreateObject("B");
    SceneObject& b1 = world.CreateObject("B1", &b);
    Marker& marker = a1.AddComponent<Marker>();
    const Template spawn{"Spawn", "Untagged", [](SceneObject& root) { root.AddComponent<Marker>(); }};

    struct Step {
        const char* what;
        std::function<void()> change;
        bool aChanges;
        bool bChanges;
        bool worldChanges = true;
    };
    const Step steps[] = {
        {"child made", [&] { world.CreateObject("A2", &a); }, true, false},
        {"component added", [&] { b1.AddComponent<Marker>(); }, false, true},
        {"component switched off", [&] { marker.SetEnabled(false); }, true, false},
        {"object hidden", [&] { b1.SetActive(false); }, false, true},
        {"object moved from A to B", [&] { a1.GetTransform().SetParent(&b1.GetTransform()); }, true, true},
        {"a new tree instantiated", [&] { world.Instantiate(spawn); }, false, false},
        {"a pose changed", [&] { b1.GetTransform().SetPosition({1, 2, 3}); }, false, false, false},
        {"component destroyed", [&] { world.Destroy(marker); world.RunFrame(0.0); }, false, true},
        {"object destroyed", [&] { world.Destroy(b1); world.RunFrame(0.0); }, false, true},
    };
    for (const Step& step : steps) {
        const std::uint64_t aBefore = a.TreeVersion();
        const std::uint64_t bBefore = b.TreeVersion();
        const std::uint64_t worldBefore = world.StructureVersion();
        step.change();
        EXPECT_EQ(a.TreeVersion() != aBefore, step.aChanges) << step.what;
        EXPECT_EQ(b.TreeVersion() != bBefore, step.bChanges) << step.what;
        EXPECT_EQ(world.StructureVersion() != worldBefore, step.worldChanges) << step.what;
    }
}

// A component class's set changes when one is added, when a built object becomes visible to
// finds, and when one is destroyed - not for components of other classes.
TEST(TreeVersion, ComponentSetVersionCountsOnlyItsClass) {
    World world;
    SceneObject& object = world.CreateObject("O");
    std::uint64_t seen = world.ComponentSetVersion<Marker>();
    const auto changed = [&] {
        const std::uint64_t now = world.ComponentSetVersion<Marker>();
        return std::exchange(seen, now) != now;
    };
    object.AddComponent<Component>();
    EXPECT_FALSE(changed());
    Marker& marker = object.AddComponent<Marker>();
    EXPECT_TRUE(changed());
    {
        World::BuildGuard guard(world);
        world.CreateObject("Built").AddComponent<Marker>();
        EXPECT_TRUE(changed());
    }
    EXPECT_TRUE(changed());  // the build ended: finds see it now
    world.Destroy(marker);
    world.RunFrame(0.0);
    EXPECT_TRUE(changed());
}

}  // namespace
}  // namespace gf
