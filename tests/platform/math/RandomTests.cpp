/*
 * Checks the seeded generator for repeatable sequences, exact pinned values, a fixed order of
 * component draws, range limits and even spread. Each test makes its own generators with fixed
 * seeds, so the statistical limits meet the same draws on every run. Since each draw advances the
 * state, adding, removing or reordering calls changes the values that follow.
 */
#include "platform/math/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>

#include <glm/geometric.hpp>

namespace gf {
namespace {

TEST(Random, SameSeedSameSequence) {
    Random a(42);
    Random b(42);
    Random other(43);
    bool differs = false;
    // Mixing float, integer and direction draws also shows that each kind uses up the same amount
    // of state in both generators; otherwise later rounds would drift apart.
    for (int i = 0; i < 100; ++i) {
        const float va = a.Value();
        ASSERT_EQ(va, b.Value());
        ASSERT_EQ(a.Range(-5, 17), b.Range(-5, 17));
        ASSERT_EQ(a.OnUnitSphere(), b.OnUnitSphere());
        differs = differs || va != other.Value();
    }
    EXPECT_TRUE(differs);

    a.Seed(7);
    const std::uint32_t first = a.NextUInt();
    // Seeding again restarts the sequence, however many values were drawn before.
    a.Seed(7);
    EXPECT_EQ(a.NextUInt(), first);
}

// Pins the values drawn for one seed, so a change that would alter every seeded run (another
// engine, a std distribution sneaking in, a new derivation) shows up here on every platform.
TEST(Random, PinnedOutputForSeed) {
    Random r(12345);
    // The integers, floats and direction come from one running sequence, so these checks cannot be
    // reordered without new expected values.
    for (int expected : {690, 381, 685, 553}) EXPECT_EQ(r.Range(0, 1000), expected);
    for (float expected : {-1.08040607f, -1.80120265f, -0.97719872f}) EXPECT_FLOAT_EQ(r.Range(-2.0f, 3.0f), expected);
    const glm::vec3 direction = r.OnUnitSphere();
    EXPECT_FLOAT_EQ(direction.x, 0.974647999f);
    EXPECT_FLOAT_EQ(direction.y, 0.202208251f);
    EXPECT_FLOAT_EQ(direction.z, 0.0957759172f);
}

// Points and rotations take their components in a fixed order (x, y, z; w, x, y, z), so two
// compilers that order a call's arguments differently still draw the same values.
TEST(Random, PointsAndRotationsDrawTheirComponentsInOrder) {
    Random sphere(99);
    Random draws(99);
    const glm::vec3 p = sphere.InsideUnitSphere();
    // Replays the rejection method with plain draws: take three components, throw away points
    // outside the sphere, repeat. Separate statements fix the order, which function arguments
    // would not.
    for (;;) {
        const float x = draws.Range(-1.0f, 1.0f);
        const float y = draws.Range(-1.0f, 1.0f);
        const float z = draws.Range(-1.0f, 1.0f);
        if (x * x + y * y + z * z > 1.0f) continue;
        EXPECT_EQ(p, glm::vec3(x, y, z));
        break;
    }
    Random rotation(99);
    // The first half has advanced this generator, so it must be seeded again to line up with the
    // fresh one.
    draws.Seed(99);
    const glm::quat q = rotation.Rotation();
    for (;;) {
        const float w = draws.Range(-1.0f, 1.0f);
        const float x = draws.Range(-1.0f, 1.0f);
        const float y = draws.Range(-1.0f, 1.0f);
        const float z = draws.Range(-1.0f, 1.0f);
        const float lengthSquared = w * w + x * x + y * y + z * z;
        // Very short quaternions are rejected too, since dividing by a length near zero would
        // magnify rounding errors. The replay must use the same limits or it would accept a
        // different draw.
        if (lengthSquared > 1.0f || lengthSquared < 1e-4f) continue;
        const float length = std::sqrt(lengthSquared);
        EXPECT_FLOAT_EQ(q.w, w / length);
        EXPECT_FLOAT_EQ(q.x, x / length);
        break;
    }
}

TEST(Random, IntRangeExcludesUpperBound) {
    Random r(1);
    std::array<int, 6> counts{};
    for (int i = 0; i < 6000; ++i) {
        const int v = r.Range(-2, 4);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 4);
        // Adding 2 maps the values -2 to 3 onto slots 0 to 5. Each slot expects about 1000 of the
        // 6000 draws, so 800 leaves ample room for chance.
        ++counts[static_cast<std::size_t>(v + 2)];
    }
    for (int count : counts) EXPECT_GT(count, 800) << "every value drawn about evenly";

    EXPECT_EQ(r.Range(5, 5), 5);
    // An empty or reversed integer range returns its first argument.
    EXPECT_EQ(r.Range(5, -3), 5);
    EXPECT_EQ(r.Range(9, 10), 9);
    // The width of this range is 2^32 - 1, which does not fit in an int, so a signed subtraction
    // would overflow.
    const int wide = r.Range(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);
}

TEST(Random, FloatRangeStaysInsideInclusiveBounds) {
    Random r(2);
    float lowest = 10;
    float highest = -10;
    for (int i = 0; i < 5000; ++i) {
        const float v = r.Range(-1.5f, 2.5f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 2.5f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        const float unit = r.Value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
    }
    // About 125 of the 5000 draws should fall within 0.1 of each end, as that is a fortieth of the
    // width.
    EXPECT_LT(lowest, -1.4f);
    EXPECT_GT(highest, 2.4f);
    EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
    // Unlike the integer version, reversed float bounds still give a value between the two.
    const float swapped = r.Range(4.0f, 1.0f);
    EXPECT_GE(swapped, 1.0f);
    EXPECT_LE(swapped, 4.0f);
}

TEST(Random, SpherePointsAndRotations) {
    Random r(3);
    glm::vec3 meanInside(0);
    glm::vec3 meanOn(0);
    for (int i = 0; i < 2000; ++i) {
        const glm::vec3 inside = r.InsideUnitSphere();
        ASSERT_LE(glm::length(inside), 1.0f + 1e-6f);
        meanInside += inside;
        const glm::vec3 on = r.OnUnitSphere();
        ASSERT_NEAR(glm::length(on), 1.0f, 1e-5f);
        meanOn += on;
        const glm::quat q = r.Rotation();
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
    }
    // No direction is favoured.
    EXPECT_LT(glm::length(meanInside / 2000.0f), 0.05f);
    EXPECT_LT(glm::length(meanOn / 2000.0f), 0.06f);
}

}  // namespace
}  // namespace gf
