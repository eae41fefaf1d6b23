#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/InputRecording.h"
#include "app/HeadlessRunnerFixture.h"

#include <nlohmann/json.hpp>

namespace gf {
namespace {

namespace fs = std::filesystem;

class HeadlessRunnerTest : public test::HeadlessRunnerFixture {};

TEST_F(HeadlessRunnerTest, RecordedRunPlaysBackToTheSameTrace) {
    const fs::path input = File("input.jsonl",
                                "// drive right, jump twice, touch the screen once\n"
                                "{\"t\": 0.5, \"kind\": \"KeyDown\", \"key\": \"D\"}\n"
                                "{\"t\": 1.2, \"kind\": \"KeyDown\", \"key\": \"Space\"}\n"
                                "{\"t\": 1.3, \"kind\": \"KeyUp\", \"key\": \"Space\"}\n"
                                "{\"t\": 1.5, \"kind\": \"KeyUp\", \"key\": \"D\"}\n"
                                "{\"t\": 1.6, \"kind\": \"ButtonDown\", \"name\": \"Jump\"}\n"
                                "{\"t\": 1.7, \"kind\": \"ButtonUp\", \"name\": \"Jump\"}\n"
                                "{\"t\": 2.0, \"kind\": \"PointerDown\", \"id\": 3, \"x\": 100, \"y\": 50}\n"
                                "{\"t\": 2.1, \"kind\": \"PointerUp\", \"id\": 3, \"x\": 100, \"y\": 50}\n");
    const fs::path recorded = File("recorded.jsonl");
    const fs::path first = File("first.trace");
    const fs::path second = File("second.trace");

    ASSERT_EQ(Run({"--headless", "--seconds", "3", "--seed", "7", "--input", input.string(), "--record",
                   recorded.string(), "--trace", first.string(), "--trace-every", "0.25"}),
              0)
        << err_.str();
    ASSERT_EQ(Run({"--headless", "--seconds", "3", "--seed", "7", "--input", recorded.string(), "--trace",
                   second.string(), "--trace-every", "0.25"}),
              0)
        << err_.str();

    const std::string trace = Slurp(first);
    EXPECT_EQ(trace, Slurp(second));
    EXPECT_NE(trace.find("\"demo/Player/jumps\":2"), std::string::npos);
    EXPECT_NE(trace.find("\"demo/Player/touches\":1"), std::string::npos);
    EXPECT_GE(std::count(trace.begin(), trace.end(), '\n'), 12);
}

TEST_F(HeadlessRunnerTest, BadInputFilesNameTheFileAndLine) {
    struct Case {
        std::string content;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"{\"t\": 0, \"kind\": \"KeyDown\", \"key\": \"W\"}\n{\"t\": 1, \"kind\": \"KeyDown\"\n", ":2: not valid JSON"},
        {"\n{\"t\": 0, \"kind\": \"Teleport\"}\n", ":2: unknown kind \"Teleport\""},
        {"{\"t\": 0, \"kind\": \"KeyDown\", \"key\": \"Banana\"}\n", ":1: unknown key \"Banana\""},
        {"{\"t\": 2, \"kind\": \"BackDown\"}\n{\"t\": 1, \"kind\": \"BackUp\"}\n", ":2: events must be in time order"},
        {"{\"kind\": \"BackDown\"}\n", ":1: missing time"},
    };
    for (const Case& c : cases) {
        const fs::path input = File("bad.jsonl", c.content);
        EXPECT_EQ(Run({"--headless", "--frames", "1", "--input", input.string()}), 2);
        EXPECT_NE(err_.str().find(input.string() + c.expected), std::string::npos) << err_.str();
    }
    EXPECT_EQ(Run({"--headless", "--frames", "1", "--input", (dir_ / "missing.jsonl").string()}), 2);
    EXPECT_NE(err_.str().find("missing.jsonl: cannot be opened"), std::string::npos);
}

TEST(CommandLine, RejectsUnknownOptionsAndBadValues) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--frames"}, {"--frames", "-3"}, {"--seconds", "0"}, {"--seed", "x"}, {"--warp"}, {"--headless=1"}}) {
        EXPECT_NE(ParseCommandLine(args).error, "") << args[0];
    }
    const auto parsed = ParseCommandLine({"--headless", "--frames=120", "--scene", "0", "--trace-every", "0.5"});
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.frames, 120);
    EXPECT_DOUBLE_EQ(parsed.options.traceEvery, 0.5);
}

TEST(InputRecording, EveryKindRoundTripsThroughOneLine) {
    const std::vector<InputEvent> events = {
        InputEvent::KeyDown(Key::W),           InputEvent::KeyUp(Key::Escape),
        InputEvent::PointerDown(2, {10, 20}),  InputEvent::PointerMove(2, {11.5f, 21}),
        InputEvent::PointerUp(2, {12, 22}),    InputEvent::ButtonDown("Fire"),
        InputEvent::ButtonUp("Fire"),          InputEvent::Tilt({0.25f, 0.0f, -1.0f}),
        InputEvent::BackDown(),                InputEvent::BackUp(),
        InputEvent::AxisSet("Horizontal", -0.5f)};
    for (const InputEvent& event : events) {
        TimedInputEvent parsed;
        ASSERT_EQ(ParseInputLine(FormatInputLine({1.0 / 3.0, event}), parsed), "") << InputEventKindName(event.kind);
        EXPECT_EQ(parsed.event, event) << InputEventKindName(event.kind);
        EXPECT_EQ(parsed.time, 1.0 / 3.0);
    }
}

}  // namespace
}  // namespace gf

namespace gf {
namespace {

TEST_F(HeadlessRunnerTest, AutopilotRaceRunsToItsResultAndReportsEveryCar) {
    // Mode 1: rivals hold their fire, so every car races to the end.
    ASSERT_EQ(Run({"--headless", "--race", "--autopilot", "--mode", "1", "--level", "1", "--seed", "3", "--json"}), 0)
        << err_.str();
    const std::string output = out_.str();
    const auto report = nlohmann::json::parse(output.substr(output.find('{')));
    ASSERT_TRUE(report["result"].is_string());
    const std::string result = report["result"];
    EXPECT_TRUE(result == "Win" || result == "Loose");
    EXPECT_EQ(report["cash_after"].get<int>() - report["cash_before"].get<int>(), result == "Win" ? 500 : 250);
    ASSERT_EQ(report["cars"].size(), 4u);  // the player and three rivals on level 1
    for (const auto& car : report["cars"]) EXPECT_GE(car["laps"].get<int>(), 1) << car["name"];
    EXPECT_GT(report["race_time"].get<double>(), 30.0);
}

}  // namespace
}  // namespace gf
