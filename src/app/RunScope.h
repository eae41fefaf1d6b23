#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>

#include "app/InputRecording.h"

#include "platform/scene/RunContext.h"

namespace gf {

struct CommandLine;
class SettingsStore;

/// What a run of the game keeps from start to end: its settings store (the SQLite database in
/// the data directory the options and the environment choose) and the run context over it,
/// seeded from the options, with fresh game records. A --race run without --data-dir is a
/// demo: it keeps its settings in a fresh temporary folder, removed afterwards, so it never
/// changes the player's saved game.
/// What both runners do before a run: point the content loaders at the chosen folder, then read
/// the recorded input. Empty, after saying why on `err`, when the run cannot start.
std::optional<InputRecording> PrepareRun(const CommandLine& options, std::ostream& err);

class RunScope {
public:
    RunScope(const CommandLine& options, std::ostream& err);
    ~RunScope();
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

    RunContext& Context() { return *context_; }

private:
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<RunContext> context_;
    std::filesystem::path throwAwayDir_;
};

}  // namespace gf
