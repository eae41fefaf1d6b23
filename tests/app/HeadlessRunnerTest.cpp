/*
 * Checks the headless game from the outside, by exit code, printed output and the files it writes.
 * Fixture tests prepare input, call Run and then inspect the captured streams or the trace; plain
 * tests call the command-line parser and the input line format directly, without starting a game.
 * The exit codes matter throughout: 0 for a completed run, 2 for an input file that cannot be
 * used, 1 for an output that cannot be written. The race tests at the end read the JSON report and
 * the text that a race prints.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/HeadlessRunnerFixture.h"
#include "app/InputRecording.h"

#include <nlohmann/json.hpp>

namespace gf {
namespace {

namespace fs = std::filesystem;

class HeadlessRunnerTest : public test::HeadlessRunnerFixture {};

// Replay is checked as a round trip: the first run plays the handwritten input while recording it,
// and the second plays that recording. Seed, length and trace interval are the same in both, so a
// difference between the traces comes from the recording or from something in the game that does
// not repeat.
TEST_F(HeadlessRunnerTest, RecordedRunPlaysBackToTheSameTrace) {
    // On the main menu: sound off and on again by its top-right switch, a key or two, then play.
    const fs::path input = File("input.jsonl",
                                "{\"t\": 0.5, \"kind\": \"PointerDown\", \"id\": 3, \"x\": 1136, \"y\": 660}\n"
                                "{\"t\": 0.6, \"kind\": \"PointerUp\", \"id\": 3, \"x\": 1136, \"y\": 660}\n"
                                "{\"t\": 1.2, \"kind\": \"KeyDown\", \"key\": \"Space\"}\n"
                                "{\"t\": 1.3, \"kind\": \"KeyUp\", \"key\": \"Space\"}\n"
                                "{\"t\": 1.5, \"kind\": \"PointerDown\", \"id\": 3, \"x\": 1136, \"y\": 660}\n"
                                "{\"t\": 1.6, \"kind\": \"PointerUp\", \"id\": 3, \"x\": 1136, \"y\": 660}\n"
                                "{\"t\": 2.0, \"kind\": \"PointerDown\", \"id\": 4, \"x\": 640, \"y\": 320}\n"
                                "{\"t\": 2.1, \"kind\": \"PointerUp\", \"id\": 4, \"x\": 640, \"y\": 320}\n");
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

    // Equal traces alone would prove little, since two runs that ignored their input would also
    // match. The searches below show that the taps reached the sound switch and that the last one
    // led to scene 1.
    const std::string trace = Slurp(first);
    EXPECT_EQ(trace, Slurp(second));
    EXPECT_NE(trace.find("\"Sound_Status\":1"), std::string::npos);
    EXPECT_NE(trace.find("\"path\":\"MainMenu/s_on\""), std::string::npos);
    EXPECT_NE(trace.find("\"scene\":1"), std::string::npos);
    // Three seconds traced every 0.25 s give 3 / 0.25 = 12 samples, the least the file may hold,
    // one to a line.
    EXPECT_GE(std::count(trace.begin(), trace.end(), '\n'), 12);
}

// Each bad file must stop the run with code 2 and a message that starts with its path, followed by
// the line number where one applies.
TEST_F(HeadlessRunnerTest, BadInputFilesNameTheFileAndLine) {
    struct Case {
        std::string content;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"{\"t\": 0, \"kind\": \"KeyDown\", \"key\": \"W\"}\n{\"t\": 1, \"kind\": \"KeyDown\"\n", ":2: not valid JSON"},
        {"\n{\"t\": 0, \"kind\": \"Teleport\"}\n", ":2: unknown kind \"Teleport\""},
        {"{\"t\": 0, \"kind\": \"KeyDown\", \"key\": \"Banana\"}\n", ":1: unknown key \"Banana\""},
        {"{\"t\": 2, \"kind\": \"BackDown\"}\n{\"t\": 1, \"kind\": \"BackUp\"}\n", ":2: lines must be in time order"},
        {"{\"kind\": \"BackDown\"}\n", ":1: missing time"},
    };
    for (const Case& c : cases) {
        // The same file name is reused, and each write replaces the previous case's content.
        const fs::path input = File("bad.jsonl", c.content);
        EXPECT_EQ(Run({"--headless", "--frames", "1", "--input", input.string()}), 2);
        EXPECT_NE(err_.str().find(input.string() + c.expected), std::string::npos) << err_.str();
    }
    EXPECT_EQ(Run({"--headless", "--frames", "1", "--input", (dir_ / "missing.jsonl").string()}), 2);
    EXPECT_NE(err_.str().find("missing.jsonl: cannot be opened"), std::string::npos);
    // A folder can be opened as a stream on some systems and fail only when read, so it has its
    // own message rather than passing for an empty recording.
    EXPECT_EQ(Run({"--headless", "--frames", "1", "--input", dir_.string()}), 2);
    EXPECT_NE(err_.str().find(dir_.string() + ": is a folder, not a recorded input file"), std::string::npos);
    // A stream without line ends is refused after one line's worth, never read whole.
    const fs::path endless = File("endless.jsonl", std::string(kMaxInputLineBytes + 1, ' '));
    // The first input is one byte over the limit and tests the boundary. The second never ends and
    // holds no line break, so a reader without the limit would not return.
    for (const std::string& input : {endless.string(), std::string("/dev/zero")}) {
        EXPECT_EQ(Run({"--headless", "--frames", "1", "--input", input}), 2);
        EXPECT_NE(err_.str().find(input + ":1: line longer than 65536 bytes"), std::string::npos) << err_.str();
    }
}

// On Linux, /dev/full opens normally and then fails writes with "no space left". The error may
// therefore surface only when buffered data is flushed, and a run that checked just the opening
// would wrongly report success.
TEST_F(HeadlessRunnerTest, AnOutputThatCannotBeWrittenFailsTheRun) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    for (const char* option : {"--record", "--trace"}) {
        const fs::path input = File("input.jsonl", "{\"t\": 0.1, \"kind\": \"KeyDown\", \"key\": \"D\"}\n");
        // Code 1 sets a failed output apart from the 2 given for unusable input.
        EXPECT_EQ(Run({"--headless", "--seconds", "1", "--input", input.string(), option, "/dev/full"}), 1) << option;
        EXPECT_NE(err_.str().find("error: /dev/full: cannot be written (No space left on device)"), std::string::npos)
            << option << ": " << err_.str();
    }
}

// Parsing reports problems through the error text, which is empty on success. No game is started
// here, so even values that would make a run endless can be tried.
TEST(CommandLine, RejectsUnknownOptionsAndBadValues) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--frames"}, {"--frames", "-3"}, {"--seconds", "0"}, {"--seed", "x"}, {"--warp"}, {"--headless=1"}}) {
        // Covers a missing value, a negative count, a zero duration, a seed that is not a number,
        // an unknown option, and a value given to a plain switch.
        EXPECT_NE(ParseCommandLine(args).error, "") << args[0];
    }
    // Every time option is bounded: a step too small to advance a run, or a wait too long to
    // end, would hang it.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } refused[] = {
        {{"--frame-time", "1e-300"}, "--frame-time needs a number of seconds from 0.001 to 0.1, not \"1e-300\""},
        {{"--frame-time", "0.2"}, "--frame-time needs"},
        {{"--frame-time", "1e300"}, "--frame-time needs"},
        {{"--frame-time", "nan"}, "--frame-time needs"},
        {{"--trace-every", "1e-300"}, "--trace-every needs"},
        {{"--seconds", "1e300"}, "--seconds needs"},
        {{"--max-seconds", "1e-300"}, "--max-seconds needs"},
        {{"--max-seconds", "inf"}, "--max-seconds needs"},
        {{"--screenshot", "a.png", "--screenshot-at", "1e300"}, "--screenshot-at needs"},
        {{"--headless", "--screenshot", "a.png"}, "--screenshot needs a window; it cannot be used with --headless"},
        {{"--screenshot-at", "3"}, "--screenshot-at needs --screenshot FILE"},
        {{"--race", "--races", "0"}, "--races needs a whole number from 1"},
        {{"--races", "3"}, "--races needs --race"},
        {{"--race", "--races", "2", "--trace", "t.jsonl"}, "--races cannot be used with --input, --record or --trace"},
        {{"--quality", "ultra"}, "--quality needs low, medium or high, not \"ultra\""},
        {{"--quality", "2"}, "--quality needs low, medium or high"},
    };
    for (const auto& c : refused) {
        const std::string error = ParseCommandLine(c.args).error;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: most cases give just the beginning of the message and leave the rest free.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
        // The error must stay on a single line.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    // Both ends of the permitted range are themselves accepted, along with a value between them.
    for (const char* frameTime : {"0.001", "0.1", "0.05"}) {
        EXPECT_EQ(ParseCommandLine({"--race", "--frame-time", frameTime}).error, "") << frameTime;
    }
    // A value may be joined to its option with an equals sign or follow as the next argument; both
    // forms are mixed here.
    const auto parsed = ParseCommandLine({"--headless", "--frames=120", "--scene", "0", "--trace-every", "0.5"});
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.frames, 120);
    EXPECT_DOUBLE_EQ(parsed.options.traceEvery, 0.5);
}

// An event written as a line and parsed again must compare equal, which is what lets a recording
// replay exactly.
TEST(InputRecording, EveryKindRoundTripsThroughOneLine) {
    const std::vector<InputEvent> events = {InputEvent::KeyDown(Key::W),
                                            InputEvent::KeyUp(Key::Escape),
                                            InputEvent::PointerDown(2, {10, 20}),
                                            InputEvent::PointerMove(2, {11.5f, 21}),
                                            InputEvent::PointerUp(2, {12, 22}),
                                            InputEvent::ButtonDown("Fire"),
                                            InputEvent::ButtonUp("Fire"),
                                            InputEvent::Tilt({0.25f, 0.0f, -1.0f}),
                                            InputEvent::BackDown(),
                                            InputEvent::BackUp(),
                                            InputEvent::AxisSet("Horizontal", -0.5f)};
    for (const InputEvent& event : events) {
        // A fresh target for each event, so a field the parser failed to fill cannot pass on a
        // value left from the previous one.
        TimedInputEvent parsed;
        ASSERT_EQ(ParseInputLine(FormatInputLine({1.0 / 3.0, event}), parsed), "") << InputEventKindName(event.kind);
        EXPECT_EQ(parsed.event, event) << InputEventKindName(event.kind);
        // One third has no exact decimal form, so exact equality holds only if the time is written
        // with enough digits to restore the same double, up to 17 significant ones.
        EXPECT_EQ(parsed.time, 1.0 / 3.0);
    }
}

}  // namespace
}  // namespace gf

namespace gf {
namespace {

// Asking for a level past the end still succeeds, and both report forms must name the level
// actually raced, not the 50 requested. The JSON run supplies the real last level, which the text
// run is then checked against, so the test need not know how long the list is.
TEST_F(HeadlessRunnerTest, ALevelBeyondTheListReportsTheLevelRaced) {
    ASSERT_EQ(Run({"--headless", "--race", "--level", "50", "--max-seconds", "2", "--json"}), 0) << err_.str();
    const std::string output = out_.str();
    // Parsing starts at the first brace, so text printed ahead of the report does not matter.
    const auto report = nlohmann::json::parse(output.substr(output.find('{')));
    const int last = report["level"];  // the last level of the list
    EXPECT_GE(last, 1);
    EXPECT_LT(last, 50);
    ASSERT_EQ(Run({"--headless", "--race", "--level", "50", "--max-seconds", "2"}), 0) << err_.str();
    const std::string levels = std::to_string(last);
    EXPECT_NE(out_.str().find("level " + levels + " (--level 50 is beyond the " + levels + " levels)"),
              std::string::npos)
        << out_.str();
}

// Seeds count up from the one given: starting at 4, the first race uses 4 and the second 5.
// Progress and memory notes go to the error stream, leaving standard output with one line per
// race, hence exactly two line ends.
TEST_F(HeadlessRunnerTest, SeveralRacesInOneProcessEachReportAndUseTheirOwnSeed) {
    ASSERT_EQ(Run({"--headless", "--race", "--races", "2", "--seed", "4", "--max-seconds", "2", "--json"}), 0)
        << err_.str();
    const std::string output = out_.str();
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 2);
    EXPECT_NE(err_.str().find("race 1 of 2 (seed 4): resident memory "), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("race 2 of 2 (seed 5): resident memory "), std::string::npos) << err_.str();
}

// Unlike the shorter race tests above, this one sets no --max-seconds, because it needs a decided
// race.
TEST_F(HeadlessRunnerTest, AutopilotRaceRunsToItsResultAndReportsEveryCar) {
    // Mode 1: rivals hold their fire, so every car races on until it finishes or the player's
    // fire destroys it.
    ASSERT_EQ(Run({"--headless", "--race", "--autopilot", "--mode", "1", "--level", "1", "--seed", "3", "--json"}), 0)
        << err_.str();
    const std::string output = out_.str();
    const auto report = nlohmann::json::parse(output.substr(output.find('{')));
    // Must hold before the conversion below, which throws if the result is not a string.
    ASSERT_TRUE(report["result"].is_string());
    const std::string result = report["result"];
    EXPECT_TRUE(result == "Win" || result == "Loose");
    // The reward is measured as a difference, so the starting balance does not matter: 500 for a
    // win, 250 otherwise.
    EXPECT_EQ(report["cash_after"].get<int>() - report["cash_before"].get<int>(), result == "Win" ? 500 : 250);
    ASSERT_EQ(report["cars"].size(), 4u);  // the player and three rivals on level 1
    for (const auto& car : report["cars"]) {
        // A car that has not completed a lap is accepted only if it was destroyed.
        EXPECT_TRUE(car["laps"].get<int>() >= 1 || car["tag"] == "Dead") << car["name"];
    }
    // Guards against a race that is decided almost at once without really being driven.
    EXPECT_GT(report["race_time"].get<double>(), 30.0);
}

}  // namespace
}  // namespace gf
