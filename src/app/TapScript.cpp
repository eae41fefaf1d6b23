#include "app/TapScript.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "platform/scene/World.h"
#include "platform/ui/ButtonTap.h"

namespace gf {
namespace {

std::string Failure(const ScriptedTap& tap, double now, const std::string& problem) {
    std::ostringstream text;
    text << "--tap " << tap.name << " at " << std::fixed << std::setprecision(2) << now << " s: " << problem;
    return text.str();
}

}  // namespace

TapScript::TapScript(std::vector<ScriptedTap> commandLine, const std::vector<ScriptedTap>& stream)
    : taps_(std::move(commandLine)) {
    // A stream tap goes before the first command-line tap timed later than it.
    for (const ScriptedTap& tap : stream) {
        const auto later =
            std::find_if(taps_.begin(), taps_.end(), [&](const ScriptedTap& t) { return t.at && *t.at > *tap.at; });
        taps_.insert(later, tap);
    }
}

std::string TapScript::Unfinished() const {
    if (Done()) return "";
    return "--tap " + taps_[next_].name + ": the run ended before it could be made";
}

std::string TapScript::BeforeFrame(World& world, double frameEnd) {
    if (Done()) return "";
    const ScriptedTap& tap = taps_[next_];
    // A finger taps what has been on screen for a frame at least: a button that has only just
    // come (its screen built at the end of the last frame) is not started yet.
    const TapTarget target = FindTapTarget(world, tap.name);
    const long long frame = world.GetTime().FrameCount();
    const bool shownBefore = target.point && tappableSince_ >= 0 && tappableSince_ < frame;
    if (!target.point)
        tappableSince_ = -1;
    else if (tappableSince_ < 0)
        tappableSince_ = frame;
    if (frameEnd + kTimeEpsilon < readyAt_ || (tap.at && frameEnd + kTimeEpsilon < *tap.at)) return "";

    if (shownBefore && TapVisibleButton(world, tap.name).empty()) {
        ++next_;
        readyAt_ = frameEnd + kTimeEpsilon;  // the next tap waits for this one to take effect
        waitingSince_ = -1.0;
        tappableSince_ = -1;
        return "";
    }
    if (tap.at && !target.point) return Failure(tap, frameEnd, target.problem);
    if (waitingSince_ < 0.0) waitingSince_ = frameEnd;
    if (frameEnd - waitingSince_ >= kPatienceSeconds) {
        return Failure(tap, frameEnd,
                       target.problem + "; waited " + std::to_string(static_cast<int>(kPatienceSeconds)) + " s");
    }
    return "";
}

}  // namespace gf
