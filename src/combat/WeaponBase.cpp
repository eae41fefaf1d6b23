/*
 * Answers the ignore test by passing IgnoreTag to PassesIgnoreTags.
 */
#include "combat/WeaponBase.h"

#include "combat/IgnoreTags.h"

namespace gf {

bool WeaponBase::DoDamageCheck(const SceneObject& gob) const { return PassesIgnoreTags(IgnoreTag, gob); }

}  // namespace gf
