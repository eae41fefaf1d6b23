/*
 * Checks mesh validation, normals and bounds, line points in world and local space, and the size
 * check on texture pixels. The mesh tests start from the same small quad, and the validation test
 * breaks one array per copy.
 */
#include <gtest/gtest.h>

#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/scene/World.h"

namespace gf {
namespace {

// Two triangles share the edge 0-2; uvs and normals stay empty, which Validate accepts.
Mesh Quad() {
    Mesh mesh;
    mesh.positions = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

TEST(Mesh, ValidateNamesTheBrokenArray) {
    EXPECT_EQ(Quad().Validate(), "");
    Mesh badIndex = Quad();
    badIndex.indices[4] = 9;
    EXPECT_NE(badIndex.Validate().find("index 9"), std::string::npos);
    Mesh partial = Quad();
    partial.indices.pop_back();
    EXPECT_NE(partial.Validate(), "");
    Mesh shortUvs = Quad();
    shortUvs.uvs.resize(3);
    EXPECT_NE(shortUvs.Validate(), "");
}

TEST(Mesh, NormalsOfClockwiseFacesPointAtTheViewer) {
    Mesh quad = Quad();  // seen from -Z, the faces run clockwise
    quad.RecalculateNormals();
    ASSERT_EQ(quad.normals.size(), 4u);
    // For the face 0, 1, 2 the edges (0,1,0) and (1,1,0) have the cross product (0,0,-1).
    for (const glm::vec3& n : quad.normals) EXPECT_NEAR(glm::length(n - glm::vec3(0, 0, -1)), 0.0f, 1e-6f);
    const Aabb box = quad.Bounds();
    EXPECT_EQ(box.min, glm::vec3(0, 0, 0));
    EXPECT_EQ(box.max, glm::vec3(1, 1, 0));
}

TEST(LineRenderer, LocalPointsFollowTheObject) {
    World world;
    auto& line = world.CreateObject("aim").AddComponent<LineRenderer>();
    line.GetTransform().SetPosition({0, 0, 10});
    line.SetPosition(1, {0, 0, 5});
    // An index below zero or from kMaxPositions up is ignored, so the list keeps its two points.
    line.SetPosition(-1, {9, 9, 9});
    line.SetPosition(LineRenderer::kMaxPositions, {9, 9, 9});
    ASSERT_EQ(line.positions.size(), 2u);
    EXPECT_EQ(line.WorldPositions()[1], glm::vec3(0, 0, 5));
    line.useWorldSpace = false;
    EXPECT_EQ(line.WorldPositions()[1], glm::vec3(0, 0, 15));
}

TEST(Texture, RefusesPixelsThatDoNotFitTheSize) {
    // Four bytes a pixel: 2 x 2 needs 16, so 15 is one short.
    EXPECT_EQ(Texture::Create("bad", 2, 2, std::vector<std::uint8_t>(15)), nullptr);
    // Zero bytes would match a 0 x 4 size, so the empty size itself is refused.
    EXPECT_EQ(Texture::Create("empty", 0, 4, {}), nullptr);
    EXPECT_NE(Texture::Create("ok", 2, 1, std::vector<std::uint8_t>(8)), nullptr);
}

}  // namespace
}  // namespace gf
