/*
 * Registers named getters tied to a component, reads them singly and as a snapshot, and checks
 * that they vanish with their object. A second test builds an object's path and finds the object
 * again by it.
 */
#include <gtest/gtest.h>

#include "platform/observe/Observables.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

class Speedometer : public Component {
public:
    double speed = 12.5;
};

TEST(Observables, SnapshotIsSortedAndEntriesLeaveWithTheirComponent) {
    World world;
    auto& observables = world.EmplaceService<Observables>();
    SceneObject& car = world.CreateObject("Car");
    auto& meter = car.AddComponent<Speedometer>();
    observables.Register(meter, "cars/Car/speed", [&meter] { return ObservedValue(meter.speed); });
    observables.Register(meter, "cars/Car/gear", [] { return ObservedValue(2); });

    auto snapshot = observables.Snapshot();
    ASSERT_EQ(snapshot.size(), 2u);
    // Gear was registered second but sorts before speed.
    EXPECT_EQ(snapshot[0].name, "cars/Car/gear");
    meter.speed = 30.0;
    // Reading calls the getter now, so it sees 30 and not the 12.5 from registration.
    EXPECT_EQ(std::get<double>(*observables.Read("cars/Car/speed")), 30.0);

    world.Destroy(car);
    // A frame runs after Destroy before the entries are checked. The speed getter holds a
    // reference to the component, so it must not outlive it.
    world.RunFrame(0.0);
    EXPECT_TRUE(observables.Snapshot().empty());
    EXPECT_FALSE(observables.Read("cars/Car/speed").has_value());
}

TEST(Observables, ObjectPathJoinsNamesFromTheRoot) {
    World world;
    SceneObject& canvas = world.CreateObject("Canvas");
    SceneObject& dash = world.CreateObject("Dashboard", &canvas);
    SceneObject& speed = world.CreateObject("Speed", &dash);
    EXPECT_EQ(ObjectPath(speed), "Canvas/Dashboard/Speed");
    EXPECT_EQ(world.FindPath("Canvas/Dashboard/Speed"), &speed);
}

}  // namespace
}  // namespace gf
