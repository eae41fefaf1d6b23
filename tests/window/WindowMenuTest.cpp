#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/CommandLine.h"
#include "app/ScratchDir.h"
#include "app/window/WindowRunner.h"

namespace gf {
namespace {

/// The gridfire command line in a small window on SDL's offscreen driver, frames of fixed length.
int RunInWindow(std::vector<std::string> args, std::ostringstream& out, std::ostringstream& err) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const std::filesystem::path dir = ScratchDir("window-menu");
    for (const std::string& arg :
         {std::string("--window"), std::string("--width"), std::string("320"), std::string("--height"), std::string("180"),
          std::string("--data-dir"), (dir / "data").string(), std::string("--screenshot"), (dir / "last.png").string()}) {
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
}

}  // namespace
}  // namespace gf
