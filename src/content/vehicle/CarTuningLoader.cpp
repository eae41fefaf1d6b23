/*
 * Reads a car's JSON text into a CarTuning that starts as the default car, and collects a message
 * for each thing it refuses. LoadNamedCar turns a name into a path, LoadCarTuning reads that file,
 * and ParseCarTuning parses the text and lets ReadCar hand each section to its own reader. Bad
 * input costs a value, a list entry or a section rather than the load, so callers get a usable
 * tuning together with the problems. Both ways out pass through Finish, which logs the problems.
 */
#include "content/vehicle/CarTuningLoader.h"

#include <algorithm>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "content/ContentFile.h"
#include "content/JsonFields.h"
#include "platform/base/Log.h"

namespace gf {
namespace {

// The limits of every number of a car file; generous beside the shipped cars, tight enough that
// the physics never sees an infinity or a value that overflows when squared or summed.
constexpr Limits kMass{0.0, 100000.0, true};  // kg
constexpr Limits kBoxEdge{0.0, 50.0, true};   // m
// Also bounds the outline's heights, the cabin stations and shiftCentre.
constexpr Limits kBodyPoint{-50.0, 50.0};     // m from the body's origin, every axis
// Applies to the collider boxes and to the body kit parts, each list counted separately.
constexpr std::size_t kMaxBoxes = 64;
constexpr Limits kWheelRadius{0.0, 5.0, true};       // m
constexpr Limits kWheelWeight{0.0, 100000.0, true};  // kg
constexpr Limits kSuspension{0.0, 5.0};              // m of travel
constexpr Limits kSpringOrBrake{0.0, 1e7};           // springs, brakePower
constexpr Limits kDamper{0.0, 1e6};
constexpr Limits kPower{0.0, 1e5};              // carPower, shiftPower
constexpr Limits kSteerAngle{0.0, 90.0, true};  // degrees
constexpr Limits kRpm{0.0, 100000.0};
constexpr Limits kStiffness{0.0, 1000.0, true};
// The range spans both signs because the reverse gear is negative; ReadSetting's gear test decides
// which sign belongs at which place.
constexpr Limits kGearRatio{-1000.0, 1000.0};
constexpr std::size_t kMaxGears = 16;
constexpr Limits kSpeedLimit{0.0, 10000.0};  // speed units
constexpr Limits kEfficiency{0.0, 100.0};
constexpr Limits kEfficiencyStep{0.0, 100000.0, true};  // rpm per band
constexpr std::size_t kMaxSurfaces = 64;
constexpr Limits kColor{0.0, 1.0};
constexpr Limits kBodyLength{0.5, 20.0};  // m, drawn body
// Shared by the body's width, the roof's width and the stripe's width.
constexpr Limits kBodyWidth{0.0, 5.0, true};
constexpr Limits kFlare{0.0, 0.5};

// Gathers the boxes in a list of its own, so boxes from the file replace the two default ones
// instead of adding to them. A box with a bad edge is left out while the others stay; the mass is
// read independently of the boxes.
void ReadBody(JsonFields& body, CarTuning& tuning) {
    body.Read("mass", tuning.mass, kMass);
    std::vector<BodyBox> boxes;
    const bool present = body.Objects("boxes", kMaxBoxes, [&](JsonFields& box) {
        BodyBox read;
        box.Read("size", read.size, kBoxEdge);
        box.Read("center", read.center, kBodyPoint);
        // Tests the edges as stored: a number such as 1e-60 is positive in the file but becomes 0
        // as a float, and a collider needs real thickness.
        if (read.size.x > 0.0f && read.size.y > 0.0f && read.size.z > 0.0f) {
            boxes.push_back(read);
        } else {
            box.Problem("size", "every edge must be positive");
        }
    });
    // Without a list the default boxes stay and nothing is reported; a list that leaves no usable
    // box is reported below.
    if (!present) return;
    if (boxes.empty()) {
        body.Problem("boxes", "needs at least one box; the default body is used");
    } else {
        tuning.bodyBoxes = std::move(boxes);
    }
}

/// The drawn outline: read whole, and kept only when its heights and cabin stations are in order.
void ReadShape(JsonFields& fields, CarShape& shape) {
    // Works on a copy because the fields depend on each other: a single value may be within its
    // range and still not fit the rest.
    CarShape read = shape;
    fields.Read("length", read.length, kBodyLength);
    fields.Read("width", read.width, kBodyWidth);
    fields.Read("sill", read.sill, kBodyPoint);
    fields.Read("nose", read.nose, kBodyPoint);
    fields.Read("bonnet", read.bonnet, kBodyPoint);
    fields.Read("deck", read.deck, kBodyPoint);
    fields.Read("tail", read.tail, kBodyPoint);
    fields.Read("cabin", std::span<float>(read.cabin), kBodyPoint);
    fields.Read("roof", read.roof, kBodyPoint);
    fields.Read("roofWidth", read.roofWidth, kBodyWidth);
    fields.Read("flare", read.flare, kFlare);
    fields.Read("stripe", read.stripe, kColor);
    fields.Read("stripeWidth", read.stripeWidth, kBodyWidth);
    const float half = read.length / 2.0f;
    const auto& cabin = read.cabin;
    // The file's values are checked together with the defaults it leaves alone. A file that sets
    // just length 2.5 has half = 1.25, and the default cabin starts at -1.35, so the shape is
    // refused. Neighbouring stations may coincide, which makes a window upright, but the roof
    // needs some length, hence the one strict comparison.
    const bool cabinInOrder = -half <= cabin[0] && cabin[0] <= cabin[1] && cabin[1] < cabin[2] &&
                              cabin[2] <= cabin[3] && cabin[3] <= half;
    // Comparing the lowest top with the sill covers the four tops at once. By default that is 0.12
    // against -0.3, and the roof at 0.92 clears the higher of bonnet and deck, 0.42.
    const float lowestTop = std::min({read.nose, read.bonnet, read.deck, read.tail});
    const float highestBelt = std::max(read.bonnet, read.deck);
    if (!cabinInOrder) {
        fields.Problem("cabin", "runs rear to front within the length (rear window, roof rear, roof front, "
                                "windscreen); the default shape is used");
    } else if (lowestTop <= read.sill || read.roof <= highestBelt) {
        fields.Problem("roof", "the body tops lie above the sill and the roof above bonnet and deck; the default "
                               "shape is used");
    } else if (read.roofWidth > read.width) {
        fields.Problem("roofWidth", "is at most the width; the default shape is used");
    } else {
        // Reached when the three checks hold. They form one chain, so a shape with several faults
        // reports the first one and is dropped whole.
        shape = read;
    }
}

// The two faults are treated differently: an unknown finish keeps the part and paints it, while an
// edge that is not positive drops the part.
void ReadBodyKitPart(JsonFields& fields, std::vector<BodyKitPart>& kit) {
    using Finish = BodyKitPart::Finish;
    static const std::map<std::string, Finish, std::less<>> kFinishes{{"paint", Finish::Paint},
                                                                      {"trim", Finish::Trim},
                                                                      {"chrome", Finish::Chrome},
                                                                      {"glass", Finish::Glass},
                                                                      {"lamp", Finish::Lamp}};
    BodyKitPart part;
    fields.Read("size", part.size, kBoxEdge);
    fields.Read("center", part.center, kBodyPoint);
    // Starts as a valid name, so a part that gives no finish is painted without a problem being
    // reported.
    std::string finish = "paint";
    fields.Read("finish", finish);
    if (const auto it = kFinishes.find(finish); it != kFinishes.end()) {
        part.finish = it->second;
    } else {
        fields.Problem("finish", "is one of paint, trim, chrome, glass, lamp; paint is used");
    }
    if (part.size.x > 0.0f && part.size.y > 0.0f && part.size.z > 0.0f) {
        kit.push_back(part);
    } else {
        fields.Problem("size", "every edge must be positive");
    }
}

// Writes straight into the tuning, field by field, so one refused value leaves the other wheel
// values in force. The keys are spelled like the members, capitals included.
void ReadWheels(JsonFields& wheels, CarTuning& tuning) {
    wheels.Read("frontRight", tuning.frontRight, kBodyPoint);
    wheels.Read("frontLeft", tuning.frontLeft, kBodyPoint);
    wheels.Read("backRight", tuning.backRight, kBodyPoint);
    wheels.Read("backLeft", tuning.backLeft, kBodyPoint);
    wheels.Read("frontWheelDrive", tuning.frontWheelDrive);
    wheels.Read("backWheelDrive", tuning.backWheelDrive);
    wheels.Read("Radius", tuning.wheelSetting.Radius, kWheelRadius);
    wheels.Read("Weight", tuning.wheelSetting.Weight, kWheelWeight);
    wheels.Read("Distance", tuning.wheelSetting.Distance, kSuspension);
}

// Reads the numeric and boolean part of the setting. The object references and hitGround are not
// read here; BuildCar fills them in when it builds the car.
void ReadSetting(JsonFields& fields, CarSetting& setting) {
    fields.Read("showNormalGizmos", setting.showNormalGizmos);
    fields.Read("springs", setting.springs, kSpringOrBrake);
    fields.Read("dampers", setting.dampers, kDamper);
    fields.Read("carPower", setting.carPower, kPower);
    fields.Read("shiftPower", setting.shiftPower, kPower);
    fields.Read("brakePower", setting.brakePower, kSpringOrBrake);
    fields.Read("shiftCentre", setting.shiftCentre, kBodyPoint);
    fields.Read("maxSteerAngle", setting.maxSteerAngle, kSteerAngle);
    fields.Read("shiftDownRPM", setting.shiftDownRPM, kRpm);
    fields.Read("shiftUpRPM", setting.shiftUpRPM, kRpm);
    fields.Read("idleRPM", setting.idleRPM, kRpm);
    fields.Read("stiffness", setting.stiffness, kStiffness);
    fields.Read("automaticGear", setting.automaticGear);
    // Index 0 is reverse and must be negative, and the gears after it must be positive, so -3,
    // 3.5, 2 passes while 3, 2 or a ratio of 0 does not. The least count of 2 means reverse and
    // one forward gear.
    fields.Read(
        "gears", setting.gears, 2, kMaxGears, kGearRatio,
        [](std::size_t i, float v) { return i == 0 ? v < 0.0f : v > 0.0f; },
        "a negative reverse ratio followed by positive forward ratios");
    fields.Read("LimitBackwardSpeed", setting.LimitBackwardSpeed, kSpeedLimit);
    fields.Read("LimitForwardSpeed", setting.LimitForwardSpeed, kSpeedLimit);
    // Both go back together, since resetting one could leave the pair in the wrong order still: a
    // file with idleRPM 9000 and shiftUpRPM 8000 might clash with the default of either. Equal
    // values are refused too.
    if (setting.shiftUpRPM <= setting.idleRPM) {
        fields.Problem("shiftUpRPM", "must be above idleRPM; both keep their defaults");
        setting.shiftUpRPM = CarSetting{}.shiftUpRPM;
        setting.idleRPM = CarSetting{}.idleRPM;
    }
}

// Adds one entry per object in the list, with SurfaceTuning's defaults for what it leaves out. The
// sound names stay plain text here; they become clips when BuildCar looks them up.
void ReadSurface(JsonFields& fields, std::vector<SurfaceTuning>& surfaces) {
    SurfaceTuning surface;
    fields.Read("tag", surface.tag);
    fields.Read("grounded", surface.grounded);
    fields.Read("brakeSound", surface.brakeSound);
    fields.Read("groundSound", surface.groundSound);
    fields.Read("brakeColor", surface.brakeColor, kColor);
    surfaces.push_back(std::move(surface));
}

void ReadSounds(JsonFields& fields, CarSoundTuning& sounds) {
    fields.Read("IdleEngine", sounds.IdleEngine);
    fields.Read("LowEngine", sounds.LowEngine);
    fields.Read("HighEngine", sounds.HighEngine);
    fields.Read("nitro", sounds.nitro);
    fields.Read("switchGear", sounds.switchGear);
}

// Runs the section readers on one tuning. Sections are independent, so a refused shape, for
// instance, does not affect the wheels or the setting.
void ReadCar(JsonFields& root, CarTuning& tuning) {
    root.Read("name", tuning.name);
    root.Object("body", [&](JsonFields& body) { ReadBody(body, tuning); });
    root.Object("wheels", [&](JsonFields& wheels) { ReadWheels(wheels, tuning); });
    root.Object("setting", [&](JsonFields& setting) { ReadSetting(setting, tuning.setting); });
    // The span has the array's fixed size, so the table in the tuning keeps its kBands entries
    // whatever the file holds.
    root.Read("efficiencyTable", std::span<float>(tuning.efficiencyTable), kEfficiency);
    root.Read("efficiencyTableStep", tuning.efficiencyTableStep, kEfficiencyStep);
    std::vector<SurfaceTuning> surfaces;
    // A list that is present replaces the default surface even when it is empty, unlike the body
    // boxes, where an empty list falls back to the default.
    if (root.Objects("surfaces", kMaxSurfaces, [&](JsonFields& surface) { ReadSurface(surface, surfaces); })) {
        tuning.surfaces = std::move(surfaces);
    }
    root.Object("sounds", [&](JsonFields& sounds) { ReadSounds(sounds, tuning.sounds); });
    root.Object("shape", [&](JsonFields& shape) { ReadShape(shape, tuning.shape); });
    // Parts are added directly to the tuning's kit, which starts empty, so there is no default to
    // protect and the result needs no check.
    root.Objects("bodyKit", kMaxBoxes, [&](JsonFields& part) { ReadBodyKitPart(part, tuning.bodyKit); });
    root.Read("paint", tuning.paint, kColor);
    // Comes last, after the root's known keys have been asked for.
    root.ReportUnknown();
}

// Called once on each path: LoadCarTuning calls it itself only when the file cannot be read, and
// otherwise leaves it to ParseCarTuning, so a problem is not logged twice.
CarTuningLoad Finish(CarTuningLoad load) {
    for (const std::string& problem : load.problems) LogWarning(problem);
    return load;
}

}  // namespace

CarTuningLoad ParseCarTuning(std::string_view text, const std::string& sourceName) {
    CarTuningLoad load;
    ContentProblems problems(sourceName, text);
    nlohmann::json document;
    // When the text does not parse to an object, ReadCar is skipped and load.tuning remains the
    // default car.
    if (ParseContentObject(text, problems, "; the default car is used", document)) {
        JsonFields root(document, "", problems);
        ReadCar(root, load.tuning);
    }
    // Taken after ReadCar, because the readers add their problems while they run.
    load.problems = problems.List();
    return Finish(std::move(load));
}

CarTuningLoad LoadCarTuning(const std::filesystem::path& file) {
    const auto text = ReadContentFile(file);
    if (!text) {
        CarTuningLoad load;
        load.problems.push_back(file.string() + ":1: cannot be read; the default car is used");
        return Finish(std::move(load));
    }
    return ParseCarTuning(*text, file.string());
}

// A name whose file cannot be read still yields the default car with one problem, so callers that
// must tell the cases apart have to look at the problems.
CarTuningLoad LoadNamedCar(std::string_view name) { return LoadCarTuning(ContentPath("cars", name)); }

}  // namespace gf
