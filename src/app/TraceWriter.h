#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "app/LineFileWriter.h"

namespace gf {

class World;

/// Writes the observable state of a run as JSON lines: game time, frame, scene index, time
/// scale, what the player sees by object name ("screen": active screens and dialogs, labels'
/// text, buttons with whether they take a tap, bars' values), every active UI widget by path,
/// the run's game state ("game"), every stored settings key and every registered observable.
/// A frame with ad requests or events always gets a line, which lists them under "ads"
/// ({network, kind, outcome} each), so every one is in the trace exactly once.
class TraceWriter {
public:
    TraceWriter(const std::filesystem::path& file, double everySeconds);
    /// Empty while every line reached the file; else what went wrong (see LineFileWriter).
    const std::string& Error() const { return out_.Error(); }
    /// Writes a line when at least `everySeconds` of game time passed since the last one, and
    /// whenever the scene or its active screens and dialogs changed, so a dialog shown while
    /// time stands still is seen (the first call always writes).
    void MaybeWrite(const World& world);
    /// One trace line for the world as it is now.
    static std::string Line(const World& world);

private:
    LineFileWriter out_;
    double every_;
    double next_ = 0.0;
    /// The scene and the active screens and dialogs at the last call.
    std::string lastScreens_;
    /// Ad events already written.
    std::size_t adEventsWritten_ = 0;
};

}  // namespace gf
