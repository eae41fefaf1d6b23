#pragma once

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"

namespace gf {

class ResultSummary;
class Text;

/// Shows the time of the lap being driven and the best lap so far on the HUD, as the race's
/// figures keep them: "TIME 0:41.2" and "BEST 0:39.8" ("BEST -" before a lap is done). A
/// label is written again only when the tenths it shows change.
class LapTimeReadout final : public Component {
public:
    Ref<ResultSummary> summary;
    Ref<Text> lapTime;
    Ref<Text> bestLap;

    void OnUpdate() override;

private:
    /// Tenths a label shows; kNone for "-", kUnwritten before its first write.
    static constexpr long kNone = -1;
    static constexpr long kUnwritten = -2;
    long lapShown_ = kUnwritten;
    long bestShown_ = kUnwritten;
};

}  // namespace gf
