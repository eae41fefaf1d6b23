/*
 * Prepares a run's surroundings and cleans them up. PrepareRun applies the content folder and
 * reads the recorded input, printing an error and returning nothing if either fails. RunScope
 * picks a settings store, in memory or in a data folder, and builds the run context on it.
 */
#include "app/RunScope.h"

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>

#include "app/CommandLine.h"
#include "app/ContentDirSetup.h"
#include "platform/settings/DataDir.h"
#include "platform/settings/MemorySettingsStore.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/settings/FileSettingsStore.h"
#else
#include "platform/settings/SqliteSettingsStore.h"
#endif

namespace gf {
namespace {

#ifdef __EMSCRIPTEN__
// Does nothing on a page that does not define the persist function.
EM_JS(void, AskPageToPersist, (), {
    if (Module.gridfire && Module.gridfire.persist) Module.gridfire.persist();
});
#endif

/// A new, empty folder of this run's own under the system's temporary folder; empty on failure.
std::filesystem::path MakeThrowAwayDir(std::ostream& err) {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "gridfire-demo-XXXXXX").string();
    // mkdtemp creates the folder and replaces the X characters in place, so `pattern` must be
    // writable and afterwards holds the real path.
    if (!error && mkdtemp(pattern.data())) return pattern;
    err << "warning: no temporary folder for the demo race's settings; they are kept in memory\n";
    return {};
}

}  // namespace

std::optional<InputRecording> PrepareRun(const CommandLine& options, std::ostream& err) {
    if (const std::string problem = ApplyContentDir(options, ProcessEnvironment()); !problem.empty()) {
        err << "error: " << problem << '\n';
        return std::nullopt;
    }
    InputRecording recording = ReadInputRecording(options.inputFile);
    if (!recording.error.empty()) {
        err << "error: " << recording.error << '\n';
        return std::nullopt;
    }
    return recording;
}

RunScope::RunScope(const CommandLine& options, std::ostream& err) {
    auto commandLineDir = options.dataDir ? std::optional<std::filesystem::path>(*options.dataDir) : std::nullopt;
    if (options.race && !commandLineDir) {
        throwAwayDir_ = MakeThrowAwayDir(err);
        // On failure this is a present but empty path, which the next test turns into the
        // in-memory store. A data folder given on the command line is used for a race too and is
        // not deleted.
        commandLineDir = throwAwayDir_;
    }
    if (commandLineDir && commandLineDir->empty()) {
        store_ = std::make_unique<MemorySettingsStore>();
    } else {
        const std::filesystem::path dataDir = ResolveDataDir(commandLineDir, ProcessEnvironment());
#ifdef __EMSCRIPTEN__
        // In the browser the data folder is a copy of the page's IndexedDB storage: after each
        // commit the page script is asked to copy it back (Module.gridfire.persist).
        store_ = std::make_unique<FileSettingsStore>(dataDir / "settings.kv", err, [] { AskPageToPersist(); });
#else
        store_ = SqliteSettingsStore::Open(SettingsFilePath(dataDir), err);
#endif
    }
    context_ = std::make_unique<RunContext>(*store_, options.seed);
}

RunScope::~RunScope() {
    // The order matters: the context was built on the store, so it goes first, and the store is
    // closed before its folder is removed.
    context_.reset();
    store_.reset();
    std::error_code ignored;
    if (!throwAwayDir_.empty()) std::filesystem::remove_all(throwAwayDir_, ignored);
}

}  // namespace gf
