/*
 * Sends one tagged car into a start area per case and checks that the barrier, inactive at first,
 * is raised for "Player" and "Enemy" but not for the other tags.
 */
#include "platform/physics/BoxCollider.h"
#include "platform/scene/World.h"
#include "race/StartPoint.h"

namespace gf::test {
namespace {

TEST(StartPoint, ACarEnteringRaisesTheBarrierForGood) {
    const struct {
        const char* tag;
        bool raised;
    } cases[] = {{"Player", true}, {"Enemy", true}, {"Dead", false}, {"Untagged", false}};
    for (const auto& c : cases) {
        // A new world for each case keeps a raised barrier from carrying over.
        World world;
        SceneObject& barrier = world.CreateObject("Barrier");
        barrier.SetActive(false);
        auto& start = world.CreateObject("StartArea").AddComponent<StartPoint>();
        start.Barrier = barrier;
        SceneObject& car = world.CreateObject("Car");
        car.SetTag(c.tag);
        start.OnTriggerEntered(car.AddComponent<BoxCollider>());
        EXPECT_EQ(barrier.ActiveSelf(), c.raised) << c.tag;
    }
}

}  // namespace
}  // namespace gf::test
