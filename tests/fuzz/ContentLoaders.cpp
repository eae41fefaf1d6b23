/*
 * Puts the parsers of outside content behind one kind of call, from text to LoaderOutcome, and
 * lists them in a table. A driver finds an entry by name, feeds it text and hands the outcome to
 * ProblemsWellFormed. All wrappers report under the same source name, which is the prefix that
 * check looks for. They differ in what counts as refused.
 */
#include "fuzz/ContentLoaders.h"

#include <string>

#include "app/InputRecording.h"
#include "content/ads/AdsConfig.h"
#include "content/combat/WeaponTuning.h"
#include "content/race/LevelFile.h"
#include "content/track/TrackFile.h"
#include "content/vehicle/CarTuningLoader.h"
#include "race/track/RacingLine.h"
#include "race/track/TrackLayout.h"

namespace gf::fuzz {
namespace {

// Shared by the wrappers and the check, so the name reported and the name expected cannot drift
// apart.
const std::string kSource(kSourceName);

LoaderOutcome FeedTrack(std::string_view text) {
    const TrackLoad load = ParseTrack(text, kSource);
    if (!load.track) return {false, {load.error}};
    // A track that is accepted must also lay out: path, stations, sections and racing line.
    const TrackLayout layout(*load.track, 6);
    // Neither object is read: building them is the exercise, so a crash in the layout counts
    // against the input.
    const RacingLine line(layout);
    return {true, {}};
}

// Car tuning is never refused; problems only accompany the result.
LoaderOutcome FeedCar(std::string_view text) { return {true, ParseCarTuning(text, kSource).problems}; }

LoaderOutcome FeedLevels(std::string_view text) {
    LevelsLoad load = ParseLevels(text, kSource);
    // Braced initialisers are evaluated left to right, so empty() is read before the list is moved
    // away.
    return {load.problems.empty(), std::move(load.problems)};
}

LoaderOutcome FeedAds(std::string_view text) {
    AdsConfigLoad load = ParseAdsConfig(text, kSource);
    // Here the config decides, so an accepted one may still carry problems.
    return {load.config.has_value(), std::move(load.problems)};
}

LoaderOutcome FeedWeapons(std::string_view text) { return {true, ParseWeaponLoadout(text, kSource).problems}; }

// A recording is refused at its first bad line, as ReadInputRecording does.
LoaderOutcome FeedInput(std::string_view text) {
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string line(text.substr(0, end));
        // Without the npos case, end + 1 would wrap to 0 and the last line would be read forever.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before blank and comment lines are skipped, so the number is the line's place in
        // the text: a bad line after one blank and one comment is reported as 3.
        ++number;
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line.compare(first, 2, "//") == 0) continue;
        TimedInputEvent event;
        const std::string error = ParseInputLine(line, event);
        if (!error.empty()) return {false, {kSource + ":" + std::to_string(number) + ": " + error}};
    }
    return {true, {}};
}

// One line per loader; the fuzz build makes a fuzzer of each entry.
constexpr ContentLoader kLoaders[] = {
    {"track", "data/tracks", FeedTrack},
    {"car", "data/cars", FeedCar},
    {"weapons", "data/weapons", FeedWeapons},
    {"levels", "tests/fuzz/seeds/levels", FeedLevels},
    {"ads", "tests/fuzz/seeds/ads", FeedAds},
    {"input", "tests/fuzz/seeds/input", FeedInput},
};

}  // namespace

std::span<const ContentLoader> ContentLoaders() { return kLoaders; }

// Compares by content and returns null for an unknown name, which callers must check.
const ContentLoader* FindContentLoader(std::string_view name) {
    for (const ContentLoader& loader : kLoaders) {
        if (name == loader.name) return &loader;
    }
    return nullptr;
}

bool ProblemsWellFormed(const LoaderOutcome& outcome) {
    // "fuzz.json:<line>: <what>", the line from 1, nothing unprintable (checked by hand: this
    // runs for every fuzz input).
    const std::string prefix = kSource + ":";
    for (const std::string& problem : outcome.problems) {
        if (problem.rfind(prefix, 0) != 0) return false;
        std::size_t at = prefix.size();
        if (at >= problem.size() || problem[at] < '1' || problem[at] > '9') return false;
        while (at < problem.size() && problem[at] >= '0' && problem[at] <= '9') ++at;
        // For "fuzz.json:12: bad" the digits run from 10 to 12, ": " sits at 12 and the message
        // starts at 14. An empty message is refused.
        if (problem.compare(at, 2, ": ") != 0 || at + 2 == problem.size()) return false;
        for (const char c : problem) {
            // Where char is signed, bytes from 0x80 up would be negative and fail as control
            // characters without the cast.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
        }
    }
    // A refusal must give at least one reason; a loaded input needs none.
    return outcome.loaded || !outcome.problems.empty();
}

}  // namespace gf::fuzz
