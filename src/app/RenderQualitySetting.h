#pragma once

#include <iosfwd>

#include "platform/render/RenderQuality.h"

namespace gf {

struct CommandLine;
class SettingsStore;

/// The stored drawing quality ("Render_Quality"). A number that names no level (a damaged or
/// hand-edited store) reads as the default level, with a warning on `err` saying so.
RenderQuality ReadRenderQuality(const SettingsStore& store, std::ostream& err);
void WriteRenderQuality(SettingsStore& store, RenderQuality quality);

/// The quality a window run draws at: --quality when given, else the stored choice.
RenderQuality RunRenderQuality(const CommandLine& options, const SettingsStore& store, std::ostream& err);

}  // namespace gf
