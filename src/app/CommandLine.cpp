/*
 * Turns the argument list into a CommandLine through one table of options, which also supplies the
 * help text. Each table row carries a function that checks its value and stores it, returning an
 * error text or an empty string. Parsing goes from left to right and stops at the first error, so
 * the options in a failed result are only partly filled. Rules that involve several options are
 * checked after the last argument, which makes them independent of the order given.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <sstream>

namespace gf {
namespace {

/// The window's keyboard and game-controller controls, beside the on-screen ones.
constexpr const char* kWindowControls =
    "controls in the window (the on-screen buttons work too; pause and steering choice: the II button):\n"
    "  keyboard            Up/W throttle, Down/S brake and reverse, Left/Right or A/D steer,\n"
    "                      Space handbrake, Shift boost, F or Ctrl fire, 1 2 3 gun missile ray,\n"
    "                      C camera view, V follow the next car, G put the car back on its wheels,\n"
    "                      E siren, R restart, Q/E tilt (tilt steering), Enter or Space START,\n"
    "                      Escape leave the race, F11 full screen\n"
    "  game controller     right trigger throttle, left trigger brake and reverse, left stick steer,\n"
    "                      B handbrake, X boost, A or right shoulder fire, Y camera view,\n"
    "                      right stick tilt, Start or Back leave the race\n";

// One row of the option table. The argument text serves two purposes: it is the placeholder shown
// in the help, and its being null or not decides whether the parser takes a value at all.
struct OptionSpec {
    const char* name;
    const char* argument;  // null for a flag
    const char* help;
    std::function<std::string(CommandLine&, const std::string&)> apply;  // returns an error or ""
};

// Accepts the text only if the number uses all of it: "12x" stops at the x and "1.5" read as an
// int stops at the point, so both fail. Empty text, leading spaces and a leading plus sign fail
// too. After such a partial match out already holds the number read so far, which is why most
// callers parse into a local.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

/// Bounds of a time option, in seconds. Every one is finite and above zero, so no run loops
/// forever on a step that adds nothing or waits for a time it never reaches.
struct SecondsRange {
    double lowest;
    double highest;
};

// A frame up to 0.1 s keeps a car's physics step from tunnelling through the track.
constexpr SecondsRange kFrameSeconds{0.001, 0.1};
constexpr SecondsRange kRunSeconds{0.001, 86400.0};
constexpr SecondsRange kTraceSeconds{0.001, 3600.0};
constexpr SecondsRange kRaceSeconds{0.1, 86400.0};
constexpr SecondsRange kScreenshotSeconds{0.001, 86400.0};
constexpr int kMostRaces = 100000;

// Default stream formatting drops trailing zeros, so the bounds in an error message read "0.001"
// and "86400", where std::to_string would print six decimals.
std::string FormatSeconds(double seconds) {
    std::ostringstream out;
    out << seconds;
    return out.str();
}

// Writes out only on success, so a rejected value leaves the default in place. The finite test is
// needed because from_chars also reads "inf" and "nan", and a NaN would pass both range
// comparisons, each being false for it. Both bounds are allowed: with the frame range, 0.1 is
// accepted and 0.2 gives the error text.
std::string Seconds(const std::string& text, double& out, SecondsRange range, const char* option) {
    double value = 0.0;
    if (!ParseNumber(text, value) || !std::isfinite(value) || value < range.lowest || value > range.highest) {
        return std::string(option) + " needs a number of seconds from " + FormatSeconds(range.lowest) + " to " +
               FormatSeconds(range.highest) + ", not \"" + text + "\"";
    }
    out = value;
    return "";
}

// Same check for an option that has no default value. The optional stays unset on an error, so
// later code can still tell "not given" from a number.
std::string OptionalSeconds(const std::string& text, std::optional<double>& out, SecondsRange range,
                            const char* option) {
    double value = 0.0;
    std::string error = Seconds(text, value, range, option);
    if (error.empty()) out = value;
    return error;
}

// Parses straight into out, so after an error out may hold the rejected number, for example 50.
// The caller must stop on the returned error and not go on to use the value.
std::string WindowSide(const std::string& text, int& out, const char* option) {
    if (!ParseNumber(text, out) || out < 64 || out > 16384) {
        return std::string(option) + " needs a number of pixels from 64 to 16384, not \"" + text + "\"";
    }
    return "";
}

// Both ends are included, and out keeps its former value when the text is rejected. For --car,
// with the range 0 to 3, "3" is stored while "4" and "2.0" return the error.
std::string IntInRange(const std::string& text, int& out, int lo, int hi, const char* option) {
    int value = 0;
    if (!ParseNumber(text, value) || value < lo || value > hi) {
        return std::string(option) + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
               ", not \"" + text + "\"";
    }
    out = value;
    return "";
}

// NAME[@S]: a button's object name, and optionally the real second of the tap.
std::string ParseTap(const std::string& text, std::vector<ScriptedTap>& out) {
    // Without an @ the whole text is the name and the time stays empty, which means as soon as the
    // button can be tapped.
    ScriptedTap tap{text, std::nullopt};
    if (const auto at = text.rfind('@'); at != std::string::npos) {
        double seconds = 0.0;
        const std::string time = text.substr(at + 1);
        if (!ParseNumber(time, seconds) || !std::isfinite(seconds) || seconds < 0.0) {
            return "--tap needs NAME or NAME@SECONDS (seconds at least 0), not \"" + text + "\"";
        }
        tap = {text.substr(0, at), seconds};
    }
    // White space anywhere in the name is refused, not just at its ends. The check runs after the
    // split, so "@3" is caught here as an empty name.
    const bool blank = tap.name.find_first_of(" \t\r\n") != std::string::npos;
    if (tap.name.empty() || blank) return "--tap needs a button's object name, not \"" + text + "\"";
    out.push_back(std::move(tap));
    return "";
}

// The table is built on the first call and lives until the program ends, so the parser can keep a
// pointer to a row. Its order is the order of the help text. A new option needs a row here and a
// field in CommandLine to store into.
const std::vector<OptionSpec>& Options() {
    static const std::vector<OptionSpec> options = {
        {"--help", nullptr, "print this list and exit",
         [](CommandLine& c, const std::string&) {
             c.help = true;
             return std::string();
         }},
        {"--headless", nullptr, "run without a window, at fixed frame lengths",
         [](CommandLine& c, const std::string&) {
             c.headless = true;
             return std::string();
         }},
        {"--seed", "N", "seed of the random source (default 1); same seed and input, same run",
         [](CommandLine& c, const std::string& v) {
             // The field is unsigned, and from_chars accepts a minus sign for signed types only,
             // so "-1" is refused instead of wrapping to a large seed.
             return ParseNumber(v, c.seed) ? "" : "--seed needs a whole number from 0 to 4294967295, not \"" + v + "\"";
         }},
        {"--frame-time", "S", "length of one headless frame in seconds (default 1/60)",
         [](CommandLine& c, const std::string& v) { return Seconds(v, c.frameTime, kFrameSeconds, "--frame-time"); }},
        {"--frames", "N", "stop after N frames",
         [](CommandLine& c, const std::string& v) {
             // A signed local lets a negative count be read and then refused. Zero is a valid
             // limit and differs from leaving the option out, which keeps the optional empty.
             long long n = 0;
             if (!ParseNumber(v, n) || n < 0) return "--frames needs a whole number of at least 0, not \"" + v + "\"";
             c.frames = n;
             return std::string();
         }},
        {"--seconds", "S", "stop after S seconds of real (unscaled) time",
         [](CommandLine& c, const std::string& v) { return OptionalSeconds(v, c.seconds, kRunSeconds, "--seconds"); }},
        {"--scene", "N", "scene index to start in (default 0, the main menu)",
         [](CommandLine& c, const std::string& v) {
             int n = 0;
             // Only the lower bound can be checked here. Whether the scene exists is known once
             // the scenes are registered, so the run itself tests that.
             if (!ParseNumber(v, n) || n < 0) return "--scene needs a scene index, not \"" + v + "\"";
             c.scene = n;
             return std::string();
         }},
        {"--input", "FILE", "play a recorded input stream (JSON lines, each at most 64 KiB)",
         [](CommandLine& c, const std::string& v) {
             c.inputFile = v;
             return std::string();
         }},
        {"--record", "FILE", "write the input of this run as a stream --input can play",
         [](CommandLine& c, const std::string& v) {
             c.recordFile = v;
             return std::string();
         }},
        {"--trace", "FILE", "write the observable state as one JSON line every --trace-every seconds",
         [](CommandLine& c, const std::string& v) {
             c.traceFile = v;
             return std::string();
         }},
        {"--trace-every", "S", "game seconds between trace lines (default 1)",
         [](CommandLine& c, const std::string& v) { return Seconds(v, c.traceEvery, kTraceSeconds, "--trace-every"); }},
        {"--data-dir", "DIR", "folder of the settings database (also GRIDFIRE_DATA_DIR)",
         [](CommandLine& c, const std::string& v) {
             c.dataDir = v;
             return std::string();
         }},
        {"--tap", "NAME[@S]",
         "tap the visible button named NAME (at S seconds of real time, else as soon as it can be); repeatable",
         [](CommandLine& c, const std::string& v) { return ParseTap(v, c.taps); }},
        {"--content-dir", "DIR",
         "folder of the content files: cars/, tracks/, weapons/ (also GRIDFIRE_CONTENT_DIR; "
         "default the game's own)",
         [](CommandLine& c, const std::string& v) {
             c.contentDir = v;
             return std::string();
         }},
        {"--race", nullptr,
         "run one race in the gameplay scene and report its result (in a throw-away data folder unless --data-dir)",
         [](CommandLine& c, const std::string&) {
             c.race = true;
             return std::string();
         }},
        {"--mode", "M", "game mode of the race: 0, 1 or 2 (default 0)",
         [](CommandLine& c, const std::string& v) { return IntInRange(v, c.mode, 0, 2, "--mode"); }},
        {"--level", "L", "level of the race, from 1 (default 1)",
         [](CommandLine& c, const std::string& v) { return IntInRange(v, c.level, 1, 99, "--level"); }},
        {"--car", "C", "player car, 0 to 3 (default 0)",
         [](CommandLine& c, const std::string& v) { return IntInRange(v, c.car, 0, 3, "--car"); }},
        {"--no-ads", nullptr, "run without advertising (no banner, full-screen or native ads)",
         [](CommandLine& c, const std::string&) {
             c.noAds = true;
             return std::string();
         }},
        {"--autopilot", nullptr,
         "the player's car drives itself through its on-screen controls, in every race of the run",
         [](CommandLine& c, const std::string&) {
             c.autopilot = true;
             return std::string();
         }},
        {"--weapon", "W", "select weapon W (0 gun, 1 missile, 2 ray) when the race starts",
         [](CommandLine& c, const std::string& v) {
             // IntInRange needs a plain int, so the number goes through a local and reaches the
             // optional only when it is valid. Weapon 0 thus stays distinct from no choice.
             int w = 0;
             std::string error = IntInRange(v, w, 0, 2, "--weapon");
             if (error.empty()) c.weapon = w;
             return error;
         }},
        {"--races", "N", "run N races in one process, seeds --seed, --seed+1, ... (default 1)",
         [](CommandLine& c, const std::string& v) { return IntInRange(v, c.races, 1, kMostRaces, "--races"); }},
        {"--json", nullptr, "print the race result as one JSON object",
         [](CommandLine& c, const std::string&) {
             c.json = true;
             return std::string();
         }},
        {"--max-seconds", "S", "end a race after S seconds of game time (default 900)",
         [](CommandLine& c, const std::string& v) { return Seconds(v, c.maxSeconds, kRaceSeconds, "--max-seconds"); }},
        {"--window", nullptr, "open a window even when no display is detected",
         [](CommandLine& c, const std::string&) {
             c.window = true;
             return std::string();
         }},
        {"--fullscreen", nullptr, "start in full screen (F11 switches)",
         [](CommandLine& c, const std::string&) {
             c.fullscreen = true;
             return std::string();
         }},
        {"--width", "PX", "window width in pixels (default 1280)",
         [](CommandLine& c, const std::string& v) { return WindowSide(v, c.width, "--width"); }},
        {"--height", "PX", "window height in pixels (default 720)",
         [](CommandLine& c, const std::string& v) { return WindowSide(v, c.height, "--height"); }},
        {"--quality", "Q", "drawing quality in the window: low, medium or high (default: the stored choice)",
         [](CommandLine& c, const std::string& v) {
             // An unknown word comes back as an empty optional, which serves as the error signal.
             c.quality = ParseRenderQuality(v);
             return c.quality ? std::string() : "--quality needs low, medium or high, not \"" + v + "\"";
         }},
        {"--screenshot", "FILE", "save the window's last frame (after --frames N, default 1) as a PNG",
         [](CommandLine& c, const std::string& v) {
             c.screenshotFile = v;
             return std::string();
         }},
        {"--screenshot-at", "S", "take the --screenshot once S seconds of game time have passed",
         [](CommandLine& c, const std::string& v) {
             return OptionalSeconds(v, c.screenshotAt, kScreenshotSeconds, "--screenshot-at");
         }},
    };
    return options;
}

/// Options that make no sense together, once every one was read.
std::string CheckCombinations(const CommandLine& c) {
    // Each test looks at the finished options, so "--screenshot-at 5 --screenshot a.png" is as
    // good as the reverse order. The first conflict found is the one reported.
    if (c.headless && c.screenshotFile) return "--screenshot needs a window; it cannot be used with --headless";
    if (c.screenshotAt && !c.screenshotFile) return "--screenshot-at needs --screenshot FILE";
    // An explicit "--races 1" passes without --race, since it equals the default and cannot be
    // told from it.
    if (c.races > 1 && !c.race) return "--races needs --race";
    if (c.races > 1 && (c.inputFile || c.recordFile || c.traceFile)) {
        return "--races cannot be used with --input, --record or --trace, which describe one run";
    }
    return "";
}

}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    // The index also moves inside the body when an option takes its value from the following
    // argument, so each round starts at the next unread one.
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Splits "--name=value" at the first equals sign, so the value may contain more of them:
        // "--input=a=b" gives the value "a=b". An argument that doesn't start with two dashes is
        // left whole and then fails the lookup.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            // The value has to be copied out first, because this cuts it off the name.
            name.resize(eq);
        }
        const OptionSpec* spec = nullptr;
        // Names must match in full; a shortened form such as "--head" is unknown.
        for (const auto& option : Options()) {
            if (name == option.name) spec = &option;
        }
        if (!spec) {
            result.error = "unknown option \"" + args[i] + "\" (see --help)";
            return result;
        }
        std::string value;
        // An inline value wins, and "--input=" passes an empty text on to the option. Otherwise
        // the next argument is taken whatever it looks like: in "--input --headless" the second
        // word becomes the file name and not a flag.
        if (spec->argument) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                result.error = name + " needs a value " + spec->argument;
                return result;
            }
        } else if (inlineValue) {
            result.error = name + " takes no value";
            return result;
        }
        // Options given twice are applied twice: the later value replaces the earlier one, except
        // for --tap, which adds to its list.
        result.error = spec->apply(result.options, value);
        if (!result.error.empty()) return result;
    }
    result.error = CheckCombinations(result.options);
    return result;
}

std::string CommandLineHelp() {
    std::ostringstream out;
    out << "usage: gridfire [options]\n\noptions:\n";
    for (const auto& option : Options()) {
        std::string left =
            std::string("  ") + option.name + (option.argument ? std::string(" ") + option.argument : "");
        // Pads the left part to 22 characters so that the descriptions line up: "  --seed N" has
        // 10 and gets 12 spaces. A part of 22 or more still gets one space. The size is compared
        // before subtracting, because the unsigned difference would otherwise wrap to a huge
        // count.
        out << left << std::string(left.size() < 22 ? 22 - left.size() : 1, ' ') << option.help << '\n';
    }
    out << "\n" << kWindowControls;
    return out.str();
}

}  // namespace gf
