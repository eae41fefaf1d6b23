// Hostile content: every loader refuses numbers it cannot hold and geometry it cannot build,
// naming the file and line, and never throws, hangs or runs out of memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/combat/WeaponTuning.h"
#include "content/track/TrackFile.h"
#include "content/vehicle/CarTuningLoader.h"
#include "race/track/TrackPath.h"

namespace gf {
namespace {

// The first problem of each loader, or "" when the text was read cleanly.
std::string CarProblem(const std::string& text) {
    const CarTuningLoad load = ParseCarTuning(text, "c.json");
    return load.problems.empty() ? "" : load.problems.front();
}
std::string WeaponProblem(const std::string& text) {
    const WeaponLoadoutLoad load = ParseWeaponLoadout(text, "w.json");
    return load.problems.empty() ? "" : load.problems.front();
}
// ParseTrack gives a single error string where the other two loaders give a list, so no check for
// an empty list is needed here.
std::string TrackProblem(const std::string& text) { return ParseTrack(text, "t.json").error; }

std::string Square(const std::string& extra) {
    return "{\n\"points\": [[0,0,0],[200,0,0],[200,0,200],[0,0,200]]" + extra + "\n}";
}

TEST(ContentLimits, NumbersOutOfRangeAreRefusedAtTheirLine) {
    struct Case {
        // A plain function pointer lets one table drive three loaders whose results have different
        // types.
        std::string (*load)(const std::string&);
        std::string text;
        const char* expected;  // start of the first problem
    };
    // Several values sit just past a numeric type: 3e9 is above the 32-bit signed maximum of
    // 2147483647, 18446744073709551616 is 2^64, and 1e39 is above the largest float, about 3.4e38.
    // Others, such as a lifetime of 1e9, would fit a float and are refused by the range of the
    // field.
    const Case cases[] = {
        // Beyond what a double holds: the parser itself refuses them.
        {WeaponProblem, "{\n\"hp\": 1e400}", "w.json:2: "},
        {CarProblem, "{\"body\": {\n\"mass\": -1e400}}", "c.json:2: "},
        {TrackProblem, Square(",\n\"width\": 1e400"), "t.json:3: "},
        // Fit a double but not the field.
        {WeaponProblem, "{\"launchers\": [{\n\"ammo\": 3e9}]}", "w.json:2: launchers[0].ammo: must be a whole number"},
        {WeaponProblem, "{\"launchers\": [{\n\"damage\": 18446744073709551616}]}", "w.json:2: launchers[0].damage"},
        {WeaponProblem, "{\"launchers\": [{\n\"lifetime\": 1e9}]}", "w.json:2: launchers[0].lifetime: must be"},
        {WeaponProblem, "{\"launchers\": [{\n\"fireRate\": 1e300}]}", "w.json:2: launchers[0].fireRate: must be"},
        {WeaponProblem, "{\n\"hp\": 1e39}", "w.json:2: hp: must be"},
        {CarProblem, "{\"body\": {\n\"mass\": 1e12}}", "c.json:2: body.mass: must be"},
        {CarProblem, "{\"setting\": {\n\"gears\": [-10, 1e30]}}", "c.json:2: setting.gears"},
        {CarProblem, "{\"wheels\": {\n\"frontLeft\": [1e20, 0, 0]}}", "c.json:2: wheels.frontLeft"},
        {TrackProblem, Square(",\n\"laps\": 1e10"), "t.json:3: laps: must be a whole number"},
        {TrackProblem, Square(",\n\"laps\": -9223372036854775808"), "t.json:3: laps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string problem;
        // The loader runs inside the macro so that an exception fails this row only and the loop
        // goes on. `problem` then stays empty and the prefix check fails as well.
        EXPECT_NO_THROW(problem = c.load(c.text));
        EXPECT_EQ(problem.rfind(c.expected, 0), 0u) << problem;
    }
}

TEST(ContentLimits, AmbiguousOrOversizedDocumentsAreRefused) {
    const std::pair<std::string, const char*> cases[] = {
        {"{\"hp\": 50,\n\"hp\": 60}", "w.json:2: field \"hp\" appears twice in one object"},
        {"{\"launchers\": [{\"kind\": \"ray\",\n \"kind\": \"bullet\"}]}", "w.json:2: field \"kind\" appears twice"},
        {"{\"launchers\": [{\"name\": \"a\"},\n{\"name\": \"b\",\n\"name\": \"c\"}]}",
         "w.json:3: field \"name\" appears twice"},
        {"{\"hp\": 1,\n\"launchers\": [],\n\"hp\": 2}", "w.json:3: field \"hp\" appears twice"},
        {"{\"hp\":\n" + std::string(40, '[') + std::string(40, ']') + "}", "w.json:2: nested deeper than 32 levels"},
        {"{\"name\": \"" + std::string(2 << 20, 'x') + "\"}", "w.json:1: larger than the 1 MiB"},
    };
    for (const auto& [text, expected] : cases) {
        // Cut short because one of the texts is over 2 MiB and would otherwise be printed whole on
        // a failure.
        SCOPED_TRACE(text.substr(0, 80));
        const WeaponLoadoutLoad load = ParseWeaponLoadout(text, "w.json");
        // Exactly one problem is expected because these faults refuse the document as a whole.
        // That is also why hp keeps its default below, although the first row gives a valid 50
        // before the repetition.
        ASSERT_EQ(load.problems.size(), 1u);
        EXPECT_EQ(load.problems[0].rfind(expected, 0), 0u) << load.problems[0];
        EXPECT_EQ(load.loadout.hp, WeaponLoadout{}.hp);
    }
}

TEST(ContentLimits, RefusedNumbersKeepTheDefaults) {
    // Here the document itself is well formed, so only the refused fields fall back: the launcher
    // stays in the list and just its ammo is the default.
    const WeaponLoadoutLoad weapons = ParseWeaponLoadout(R"({"hp": 1e39, "launchers": [{"ammo": 3e9}]})", "w.json");
    EXPECT_EQ(weapons.loadout.hp, WeaponLoadout{}.hp);
    ASSERT_EQ(weapons.loadout.launchers.size(), 1u);
    EXPECT_EQ(weapons.loadout.launchers[0].ammo, LauncherTuning{}.ammo);
    EXPECT_EQ(ParseCarTuning(R"({"body": {"mass": 1e12}})", "c.json").tuning.mass, CarTuning{}.mass);
}

TEST(ContentLimits, TrackGeometryOutsideWhatCanBeBuiltIsRefused) {
    std::string many = "[0,0,0]";
    // Makes a zigzag of 2000 points: (1,0,1), (-2,0,2), (3,0,3) and so on. Each step crosses to
    // the other side and is about 2i long, so the whole line measures roughly 4 million units.
    for (int i = 1; i < 2000; ++i) many += ",[" + std::to_string(i % 2 ? i : -i) + ",0," + std::to_string(i) + "]";
    // In order: four equal points, two corners 0.1 apart, one coordinate of 2e7, a square whose
    // sides add up to 36000, one whose sides add up to 80, the zigzag, and a shoulder width far
    // out of range on an otherwise good square.
    const std::pair<std::string, const char*> cases[] = {
        {"{\n\"points\": [[5,0,5],[5,0,5],[5,0,5],[5,0,5]]}", "t.json:2: points"},
        {"{\n\"points\": [[0,0,0],[200,0,0],[200,0,0.1],[0,0,200]]}", "t.json:2: points"},
        {"{\n\"points\": [[0,0,0],[200,0,0],[200,0,200],[0,0,2e7]]}", "t.json:2: points"},
        {"{\n\"points\": [[0,0,0],[9000,0,0],[9000,0,9000],[0,0,9000]]}", "t.json:2: points"},
        {"{\n\"points\": [[0,0,0],[20,0,0],[20,0,20],[0,0,20]]}", "t.json:2: points"},
        {"{\n\"points\": [" + many + "]}", "t.json:2: points"},
        {Square(",\n\"shoulders\": {\"width\": 1e30}"), "t.json:3: shoulders.width"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text.substr(0, 120));
        const TrackLoad load = ParseTrack(text, "t.json");
        EXPECT_FALSE(load.track);
        EXPECT_EQ(load.error.rfind(expected, 0), 0u) << load.error;
    }
    // The counterpart to the refusals: the plain square, with sides adding up to 800, must be
    // accepted, so the shoulder row above fails for its shoulders and not for its points.
    EXPECT_TRUE(ParseTrack(Square(""), "t.json").track) << ParseTrack(Square(""), "t.json").error;
}

TEST(ContentLimits, ACentrelineWithoutLengthGivesAnEmptyPathThatAnswersAtOnce) {
    const std::vector<glm::vec3> same(4, glm::vec3(5.0f, 0.0f, 5.0f));
    const TrackPath path(same, 2.0f);
    EXPECT_EQ(path.Length(), 0.0f);
    EXPECT_TRUE(path.Samples().empty());
    EXPECT_EQ(path.NearestS({1.0f, 0.0f, 1.0f}, 0.0f, 0.0f), 0.0f);

    // Beyond float precision: the step along the loop would not advance s.
    const std::vector<glm::vec3> huge{{0, 0, 0}, {3e37f, 0, 0}, {3e37f, 0, 3e37f}, {0, 0, 3e37f}};
    // Near 3e37 neighbouring floats lie about 2.5e30 apart, so adding a step of about 2 gives the
    // same number again, and a loop waiting for s to reach the end would not finish.
    const TrackPath vast(huge, 2.0f);
    EXPECT_TRUE(vast.Samples().empty());
    EXPECT_EQ(vast.NearestS({1.0f, 0.0f, 1.0f}, 0.0f, 0.0f), 0.0f);
}

TEST(ContentLimits, ControlCharactersInNamesAreEscapedInMessages) {
    // The doubled backslashes leave JSON escapes in the text, which the parser turns into real
    // control characters. The message has to turn them back into visible escapes, so the search
    // below looks for the escaped spelling.
    const std::string problem = CarProblem("{\"col\\u0001our\\n\": 1, \"name\": \"x\"}");
    EXPECT_NE(problem.find("col\\u0001our\\n: unknown field"), std::string::npos) << problem;
    // Without the cast, a platform with signed char would see the bytes of non-ASCII letters as
    // negative and count them as control characters.
    for (const char ch : problem) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20) << problem;
    const std::string prop = TrackProblem(Square(",\n\"props\": [{\"kind\": \"tr\\u001bee\"}]"));
    EXPECT_NE(prop.find("\"tr\\u001bee\" is not a prop"), std::string::npos) << prop;
}

}  // namespace
}  // namespace gf
