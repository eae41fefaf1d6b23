#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/math/Rotation.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

// The world matrix worked out from scratch along the parent chain.
glm::mat4 FreshLocalToWorld(const Transform& t) {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                            glm::scale(glm::mat4(1.0f), t.LocalScale());
    return t.Parent() ? FreshLocalToWorld(*t.Parent()) * local : local;
}

// A chain root > mid > leaf with a sibling under the root. Each step changes or reads some of
// them; afterwards every cached world pose must equal the one worked out afresh, and a version
// read before the step must differ after it exactly when the step moved that transform.
// Repeated moves with nothing read in between, and reads of only part of a subtree, are where a
// change could stop short of a transform that needs it.
TEST(Transform, CachedPosesAndVersionsFollowEveryChangeAbove) {
    World world;
    Transform& root = world.CreateObject("root").GetTransform();
    Transform& mid = world.CreateObject("mid", &root.Object()).GetTransform();
    Transform& leaf = world.CreateObject("leaf", &mid.Object()).GetTransform();
    Transform& side = world.CreateObject("side", &root.Object()).GetTransform();
    mid.SetLocalPosition({0, 1, 0});
    leaf.SetLocalPosition({0, 0, 2});
    side.SetLocalScale({2, 2, 2});
    Transform* const all[] = {&root, &mid, &leaf, &side};

    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<const Transform*> moved;
    };
    const std::vector<Step> steps = {
        {"root moved", [&] { root.SetPosition({1, 0, 0}); }, {&root, &mid, &leaf, &side}},
        {"root moved twice, nothing read between",
         [&] {
             root.SetPosition({2, 0, 0});
             root.SetRotation(EulerToQuat({0, 90, 0}));
         },
         {&root, &mid, &leaf, &side}},
        {"only the leaf read, then the root moved twice",
         [&] {
             (void)leaf.Position();
             root.SetPosition({3, 0, 0});
             root.SetLocalScale({1, 3, 1});
         },
         {&root, &mid, &leaf, &side}},
        {"mid moved, then the root", [&] {
             mid.SetLocalRotation(EulerToQuat({10, 0, 0}));
             root.SetPosition({4, 0, 0});
         },
         {&root, &mid, &leaf, &side}},
        {"leaf moved alone", [&] { leaf.SetLocalPosition({1, 1, 1}); }, {&leaf}},
        {"leaf moved to the side branch, keeping its pose", [&] { leaf.SetParent(&side); }, {&leaf}},
        {"side moved with its new child", [&] { side.SetLocalPosition({0, 0, -5}); }, {&side, &leaf}},
        {"nothing", [] {}, {}},
    };
    for (const Step& step : steps) {
        // Versions are read before the step, poses only afterwards, so some caches stay stale.
        std::vector<std::uint64_t> before;
        for (const Transform* t : all) before.push_back(t->Version());
        step.act();
        for (std::size_t i = 0; i < std::size(all); ++i) {
            const Transform& t = *all[i];
            const bool moved = std::find(step.moved.begin(), step.moved.end(), &t) != step.moved.end();
            EXPECT_EQ(t.Version() != before[i], moved) << step.what << ": " << t.Object().Name();
            // The position first: it is worked out on its own while the matrix is stale, and must
            // be the matrix's last column to the bit.
            const glm::mat4 fresh = FreshLocalToWorld(t);
            EXPECT_EQ(t.Position(), glm::vec3(fresh[3])) << step.what << ": " << t.Object().Name();
            EXPECT_EQ(t.LocalToWorld(), fresh) << step.what << ": " << t.Object().Name();
            const glm::quat turned = t.Parent() ? glm::normalize(t.Parent()->Rotation() * t.LocalRotation()) : t.LocalRotation();
            EXPECT_EQ(t.Rotation(), turned) << step.what << ": " << t.Object().Name();
        }
    }
}

// A child made under a parent that was moved and not looked at since must still follow the
// parent's next move.
TEST(Transform, ChildMadeUnderAMovedParentFollowsItsNextMove) {
    World world;
    SceneObject& parent = world.CreateObject("parent");
    parent.GetTransform().SetPosition({1, 2, 3});  // marked, never read
    Transform& child = world.CreateObject("child", &parent).GetTransform();
    const std::uint64_t seen = child.Version();  // the child's pose is not read: the parent stays as it was
    parent.GetTransform().SetPosition({5, 5, 5});
    EXPECT_NE(child.Version(), seen);
    EXPECT_EQ(child.Position(), glm::vec3(5, 5, 5));
}

}  // namespace
}  // namespace gf
