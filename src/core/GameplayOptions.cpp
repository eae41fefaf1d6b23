/*
 * Fetches the run's one set of options from the run context.
 */
#include "core/GameplayOptions.h"

#include "platform/scene/RunContext.h"

namespace gf {

GameplayOptions& GameplayOptions::Of(RunContext& context) { return context.Record<GameplayOptions>(); }

}  // namespace gf
