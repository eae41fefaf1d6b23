#include "core/GameManager.h"

#include <memory>

namespace gf {
namespace {
std::unique_ptr<GameManager>& Slot() {
    static std::unique_ptr<GameManager> instance;
    return instance;
}
}  // namespace

GameManager& GameManager::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<GameManager>();
    return *slot;
}

void GameManager::ResetInstance() { Slot().reset(); }

}  // namespace gf
