/*
 * Tests two small scene components: one that fills a box with copies of a template, and one that
 * makes an object take over another's world orientation. The grid tests share a scene whose parent
 * is moved and rotated, so placing copies in the parent's space instead of the world's would show
 * up. Generation is checked both through a running frame and by calling it directly for its count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/math/Rotation.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"
#include "sandbox/AssignRotation.h"
#include "sandbox/GridGenerator.h"

namespace gf {
namespace {

// The members are initialised in the order they are declared, before the constructor body runs.
// The world must stay first, then the parent, the grid object and its generator, as each is made
// from the one before.
struct GridScene {
    GridScene() {
        parent.GetTransform().SetPosition({100, 0, 0});
        parent.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        grid.GetTransform().SetPosition({10, 1, 20});
        generator.m_TemplateToSpawn = std::make_shared<Template>(Template{"Pillar", "Untagged", {}});
    }
    /// World offsets of the copies from the generator, in creation order.
    std::vector<glm::vec3> Offsets() {
        std::vector<glm::vec3> out;
        for (Transform* child : parent.GetTransform().Children()) {
            // The grid object is itself a child of the parent, so the name filter keeps it out.
            // Rounding removes the small errors left by the parent's 90 degree rotation.
            if (child->Object().Name() == "Pillar") out.push_back(glm::round(child->Position() - glm::vec3(10, 1, 20)));
        }
        return out;
    }

    World world;
    SceneObject& parent = world.CreateObject("Course");
    SceneObject& grid = world.CreateObject("Grid", &parent);
    GridGenerator& generator = grid.AddComponent<GridGenerator>();
};

TEST(GridGeneratorTest, FillsTheBoxWithUnrotatedCopiesBesideItself) {
    GridScene scene;
    scene.generator.m_GridSize = {2, 1, 3};
    scene.world.RunFrame(0.02);
    // Copies stand 3 units apart, with z running fastest and x slowest. The comparison fixes the
    // creation order too.
    const std::vector<glm::vec3> expected{{0, 0, 0}, {0, 0, 3}, {0, 0, 6}, {3, 0, 0}, {3, 0, 3}, {3, 0, 6}};
    EXPECT_EQ(scene.Offsets(), expected);
    for (Transform* child : scene.parent.GetTransform().Children()) {
        if (child->Object().Name() == "Pillar") {
            EXPECT_LT(Angle(child->Rotation(), glm::quat(1, 0, 0, 0)), 1e-3f);
        }
    }
}

TEST(GridGeneratorTest, SizesCountAsRealNumbers) {
    // A size of 2.5 yields the indices 0, 1 and 2, so three copies, and 0.1 still yields one.
    // Zero, a negative size or NaN on one axis empties the whole grid.
    struct Case {
        glm::vec3 size;
        int copies;
    };
    const Case cases[] = {{{2, 0, 3}, 0},  {{0, 1, 1}, 0},  {{2.5f, 1, 1}, 3},         {{1, 1, 0.1f}, 1},
                          {{-1, 4, 4}, 0}, {{1, -2, 1}, 0}, {{std::nanf(""), 1, 1}, 0}};
    for (const Case& c : cases) {
        GridScene scene;
        scene.generator.m_GridSize = c.size;
        EXPECT_EQ(scene.generator.GenerateGrid(), c.copies) << c.size.x << " " << c.size.y << " " << c.size.z;
        EXPECT_EQ(scene.Offsets().size(), static_cast<std::size_t>(c.copies));
    }
}

TEST(GridGeneratorTest, NoTemplateOrAnAbsurdSizeStaysSafe) {
    GridScene scene;
    scene.generator.m_GridSize = {1e9f, 1e9f, 1e9f};
    // The three sizes multiply to 1e27, beyond any integer type, so the copies have to stop at the
    // limit rather than at a computed product.
    EXPECT_EQ(scene.generator.GenerateGrid(), GridGenerator::kMaxCopies);
    GridScene empty;
    empty.generator.m_TemplateToSpawn = nullptr;
    empty.generator.m_GridSize = {3, 3, 3};
    EXPECT_EQ(empty.generator.GenerateGrid(), 0);
}

TEST(AssignRotationTest, CopiesTheTyresWorldOrientationOrLeavesItsOwn) {
    World world;
    SceneObject& car = world.CreateObject("Car");
    car.GetTransform().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    SceneObject& tyre = world.CreateObject("Tyre", &car);
    SceneObject& cap = world.CreateObject("HubCap", &car);
    const glm::quat own = glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 0, 1));
    // A rotation unlike the parent's, so that a reset to identity or a copy of the car's would be
    // noticed.
    cap.GetTransform().SetLocalRotation(own);
    auto& assign = cap.AddComponent<AssignRotation>();
    world.RunFrame(0.02);
    EXPECT_EQ(cap.GetTransform().LocalRotation(), own) << "no tyre: left alone";

    assign.tyre = tyre;
    tyre.GetTransform().SetLocalEulerAngles({75.0f, 12.0f, 0.0f});
    world.RunFrame(0.02);
    // Compared in world space, where the car's 30 degrees are part of the tyre's orientation.
    EXPECT_LT(Angle(cap.GetTransform().Rotation(), tyre.GetTransform().Rotation()), 0.01f);
}

}  // namespace
}  // namespace gf
