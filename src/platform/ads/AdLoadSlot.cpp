#include "platform/ads/AdLoadSlot.h"

#include "platform/math/Random.h"

namespace gf {

bool AdLoadSlot::Request(double now, double latencySeconds, double fillRate, Random& random) {
    if (state_ != State::Empty) return false;
    // Always one draw per request, so the sequence of decisions depends only on the requests.
    const float draw = random.Value();
    fills_ = fillRate >= 1.0 || static_cast<double>(draw) < fillRate;
    answerAt_ = now + latencySeconds;
    state_ = State::Loading;
    return true;
}

bool AdLoadSlot::Answer(double now, bool& filled) {
    if (state_ != State::Loading || now + 1e-9 < answerAt_) return false;
    filled = fills_;
    state_ = fills_ ? State::Ready : State::Empty;
    return true;
}

bool AdLoadSlot::Take() {
    if (state_ != State::Ready) return false;
    state_ = State::Empty;
    return true;
}

}  // namespace gf
