/*
 * Runs one lap of a race through the physics step instead of calling the tracker by hand. Three
 * trigger boxes stand in ascending z, and the car starts at the origin with its collider, inbox
 * and tracker. One frame passes before the car gets its velocity, and the checks read what the
 * tracker and inbox hold after the drive.
 */
#include "core/GameManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/World.h"
#include "race/AICarCollision.h"
#include "race/CheckPointScript.h"
#include "race/progress/ProgressFixture.h"

namespace gf::test {
namespace {

// A car body driven through real trigger volumes: the physics world delivers the entries to
// the tracker on the car's root.
TEST(TriggerCrossing, ABodyDrivingThroughTheLinesCountsItsLapAndFinishes) {
    World world;
    world.EmplaceService<PhysicsWorld>();
    auto line = [&](const char* tag, float z, int checkVal) {
        SceneObject& object = world.CreateObject(tag);
        object.SetTag(tag);
        object.GetTransform().SetPosition({0.0f, 0.0f, z});
        // A value of 0 leaves the script off, so of the three lines just the checkpoint carries a
        // number.
        if (checkVal > 0) object.AddComponent<CheckPoint_Script>().Check_Val = checkVal;
        object.AddComponent<BoxCollider>(glm::vec3(20.0f, 4.0f, 1.0f)).SetTrigger(true);
    };
    line("Start", 10.0f, 0);
    line("CheckPoint", 20.0f, 14);
    line("Finish", 30.0f, 0);

    SceneObject& car = world.CreateObject("AiCar");
    car.SetTag("Enemy");
    auto& body = car.AddComponent<RigidBody>();
    body.SetUseGravity(false);
    car.AddComponent<BoxCollider>(glm::vec3(2.0f, 1.0f, 4.0f));
    auto& inbox = car.AddComponent<ProgressInbox>();
    auto& progress = car.AddComponent<AI_CarCollision>();
    progress.Total_Lap = 1;
    progress.CAR = car;

    world.RunFrame(0.02);
    body.SetVelocity({0.0f, 0.0f, 20.0f});
    // 100 frames of 0.02 s at 20 units a second cover about 40 units, past the finish at z = 30.
    for (int i = 0; i < 100; ++i) world.RunFrame(0.02);

    EXPECT_EQ(progress.Lap_InProgress, 1);
    EXPECT_TRUE(progress.Finished());
    // Crossing the checkpoint with value 14 moves the expected id on to 15.
    EXPECT_EQ(progress.E_CheckPoint_Id, 15);
    EXPECT_EQ(inbox.received, (std::vector<std::string>{"Stop_Driving", "StopPlayerCar", "OffSoundCar"}));
}

}  // namespace
}  // namespace gf::test
