#include "app/RunScope.h"

#include <optional>

#include "app/CommandLine.h"
#include "platform/settings/DataDir.h"
#include "platform/settings/SqliteSettingsStore.h"

namespace gf {

RunScope::RunScope(const CommandLine& options, std::ostream& err) {
    const auto commandLineDir =
        options.dataDir ? std::optional<std::filesystem::path>(*options.dataDir) : std::nullopt;
    const auto dir = ResolveDataDir(commandLineDir, ProcessEnvironment());
    store_ = SqliteSettingsStore::Open(SettingsFilePath(dir), err);
    context_ = std::make_unique<RunContext>(*store_, options.seed);
}

RunScope::~RunScope() = default;

}  // namespace gf
