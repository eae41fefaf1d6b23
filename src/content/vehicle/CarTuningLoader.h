#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content/vehicle/CarTuning.h"

namespace gf {

/// A car file read: the tuning (defaults wherever the file says nothing usable) and the
/// problems found, each "<file>:<line>: <what>".
struct CarTuningLoad {
    CarTuning tuning;
    std::vector<std::string> problems;
};

/// Reads a car tuning file (JSON, `//` comments allowed). Sections and fields, all optional:
///   "name";
///   "body": "mass", "boxes": [{"size": [x,y,z], "center": [x,y,z]}…];
///   "wheels": "frontRight", "frontLeft", "backRight", "backLeft" (positions), "frontWheelDrive",
///             "backWheelDrive", "Radius", "Weight", "Distance";
///   "setting": the CarSetting numbers by their field names ("springs", "carPower", "gears",
///              "shiftCentre", "LimitForwardSpeed", …);
///   "efficiencyTable" (22 numbers), "efficiencyTableStep";
///   "surfaces": [{"tag", "grounded", "brakeSound", "groundSound", "brakeColor": [r,g,b,a]}…];
///   "sounds": "IdleEngine", "LowEngine", "HighEngine", "nitro", "switchGear" (clip names);
///   "bodyKit": [{"size", "center", "finish": paint|trim|chrome|glass|lamp}…], drawn-only parts;
///   "paint": [r, g, b, a], the body colour.
/// The limits of every number are listed at the top of CarTuningLoader.cpp.
/// A field of the wrong type or out of range keeps its default; an unknown field is reported.
/// A file that cannot be read or parsed gives the whole default tuning and one problem naming
/// the file and the line. Never throws. Every problem is also logged as a warning.
CarTuningLoad LoadCarTuning(const std::filesystem::path& file);
/// The car file data/cars/<name>.json ("default" for the default car).
CarTuningLoad LoadNamedCar(std::string_view name);
/// The same from text in memory; `sourceName` stands for the file in problems.
CarTuningLoad ParseCarTuning(std::string_view text, const std::string& sourceName);

}  // namespace gf
