/*
 * Turns the JSON text of a level list into LevelRecipe values, or gives three built-in levels when
 * anything in it is wrong. LoadLevels reads the file and passes its text to ParseLevels, which
 * runs ReadLevel on the entries of "levels". The checks add to one shared problem list instead of
 * stopping at the first mistake, so one run can report several. Both ways in end in Finish, which
 * logs the problems and chooses the list to return.
 */
#include "content/race/LevelFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "content/ContentFile.h"
#include "content/JsonFields.h"
#include "platform/base/Log.h"

namespace gf {
namespace {

constexpr const char* kConsequence = "; the game's own levels are raced";

// These entries skip ReadLevel's checks, so keep them within its limits by hand. Values follow
// LevelRecipe's field order; rivalPace is left out and stays at 1.
std::vector<LevelRecipe> BuiltInLevels() {
    return {
        {"harbour", "rival", 2, 3, false, 0.0f,
         "Two laps of the Harbour Loop against three rivals.\nFinish first or second to win."},
        {"canyon", "rival", 2, 4, true, 240.0f,
         "Climb the Canyon Run against four rivals.\nFinish in the top two - against the clock in timed mode."},
        {"harbour", "rival", 3, 5, true, 300.0f,
         "Three laps of the Harbour Loop, five rivals, no mercy.\nWin this one to become champion."},
    };
}

// A track name stays a plain file name inside tracks/.
bool PlainName(const std::string& name) {
    // Dots and slashes fail this test, so a name such as "../x" is refused before it becomes part
    // of a path.
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// A content file named by a level: a plain name of a file that exists in its folder.
void CheckNamedFile(JsonFields& fields, const char* key, const char* folder, const std::string& name) {
    if (!PlainName(name)) {
        fields.Problem(key, "\"" + Printable(name) + "\" is not a " + key +
                                " name (letters, digits, '-' and '_', at most 64)");
        return;
    }
    std::error_code error;
    // With an error_code the test returns false instead of throwing, so a path that cannot be
    // examined is reported like a missing file.
    if (!std::filesystem::is_regular_file(ContentPath(folder, name), error)) {
        fields.Problem(key, "\"" + name + "\" names no file " + folder + "/" + name + ".json");
    }
}

LevelRecipe ReadLevel(JsonFields& fields) {
    LevelRecipe level;
    fields.Read("track", level.track);
    CheckNamedFile(fields, "track", "tracks", level.track);
    fields.Read("car", level.rivalCar);
    CheckNamedFile(fields, "car", "cars", level.rivalCar);
    fields.Read("rivalPace", level.rivalPace, {0.5, 2.0});
    fields.Read("laps", level.laps, {1.0, 99.0});
    fields.Read("opponents", level.opponents, {0.0, static_cast<double>(kMaxOpponents)});
    fields.Read("timeBased", level.timeBased);
    fields.Read("seconds", level.seconds, {1.0, 3600.0, false, true});
    // Ties two fields that are each valid alone: 0 seconds is fine for an untimed level, as in the
    // first built-in one, but not for a timed one.
    if (level.timeBased && level.seconds <= 0.0f) {
        fields.Problem("timeBased", "a time-based level needs its \"seconds\"");
    }
    fields.Read("instruction", level.instruction);
    if (level.instruction.size() > 1000) fields.Problem("instruction", "is longer than 1000 bytes");
    return level;
}

LevelsLoad Finish(LevelsLoad load) {
    for (const std::string& problem : load.problems) LogWarning(problem);
    // One problem drops even the levels that read well. As an empty list also counts as a problem,
    // callers always get at least one level.
    if (!load.problems.empty()) load.levels = BuiltInLevels();
    return load;
}

}  // namespace

LevelsLoad ParseLevels(std::string_view text, const std::string& sourceName) {
    LevelsLoad load;
    ContentProblems problems(sourceName, text);
    nlohmann::json document;
    if (ParseContentObject(text, problems, kConsequence, document)) {
        JsonFields root(document, "", problems);
        root.Objects("levels", kMaxLevels, [&](JsonFields& fields) { load.levels.push_back(ReadLevel(fields)); });
        root.ReportUnknown();
        // Added only when nothing else was reported, so one mistake does not also produce this
        // message.
        if (problems.List().empty() && load.levels.empty()) {
            problems.Add(0, "needs \"levels\": at least one level" + std::string(kConsequence));
        }
    }
    load.problems = problems.List();
    return Finish(std::move(load));
}

LevelsLoad LoadLevels() {
    const std::filesystem::path file = ContentDir() / "levels.json";
    const auto text = ReadContentFile(file);
    if (!text) {
        LevelsLoad load;
        load.problems.push_back(file.string() + ":1: cannot be read" + kConsequence);
        return Finish(std::move(load));
    }
    return ParseLevels(*text, file.string());
}

}  // namespace gf
