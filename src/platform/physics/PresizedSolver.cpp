#include "platform/physics/PresizedSolver.h"

namespace gf::detail {

PresizedSolver::PresizedSolver(int bodies, int contactRows) {
    // One solver body per moving body plus Bullet's shared fixed one.
    m_tmpSolverBodyPool.reserve(bodies + 1);
    // A contact point makes one contact row and, by default, one friction row.
    m_tmpSolverContactConstraintPool.reserve(contactRows);
    m_tmpSolverContactFrictionConstraintPool.reserve(contactRows);
    m_orderTmpConstraintPool.reserve(contactRows);
    m_orderFrictionConstraintPool.reserve(contactRows);
}

}  // namespace gf::detail
