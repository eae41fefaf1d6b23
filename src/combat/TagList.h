#pragma once

#include <string>

#include "platform/base/SharedList.h"

namespace gf {

/// Tags a weapon seeks or spares, shared from launcher to projectile.
using TagList = SharedList<std::string>;

/// {"Enemy"}, the target list weapons start with: one list shared by all of them.
const TagList& EnemyTags();

}  // namespace gf
