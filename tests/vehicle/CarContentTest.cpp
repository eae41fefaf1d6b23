// Car content: the tuning files, the car builder and the synthesized car sounds.
#include "CarFixture.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "content/audio/CarSoundClips.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/base/Log.h"

namespace gf::test {
namespace {

// This matches a substring, so an expected text may stop after the stable front part of a message,
// such as "racer.json:8: setting.gears:". An empty problem list gives false.
bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
    return std::any_of(problems.begin(), problems.end(), [&](const std::string& p) { return p.find(text) != p.npos; });
}

TEST(CarTuningTest, TheDefaultCarFileHoldsTheBuiltInDefaults) {
    const CarTuningLoad load = LoadNamedCar("default");
    // GoogleTest evaluates the streamed message only when the check fails, so front() is never
    // called on an empty list here.
    EXPECT_TRUE(load.problems.empty()) << load.problems.front();
    const CarTuning defaults;
    EXPECT_EQ(load.tuning.setting.gears, defaults.setting.gears);
    EXPECT_EQ(load.tuning.efficiencyTable, defaults.efficiencyTable);
    EXPECT_EQ(load.tuning.setting.shiftCentre, defaults.setting.shiftCentre);
    EXPECT_EQ(load.tuning.frontRight, defaults.frontRight);
    // Only the number of boxes is compared, so a box with a changed size in the car file would
    // still pass.
    EXPECT_EQ(load.tuning.bodyBoxes.size(), defaults.bodyBoxes.size());
    EXPECT_EQ(load.tuning.mass, 1500.0f);
    EXPECT_EQ(load.tuning.surfaces.size(), 3u);
    EXPECT_EQ(load.tuning.shape.cabin, defaults.shape.cabin);
    EXPECT_EQ(load.tuning.shape.roof, defaults.shape.roof);
    EXPECT_EQ(load.tuning.shape.stripe, defaults.shape.stripe);
    EXPECT_EQ(load.tuning.paint, defaults.paint);
}

TEST(CarTuningTest, BrokenJsonNamesFileAndLineAndGivesTheDefaultCar) {
    // The stray comma sits on the third line of this text, which is where the expected ":3:" comes
    // from.
    const CarTuningLoad load =
        ParseCarTuning("{\n  \"setting\": {\n    \"springs\": 1000,,\n  }\n}\n", "cars/bad.json");
    ASSERT_EQ(load.problems.size(), 1u);
    // Calling rfind with start position 0 can match only at the very beginning, so this is a
    // starts-with test and the parser may add its own details after the prefix.
    EXPECT_EQ(load.problems[0].rfind("cars/bad.json:3: not valid JSON", 0), 0u) << load.problems[0];
    // The 1000 stands before the syntax error, yet it must not reach the result: a file that does
    // not parse changes nothing.
    EXPECT_EQ(load.tuning.setting.springs, CarSetting{}.springs);

    const CarTuningLoad missing = LoadCarTuning("/nonexistent/car.json");
    EXPECT_TRUE(Mentions(missing.problems, "/nonexistent/car.json:1: cannot be read"));
    // This text is valid JSON, but its top level is a list instead of an object, which counts as
    // one problem.
    EXPECT_EQ(ParseCarTuning("[1, 2]", "list.json").problems.size(), 1u);
}

TEST(CarTuningTest, BadFieldsKeepTheirDefaultsAndAreReported) {
    const char* text = R"({
  "name": "racer",
  "colour": "red",
  "setting": {
    "carPower": 200,
    "springs": "stiff",
    "stiffness": -1,
    "gears": [3, 2],
    "sprngs": 1
  },
  "wheels": { "Radius": 0.45, "frontRight": [1, 2] },
  "efficiencyTable": [1, 2, 3],
  "efficiencyTableStep": 0,
  "body": { "boxes": [] },
  "surfaces": [ { "tag": "mud", "grounded": true, "brakeColor": [0.5, 0.4, 0.3, 1] } ]
})";
    const CarTuningLoad load = ParseCarTuning(text, "racer.json");
    const CarTuning defaults;
    EXPECT_EQ(load.tuning.name, "racer");
    // Fields are judged one by one: carPower is taken although springs, in the same object, is
    // rejected.
    EXPECT_EQ(load.tuning.setting.carPower, 200.0f);
    EXPECT_EQ(load.tuning.wheelSetting.Radius, 0.45f);
    // A list of surfaces in the file replaces the default list instead of adding to it.
    ASSERT_EQ(load.tuning.surfaces.size(), 1u);
    EXPECT_EQ(load.tuning.surfaces[0].tag, "mud");
    EXPECT_EQ(load.tuning.surfaces[0].brakeSound, car_clips::kSkid) << "unnamed clips keep the default";

    EXPECT_EQ(load.tuning.setting.springs, defaults.setting.springs);
    EXPECT_EQ(load.tuning.setting.stiffness, defaults.setting.stiffness);
    EXPECT_EQ(load.tuning.setting.gears, defaults.setting.gears);
    // An array of the wrong length is rejected whole; the two numbers given must not overwrite
    // part of the default position.
    EXPECT_EQ(load.tuning.frontRight, defaults.frontRight);
    EXPECT_EQ(load.tuning.efficiencyTable, defaults.efficiencyTable);
    EXPECT_EQ(load.tuning.efficiencyTableStep, defaults.efficiencyTableStep);
    EXPECT_EQ(load.tuning.bodyBoxes.size(), defaults.bodyBoxes.size());

    const std::pair<const char*, const char*> expected[] = {
        {"racer.json:3: colour: unknown field", ""},
        {"racer.json:6: setting.springs: expected a number", ""},
        {"racer.json:7: setting.stiffness: must be above 0 and at most 1000", ""},
        {"racer.json:8: setting.gears:", ""},
        {"racer.json:9: setting.sprngs: unknown field", ""},
        {"racer.json:11: wheels.frontRight: expected an array of 3 numbers", ""},
        {"racer.json:12: efficiencyTable:", ""},
        {"racer.json:13: efficiencyTableStep: must be above 0 and at most 100000", ""},
        {"racer.json:14: body.boxes: needs at least one box", ""},
    };
    for (const auto& [problem, unused] : expected) EXPECT_TRUE(Mentions(load.problems, problem)) << problem;
    // Each of the nine texts above names a different field, so an equal count means that each
    // mistake is reported once and nothing else is.
    EXPECT_EQ(load.problems.size(), std::size(expected));
}

class CarBuilderTest : public CarFixture {};

TEST_F(CarBuilderTest, BuildsTheWholeCarAndItsWheelColliders) {
    CarSpawn spawn = AiSpawn("Rival");
    // The tag is set before the car is built because the wheels' layer, checked below, depends on
    // it.
    spawn.tag = "Enemy";
    VehicleControl& car = SpawnCar(spawn);
    SceneObject& root = car.Object();
    EXPECT_EQ(car.myRigidbody->Mass(), 1500.0f);
    EXPECT_TRUE(car.myRigidbody->NeverSleep());
    // This is the order of car.wheels: front right, front left, rear right, rear left. The
    // steering check below relies on it when it treats indices 0 and 1 as the front axle.
    const char* names[] = {"WheelFRWheelCollider", "WheelFLWheelCollider", "WheelRRWheelCollider",
                           "WheelRLWheelCollider"};
    for (int i = 0; i < 4; ++i) {
        const WheelComponent& wheel = car.wheels[i];
        // The assertion stops the test before the collider is dereferenced on the next line.
        ASSERT_TRUE(wheel.collider);
        SceneObject& object = wheel.collider->Object();
        EXPECT_EQ(object.Name(), names[i]);
        EXPECT_EQ(object.Parent(), &root);
        EXPECT_EQ(object.Layer(), VehicleControl::kEnemyWheelLayer) << "wheels of an Enemy car";
        EXPECT_EQ(wheel.collider->suspensionSpring.spring, 25000.0f);
        EXPECT_EQ(wheel.collider->suspensionDistance, 0.2f);
        EXPECT_EQ(wheel.collider->mass, 1000.0f);
        EXPECT_EQ(wheel.collider->forwardFriction.asymptoteValue, 5000.0f);
        EXPECT_EQ(wheel.collider->sidewaysFriction.asymptoteValue, 7500.0f);
        EXPECT_EQ(wheel.maxSteer, i < 2 ? 25.0f : 0.0f);
        EXPECT_TRUE(wheel.drive);
        EXPECT_EQ(wheel.pos_y, wheel.startPos.y);
    }
    EXPECT_FALSE(car.NeutralGear) << "automatic cars start without neutral";
    EXPECT_EQ(car.carLights.brakeLights.size(), 2u);
    EXPECT_EQ(car.carSetting.cameraSwitchView.size(), 2u);
    EXPECT_TRUE(car.carSounds.IdleEngine->IsPlaying());
    EXPECT_TRUE(car.carSounds.IdleEngine->Loop());
    // The idle sound runs from the start, while the nitro sound has to wait for a boost.
    EXPECT_FALSE(car.carSounds.nitro->IsPlaying());
    ASSERT_EQ(car.carSetting.hitGround.size(), 1u);
    EXPECT_EQ(car.carSetting.hitGround[0].brakeSound->Name(), car_clips::kSkid);
}

TEST_F(CarBuilderTest, ACarWithoutItsWheelsStaysParkedInsteadOfCrashing) {
    SceneObject& wreck = world.CreateObject("Wreck");
    wreck.AddComponent<RigidBody>();
    auto& control = wreck.AddComponent<VehicleControl>();
    // The control gets a few frames to find out that it has no wheels, and must then have switched
    // itself off.
    Step(3);
    EXPECT_FALSE(control.Enabled());
}

TEST(CarSoundClipsTest, EveryClipIsMadeOnceAndTheLoopsHaveNoClick) {
    AudioClipLibrary library;
    AddCarSoundClips(library);
    // The second call must find the names already taken and add nothing, so the library still
    // holds nine clips.
    AddCarSoundClips(library);
    EXPECT_EQ(library.Size(), 9u);
    for (const char* name : {car_clips::kEngineIdle, car_clips::kEngineLow, car_clips::kEngineHigh, car_clips::kNitro,
                             car_clips::kSkid, car_clips::kRolling, car_clips::kGravel, car_clips::kOffRoad,
                             car_clips::kGearSwitch}) {
        const AudioClipPtr clip = library.Find(name);
        ASSERT_TRUE(clip) << name;
        const std::vector<float>& samples = *clip->Floats();
        float peak = 0.0f;
        // This is the biggest jump between two neighbouring samples, later used as the yardstick
        // for the loop's seam.
        float largestStep = 0.0f;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            peak = std::max(peak, std::fabs(samples[i]));
            if (i > 0) largestStep = std::max(largestStep, std::fabs(samples[i] - samples[i - 1]));
        }
        // The lower bound catches a silent or barely audible clip, and the upper one keeps the
        // float samples within full scale.
        EXPECT_GT(peak, 0.3f) << name;
        EXPECT_LE(peak, 1.0f) << name;
        // Wrapping the name in a string_view compares characters instead of pointers. The gear
        // clunk is played once, so it is tested for being short and fading out, and the seam check
        // is skipped.
        if (std::string_view(name) == car_clips::kGearSwitch) {
            EXPECT_LT(clip->Length(), 0.5);
            EXPECT_LT(std::fabs(samples.back()), 0.05f) << "the clunk dies away";
            continue;
        }
        // In a loop the first sample follows the last, so their difference is heard as one more
        // step. With a largest inner step of 0.10 the seam may be up to 0.105.
        const float seam = std::fabs(samples.front() - samples.back());
        EXPECT_LE(seam, largestStep * 1.05f) << name << ": the loop's seam jumps more than any step inside it";
    }
}

}  // namespace
}  // namespace gf::test
