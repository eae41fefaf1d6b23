/*
 * Picks the content folder from the option or, failing that, the environment variable, treating an
 * empty value as not given, and passes it to the content loaders.
 */
#include "app/ContentDirSetup.h"

#include "app/CommandLine.h"
#include "content/ContentFile.h"

namespace gf {

std::string ApplyContentDir(const CommandLine& options, const EnvLookup& env) {
    std::filesystem::path dir;
    if (options.contentDir && !options.contentDir->empty()) {
        dir = *options.contentDir;
    } else if (const auto variable = env("GRIDFIRE_CONTENT_DIR"); variable && !variable->empty()) {
        dir = *variable;
    }
    if (!dir.empty()) {
        // Checking before the switch means a refused folder leaves the current setting alone.
        if (std::string problem = ContentDirProblem(dir); !problem.empty()) return problem;
    }
    SetContentDir(dir);
    // With nothing chosen, ContentDir names the folder in force, so this check has to follow the
    // call above.
    if (dir.empty()) return ContentDirProblem(ContentDir());
    return "";
}

}  // namespace gf
