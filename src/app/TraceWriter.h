#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace gf {

class World;

/// Writes the observable state of a run as JSON lines: game time, frame, scene index, time
/// scale, what the player sees by object name ("screen": active screens and dialogs, labels'
/// text, buttons with whether they take a tap, bars' values), every active UI widget by path,
/// the run's game state ("game"), every stored settings key and every registered observable.
class TraceWriter {
public:
    TraceWriter(const std::filesystem::path& file, double everySeconds);
    const std::string& Error() const { return error_; }
    /// Writes a line when at least `everySeconds` of game time passed since the last one
    /// (the first call always writes).
    void MaybeWrite(const World& world);
    /// One trace line for the world as it is now.
    static std::string Line(const World& world);

private:
    std::ofstream out_;
    std::string error_;
    double every_;
    double next_ = 0.0;
};

}  // namespace gf
