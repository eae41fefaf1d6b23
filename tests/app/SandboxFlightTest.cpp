#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/HeadlessRunnerFixture.h"

namespace gf {
namespace {

class SandboxFlightTest : public test::HeadlessRunnerFixture {
protected:
    /// The trace's observed values by game time in tenths of a second.
    static std::map<int, nlohmann::json> ByTenth(const std::string& trace) {
        std::map<int, nlohmann::json> out;
        std::istringstream lines(trace);
        for (std::string line; std::getline(lines, line);) {
            const auto entry = nlohmann::json::parse(line);
            out[static_cast<int>(std::lround(entry["time"].get<double>() * 10.0))] = entry["observed"];
        }
        return out;
    }
};

// Climb, bank right, dodge (with the stick pushed mid-dodge), sprint, then switch to the seat.
constexpr const char* kFlight =
    "{\"t\": 0.5, \"kind\": \"KeyDown\", \"key\": \"S\"}\n"
    "{\"t\": 1.5, \"kind\": \"KeyUp\", \"key\": \"S\"}\n"
    "{\"t\": 2.0, \"kind\": \"KeyDown\", \"key\": \"D\"}\n"
    "{\"t\": 3.0, \"kind\": \"KeyUp\", \"key\": \"D\"}\n"
    "{\"t\": 3.5, \"kind\": \"KeyDown\", \"key\": \"M\"}\n"
    "{\"t\": 3.6, \"kind\": \"KeyUp\", \"key\": \"M\"}\n"
    "{\"t\": 4.0, \"kind\": \"KeyDown\", \"key\": \"A\"}\n"
    "{\"t\": 4.5, \"kind\": \"KeyUp\", \"key\": \"A\"}\n"
    "{\"t\": 9.0, \"kind\": \"KeyDown\", \"key\": \"LeftShift\"}\n"
    "{\"t\": 11.0, \"kind\": \"KeyUp\", \"key\": \"LeftShift\"}\n"
    "{\"t\": 12.5, \"kind\": \"KeyDown\", \"key\": \"Space\"}\n"
    "{\"t\": 12.6, \"kind\": \"KeyUp\", \"key\": \"Space\"}\n";

TEST_F(SandboxFlightTest, ScriptedFlightShowsEachControlAndReplaysIdentically) {
    const auto input = File("flight.jsonl", kFlight);
    const auto recorded = File("recorded.jsonl");
    const auto first = File("first.trace");
    const auto second = File("second.trace");
    const std::vector<std::string> common{"--headless", "--scene", "6", "--seconds", "13.5", "--trace-every", "0.1"};
    auto args = [&](std::vector<std::string> extra) {
        std::vector<std::string> all = common;
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    };
    ASSERT_EQ(Run(args({"--input", input.string(), "--record", recorded.string(), "--trace", first.string()})), 0)
        << err_.str();
    ASSERT_EQ(Run(args({"--input", recorded.string(), "--trace", second.string()})), 0) << err_.str();
    const std::string trace = Slurp(first);
    EXPECT_EQ(trace, Slurp(second));

    auto at = ByTenth(trace);
    auto number = [&](int tenth, const char* name) { return at.at(tenth).at(name).get<double>(); };
    // Level flight at 10 units a second to begin with.
    EXPECT_NEAR(number(4, "flyer/speed"), 10.0, 1e-3);
    EXPECT_NEAR(number(4, "flyer/position/y"), 7.0, 1e-3);
    // S pulls the nose up: a pitch just below 360 (nose-down angles count positive) and a climb.
    EXPECT_GT(number(15, "flyer/rotation/pitch"), 300.0);
    EXPECT_GT(number(20, "flyer/position/y"), 8.0);
    // D banks right (roll below 360) and the bank turns the heading right.
    EXPECT_GT(number(30, "flyer/rotation/roll"), 300.0);
    EXPECT_LT(number(30, "flyer/rotation/roll"), 355.0);
    EXPECT_GT(number(35, "flyer/rotation/yaw"), 2.0);
    EXPECT_LT(number(35, "flyer/rotation/yaw"), 90.0);
    // M: a dodge of 4.5 s with its sideways shift (20 units a second in this scene); A meanwhile
    // changes nothing.
    EXPECT_FALSE(at.at(34).at("flyer/dodging").get<bool>());
    EXPECT_TRUE(at.at(40).at("flyer/dodging").get<bool>());
    EXPECT_NEAR(number(50, "flyer/speed"), std::hypot(20.0, 10.0), 0.1);
    EXPECT_TRUE(at.at(78).at("flyer/dodging").get<bool>());
    EXPECT_FALSE(at.at(82).at("flyer/dodging").get<bool>());
    EXPECT_EQ(at.at(130).at("flyer/dodges").get<int>(), 1);
    // Left Shift: three times the speed, and the boost view opens to 80 degrees within a second.
    EXPECT_NEAR(number(89, "flyer/fieldOfView"), 60.0, 1e-3);
    EXPECT_NEAR(number(95, "flyer/speed"), 30.0, 1e-2);
    EXPECT_NEAR(number(105, "flyer/fieldOfView"), 80.0, 1e-3);
    EXPECT_NEAR(number(115, "flyer/speed"), 10.0, 1e-2);
    EXPECT_NEAR(number(122, "flyer/fieldOfView"), 60.0, 1e-3);
    // Space: the first-person seat.
    EXPECT_EQ(at.at(124).at("flyer/camera").get<std::string>(), "TPS");
    EXPECT_EQ(at.at(130).at("flyer/camera").get<std::string>(), "FPS");
}

TEST_F(SandboxFlightTest, TheBackKeyLeavesForTheMainMenu) {
    const auto input = File("back.jsonl", "{\"t\": 1.0, \"kind\": \"BackDown\"}\n{\"t\": 1.1, \"kind\": \"BackUp\"}\n");
    const auto trace = File("back.trace");
    ASSERT_EQ(Run({"--headless", "--scene", "6", "--seconds", "2", "--input", input.string(), "--trace", trace.string(),
                   "--trace-every", "0.5"}),
              0)
        << err_.str();
    auto at = ByTenth(Slurp(trace));
    EXPECT_EQ(at.at(5).count("flyer/camera"), 1u);
    const std::string last = Slurp(trace).substr(Slurp(trace).rfind("{\"frame\""));
    EXPECT_NE(last.find("\"scene\":0"), std::string::npos) << last;
    EXPECT_EQ(last.find("flyer/"), std::string::npos);
}

}  // namespace
}  // namespace gf
