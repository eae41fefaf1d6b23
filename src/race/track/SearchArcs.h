#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace gf {

/// The arc lengths a progress search along the racing line tries: `from`, then each the one
/// before plus `step`, summed one by one in float as the driver's progress has always been
/// measured (the sums' rounding is part of every race), while not past `to`.
///
/// Between two powers of two floats lie evenly apart, so there each sum adds the same rounded
/// step and the k-th is from + k × that step exactly: nothing need be summed. A window that
/// reaches into the next such binade makes the one sum that crosses as the sums make it and
/// goes on evenly from there. The rest is summed once and kept (on the stack for a race step's
/// window, on the heap for more): windows through zero or across two binades, and a step
/// falling exactly halfway between two floats of a binade, which rounds to even and so
/// differently from sum to sum.
class SearchArcs {
public:
    SearchArcs(float from, float to, float step, float hint);

    /// How many arc lengths there are.
    long Count() const { return count_; }
    /// The last at or before `hint`, else the first (0).
    long Start() const { return start_; }
    float operator[](long k) const {
        if (even_) {
            return k < split_ ? from_ + static_cast<float>(k) * rise_
                              : cross_ + static_cast<float>(k - split_) * riseAfter_;
        }
        return (heap_.empty() ? stack_.data() : heap_.data())[static_cast<std::size_t>(k)];
    }

private:
    /// Room for a race step's window (about 60 arc lengths) on the stack.
    static constexpr long kOnStack = 256;

    /// Whether the sums go on evenly, in one binade or two; sets the rises and the split.
    bool Even(float to, float step);
    void Sum(float to, float step);

    float from_;
    float rise_ = 0.0f;
    long split_ = 0;  // the first arc length in the next binade
    float cross_ = 0.0f;
    float riseAfter_ = 0.0f;
    bool even_ = false;
    long count_ = 0;
    long start_ = 0;
    std::array<float, kOnStack> stack_;
    std::vector<float> heap_;
};

}  // namespace gf
