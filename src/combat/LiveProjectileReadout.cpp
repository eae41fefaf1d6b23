/*
 * Publishes the number of live projectiles as an observable. The counter is looked up on each
 * read, so no pointer to the service is kept.
 */
#include "combat/LiveProjectileReadout.h"

#include "combat/LiveProjectiles.h"
#include "platform/observe/Observables.h"
#include "platform/scene/World.h"

namespace gf {

void LiveProjectileReadout::OnStart() {
    auto* observables = GetWorld().GetService<Observables>();
    if (!observables) return;
    observables->Register(*this, "combat/liveProjectiles", [this] {
        const auto* counter = GetWorld().GetService<LiveProjectiles>();
        return ObservedValue(counter ? counter->Count() : 0);
    });
}

}  // namespace gf
