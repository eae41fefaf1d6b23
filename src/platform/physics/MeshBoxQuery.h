#pragma once

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>

namespace gf::detail {

/// Whether btBvhTriangleMeshShape::processAllTriangles would hand any triangle to its callback
/// for the box (low, high, in the mesh's frame): the same quantized box and leaf tests, but the
/// walk ends at the first leaf met and no triangle is fetched.
bool AnyTriangleInBox(const btBvhTriangleMeshShape& mesh, const btVector3& low, const btVector3& high);

}  // namespace gf::detail
