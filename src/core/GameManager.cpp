/*
 * Fetches the run's one shared record from the run context.
 */
#include "core/GameManager.h"

#include "platform/scene/RunContext.h"

namespace gf {

GameManager& GameManager::Instance(RunContext& context) { return context.Record<GameManager>(); }

}  // namespace gf
