#include "frontend/CashFormat.h"

#include <algorithm>
#include <cstdlib>

namespace gf {

std::string FormatCash(int amount) {
    // Through long long, so the most negative int has a magnitude too.
    const std::string digits = std::to_string(std::llabs(static_cast<long long>(amount)));
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return (amount < 0 ? "-$" : "$") + grouped;
}

}  // namespace gf
