/*
 * Hooks a level's track into the running race when the level's object is enabled. OnEnabled finds
 * the race controller, gives it the track's barrier and blocker, then places the player's car and
 * sets up monitoring and the camera's car list. The player's car must already be active by then,
 * because inactive entries are skipped, and track.layout must be set, because the grid slot is
 * read through it.
 */
#include "race/LevelSetup.h"

#include "core/GameLayers.h"
#include "platform/math/Rotation.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/World.h"
#include "race/LevelManager.h"
#include "race/PlayerCarCollision.h"
#include "race/RaceMonitor.h"
#include "race/track/RacingLineTracker.h"
#include "vehicle/VehicleCamera.h"

namespace gf {

void LevelSetup::OnEnabled() {
    LevelManager* controller = GetWorld().FindComponent<LevelManager>();
    if (!controller) return;
    controller->Barirrer = track.markers.trackBarrier;
    controller->dontGO = track.markers.startBlocker;
    // The camera's view cycles from the player's car through this level's rivals.
    VehicleCamera* camera = GetWorld().FindComponent<VehicleCamera>();
    if (camera) camera->Cars_.clear();
    for (std::size_t i = 0; i < controller->Player_cars.size(); ++i) {
        SceneObject* car = controller->Player_cars[i].Get();
        if (car && car->ActiveSelf()) {
            PlacePlayerCar(*car, i);
            Watch(*car);
            if (camera) camera->Cars_.emplace_back(*car);
        }
    }
    for (const Ref<SceneObject>& rival : controller->Ai_cars) {
        // An Ai_cars entry that is not below this object in the hierarchy is neither monitored nor
        // followed.
        if (!rival || !rival->GetTransform().IsChildOf(GetTransform())) continue;
        Watch(*rival);
        if (camera) camera->Cars_.push_back(rival);
    }
}

void LevelSetup::Watch(SceneObject& car) {
    RaceMonitor* monitor = car.GetComponent<RaceMonitor>();
    // Reusing a monitor keeps a second enabling from adding another.
    if (!monitor) monitor = &car.AddComponent<RaceMonitor>();
    monitor->layout = track.layout;
}

void LevelSetup::PlacePlayerCar(SceneObject& car, std::size_t index) {
    float lateral = 0.0f;
    const TrackFrame slot = track.layout->GridSlot(playerSlot, &lateral);
    // With lateral at -2 the car stands 2 units against slot.right, raised 0.6 above the slot.
    car.GetTransform().SetPositionAndRotation(slot.position + slot.right * lateral + glm::vec3(0, 0.6f, 0),
                                              LookRotation(slot.forward));
    if (auto* body = car.GetComponent<RigidBody>()) {
        // Motion from before the move must not carry over.
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
    // The car's wheel colliders (made at its set-up) feel the ground only.
    for (Transform* child : car.GetTransform().Children()) {
        // Matched by name suffix, so a renamed wheel object would keep its old layer.
        if (child->Object().Name().ends_with("WheelCollider")) child->Object().SetLayer(layers::kPlayerWheels);
    }
    if (auto* progress = car.GetComponent<Player_CarCollision>()) {
        progress->CheckPoint_array = track.markers.checkpoints;
        progress->Total_Lap = laps;
    }
    if (index < playerTargets.size()) {
        if (RacingLineTracker* target = playerTargets[index].Get()) target->line = track.racingLine;
    }
}

}  // namespace gf
