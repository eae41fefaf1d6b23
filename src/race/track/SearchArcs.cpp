#include "race/track/SearchArcs.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/math/FloatBits.h"

namespace gf {
namespace {
/// Within this many steps of 0 each sum moves on by all but a thousandth of a step.
constexpr float kSteadyReach = 8192.0f;

/// The biased exponent of a positive float.
int ExponentOf(float x) { return static_cast<int>(FloatBits(x) >> 23); }

/// The power of two that ends the binade of a positive normal float.
float BinadeTop(float x) {
    return FloatFromBits(static_cast<std::uint32_t>(ExponentOf(x) + 1) << 23);
}

/// What every sum adds to a float of `c`'s binade while it stays there, unless the step falls
/// exactly halfway between two of its floats.
bool RiseIn(float c, float step, float& rise) {
    const int exponent = ExponentOf(c);
    const int stepExponent = ExponentOf(step);
    if (exponent < 1 || exponent > 253 || stepExponent < 1) return false;
    // The step's bits below the binade's spacing: exactly one half of it is a tie.
    const int shift = exponent - stepExponent;
    if (shift >= 1 && shift <= 24) {
        const std::uint32_t significand = (FloatBits(step) & 0x7fffffu) | 0x800000u;
        if ((significand & ((1u << shift) - 1u)) == 1u << (shift - 1)) return false;
    }
    rise = (c + step) - c;  // exact: both lie in the binade
    return rise > 0.0f;
}
}  // namespace

SearchArcs::SearchArcs(float from, float to, float step, float hint) : from_(from) {
    even_ = Even(to, step);
    if (even_) {
        // Both quotients are off by one or two at most; the arc lengths themselves put them right.
        const float span = (to - from_) / step;
        long count = static_cast<long>(span) + 1;
        while (count > 0 && (*this)[count - 1] > to) --count;
        while ((*this)[count] <= to) ++count;
        count_ = count;
    } else {
        Sum(to, step);
    }
    if (count_ == 0) return;
    const float guess = (hint - from_) / step;
    start_ = guess > 0.0f ? (guess < static_cast<float>(count_) ? static_cast<long>(guess) : count_ - 1) : 0;
    while (start_ + 1 < count_ && (*this)[start_ + 1] <= hint) ++start_;
    while (start_ > 0 && (*this)[start_] > hint) --start_;
}

bool SearchArcs::Even(float to, float step) {
    if (!(from_ > 0.0f) || !(step > 0.0f) || !(to >= from_) || !std::isfinite(to + 2.0f * step)) return false;
    if (!RiseIn(from_, step, rise_)) return false;
    split_ = LONG_MAX;
    // Every sum up to one past `to`, with its rounding, short of the binade's end.
    const float top = BinadeTop(from_);
    if (to + 2.0f * step < top) return true;
    // The last arc length short of the end, then the sum that crosses, as the sums make it.
    long last = static_cast<long>((top - from_) / rise_);
    while (from_ + static_cast<float>(last + 1) * rise_ < top) ++last;
    while (last > 0 && !(from_ + static_cast<float>(last) * rise_ < top)) --last;
    split_ = last + 1;
    cross_ = (from_ + static_cast<float>(last) * rise_) + step;
    return BinadeTop(cross_) == 2.0f * top && to + 2.0f * step < BinadeTop(cross_) && RiseIn(cross_, step, riseAfter_);
}

void SearchArcs::Sum(float to, float step) {
    const float span = (to - from_) / step;
    // Each sum moving on by all but a thousandth of a step, no more than span + 2 stay within
    // `to`: the window's sums need no count of the room left.
    if (span < static_cast<float>(kOnStack - 3) && std::max(std::abs(from_), std::abs(to)) <= step * kSteadyReach) {
        for (float s = from_; s <= to; s += step) stack_[static_cast<std::size_t>(count_++)] = s;
        return;
    }
    // The room bounds the sums where a step would be too small to move on.
    heap_.resize(span < 1e7f ? static_cast<std::size_t>(span) + 3 : 0);
    const auto room = static_cast<long>(heap_.size());
    for (float s = from_; s <= to && count_ < room; s += step) heap_[static_cast<std::size_t>(count_++)] = s;
}

}  // namespace gf
