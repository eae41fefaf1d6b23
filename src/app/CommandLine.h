#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/RenderQuality.h"

namespace gf {

/// A tap on a visible button by its object name, at a moment of real time or, without one, as
/// soon as the button can be tapped after the taps before it (see TapScript).
struct ScriptedTap {
    std::string name;
    std::optional<double> at;

    friend bool operator==(const ScriptedTap&, const ScriptedTap&) = default;
};

/// Everything the `gridfire` executable can be told on its command line.
struct CommandLine {
    bool help = false;
    bool headless = false;
    std::uint32_t seed = 1;
    double frameTime = 1.0 / 60.0;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::optional<int> scene;
    std::optional<std::string> inputFile;
    std::optional<std::string> recordFile;
    std::optional<std::string> traceFile;
    double traceEvery = 1.0;
    std::optional<std::string> dataDir;
    /// --tap NAME[@S], in the order given.
    std::vector<ScriptedTap> taps;
    /// Folder of the content files (cars/, tracks/, weapons/) instead of the game's own.
    std::optional<std::string> contentDir;
    /// Runs as a deployment without ad networks: no "ads" object, the screens skip their requests.
    bool noAds = false;
    // A race: game state to start it with, and how to report it.
    bool race = false;
    int mode = 0;
    int level = 1;
    int car = 0;
    bool autopilot = false;
    /// The weapon button (0 gun, 1 missile, 2 ray) tapped for the player when the race starts.
    std::optional<int> weapon;
    /// Races run one after another in this process; race i (from 0) uses seed + i.
    int races = 1;
    bool json = false;
    double maxSeconds = 900.0;
    // The window build.
    bool window = false;
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    /// Drawing quality in the window for this run; without it the stored choice holds.
    std::optional<RenderQuality> quality;
    std::optional<std::string> screenshotFile;
    /// Take the screenshot at the first frame whose game time reaches this many seconds.
    std::optional<double> screenshotAt;
};

struct CommandLineResult {
    CommandLine options;
    /// Empty when the arguments were understood; otherwise what was wrong.
    std::string error;
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
/// The text `--help` prints: every option with its meaning.
std::string CommandLineHelp();

}  // namespace gf
