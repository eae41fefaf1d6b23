/*
 * Hands out consecutive numbers per family from atomic counters, so threads racing here get
 * different numbers.
 */
#include "platform/scene/TypeNumber.h"

#include <array>
#include <atomic>

namespace gf {

std::uint32_t NextTypeNumber(TypeFamily family) {
    static std::array<std::atomic<std::uint32_t>, static_cast<std::size_t>(TypeFamily::Count)> next{};
    return next[static_cast<std::size_t>(family)]++;
}

}  // namespace gf
