#pragma once

#include <string>

#include "platform/settings/DataDir.h"

namespace gf {

struct CommandLine;

/// Points the content loaders at --content-dir, else $GRIDFIRE_CONTENT_DIR, else the game's
/// own content. Returns why the chosen folder cannot be used, or "" when it can.
std::string ApplyContentDir(const CommandLine& options, const EnvLookup& env);

}  // namespace gf
