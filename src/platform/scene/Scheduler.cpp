/*
 * Runs delayed and repeating calls and coroutine sequences from fixed points of the frame. A
 * suspending sequence reaches SetWait, which records what it waits for; later passes walk a copy
 * of the sequence list, resume the entries whose wait has ended and reap the finished ones. Calls
 * sit in one list ordered by due time and are looked up by id, since a running call may add or
 * cancel others. A null handle in the shared state marks a sequence as over, for the scheduler and
 * for handles held outside.
 */
#include "platform/scene/Scheduler.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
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

// The coroutine frame comes from the recycler of the owner's world; without an owner TakeStamped
// is given a null recycler.
void* detail::TakeSequenceFrame(const Component* owner, std::size_t size) {
    return TakeStamped(owner ? owner->GetWorld().Storage().get() : nullptr, size);
}

void detail::GiveSequenceFrame(void* frame) noexcept { GiveStamped(frame); }

// Nothing is rethrown, so the coroutine goes on to its final suspend point and ends as if it had
// returned.
void Sequence::promise_type::unhandled_exception() { ReportMisuse("an exception escaped a timed sequence"); }

void detail::WaitAwaiter::await_suspend(Sequence::Handle handle) const {
    // Start sets this pointer before the first resume, so it is valid at a sequence's very first
    // wait.
    SequenceState* state = handle.promise().state;
    state->scheduler->SetWait(*state, kind, seconds);
}

// False as soon as a stop is requested, even while the sequence is still executing towards its
// next suspension.
bool SequenceHandle::IsRunning() const {
    auto state = state_.lock();
    return state && state->handle && !state->stopRequested;
}

void SequenceHandle::Stop() {
    auto state = state_.lock();
    if (!state || !state->handle) return;
    // A coroutine must be suspended to be destroyed. When a sequence stops itself, directly or
    // through code it calls, only the flag is set, and Resume destroys the frame once control is
    // back.
    if (state->running) {
        state->stopRequested = true;
        return;
    }
    state->handle.destroy();
    state->handle = {};
}

Scheduler::Scheduler(const Time& time, std::shared_ptr<BlockRecycler> storage)
    : time_(time), storage_(std::move(storage)) {
    sequences_.reserve(kSequencesAhead);
    waiting_.reserve(kSequencesAhead);
}

Scheduler::~Scheduler() {
    for (auto& state : sequences_) {
        if (state->handle) state->handle.destroy();
    }
}

// A negative delay counts as zero. At game time 10, a delay of 2 and a period of 0.5 give due
// times 12, 12.5, 13 and so on.
void Scheduler::Invoke(Component& owner, std::function<void()> call, double delay, double period) {
    invocations_.push_back({Ref<Component>(owner), &owner, std::make_shared<const std::function<void()>>(std::move(call)),
                            time_.GameTime() + std::max(delay, 0.0), period, nextInvocationId_++});
}

void Scheduler::CancelInvokes(const Component& owner) {
    for (auto& invocation : invocations_) {
        // Only flagged here, because this may be called from inside a call that RunDue is running;
        // RunDue erases flagged entries when its loop is over.
        if (invocation.ownerKey == &owner) invocation.cancelled = true;
    }
}

bool Scheduler::HasInvokes(const Component& owner) const {
    return std::any_of(invocations_.begin(), invocations_.end(),
                       [&](const Invocation& i) { return i.ownerKey == &owner && !i.cancelled; });
}

SequenceHandle Scheduler::Start(Component& owner, Sequence sequence) {
    auto state = std::allocate_shared<SequenceState>(RecyclingAllocator<SequenceState>(storage_));
    state->handle = sequence.Release();
    state->owner = Ref<Component>(owner);
    state->scheduler = this;
    state->handle.promise().state = state.get();
    // Listed before the first resume, so that StopSequences called from the sequence's own body
    // finds it. One that ends before its first wait stays listed, with a null handle, until the
    // next Reap.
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
        // Remembering the frame keeps a wait set during frame 7 from ending in frame 7: IsDue
        // needs a count of at least 8.
        case WaitKind::NextFrame: state.frame = time_.FrameCount(); break;
        case WaitKind::NextPhysicsStep: break;
    }
}

bool Scheduler::IsDue(const SequenceState& state) const {
    switch (state.wait) {
        // Ten frames of 0.1 s add up to 0.9999999999999999, and with the epsilon a wait due at 1.0
        // still ends on the tenth.
        case WaitKind::GameTime: return state.due <= time_.GameTime() + kDueEpsilon;
        case WaitKind::RealTime: return state.due <= time_.RealTime() + kDueEpsilon;
        case WaitKind::NextFrame: return time_.FrameCount() > state.frame;
        // Never due here, so RunDue passes these by; RunAfterPhysicsStep picks them by their wait
        // kind alone.
        case WaitKind::NextPhysicsStep: return false;
    }
    return false;
}

void Scheduler::Resume(const std::shared_ptr<SequenceState>& state) {
    // With the owner gone the frame is destroyed without being resumed, so the body never runs on
    // against a dead component.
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
    std::vector<std::uint64_t>& order = dueOrder_;
    order.clear();
    // Sorting comes first so that the ids are collected in due order. Calls added while these run
    // are not in the collected list and wait for the next RunDue.
    SortByDue();
    for (const auto& invocation : invocations_) {
        if (!invocation.cancelled && invocation.due <= now) order.push_back(invocation.id);
    }
    for (std::uint64_t id : order) {
        auto find = [&] {
            return std::find_if(invocations_.begin(), invocations_.end(),
                                [&](const Invocation& i) { return i.id == id; });
        };
        // A repeating call catches up on missed turns: due at 10 with period 0.5, at game time
        // 11.2 it runs for 10, 10.5 and 11 and is left due at 11.5.
        for (auto it = find(); it != invocations_.end() && !it->cancelled && it->due <= now; it = find()) {
            if (!it->owner) {
                it->cancelled = true;
                break;
            }
            const bool repeats = it->period > 0.0;
            // The entry is updated before the call runs, as the iterator may be invalid
            // afterwards. Adding the period to the old due time, not to the current time, keeps
            // the rhythm free of frame jitter.
            if (repeats) {
                it->due += it->period;
            } else {
                it->cancelled = true;
            }
            // A turn that falls while the owner is inactive is used up, not postponed: the due
            // time has already moved on, or the single call is already cancelled.
            if (OwnerIsActive(it->owner)) {
                // The call may add invocations and so move this one: hold the call itself.
                const std::shared_ptr<const std::function<void()>> call = it->call;
                (*call)();
            }
            if (!repeats) break;
        }
    }
    std::erase_if(invocations_, [](const Invocation& i) { return i.cancelled; });

    ResumeWaiting([this](const SequenceState& state) { return IsDue(state); });
}

void Scheduler::RunAfterPhysicsStep() {
    ResumeWaiting([](const SequenceState& state) { return state.wait == WaitKind::NextPhysicsStep; });
}

void Scheduler::SortByDue() {
    // Insertion sort: stable like std::stable_sort but without its buffer, and the list is
    // nearly in order already (only the calls just run have moved on).
    for (std::size_t i = 1; i < invocations_.size(); ++i) {
        for (std::size_t j = i; j > 0 && invocations_[j].due < invocations_[j - 1].due; --j) {
            std::swap(invocations_[j], invocations_[j - 1]);
        }
    }
}

template <class Ready>
void Scheduler::ResumeWaiting(Ready ready) {
    // Sequences started by the ones resumed wait for the next pass.
    const std::size_t first = waiting_.size();
    // The copy lets resumed sequences add to sequences_ freely. Starting at `first` keeps a pass
    // begun inside another from touching the outer one's entries.
    waiting_.insert(waiting_.end(), sequences_.begin(), sequences_.end());
    const std::size_t last = waiting_.size();
    for (std::size_t i = first; i < last; ++i) {
        const std::shared_ptr<SequenceState> state = waiting_[i];
        // Checked again for each entry, since a sequence resumed earlier in this pass may have
        // stopped this one.
        if (state->handle && !state->stopRequested && ready(*state)) Resume(state);
    }
    waiting_.resize(first);
    Reap();
}

void Scheduler::Reap() {
    std::erase_if(sequences_, [](const std::shared_ptr<SequenceState>& s) { return !s->handle; });
}

}  // namespace gf
