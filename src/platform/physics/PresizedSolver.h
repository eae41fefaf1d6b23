#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace gf::detail {

/// Bullet's sequential-impulse solver with its per-step work lists given room for a race up
/// front. Bullet grows them by doubling whenever a step holds more bodies or contact points
/// than any before it, which lands a heap allocation in the middle of a race; with the room
/// made at start a race's steps solve without reaching the heap. The solve itself is Bullet's.
class PresizedSolver : public btSequentialImpulseConstraintSolver {
public:
    PresizedSolver(int bodies, int contactRows);
};

}  // namespace gf::detail
