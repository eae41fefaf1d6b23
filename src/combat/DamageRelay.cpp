/*
 * Forwards each hit report to target, or drops it without one.
 */
#include "combat/DamageRelay.h"

namespace gf {

void DamageRelay::ApplyDamage(DamagePackage package) {
    if (SceneObject* car = target.Get()) car->Send(kApplyDamage, std::move(package));
}

}  // namespace gf
