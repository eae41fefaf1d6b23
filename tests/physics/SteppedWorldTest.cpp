#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/physics/SteppedWorld.h"
#include "platform/physics/TriggerBoxAlgorithm.h"

namespace gf::test {
namespace {

/// One Bullet world with its parts: plain Bullet, or ours (`fixedApart`): a SteppedWorld that
/// holds static solid objects as fixed objects, with trigger box pairs through TriggerBoxAlgorithm.
class Rig {
public:
    explicit Rig(bool fixedApart) : fixedApart_(fixedApart) {
        if (fixedApart) {
            stepped_ = new detail::SteppedWorld(nullptr, &dispatcher_, &broadphase_, &solver_, &configuration_);
            world_.reset(stepped_);
            dispatcher_.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &boxBox_);
        } else {
            world_ = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &configuration_);
        }
        world_->setForceUpdateAllAabbs(false);
    }
    ~Rig() {
        for (auto& body : bodies_) {
            if (body) world_->removeRigidBody(body.get());
        }
        for (auto& object : statics_) {
            if (object) world_->removeCollisionObject(object.get());
        }
    }

    /// A sleeping static box (a wall, a post) or a static trigger.
    int AddStatic(btCollisionShape& shape, const btVector3& at, bool trigger = false) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&shape);
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                  (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        object->forceActivationState(ISLAND_SLEEPING);
        const int group = btBroadphaseProxy::StaticFilter;
        const int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
        if (fixedApart_ && !trigger) {
            stepped_->AddFixedObject(object.get(), group, mask);
        } else {
            world_->addCollisionObject(object.get(), group, mask);
        }
        statics_.push_back(std::move(object));
        return static_cast<int>(statics_.size()) - 1;
    }

    void AddBox(btCollisionShape& shape, const btVector3& at, const btQuaternion& turn = btQuaternion::getIdentity()) {
        btVector3 inertia;
        shape.calculateLocalInertia(1.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &shape, inertia);
        info.m_startWorldTransform = btTransform(turn, at);
        bodies_.push_back(std::make_unique<btRigidBody>(info));
        world_->addRigidBody(bodies_.back().get());
    }

    void RemoveStatic(int index) {
        world_->removeCollisionObject(statics_[index].get());
        statics_[index].reset();
    }
    void RemoveBody(int index) {
        world_->removeRigidBody(bodies_[index].get());
        bodies_[index].reset();
    }

    /// A step as the game takes it: the bounds of every body refreshed after it, for queries.
    void Step() {
        world_->stepSimulation(1.0f / 50.0f, 1, 1.0f / 50.0f);
        for (auto& body : bodies_) {
            if (!body) continue;
            if (stepped_) {
                stepped_->RefreshBounds(*body);
            } else {
                world_->updateSingleAabb(body.get());
            }
        }
    }
    /// Game code putting a body somewhere else between steps.
    void Teleport(int index, const btVector3& to) {
        btRigidBody& body = *bodies_[index];
        body.setWorldTransform(btTransform(body.getWorldTransform().getRotation(), to));
        world_->updateSingleAabb(&body);
    }
    btDiscreteDynamicsWorld& World() { return *world_; }
    const std::vector<std::unique_ptr<btRigidBody>>& Bodies() const { return bodies_; }

private:
    bool fixedApart_;
    detail::TriggerBoxAlgorithm::CreateFunc boxBox_;
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    detail::SteppedWorld* stepped_ = nullptr;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<btCollisionObject>> statics_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

bool SameBits(const btRigidBody& a, const btRigidBody& b) {
    const btTransform& x = a.getWorldTransform();
    const btTransform& y = b.getWorldTransform();
    return std::memcmp(&x, &y, sizeof x) == 0 &&
           std::memcmp(&a.getLinearVelocity(), &b.getLinearVelocity(), sizeof(btVector3)) == 0 &&
           std::memcmp(&a.getAngularVelocity(), &b.getAngularVelocity(), sizeof(btVector3)) == 0;
}

// Static solid objects kept out of Bullet's object list, trigger pairs that only look for
// overlap, and bounds refreshed from boxes kept since the last step must leave the simulation
// exactly as plain Bullet runs it: the same bits for every body, through piles that topple into
// posts and each other and through triggers, statics and bodies removed from the middle of the
// list, new bodies dropped in and a body put elsewhere between steps.
TEST(SteppedWorld, StepsAsPlainBulletBitForBit) {
    btBoxShape ground(btVector3(50, 0.5f, 50)), post(btVector3(0.3f, 2, 0.3f)), box(btVector3(0.5f, 0.5f, 0.5f));
    Rig plain(false), apart(true);
    int posts[3] = {};
    for (Rig* rig : {&plain, &apart}) {
        rig->AddStatic(ground, {0, -0.5f, 0});
        for (int pile = 0; pile < 3; ++pile) {
            const float x = pile * 6.0f;
            posts[pile] = rig->AddStatic(post, {x + 1.6f, 2, 0});
            rig->AddStatic(box, {x + 0.8f, 1.5f, 0}, true);  // a trigger the piles fall through
            for (int level = 0; level < 4; ++level) {
                rig->AddBox(box, {x + 0.2f * level, 0.5f + 1.02f * level, 0.1f * pile},
                            btQuaternion(btVector3(0, 1, 0), 0.15f * level));
            }
        }
    }
    const auto compare = [&](int step) {
        ASSERT_EQ(plain.World().getDispatcher()->getNumManifolds(), apart.World().getDispatcher()->getNumManifolds())
            << "step " << step;
        for (std::size_t i = 0; i < plain.Bodies().size(); ++i) {
            if (!plain.Bodies()[i]) continue;
            ASSERT_TRUE(SameBits(*plain.Bodies()[i], *apart.Bodies()[i])) << "body " << i << ", step " << step;
        }
    };
    for (int step = 0; step < 200; ++step) {
        for (Rig* rig : {&plain, &apart}) {
            if (step == 40) rig->RemoveStatic(posts[1]);
            if (step == 60) rig->RemoveBody(1);
            if (step == 80) {
                rig->AddBox(box, {0.5f, 6, 0.2f});
                rig->AddBox(box, {12.3f, 5, 0});
                rig->RemoveStatic(posts[0]);
            }
            if (step == 100) rig->Teleport(6, {6.2f, 3, 0.4f});  // onto another pile
            if (step == 120) rig->RemoveBody(4);
            rig->Step();
        }
        compare(step);
        if (HasFatalFailure()) return;
    }
    ASSERT_LT(plain.Bodies()[0]->getWorldTransform().getOrigin().y(), 3.0f) << "the piles fell";
}

TEST(SteppedWorld, RaysMeetFixedObjectsUntilTheyAreRemoved) {
    btBoxShape wall(btVector3(0.5f, 2, 2));
    Rig rig(true);
    const int near = rig.AddStatic(wall, {5, 0, 0});
    rig.AddStatic(wall, {10, 0, 0});
    rig.Step();
    const auto nearestX = [&] {
        btCollisionWorld::ClosestRayResultCallback ray(btVector3(0, 0, 0), btVector3(20, 0, 0));
        rig.World().rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
        return ray.hasHit() ? ray.m_hitPointWorld.x() : -1.0f;
    };
    EXPECT_NEAR(nearestX(), 4.5f, 1e-4f);
    rig.RemoveStatic(near);
    EXPECT_NEAR(nearestX(), 9.5f, 1e-4f);
    EXPECT_EQ(rig.World().getNumCollisionObjects(), 0) << "fixed objects stay out of Bullet's list";
}

}  // namespace
}  // namespace gf::test
