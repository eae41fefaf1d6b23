/*
 * Switches the barrier on for either car tag; later entries ask for the same state again, so no
 * flag is kept.
 */
#include "race/StartPoint.h"

#include "core/RaceTags.h"
#include "core/SceneRefs.h"
#include "platform/physics/Collider.h"

namespace gf {

void StartPoint::OnTriggerEntered(Collider& other) {
    const SceneObject& car = other.Object();
    if (car.CompareTag(race_tags::kEnemy) || car.CompareTag(race_tags::kPlayer)) SetActiveIfSet(Barrier, true);
}

}  // namespace gf
