// The drawn car: body outlines from the car files, their checks, and lamps that light with the car's lights.
#include "CarFixture.h"

#include <algorithm>
#include <cmath>

#include "content/mesh/MeshBuilder.h"
#include "content/vehicle/CarBodyMesh.h"
#include "content/vehicle/DisplayCar.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/LampGlow.h"

namespace gf::test {
namespace {

/// The volume a triangle mesh encloses, positive when its faces point outwards (as the
/// renderer expects them).
float SignedVolume(const Mesh& mesh) {
    // Each triangle forms a tetrahedron with the origin, whose signed volume is a · (b × c) / 6,
    // and over a closed mesh the parts outside the body cancel. For the unit points on x, y and z
    // the result is 1/6; swapping two of them gives -1/6. Summing in double limits the rounding
    // error.
    double volume = 0.0;
    // Writing i + 2 < size avoids the unsigned wrap that size - 2 would have on an empty mesh,
    // which therefore gives 0.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3& a = mesh.positions[mesh.indices[i]];
        const glm::vec3& b = mesh.positions[mesh.indices[i + 1]];
        const glm::vec3& c = mesh.positions[mesh.indices[i + 2]];
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(volume);
}

TEST(CarBodyMeshTest, EveryShippedBodyFacesOutAndStaysInsideItsOutline) {
    for (const char* name : {"default", "viper", "brute", "interceptor", "phantom", "rival"}) {
        // The trace adds the car's name to every failure in this pass, since the checks themselves
        // show only numbers.
        SCOPED_TRACE(name);
        const CarTuningLoad load = LoadNamedCar(name);
        ASSERT_TRUE(load.problems.empty()) << load.problems.front();
        const CarShape& shape = load.tuning.shape;
        MeshBuilder builder("body");
        const LampSpots lamps = CarBodyMesh(load.tuning, {glm::vec4(0.1f), glm::vec4(0.05f), glm::vec4(0.7f)}, builder);
        // The builder is finished only after CarBodyMesh has filled it; the lamp spots come back
        // separately as the return value.
        const MeshPtr mesh = builder.Finish();

        // Outward faces enclose a positive volume near the outline's; inward ones a negative one.
        const float box = shape.length * shape.width * (shape.roof - shape.sill);
        const float volume = SignedVolume(*mesh);
        // The outline's box is the upper limit, because a body tapers inside it. For a box of 10
        // the volume must lie between 4 and 10, so a body turned inside out fails by its sign
        // alone.
        EXPECT_GT(volume, 0.4f * box);
        EXPECT_LT(volume, box);
        for (const glm::vec3& p : mesh->positions) {
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            EXPECT_LE(std::abs(p.x), shape.width / 2.0f + shape.flare + 0.01f);
            // Points may reach 0.11 past either end, while the sill and roof allow just 0.01.
            EXPECT_LE(std::abs(p.z), shape.length / 2.0f + 0.11f);
            EXPECT_GE(p.y, shape.sill - 0.01f);
            EXPECT_LE(p.y, shape.roof + 0.01f);
        }
        // The wheels turn free of the body: no body point inside a tyre's arch between the wheel's sides.
        const float reach = load.tuning.wheelSetting.Radius + 0.05f;
        // The right-hand wheels are enough, because taking the absolute x of each body point folds
        // the left side onto the right.
        for (const glm::vec3& wheel : {load.tuning.frontRight, load.tuning.backRight}) {
            for (const glm::vec3& p : mesh->positions) {
                // The axle runs along x, so the distance in y and z tells how far a point is from
                // the wheel's centre in side view.
                const float inPlane = glm::length(glm::vec2(p.y - wheel.y, p.z - wheel.z));
                // For a wheel at x = 0.8 this covers points from 0.7 to 0.9 on either side of the
                // car. A point fails only if it is in that band and within reach of the axle as
                // well.
                const bool besideTyre = std::abs(std::abs(p.x) - wheel.x) < 0.1f;
                EXPECT_FALSE(besideTyre && inPlane < reach) << p.x << " " << p.y << " " << p.z;
            }
        }
        // Positive z is the front of the car, so the headlamps lie ahead of its origin and the
        // tail lamps behind it.
        EXPECT_GT(lamps.head.z, 0.0f);
        EXPECT_LT(lamps.tail.z, 0.0f);
        EXPECT_GT(lamps.head.y, shape.sill);
        EXPECT_LT(lamps.tail.y, shape.tail);
    }
}

TEST(CarBodyMeshTest, ABodyOutlineOutOfOrderIsReportedAndTheDefaultOutlineKept) {
    // Each row holds one faulty field and the start of the message it should cause. The second
    // cabin list does ascend and still gets the "runs rear to front" message, so that check covers
    // more than the order of the numbers. Raising the sill is reported under roof, because the two
    // are compared with each other.
    const struct {
        const char* shape;
        const char* problem;
    } cases[] = {
        {R"("cabin": [0.5, -1.0, 0.0, 0.7])", "x.json:2: shape.cabin: runs rear to front"},
        {R"("cabin": [-1.3, -1.0, 0.0, 3.0])", "x.json:2: shape.cabin: runs rear to front"},
        {R"("roof": 0.2)", "x.json:2: shape.roof: the body tops lie above the sill"},
        {R"("sill": 0.5)", "x.json:2: shape.roof: the body tops lie above the sill"},
        {R"("roofWidth": 2.5)", "x.json:2: shape.roofWidth: is at most the width"},
        {R"("length": 0)", "x.json:2: shape.length: must be from 0.5 to 20"},
    };
    const CarShape defaults;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        // The fragment lands on the second line of the text, hence "x.json:2" in each row.
        const CarTuningLoad load = ParseCarTuning(std::string("{\n  \"shape\": {") + c.shape + "}\n}\n", "x.json");
        ASSERT_FALSE(load.problems.empty());
        EXPECT_EQ(load.problems.front().rfind(c.problem, 0), 0u) << load.problems.front();
        // The whole set is compared in each case, so a rejected outline must not leave any of
        // these three fields changed.
        EXPECT_EQ(load.tuning.shape.cabin, defaults.cabin);
        EXPECT_EQ(load.tuning.shape.roof, defaults.roof);
        EXPECT_EQ(load.tuning.shape.roofWidth, defaults.roofWidth);
    }
}

class CarLampsTest : public CarFixture {
protected:
    // This returns the glow colour of a named lamp part. If the part is missing it records a
    // failure and returns -1, a value no lamp should show, so the caller can go on without a null
    // dereference.
    glm::vec3 Glow(VehicleControl& car, const char* lamps) {
        SceneObject* object = car.Object().FindChild(lamps);
        EXPECT_TRUE(object) << lamps;
        return object ? object->GetComponent<MeshRenderer>()->material->emissive : glm::vec3(-1.0f);
    }
};

TEST_F(CarLampsTest, TailLampsGlowWithTheBrakeLightsAndReverseLampsStayDarkGoingForward) {
    VehicleControl& car = SpawnCar();
    // A standing car shows its brake lights at full intensity after the fade.
    Step(20);
    const LampGlow& tail = *car.Object().FindChild("TailLamps")->GetComponent<LampGlow>();
    ASSERT_TRUE(tail.light);
    // Fifty frames have passed by now, 30 while settling and 20 more, which is time enough for the
    // fade to end.
    EXPECT_EQ(tail.light->intensity, 8.0f);
    const glm::vec3 lit = Glow(car, "TailLamps");
    // A lit lamp adds its lit colour to the dim one instead of replacing it. The test compares the
    // red channel only.
    EXPECT_NEAR(lit.x, tail.dim.x + tail.lit.x, 1e-4f);
    EXPECT_EQ(Glow(car, "ReverseLamps"), glm::vec3(0.0f));
    EXPECT_GT(Glow(car, "Headlamps").x, 0.0f) << "headlamps are on";

    // The showroom's car has no lights: its lamps keep their dim glow.
    SceneObject& shown = BuildDisplayCar(world, CarTuning{}, "Shown", nullptr);
    // One frame lets the display car's lamps update, so the check sees what they settle on and not
    // just what was built.
    Step();
    SceneObject* shownTail = shown.FindChild("TailLamps");
    ASSERT_TRUE(shownTail);
    EXPECT_FALSE(shownTail->GetComponent<LampGlow>()->light);
    // Both cars use the default tuning, so the driven car's dim colour is the right one to expect
    // here.
    EXPECT_EQ(shownTail->GetComponent<MeshRenderer>()->material->emissive, tail.dim);
}

}  // namespace
}  // namespace gf::test
