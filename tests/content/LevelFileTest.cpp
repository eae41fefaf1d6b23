/*
 * Checks the list of levels, both the shipped file and inline texts. The shipped list must read
 * without problems and keep its first two places, since saved progress refers to them. Each faulty
 * text must name the file, line and field, and the whole list is then replaced by three built-in
 * levels, unlike a loader that drops just the bad field.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/race/LevelFile.h"

namespace gf {
namespace {

TEST(LevelFile, TheShippedListRisesFromTheFirstLevelToTheLast) {
    const LevelsLoad load = LoadLevels();
    ASSERT_TRUE(load.problems.empty()) << load.problems.front();
    ASSERT_GE(load.levels.size(), 10u);
    // Saved progress counts levels by their place: the first two stay where players left them.
    EXPECT_EQ(load.levels[0].track, "harbour");
    EXPECT_EQ(load.levels[1].track, "canyon");
    EXPECT_EQ(load.levels[1].opponents, 4);
    EXPECT_EQ(load.levels[1].laps, 2);
    const LevelRecipe& first = load.levels.front();
    const LevelRecipe& last = load.levels.back();
    // The load of a level is taken as opponents times laps; level 2, for example, gives 4 * 2 = 8.
    // Only the two ends of the list are compared, so levels in between may dip.
    EXPECT_GT(last.opponents * last.laps, first.opponents * first.laps);
    for (const LevelRecipe& level : load.levels) {
        EXPECT_TRUE(level.timeBased) << level.track;
        EXPECT_GT(level.seconds, 0.0f) << level.track;
    }
}

TEST(LevelFile, ALevelNamingAMissingTrackOrCarIsRefusedWithItsName) {
    const std::pair<std::string, const char*> cases[] = {
        {"{\"levels\": [\n{\"track\": \"harbour\"},\n{\"track\": \"moon\"}]}",
         "l.json:3: levels[1].track: \"moon\" names no file tracks/moon.json"},
        {"{\"levels\": [\n{\"track\": \"city\", \"car\": \"hovercraft\"}]}",
         "l.json:2: levels[0].car: \"hovercraft\" names no file cars/hovercraft.json"},
        {"{\"levels\": [\n{\"car\": \"../rival\"}]}", "l.json:2: levels[0].car: \"../rival\" is not a car name"},
    };
    for (const auto& [text, expected] : cases) {
        const LevelsLoad load = ParseLevels(text, "l.json");
        ASSERT_FALSE(load.problems.empty()) << text;
        EXPECT_EQ(load.problems[0].rfind(expected, 0), 0u) << load.problems[0];
        EXPECT_EQ(load.levels.size(), 3u);  // the game's own levels instead
    }
    const LevelsLoad good =
        ParseLevels(R"({"levels": [{"track": "mountain", "car": "brute", "rivalPace": 1.2}]})", "l.json");
    ASSERT_TRUE(good.problems.empty()) << good.problems.front();
    EXPECT_EQ(good.levels[0].rivalCar, "brute");
    EXPECT_FLOAT_EQ(good.levels[0].rivalPace, 1.2f);
}

std::string TwentyOneLevels() {
    std::string list = "{}";
    for (int i = 1; i < 21; ++i) list += ", {}";
    return "{\"levels\": [" + list + "]}";
}

TEST(LevelFile, AnyProblemRefusesTheListAndTheGamesOwnLevelsAreRaced) {
    const auto level = [](const std::string& fields) { return "{\"levels\": [\n{" + fields + "}]}"; };
    const std::pair<std::string, const char*> cases[] = {
        {level(R"("track": "../../etc/passwd")"),
         "l.json:2: levels[0].track: \"../../etc/passwd\" is not a track name"},
        {level(R"("track": "a\u0000b")"), "l.json:2: levels[0].track: \"a\\u0000b\" is not"},
        {level(R"("opponents": 6)"), "l.json:2: levels[0].opponents: must be a whole number from 0 to 5"},
        {level(R"("timeBased": true, "seconds": 1.5)"), "l.json:2: levels[0].seconds: must be a whole number"},
        {level(R"("timeBased": true)"), "l.json:2: levels[0].timeBased: a time-based level needs its \"seconds\""},
        {level(R"("laps": 1e400)"), "l.json:2: number out of range"},
        {level(R"("rivalPace": 3)"), "l.json:2: levels[0].rivalPace: must be"},
        {level("\"instruction\": \"" + std::string(1001, 'x') + "\""), "l.json:2: levels[0].instruction: is longer"},
        {"{\"levels\": []}", "l.json:1: needs \"levels\""},
        {TwentyOneLevels(), "l.json:1: levels: expected an array of at most 20 objects"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text.substr(0, 100));
        const LevelsLoad load = ParseLevels(text, "l.json");
        ASSERT_FALSE(load.problems.empty());
        EXPECT_EQ(load.problems[0].rfind(expected, 0), 0u) << load.problems[0];
        // Three levels mean the built-in list, as the faulty texts hold none, one or 21.
        ASSERT_EQ(load.levels.size(), 3u);
        EXPECT_EQ(load.levels[0].track, "harbour");
    }
}

}  // namespace
}  // namespace gf
