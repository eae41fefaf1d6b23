#pragma once

#include "platform/physics/CompoundAlgorithm.h"

namespace gf::detail {

/// A body of several parts (a car) against a triangle mesh (a track surface or wall section),
/// with two looks first. The whole body: it usually has no triangle anywhere near it, and then
/// one walk of the mesh's tree for the whole body replaces one walk per part. Each part: a part
/// whose manifold is empty and whose search box holds no triangle would find nothing, and its
/// mesh algorithm is not run. Otherwise Bullet's step runs as CompoundAlgorithm takes it, so
/// every contact is the one Bullet would make.
class CompoundMeshAlgorithm : public CompoundAlgorithm {
public:
    using CompoundAlgorithm::CompoundAlgorithm;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override;

    struct CreateFunc;

protected:
    bool PartIdle(btCollisionAlgorithm& algorithm, const btCollisionObjectWrapper& part,
                  const btCollisionObjectWrapper& mesh, const btManifoldResult& result) override;

private:
    bool MayTouch(const btCollisionObjectWrapper& compound, const btCollisionObjectWrapper& mesh,
                  const btManifoldResult& result);
};

/// For a compound and a triangle mesh.
struct CompoundMeshAlgorithm::CreateFunc : CompoundCreateFunc<CompoundMeshAlgorithm> {
    using CompoundCreateFunc::CompoundCreateFunc;
};

}  // namespace gf::detail
