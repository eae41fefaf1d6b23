/*
 * Copies the summary's lap times into two labels, comparing tenths with those last written so that
 * text is built only for a visible change. Each label is handled on its own, so a missing one does
 * not hold up the other.
 */
#include "race/LapTimeReadout.h"

#include <string>

#include "platform/ui/Text.h"
#include "race/ResultSummary.h"

namespace gf {

void LapTimeReadout::OnUpdate() {
    const ResultSummary* figures = summary.Get();
    if (!figures) return;
    if (Text* lap = lapTime.Get()) {
        const double seconds = figures->LapSeconds();
        if (const long tenths = RaceTimeTenths(seconds); tenths != lapShown_) {
            lap->text = "TIME " + FormatRaceTime(seconds);
            lapShown_ = tenths;
        }
    }
    if (Text* best = bestLap.Get()) {
        const auto bestSeconds = figures->BestLap();
        // No best lap maps to kNone, which differs from the initial kUnwritten, so the first
        // update still writes "BEST -".
        if (const long tenths = bestSeconds ? RaceTimeTenths(*bestSeconds) : kNone; tenths != bestShown_) {
            best->text = "BEST " + (bestSeconds ? FormatRaceTime(*bestSeconds) : std::string("-"));
            bestShown_ = tenths;
        }
    }
}

}  // namespace gf
