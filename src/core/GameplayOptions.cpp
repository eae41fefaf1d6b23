#include "core/GameplayOptions.h"

namespace gf {

GameplayOptions& CurrentGameplayOptions() {
    static GameplayOptions options;
    return options;
}

}  // namespace gf
