#include "combat/FlightOnDead.h"

namespace gf {

void FlightOnDead::OnDead(Ref<SceneObject> /*killer*/) {}

}  // namespace gf
