#pragma once

namespace gf {

class Random;

/// One ad an offline network is loading or holds: whether the request will fill is drawn
/// when it starts, and it answers once its latency has passed.
class AdLoadSlot {
public:
    enum class State { Empty, Loading, Ready };

    /// Starts a request at `now`; a request while one loads or is ready is ignored (false).
    bool Request(double now, double latencySeconds, double fillRate, Random& random);
    /// When the answer is due at `now`: true, with `filled` saying how it came out (a failed
    /// load leaves the slot empty).
    bool Answer(double now, bool& filled);
    bool Ready() const { return state_ == State::Ready; }
    /// Takes the ready ad for a show; the slot is empty afterwards.
    bool Take();
    State Current() const { return state_; }

private:
    State state_ = State::Empty;
    double answerAt_ = 0.0;
    bool fills_ = false;
};

}  // namespace gf
