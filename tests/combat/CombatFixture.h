/*
 * Gives the combat tests a small world stepped by hand, a component that logs the messages its
 * object gets, and a projectile template that logs its copies. A test derives from the fixture,
 * builds objects, sends messages or sets components, then moves time on with Frame or Run and
 * reads the logs. A derived SetUp has to call the base one first, because the two service pointers
 * stay null until then.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "combat/DamageManager.h"
#include "combat/FlightOnDead.h"
#include "combat/LiveProjectiles.h"
#include "core/AiMessages.h"
#include "core/VehicleMessages.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/RunContext.h"
#include "platform/scene/World.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/time/Time.h"

namespace gf::test {

/// Records the combat and stop messages its object receives, in order.
class HitLog : public Component {
public:
    void ApplyDamage(DamagePackage package) {
        received.emplace_back(kApplyDamage.name);
        hits.push_back(std::move(package));
    }
    void OnDead(Ref<SceneObject> killer) {
        received.emplace_back(kOnDead.name);
        killers.push_back(std::move(killer));
    }
    void StopPlayerCar() { received.emplace_back(kStopPlayerCar.name); }
    void OffSoundCar() { received.emplace_back(kOffSoundCar.name); }
    void StopDriving() { received.emplace_back(kStopDriving.name); }
    static constexpr auto kMessages =
        MessageTable(On<&HitLog::ApplyDamage>(kApplyDamage), On<&HitLog::OnDead>(kOnDead),
                     On<&HitLog::StopPlayerCar>(kStopPlayerCar), On<&HitLog::OffSoundCar>(kOffSoundCar),
                     On<&HitLog::StopDriving>(kStopDriving));

    int Count(std::string_view name) const {
        int count = 0;
        for (const std::string& message : received) count += message == name ? 1 : 0;
        return count;
    }

    // Holds the names of all logged messages in order of arrival, while hits and killers grow only
    // with their own message. An index into one list therefore does not fit another.
    std::vector<std::string> received;
    std::vector<DamagePackage> hits;
    std::vector<Ref<SceneObject>> killers;
};

/// A world with physics and the live-projectile count, a settings store of its own, frames of
/// one physics step each (0.02 s) unless told otherwise.
class CombatFixture : public ::testing::Test {
protected:
    static constexpr double kStep = Time::kFixedStep;

    void SetUp() override {
        physics_ = &world_.EmplaceService<PhysicsWorld>();
        // Without gravity, cars and shots stay at the height where they were placed and need no
        // ground under them.
        physics_->SetGravity({0, 0, 0});
        projectiles_ = &world_.EmplaceService<LiveProjectiles>();
    }

    void Frame(double seconds = kStep) { world_.RunFrame(seconds); }
    void Run(double seconds) {
        // Rounds to the nearest frame, so a quotient just under a whole number does not lose one:
        // Run(1.0) is 50 frames of 0.02 s.
        const int frames = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < frames; ++i) Frame();
    }
    double Now() const { return world_.GetTime().GameTime(); }

    /// An object with a tag at a position.
    SceneObject& Object(const std::string& name, const std::string& tag = "Untagged", glm::vec3 at = {}) {
        SceneObject& object = world_.CreateObject(name);
        object.SetTag(tag);
        object.GetTransform().SetPosition(at);
        return object;
    }

    // The order of these three matters: the context is built on the store and the world on the
    // context, and destruction runs the other way round.
    MemorySettingsStore store_;
    RunContext context_{store_};
    World world_{context_};
    PhysicsWorld* physics_ = nullptr;
    LiveProjectiles* projectiles_ = nullptr;
};

}  // namespace gf::test

namespace gf::test {

/// A projectile template that only remembers each copy it made (copies stay where spawned).
struct ShotRecorder {
    // The template's callback captures its own copy of this pointer, so it must be declared before
    // recipe. A launcher that holds the recipe appends to the same list the test reads.
    std::shared_ptr<std::vector<Ref<SceneObject>>> shots = std::make_shared<std::vector<Ref<SceneObject>>>();
    std::shared_ptr<const Template> recipe = std::make_shared<Template>(
        Template{"Probe", "Projectile", [shots = shots](SceneObject& root) { shots->emplace_back(root); }});

    std::size_t Count() const { return shots->size(); }
    // Reads where the copy is now, so the copy must still exist.
    glm::vec3 Position(std::size_t i) const { return (*shots)[i]->GetTransform().Position(); }
};

}  // namespace gf::test
