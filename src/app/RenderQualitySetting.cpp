/*
 * Loads and saves the drawing quality as a number, with a command-line choice taking precedence.
 */
#include "app/RenderQualitySetting.h"

#include <ostream>

#include "app/CommandLine.h"
#include "core/StoredKeys.h"

namespace gf {

// Stops the build if the key's default number and the default level ever differ.
static_assert(keys::kRenderQuality.defaultValue == static_cast<int>(kDefaultRenderQuality));

RenderQuality ReadRenderQuality(const SettingsStore& store, std::ostream& err) {
    const int stored = ReadKey(store, keys::kRenderQuality);
    if (const std::optional<RenderQuality> quality = RenderQualityFromNumber(stored)) return *quality;
    err << "warning: the stored drawing quality " << stored << " is not 0 (low), 1 (medium) or 2 (high); drawing at "
        << NameOf(kDefaultRenderQuality) << '\n';
    return kDefaultRenderQuality;
}

void WriteRenderQuality(SettingsStore& store, RenderQuality quality) {
    WriteKey(store, keys::kRenderQuality, static_cast<int>(quality));
}

RenderQuality RunRenderQuality(const CommandLine& options, const SettingsStore& store, std::ostream& err) {
    // With a command-line quality the store is not read, so a bad stored number causes no warning.
    return options.quality ? *options.quality : ReadRenderQuality(store, err);
}

}  // namespace gf
