#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "platform/physics/SteppedBroadphase.h"
#include "platform/physics/SteppedWorld.h"
#include "platform/physics/TriggerBoxAlgorithm.h"

namespace gf::test {
namespace {

/// One Bullet world with its parts: plain Bullet, or ours (`fixedApart`): a SteppedWorld that
/// holds static solid objects as fixed objects, with trigger box pairs through TriggerBoxAlgorithm.
class Rig {
public:
    explicit Rig(bool fixedApart)
        : fixedApart_(fixedApart),
          broadphase_(fixedApart ? std::make_unique<detail::SteppedBroadphase>() : std::make_unique<btDbvtBroadphase>()) {
        if (fixedApart) {
            stepped_ = new detail::SteppedWorld(nullptr, &dispatcher_, broadphase_.get(), &solver_, &configuration_);
            world_.reset(stepped_);
            dispatcher_.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &boxBox_);
        } else {
            world_ = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, broadphase_.get(), &solver_, &configuration_);
        }
        world_->setForceUpdateAllAabbs(false);
    }
    ~Rig() {
        if (pusher_) world_->removeRigidBody(pusher_.get());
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
        if (fixedApart_) {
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
        // Boxes in turn undamped and damped a little or a lot, linearly and angularly.
        constexpr btScalar kDampings[3][2] = {{0, 0}, {0.1f, 0.3f}, {0.45f, 0.05f}};
        const btScalar* damping = kDampings[bodies_.size() % 3];
        info.m_linearDamping = damping[0];
        info.m_angularDamping = damping[1];
        bodies_.push_back(std::make_unique<btRigidBody>(info));
        world_->addRigidBody(bodies_.back().get());
    }

    /// Game code moving a static trigger, which then wakes for the step to come.
    void MoveTrigger(int index, const btVector3& to) {
        MoveStatic(index, to);
        btCollisionObject& trigger = *statics_[index];
        if (stepped_) {
            stepped_->Wake(trigger);
        } else {
            trigger.forceActivationState(ACTIVE_TAG);
        }
        woken_.push_back(&trigger);
    }
    /// Game code moving a static object: it leaves the broadphase's fixed tree.
    void MoveStatic(int index, const btVector3& to) {
        statics_[index]->setWorldTransform(btTransform(btQuaternion::getIdentity(), to));
        world_->updateSingleAabb(statics_[index].get());
    }
    /// A kinematic box that game code moves each step; Bullet gives it the velocity of the move.
    void AddPusher(btCollisionShape& shape, const btVector3& at) {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &shape);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
        pusher_ = std::make_unique<btRigidBody>(info);
        pusher_->setCollisionFlags(pusher_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        pusher_->setActivationState(DISABLE_DEACTIVATION);
        world_->addRigidBody(pusher_.get());
    }
    void MovePusher(const btVector3& by) {
        btTransform pose = pusher_->getWorldTransform();
        pose.setOrigin(pose.getOrigin() + by);
        pusher_->setWorldTransform(pose);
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
        for (btCollisionObject* trigger : woken_) {
            if (stepped_) {
                stepped_->LetSleep(*trigger);
            } else {
                trigger->forceActivationState(ISLAND_SLEEPING);
            }
        }
        woken_.clear();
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
    const btDbvtBroadphase& Broadphase() const { return *broadphase_; }
    /// Both broadphase trees rebuilt top-down, as a scene does once a track has arrived.
    void RebuildBroadphase() {
        if (auto* stepped = dynamic_cast<detail::SteppedBroadphase*>(broadphase_.get())) {
            stepped->Rebuild();
        } else {
            broadphase_->optimize();
        }
    }
    const std::vector<std::unique_ptr<btRigidBody>>& Bodies() const { return bodies_; }

private:
    bool fixedApart_;
    detail::TriggerBoxAlgorithm::CreateFunc boxBox_;
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    detail::SteppedWorld* stepped_ = nullptr;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<btCollisionObject>> statics_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::unique_ptr<btRigidBody> pusher_;
    std::vector<btCollisionObject*> woken_;
};

/// What the broadphase holds that decides later pairs: its pairs in order, the order of its
/// stage lists (when objects come to rest in the fixed tree) and its counters, by proxy ids.
std::vector<long long> BroadphaseState(const btDbvtBroadphase& broadphase) {
    std::vector<long long> state;
    const btBroadphasePairArray& pairs = broadphase.m_paircache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        state.push_back(pairs[i].m_pProxy0->m_uniqueId);
        state.push_back(pairs[i].m_pProxy1->m_uniqueId);
    }
    for (const btDbvtProxy* head : broadphase.m_stageRoots) {
        for (const btDbvtProxy* proxy = head; proxy; proxy = proxy->links[1]) state.push_back(proxy->m_uniqueId);
        state.push_back(-1);
    }
    for (long long counter : {broadphase.m_newpairs, broadphase.m_cid, broadphase.m_stageCurrent, broadphase.m_fixedleft,
                              static_cast<int>(broadphase.m_updates_call), static_cast<int>(broadphase.m_updates_done),
                              broadphase.m_sets[0].m_leaves, broadphase.m_sets[1].m_leaves})
        state.push_back(counter);
    return state;
}

bool SameBits(const btRigidBody& a, const btRigidBody& b) {
    const btTransform& x = a.getWorldTransform();
    const btTransform& y = b.getWorldTransform();
    return std::memcmp(&x, &y, sizeof x) == 0 &&
           std::memcmp(&a.getLinearVelocity(), &b.getLinearVelocity(), sizeof(btVector3)) == 0 &&
           std::memcmp(&a.getAngularVelocity(), &b.getAngularVelocity(), sizeof(btVector3)) == 0;
}

// Static objects kept out of Bullet's object list (triggers among them, moved and woken for a
// step), trigger pairs that only look for overlap, bounds refreshed from boxes kept since the
// last step and the broadphase's own walk for new pairs must leave the broadphase and the
// simulation exactly as plain Bullet runs it: the same bits for every body, through piles that
// topple into posts and each other and through triggers, statics and bodies removed from the
// middle of the list, new bodies dropped in, a body put elsewhere between steps and a kinematic
// box pushing through a pile, boxes damped in three ways.
TEST(SteppedWorld, StepsAsPlainBulletBitForBit) {
    btBoxShape ground(btVector3(50, 0.5f, 50)), post(btVector3(0.3f, 2, 0.3f)), box(btVector3(0.5f, 0.5f, 0.5f));
    Rig plain(false), apart(true);
    int posts[3] = {};
    int triggers[3] = {};
    for (Rig* rig : {&plain, &apart}) {
        rig->AddStatic(ground, {0, -0.5f, 0});
        for (int pile = 0; pile < 3; ++pile) {
            const float x = pile * 6.0f;
            posts[pile] = rig->AddStatic(post, {x + 1.6f, 2, 0});
            triggers[pile] = rig->AddStatic(box, {x + 0.8f, 1.5f, 0}, true);  // a trigger the piles fall through
            for (int level = 0; level < 4; ++level) {
                rig->AddBox(box, {x + 0.2f * level, 0.5f + 1.02f * level, 0.1f * pile},
                            btQuaternion(btVector3(0, 1, 0), 0.15f * level));
            }
        }
        rig->AddPusher(box, {14.5f, 0.6f, -2.5f});
    }
    const auto compare = [&](int step) {
        ASSERT_EQ(plain.World().getDispatcher()->getNumManifolds(), apart.World().getDispatcher()->getNumManifolds())
            << "step " << step;
        ASSERT_EQ(BroadphaseState(plain.Broadphase()), BroadphaseState(apart.Broadphase())) << "step " << step;
        for (std::size_t i = 0; i < plain.Bodies().size(); ++i) {
            if (!plain.Bodies()[i]) continue;
            ASSERT_TRUE(SameBits(*plain.Bodies()[i], *apart.Bodies()[i])) << "body " << i << ", step " << step;
        }
    };
    for (int step = 0; step < 200; ++step) {
        for (Rig* rig : {&plain, &apart}) {
            if (step >= 100 && step < 160) rig->MovePusher({-0.03f, 0, 0.06f});  // through the last pile
            if (step == 30) rig->RebuildBroadphase();
            if (step == 50 || step == 170) rig->MoveTrigger(triggers[2], {12.4f, 0.2f + step * 0.01f, 0.3f});
            if (step == 40) rig->RemoveStatic(posts[1]);
            if (step == 60) rig->RemoveBody(1);
            if (step == 80) {
                rig->AddBox(box, {0.5f, 6, 0.2f});
                rig->AddBox(box, {12.3f, 5, 0});
                rig->RemoveStatic(posts[0]);
            }
            if (step == 100) rig->Teleport(6, {6.2f, 3, 0.4f});  // onto another pile
            if (step == 120) rig->RemoveBody(4);
            if (step == 160) rig->MoveStatic(posts[2], {13.7f, 2, 0});
            if (step == 185) rig->RebuildBroadphase();
            rig->Step();
        }
        compare(step);
        if (HasFatalFailure()) return;
    }
    ASSERT_LT(plain.Bodies()[0]->getWorldTransform().getOrigin().y(), 3.0f) << "the piles fell";
}

// The broadphase alone, against Bullet's, through what reshapes its trees: a field of resting
// boxes with movers running and jumping through it, resting boxes moved, removed and added, and
// both trees rebuilt, and a box whose bounds went to NaN, with pairs, stage lists and counters
// compared every step.
TEST(SteppedBroadphase, FindsBulletsPairsInBulletsOrder) {
    btDbvtBroadphase plain;
    detail::SteppedBroadphase stepped;
    btDbvtBroadphase* both[] = {&plain, &stepped};
    std::mt19937 random(19);
    std::uniform_real_distribution<float> across(-20.0f, 20.0f), size(0.3f, 4.0f), turn(0.0f, 6.2832f);
    struct Box {
        btVector3 center, half;
        btBroadphaseProxy* proxy[2] = {};
    };
    std::vector<Box> boxes;
    const auto add = [&] {
        Box box;
        const float x = across(random), y = across(random) * 0.1f, z = across(random);
        const float hx = size(random), hy = size(random), hz = size(random);
        box.center = {x, y, z};
        box.half = {hx, hy, hz};
        for (int i = 0; i < 2; ++i)
            box.proxy[i] = both[i]->createProxy(box.center - box.half, box.center + box.half, BOX_SHAPE_PROXYTYPE,
                                                nullptr, 1, -1, nullptr);
        boxes.push_back(box);
    };
    const auto place = [&](Box& box, const btVector3& center) {
        box.center = center;
        for (int i = 0; i < 2; ++i) both[i]->setAabb(box.proxy[i], center - box.half, center + box.half, nullptr);
    };
    for (int i = 0; i < 80; ++i) add();
    // A box gone to NaN (a runaway object's bounds) meets nothing, in either broadphase.
    boxes.back().center = {std::nanf(""), 0, 0};
    for (int i = 0; i < 2; ++i) {
        both[i]->setAabb(boxes.back().proxy[i], boxes.back().center - boxes.back().half,
                         boxes.back().center + boxes.back().half, nullptr);
    }
    constexpr int kMovers = 6;
    for (int step = 0; step < 400; ++step) {
        for (int m = 0; m < kMovers; ++m) {
            const float heading = turn(random) + static_cast<float>(step) * 0.01f;
            const btVector3 pace(std::cos(heading), 0, std::sin(heading));
            place(boxes[m], step % 97 == m ? btVector3(across(random), 0, across(random)) : boxes[m].center + pace * 0.4f);
        }
        if (step == 100 || step == 300) place(boxes[kMovers + step / 100], {across(random), 0, across(random)});
        if (step == 200 || step == 320) {
            Box& gone = boxes[kMovers + step / 40];
            for (int i = 0; i < 2; ++i) both[i]->destroyProxy(gone.proxy[i], nullptr);
            gone = boxes.back();
            boxes.pop_back();
            add();
        }
        if (step == 190 || step == 280) {
            plain.optimize();
            stepped.Rebuild();
        }
        for (btDbvtBroadphase* broadphase : both) broadphase->calculateOverlappingPairs(nullptr);
        ASSERT_EQ(BroadphaseState(plain), BroadphaseState(stepped)) << "step " << step;
    }
    EXPECT_GT(plain.m_paircache->getNumOverlappingPairs(), kMovers) << "the movers met the field";
    for (Box& box : boxes) {
        for (int i = 0; i < 2; ++i) both[i]->destroyProxy(box.proxy[i], nullptr);
    }
}

// Movers stepping over a close grid of resting boxes meet several new ones at a time, so the
// order in which the walk of the fixed tree hands them out shows in the pair list. The leaves
// kept for each mover must give that order while the tree stays, and not once it has changed:
// rebuilt, a box taken out of it, a box come to rest in it, a box moved out of it.
TEST(SteppedBroadphase, KeptFixedLeavesFollowTheTreeThroughChanges) {
    btDbvtBroadphase plain;
    detail::SteppedBroadphase stepped;
    btDbvtBroadphase* both[] = {&plain, &stepped};
    // Boxes come to rest in the fixed tree, which is reshaped in one step, not over a hundred:
    // the kept leaves are in use from then on.
    for (btDbvtBroadphase* broadphase : both) broadphase->m_fupdates = 100;
    const btVector3 cell(0.45f, 0.45f, 0.45f), mover(0.8f, 0.5f, 0.8f);
    std::vector<std::array<btBroadphaseProxy*, 2>> grid;
    const auto add = [&](const btVector3& at, const btVector3& half) {
        std::array<btBroadphaseProxy*, 2> proxy{};
        for (int i = 0; i < 2; ++i)
            proxy[i] = both[i]->createProxy(at - half, at + half, BOX_SHAPE_PROXYTYPE, nullptr, 1, -1, nullptr);
        return proxy;
    };
    const auto place = [&](const std::array<btBroadphaseProxy*, 2>& proxy, const btVector3& at,
                           const btVector3& half) {
        for (int i = 0; i < 2; ++i) both[i]->setAabb(proxy[i], at - half, at + half, nullptr);
    };
    for (int x = 0; x < 14; ++x) {
        for (int z = 0; z < 14; ++z) grid.push_back(add(btVector3(x, 0, z), cell));
    }
    std::mt19937 random(23);
    std::uniform_real_distribution<float> across(1.0f, 12.0f), stride(-0.9f, 0.9f);
    std::vector<btVector3> at(3);
    std::vector<std::array<btBroadphaseProxy*, 2>> movers;
    for (btVector3& spot : at) {
        spot = btVector3(across(random), 0, across(random));
        movers.push_back(add(spot, mover));
    }
    const auto pairs = [&] {
        std::set<std::pair<int, int>> found;
        const btBroadphasePairArray& list = plain.m_paircache->getOverlappingPairArray();
        for (int i = 0; i < list.size(); ++i) found.emplace(list[i].m_pProxy0->m_uniqueId, list[i].m_pProxy1->m_uniqueId);
        return found;
    };
    std::set<std::pair<int, int>> met;
    int bunches = 0;
    for (int step = 0; step < 240; ++step) {
        for (std::size_t m = 0; m < movers.size(); ++m) {
            btVector3 next = at[m] + btVector3(stride(random), 0, stride(random));
            if (m == 0 && step >= 128 && step < 137) continue;  // waits while a box leaves and one arrives
            if (m == 0 && step == 137) next = at[m] + btVector3(1.2f, 0, 0);  // onto the box arrived
            at[m] = btVector3(std::clamp(next.x(), 0.0f, 13.0f), 0, std::clamp(next.z(), 0.0f, 13.0f));
            place(movers[m], at[m], mover);
        }
        if (step == 60 || step == 150) {
            plain.optimize();
            stepped.Rebuild();
        }
        if (step == 90) {
            for (int i = 0; i < 2; ++i) both[i]->destroyProxy(grid[40][i], nullptr);
            grid.erase(grid.begin() + 40);
        }
        if (step == 110) grid.push_back(add(btVector3(6.5f, 0, 6.5f), cell));  // comes to rest later
        if (step == 130) {
            // As many leaves in the fixed tree once the new box has come to rest there.
            for (int i = 0; i < 2; ++i) both[i]->destroyProxy(grid[20][i], nullptr);
            grid[20] = add(at[0] + btVector3(2.0f, 0, 0), cell);
        }
        if (step == 190) place(grid[100], btVector3(7.5f, 0, 3.5f), cell);      // out of the fixed tree
        for (btDbvtBroadphase* broadphase : both) broadphase->calculateOverlappingPairs(nullptr);
        ASSERT_EQ(BroadphaseState(plain), BroadphaseState(stepped)) << "step " << step;
        const std::set<std::pair<int, int>> now = pairs();
        const auto fresh = std::count_if(now.begin(), now.end(), [&](const auto& pair) { return !met.count(pair); });
        if (fresh >= 2) ++bunches;
        met = now;
    }
    EXPECT_GT(bunches, 100) << "movers met new boxes several at a time";
    for (const auto& proxy : grid) {
        for (int i = 0; i < 2; ++i) both[i]->destroyProxy(proxy[i], nullptr);
    }
    for (const auto& proxy : movers) {
        for (int i = 0; i < 2; ++i) both[i]->destroyProxy(proxy[i], nullptr);
    }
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
