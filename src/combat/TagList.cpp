/*
 * Builds the default target list on the first call and returns that same object afterwards.
 */
#include "combat/TagList.h"

namespace gf {

const TagList& EnemyTags() {
    static const TagList enemies{"Enemy"};
    return enemies;
}

}  // namespace gf
