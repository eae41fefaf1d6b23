/*
 * Gives damage dealers one shared tag test and one way to report a hit with its owner.
 */
#include "combat/DamageBase.h"

#include "combat/DamageManager.h"
#include "combat/IgnoreTags.h"

namespace gf {

bool DamageBase::DoDamageCheck(const SceneObject& gob) const { return PassesIgnoreTags(IgnoreTag, gob); }

void DamageBase::SendDamage(SceneObject& target) const { target.Send(kApplyDamage, DamagePackage{Damage, Owner}); }

}  // namespace gf
