#include "platform/scene/Scheduler.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace gf {
namespace {
// Game time is a sum of frame lengths; a call due "now" must not slip a frame on rounding.
constexpr double kDueEpsilon = 1e-9;

bool OwnerIsActive(const Ref<Component>& owner) {
    Component* component = owner.Get();
    return component && component->Object().ActiveInHierarchy();
}
}  // namespace

void Sequence::promise_type::unhandled_exception() { ReportMisuse("an exception escaped a timed sequence"); }

void detail::WaitAwaiter::await_suspend(Sequence::Handle handle) const {
    SequenceState* state = handle.promise().state;
    state->scheduler->SetWait(*state, kind, seconds);
}

bool SequenceHandle::IsRunning() const {
    auto state = state_.lock();
    return state && state->handle && !state->stopRequested;
}

void SequenceHandle::Stop() {
    auto state = state_.lock();
    if (!state || !state->handle) return;
    if (state->running) {
        state->stopRequested = true;
        return;
    }
    state->handle.destroy();
    state->handle = {};
}

Scheduler::~Scheduler() {
    for (auto& state : sequences_) {
        if (state->handle) state->handle.destroy();
    }
}

void Scheduler::Invoke(Component& owner, std::function<void()> call, double delay, double period) {
    invocations_.push_back({Ref<Component>(owner), &owner, std::move(call), time_.GameTime() + std::max(delay, 0.0),
                            period, nextInvocationId_++});
}

void Scheduler::CancelInvokes(const Component& owner) {
    for (auto& invocation : invocations_) {
        if (invocation.ownerKey == &owner) invocation.cancelled = true;
    }
}

bool Scheduler::HasInvokes(const Component& owner) const {
    return std::any_of(invocations_.begin(), invocations_.end(),
                       [&](const Invocation& i) { return i.ownerKey == &owner && !i.cancelled; });
}

SequenceHandle Scheduler::Start(Component& owner, Sequence sequence) {
    auto state = std::make_shared<SequenceState>();
    state->handle = sequence.Release();
    state->owner = Ref<Component>(owner);
    state->scheduler = this;
    state->handle.promise().state = state.get();
    sequences_.push_back(state);
    Resume(state);
    return SequenceHandle(state);
}

void Scheduler::StopSequences(const Component& owner) {
    for (auto& state : sequences_) {
        if (state->handle && state->owner.Get() == &owner) SequenceHandle(state).Stop();
    }
}

void Scheduler::SetWait(SequenceState& state, WaitKind kind, double seconds) {
    state.wait = kind;
    switch (kind) {
        case WaitKind::GameTime: state.due = time_.GameTime() + seconds; break;
        case WaitKind::RealTime: state.due = time_.RealTime() + seconds; break;
        case WaitKind::NextFrame: state.frame = time_.FrameCount(); break;
        case WaitKind::NextPhysicsStep: break;
    }
}

bool Scheduler::IsDue(const SequenceState& state) const {
    switch (state.wait) {
        case WaitKind::GameTime: return state.due <= time_.GameTime() + kDueEpsilon;
        case WaitKind::RealTime: return state.due <= time_.RealTime() + kDueEpsilon;
        case WaitKind::NextFrame: return time_.FrameCount() > state.frame;
        case WaitKind::NextPhysicsStep: return false;
    }
    return false;
}

void Scheduler::Resume(const std::shared_ptr<SequenceState>& state) {
    if (!state->owner) {
        state->handle.destroy();
        state->handle = {};
        return;
    }
    state->running = true;
    state->handle.resume();
    state->running = false;
    if (state->handle.done() || state->stopRequested) {
        state->handle.destroy();
        state->handle = {};
    }
}

void Scheduler::RunDue() {
    // Calls in order of their due time; a call may add or cancel others, so entries are
    // re-read by index after every call.
    const double now = time_.GameTime() + kDueEpsilon;
    std::vector<std::uint64_t> order;
    std::stable_sort(invocations_.begin(), invocations_.end(),
                     [](const Invocation& a, const Invocation& b) { return a.due < b.due; });
    for (const auto& invocation : invocations_) {
        if (!invocation.cancelled && invocation.due <= now) order.push_back(invocation.id);
    }
    for (std::uint64_t id : order) {
        auto find = [&] {
            return std::find_if(invocations_.begin(), invocations_.end(),
                                [&](const Invocation& i) { return i.id == id; });
        };
        for (auto it = find(); it != invocations_.end() && !it->cancelled && it->due <= now; it = find()) {
            if (!it->owner) {
                it->cancelled = true;
                break;
            }
            const bool repeats = it->period > 0.0;
            if (repeats) {
                it->due += it->period;
            } else {
                it->cancelled = true;
            }
            if (OwnerIsActive(it->owner)) {
                auto call = repeats ? it->call : std::move(it->call);
                call();
            }
            if (!repeats) break;
        }
    }
    std::erase_if(invocations_, [](const Invocation& i) { return i.cancelled; });

    auto waiting = sequences_;
    for (auto& state : waiting) {
        if (state->handle && !state->stopRequested && IsDue(*state)) Resume(state);
    }
    Reap();
}

void Scheduler::RunAfterPhysicsStep() {
    auto waiting = sequences_;
    for (auto& state : waiting) {
        if (state->handle && !state->stopRequested && state->wait == WaitKind::NextPhysicsStep) Resume(state);
    }
    Reap();
}

void Scheduler::Reap() {
    std::erase_if(sequences_, [](const std::shared_ptr<SequenceState>& s) { return !s->handle; });
}

}  // namespace gf
