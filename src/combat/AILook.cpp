/*
 * Turns its object toward one tagged target at a time and asks the weapon controller to launch
 * while that target is nearly straight ahead. Each frame either searches or tracks, so a target
 * picked in one frame is first aimed at in the next.
 */
#include "combat/AILook.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "combat/WeaponController.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Rotation.h"
#include "platform/scene/World.h"

namespace gf {

void AILook::OnUpdate() {
    if (!target) {
        Search();
        return;
    }
    const Time& time = GetWorld().GetTime();
    Transform& transform = GetTransform();
    const glm::vec3 toTarget = target->GetTransform().Position() - transform.Position();
    // The clamp keeps a long frame from overshooting: at rate 5, a 0.02 s frame covers 0.1 of the
    // turn and a 0.5 s frame all of it.
    const float fraction = Clamp01(time.DeltaTime() * Brrel_RotaionTime);
    const glm::quat from = transform.Rotation();
    glm::quat to = LookRotation(toTarget);
    if (glm::dot(from, to) < 0.0f) to = -to;  // the shorter way round
    transform.SetRotation(glm::normalize(from + (to - from) * fraction));
    if (glm::dot(glm::normalize(toTarget), transform.Forward()) > kFireCone) {
        if (WeaponController* controller = weapon.Get()) controller->LaunchWeapon(indexWeapon);
    }
    if (time.GameTime() > timeAIattack + kRetargetSeconds) target = nullptr;
}

void AILook::Search() {
    World& world = GetWorld();
    const glm::vec3 position = GetTransform().Position();
    for (const std::string& tag : TargetTag) {
        // Starting again at Distance for each tag lets a later tag's candidate at 900 replace an
        // earlier tag's at 50.
        float best = Distance;
        for (SceneObject* candidate : world.EachWithTag(tag)) {
            const float distance = glm::distance(candidate->GetTransform().Position(), position);
            if (distance < best) {
                target = candidate;
                timeAIattack = world.GetTime().GameTime();
                best = distance;
            }
        }
    }
}

}  // namespace gf
