#include "platform/physics/MeshBoxQuery.h"

#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <LinearMath/btAabbUtil2.h>

namespace gf::detail {
namespace {

struct AnyTriangle : btTriangleCallback {
    bool found = false;
    void processTriangle(btVector3*, int, int) override { found = true; }
};

}  // namespace

bool AnyTriangleInBox(const btBvhTriangleMeshShape& mesh, const btVector3& low, const btVector3& high) {
    // Bullet's accessors of a tree are not const; nothing here changes it.
    btOptimizedBvh* tree = const_cast<btBvhTriangleMeshShape&>(mesh).getOptimizedBvh();
    if (!tree || !tree->isQuantized()) {
        AnyTriangle any;
        mesh.processAllTriangles(&any, low, high);
        return any.found;
    }
    unsigned short boxMin[3], boxMax[3];
    tree->quantizeWithClamp(boxMin, low, 0);
    tree->quantizeWithClamp(boxMax, high, 1);
    // Bullet's stackless walk: a node whose box misses the query's is skipped with its subtree.
    const btQuantizedBvhNode* node = &tree->getQuantizedNodeArray()[0];
    const int count = node->isLeafNode() ? 1 : node->getEscapeIndex();
    for (int at = 0; at < count;) {
        const bool overlap =
            testQuantizedAabbAgainstQuantizedAabb(boxMin, boxMax, node->m_quantizedAabbMin, node->m_quantizedAabbMax);
        if (node->isLeafNode()) {
            if (overlap) return true;
            ++node;
            ++at;
        } else if (overlap) {
            ++node;
            ++at;
        } else {
            const int skip = node->getEscapeIndex();
            node += skip;
            at += skip;
        }
    }
    return false;
}

}  // namespace gf::detail
