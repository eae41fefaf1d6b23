/*
 * Changes the stored cash by a read, a saturating add and a write, with no flush of its own.
 */
#include "core/Cash.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/StoredKeys.h"

namespace gf {

int AddCash(SettingsStore& store, int amount) {
    using Limits = std::numeric_limits<int>;
    // Summing in 64 bits keeps two ints from overflowing before the clamp.
    const std::int64_t sum = std::int64_t{ReadKey(store, keys::kCash)} + amount;
    const int cash = static_cast<int>(std::clamp<std::int64_t>(sum, Limits::min(), Limits::max()));
    WriteKey(store, keys::kCash, cash);
    return cash;
}

}  // namespace gf
