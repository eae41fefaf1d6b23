#include "content/vehicle/CarTuningLoader.h"

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "content/ContentFile.h"
#include "content/JsonFields.h"
#include "platform/base/Log.h"

namespace gf {
namespace {

bool Positive(float v) { return v > 0.0f; }
bool NotNegative(float v) { return v >= 0.0f; }

void ReadBody(JsonFields& body, CarTuning& tuning) {
    body.Read("mass", tuning.mass, Positive, "positive");
    std::vector<BodyBox> boxes;
    const bool present = body.Objects("boxes", [&](JsonFields& box) {
        BodyBox read;
        box.Read("size", read.size);
        box.Read("center", read.center);
        if (read.size.x > 0.0f && read.size.y > 0.0f && read.size.z > 0.0f) {
            boxes.push_back(read);
        } else {
            box.Problem("size", "every edge must be positive");
        }
    });
    if (!present) return;
    if (boxes.empty()) {
        body.Problem("boxes", "needs at least one box; the default body is used");
    } else {
        tuning.bodyBoxes = std::move(boxes);
    }
}

void ReadBodyKitPart(JsonFields& fields, std::vector<BodyKitPart>& kit) {
    using Finish = BodyKitPart::Finish;
    static const std::map<std::string, Finish, std::less<>> kFinishes{
        {"paint", Finish::Paint}, {"trim", Finish::Trim}, {"chrome", Finish::Chrome},
        {"glass", Finish::Glass}, {"lamp", Finish::Lamp}};
    BodyKitPart part;
    fields.Read("size", part.size);
    fields.Read("center", part.center);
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

void ReadWheels(JsonFields& wheels, CarTuning& tuning) {
    wheels.Read("frontRight", tuning.frontRight);
    wheels.Read("frontLeft", tuning.frontLeft);
    wheels.Read("backRight", tuning.backRight);
    wheels.Read("backLeft", tuning.backLeft);
    wheels.Read("frontWheelDrive", tuning.frontWheelDrive);
    wheels.Read("backWheelDrive", tuning.backWheelDrive);
    wheels.Read("Radius", tuning.wheelSetting.Radius, Positive, "positive");
    wheels.Read("Weight", tuning.wheelSetting.Weight, Positive, "positive");
    wheels.Read("Distance", tuning.wheelSetting.Distance, NotNegative, "zero or more");
}

void ReadSetting(JsonFields& fields, CarSetting& setting) {
    fields.Read("showNormalGizmos", setting.showNormalGizmos);
    fields.Read("springs", setting.springs, NotNegative, "zero or more");
    fields.Read("dampers", setting.dampers, NotNegative, "zero or more");
    fields.Read("carPower", setting.carPower, NotNegative, "zero or more");
    fields.Read("shiftPower", setting.shiftPower, NotNegative, "zero or more");
    fields.Read("brakePower", setting.brakePower, NotNegative, "zero or more");
    fields.Read("shiftCentre", setting.shiftCentre);
    fields.Read("maxSteerAngle", setting.maxSteerAngle, Positive, "positive");
    fields.Read("shiftDownRPM", setting.shiftDownRPM, NotNegative, "zero or more");
    fields.Read("shiftUpRPM", setting.shiftUpRPM, NotNegative, "zero or more");
    fields.Read("idleRPM", setting.idleRPM, NotNegative, "zero or more");
    fields.Read("stiffness", setting.stiffness, Positive, "positive");
    fields.Read("automaticGear", setting.automaticGear);
    fields.Read("gears", setting.gears, 2, [](std::size_t i, float v) { return i == 0 ? v < 0.0f : v > 0.0f; },
                "a negative reverse ratio followed by positive forward ratios");
    fields.Read("LimitBackwardSpeed", setting.LimitBackwardSpeed, NotNegative, "zero or more");
    fields.Read("LimitForwardSpeed", setting.LimitForwardSpeed, NotNegative, "zero or more");
    if (setting.shiftUpRPM <= setting.idleRPM) {
        fields.Problem("shiftUpRPM", "must be above idleRPM; both keep their defaults");
        setting.shiftUpRPM = CarSetting{}.shiftUpRPM;
        setting.idleRPM = CarSetting{}.idleRPM;
    }
}

void ReadSurface(JsonFields& fields, std::vector<SurfaceTuning>& surfaces) {
    SurfaceTuning surface;
    fields.Read("tag", surface.tag);
    fields.Read("grounded", surface.grounded);
    fields.Read("brakeSound", surface.brakeSound);
    fields.Read("groundSound", surface.groundSound);
    fields.Read("brakeColor", surface.brakeColor);
    surfaces.push_back(std::move(surface));
}

void ReadSounds(JsonFields& fields, CarSoundTuning& sounds) {
    fields.Read("IdleEngine", sounds.IdleEngine);
    fields.Read("LowEngine", sounds.LowEngine);
    fields.Read("HighEngine", sounds.HighEngine);
    fields.Read("nitro", sounds.nitro);
    fields.Read("switchGear", sounds.switchGear);
}

void ReadCar(JsonFields& root, CarTuning& tuning) {
    root.Read("name", tuning.name);
    root.Object("body", [&](JsonFields& body) { ReadBody(body, tuning); });
    root.Object("wheels", [&](JsonFields& wheels) { ReadWheels(wheels, tuning); });
    root.Object("setting", [&](JsonFields& setting) { ReadSetting(setting, tuning.setting); });
    root.Read("efficiencyTable", std::span<float>(tuning.efficiencyTable), NotNegative, "zero or more");
    root.Read("efficiencyTableStep", tuning.efficiencyTableStep, Positive, "positive");
    std::vector<SurfaceTuning> surfaces;
    if (root.Objects("surfaces", [&](JsonFields& surface) { ReadSurface(surface, surfaces); })) {
        tuning.surfaces = std::move(surfaces);
    }
    root.Object("sounds", [&](JsonFields& sounds) { ReadSounds(sounds, tuning.sounds); });
    root.Objects("bodyKit", [&](JsonFields& part) { ReadBodyKitPart(part, tuning.bodyKit); });
    root.Read("paint", tuning.paint);
    root.ReportUnknown();
}

CarTuningLoad Finish(CarTuningLoad load) {
    for (const std::string& problem : load.problems) LogWarning(problem);
    return load;
}

}  // namespace

CarTuningLoad ParseCarTuning(std::string_view text, const std::string& sourceName) {
    CarTuningLoad load;
    ContentProblems problems(sourceName, text);
    nlohmann::json document;
    if (ParseContentObject(text, problems, "; the default car is used", document)) {
        JsonFields root(document, "", problems);
        ReadCar(root, load.tuning);
    }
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

CarTuningLoad LoadNamedCar(std::string_view name) {
    return LoadCarTuning(ContentPath("cars", name));
}

}  // namespace gf
