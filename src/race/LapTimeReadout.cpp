#include "race/LapTimeReadout.h"

#include <string>

#include "platform/ui/Text.h"
#include "race/ResultSummary.h"

namespace gf {

void LapTimeReadout::OnUpdate() {
    const ResultSummary* figures = summary.Get();
    if (!figures) return;
    if (Text* lap = lapTime.Get()) lap->text = "TIME " + FormatRaceTime(figures->LapSeconds());
    if (Text* best = bestLap.Get()) {
        const auto bestSeconds = figures->BestLap();
        best->text = "BEST " + (bestSeconds ? FormatRaceTime(*bestSeconds) : std::string("-"));
    }
}

}  // namespace gf
