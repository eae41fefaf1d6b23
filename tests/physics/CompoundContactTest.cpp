// A car's body of two boxes meets the track and the things on it through our compound
// algorithms; each step must leave the same manifolds, in the same order, as Bullet's own
// compound algorithm does.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include "physics/TrackPiece.h"
#include "platform/physics/CompoundAlgorithm.h"
#include "platform/physics/CompoundMeshAlgorithm.h"

namespace gf::test {
namespace {

/// Our mesh algorithm without its look at each part: the reference for that look.
class EveryPartMeshAlgorithm : public detail::CompoundMeshAlgorithm {
public:
    using CompoundMeshAlgorithm::CompoundMeshAlgorithm;
    using CreateFunc = detail::CompoundCreateFunc<EveryPartMeshAlgorithm>;

protected:
    bool PartIdle(btCollisionAlgorithm&, const btCollisionObjectWrapper&, const btCollisionObjectWrapper&,
                  const btManifoldResult&) override {
        return false;
    }
};

/// Which compound algorithms a world uses.
enum class Compounds { Bullet, Ours, OursForMeshes, OursForMeshesEveryPart };

/// The track piece with a crate, a ball and a trigger box on it, and a car body of two boxes.
struct CarOnTrack {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::unique_ptr<BoxMeshAlgorithms> boxMesh;
    detail::CompoundAlgorithm::CreateFunc compoundFirst{false}, compoundSecond{true};
    detail::CompoundMeshAlgorithm::CreateFunc compoundMeshFirst{false}, compoundMeshSecond{true};
    EveryPartMeshAlgorithm::CreateFunc everyPartFirst{false}, everyPartSecond{true};
    btBoxShape body{btVector3(0.9f, 0.35f, 2.1f)}, cabin{btVector3(0.75f, 0.25f, 1.05f)};
    btBoxShape crateShape{btVector3(0.6f, 0.6f, 0.6f)}, triggerShape{btVector3(6, 2, 1)};
    btSphereShape ballShape{0.7f};
    btCompoundShape carShape;
    btCollisionObject track, crate, ball, trigger, car;

    CarOnTrack(btCollisionShape& trackShape, Compounds compounds) {
        // Both orders: a pair's first body is whichever the broadphase met first.
        const auto use = [&](int other, btCollisionAlgorithmCreateFunc& first, btCollisionAlgorithmCreateFunc& second) {
            dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, other, &first);
            dispatcher.registerCollisionCreateFunc(other, COMPOUND_SHAPE_PROXYTYPE, &second);
        };
        if (compounds == Compounds::Ours) {
            for (const int other : {BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE})
                use(other, compoundFirst, compoundSecond);
            boxMesh = std::make_unique<BoxMeshAlgorithms>(configuration, dispatcher);
        } else if (compounds == Compounds::OursForMeshes) {
            use(TRIANGLE_MESH_SHAPE_PROXYTYPE, compoundMeshFirst, compoundMeshSecond);
        } else if (compounds == Compounds::OursForMeshesEveryPart) {
            use(TRIANGLE_MESH_SHAPE_PROXYTYPE, everyPartFirst, everyPartSecond);
        }
        carShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.05f, 0)), &body);
        carShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.65f, -0.3f)), &cabin);
        track.setCollisionShape(&trackShape);
        const auto place = [&](btCollisionObject& object, btCollisionShape& shape, const btVector3& at) {
            object.setCollisionShape(&shape);
            object.setWorldTransform(btTransform(btQuaternion(0.3f, 0, 0), at));
            world.addCollisionObject(&object, btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        };
        place(track, trackShape, btVector3(0, 0, 0));
        track.setWorldTransform(btTransform::getIdentity());
        place(crate, crateShape, btVector3(-2, 1.2f + 0.6f, 20));
        place(ball, ballShape, btVector3(2.5f, 2.4f + 0.7f, 40));
        place(trigger, triggerShape, btVector3(0, 3, 30));
        trigger.setCollisionFlags(trigger.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        car.setCollisionShape(&carShape);
        world.addCollisionObject(&car);
    }
    ~CarOnTrack() {
        for (btCollisionObject* object : {&car, &trigger, &ball, &crate, &track}) world.removeCollisionObject(object);
    }
};

// Against the road, the kerb and the wall, a crate, a ball and a trigger box, our compound
// algorithm (its boxes meeting the mesh through our box-mesh algorithm) keeps the manifolds
// Bullet's keeps, made and let go in the same order.
TEST(CompoundContact, CarBodyKeepsBulletsManifolds) {
    TrackPiece piece;
    CarOnTrack bullet(*piece.shape, Compounds::Bullet), ours(*piece.shape, Compounds::Ours);
    const auto [touching, clear] = WanderBoth(bullet.world, bullet.car, ours.world, ours.car, 41);
    EXPECT_GT(touching, 1000) << clear;
    EXPECT_GT(clear, 500) << touching;
}

// A car part with nothing kept and no triangle in reach of its search is left out of the mesh
// step; the manifolds stay those of every part taking it.
TEST(CompoundContact, IdlePartsLeaveMeshManifoldsAlone) {
    TrackPiece piece;
    CarOnTrack everyPart(*piece.shape, Compounds::OursForMeshesEveryPart);
    CarOnTrack ours(*piece.shape, Compounds::OursForMeshes);
    const auto [touching, clear] = WanderBoth(everyPart.world, everyPart.car, ours.world, ours.car, 43);
    EXPECT_GT(touching, 1000) << clear;
    EXPECT_GT(clear, 500) << touching;
}

}  // namespace
}  // namespace gf::test
