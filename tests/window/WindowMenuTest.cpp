#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/CommandLine.h"
#include "app/ScratchDir.h"
#include "app/window/WindowRunner.h"
#include "platform/settings/SqliteSettingsStore.h"

namespace gf {
namespace {

/// The gridfire command line in a small window on SDL's offscreen driver, frames of fixed length;
/// the folder of its settings goes to `dataDir` when asked for.
int RunInWindow(std::vector<std::string> args, std::ostringstream& out, std::ostringstream& err,
                std::filesystem::path* dataDir = nullptr) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const std::filesystem::path dir = ScratchDir("window-menu");
    if (dataDir) *dataDir = dir / "data";
    for (const std::string& arg : {std::string("--window"), std::string("--width"), std::string("320"),
                                   std::string("--height"), std::string("180"), std::string("--data-dir"),
                                   (dir / "data").string(), std::string("--screenshot"), (dir / "last.png").string()}) {
        args.push_back(arg);
    }
    const CommandLineResult parsed = ParseCommandLine(args);
    EXPECT_EQ(parsed.error, "");
    return RunWindowed(parsed.options, out, err);
}

TEST(WindowMenuTest, TheWindowOpensOnTheMenuAndScriptedTapsWalkItsScreens) {
    std::ostringstream out;
    std::ostringstream err;
    // Play, choose a mode, back to a fresh mode selection, and the sound switch is not there.
    EXPECT_EQ(RunInWindow({"--tap", "s_off", "--tap", "s_on", "--tap", "Play", "--tap", "TimeTrial", "--tap", "Back",
                           "--tap", "CombatRace", "--frames", "40"},
                          out, err),
              0)
        << err.str();
    EXPECT_NE(out.str().find("screenshot:"), std::string::npos) << out.str();

    EXPECT_EQ(RunInWindow({"--tap", "Play", "--tap", "s_off@0.4", "--frames", "40"}, out, err), 1);
    EXPECT_NE(err.str().find("no visible button named \"s_off\""), std::string::npos) << err.str();
    EXPECT_EQ(RunInWindow({"--tap", "Play", "--tap", "Nope", "--frames", "10"}, out, err), 1);
    EXPECT_NE(err.str().find("--tap Nope: the run ended before it could be made"), std::string::npos) << err.str();
}

TEST(WindowMenuTest, FromTheMenuThroughTheShowroomIntoARaceAndBackToTheMenu) {
    // The whole way of the headless journey test; the race is left through its pause menu once
    // the countdown runs, as racing it to the end takes minutes of software rendering. The last tap, on the
    // menu's sound switch, shows the run came back to a menu that takes taps.
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(
        RunInWindow({"--autopilot", "--tap", "Play", "--tap", "Race", "--tap", "Continue", "--tap", "Continue", "--tap",
                     "Level1", "--tap", "PauseButton@3", "--tap", "Menu", "--tap", "s_off", "--frames", "600"},
                    out, err),
        0)
        << err.str();
}

TEST(WindowMenuTest, TheGameLoopRunsInTheWindowFromTheMenuIntoARaceAndBack) {
    std::ostringstream out;
    std::ostringstream err;
    std::filesystem::path data;
    // Menu, mode, showroom, level map, the race under way on autopilot, its pause menu back to
    // the main menu, and quit once the exit dialog's cross-promotion panel is closed. (The headless game-loop test
    // rides a whole race to its reward.)
    EXPECT_EQ(RunInWindow({"--autopilot",    "--tap", "Play",       "--tap",    "Race",   "--tap",
                           "Continue",       "--tap", "Continue@3", "--tap",    "Level1", "--tap",
                           "PauseButton@10", "--tap", "Menu",       "--tap",    "Quit",   "--tap",
                           "ClosePromotion", "--tap", "Yes",        "--frames", "6000"},
                          out, err, &data),
              0)
        << err.str();
    EXPECT_EQ(out.str().find("screenshot:"), std::string::npos) << "the game quit before its last frame";
    std::ostringstream warnings;
    const auto store = SqliteSettingsStore::Open(data / "settings.db", warnings);
    ASSERT_TRUE(store) << warnings.str();
    EXPECT_EQ(store->GetInt("Is_Played_Once", 0), 1) << "the race started";
    EXPECT_EQ(store->GetInt("CP_0", 0), 1) << "the showroom opened";
}

}  // namespace
}  // namespace gf
