#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/BlockRecycler.h"
#include "platform/base/Handle.h"
#include "platform/time/Sequence.h"

namespace gf {

class Component;
class Time;

/// The state of one started sequence, owned by the scheduler.
struct SequenceState {
    Sequence::Handle handle;
    Ref<Component> owner;
    WaitKind wait = WaitKind::NextFrame;
    double due = 0.0;        ///< game or real time at which a timed wait ends
    std::int64_t frame = 0;  ///< frame in which a NextFrame wait was set
    bool running = false;    ///< inside resume() right now
    bool stopRequested = false;
    Scheduler* scheduler = nullptr;
};

/// Repeating calls and timed sequences of one world. Everything runs on the main thread,
/// from fixed points of the frame: RunDue after the update hooks, RunAfterPhysicsStep
/// after each physics step.
class Scheduler {
public:
    /// Sequences' records live in `storage`, the world's recycler.
    Scheduler(const Time& time, std::shared_ptr<BlockRecycler> storage);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Calls `call` after `delay` seconds of game time, then every `period` seconds
    /// (period <= 0: once). Calls are skipped while the owner's object is inactive.
    void Invoke(Component& owner, std::function<void()> call, double delay, double period);
    /// Cancels every repeating or delayed call of this component.
    void CancelInvokes(const Component& owner);
    bool HasInvokes(const Component& owner) const;

    /// Takes the sequence over and runs it up to its first wait.
    SequenceHandle Start(Component& owner, Sequence sequence);
    /// Stops every sequence of this component.
    void StopSequences(const Component& owner);
    std::size_t RunningSequenceCount() const { return sequences_.size(); }

    /// Runs the calls and resumes the sequences whose time has come.
    void RunDue();
    /// Resumes sequences waiting for a physics step.
    void RunAfterPhysicsStep();

    /// Called by a sequence's awaiter as it suspends.
    void SetWait(SequenceState& state, WaitKind kind, double seconds);

private:
    struct Invocation {
        Ref<Component> owner;
        const Component* ownerKey;
        std::shared_ptr<const std::function<void()>> call;
        double due;
        double period;
        std::uint64_t id;
        bool cancelled = false;
    };

    bool IsDue(const SequenceState& state) const;
    void SortByDue();
    /// Resumes the sequences for which `ready` holds, then drops the finished ones.
    template <class Ready>
    void ResumeWaiting(Ready ready);
    void Resume(const std::shared_ptr<SequenceState>& state);
    void Reap();

    const Time& time_;
    std::shared_ptr<BlockRecycler> storage_;
    std::vector<Invocation> invocations_;
    std::vector<std::shared_ptr<SequenceState>> sequences_;
    // Kept between frames so that their memory is reused.
    std::vector<std::uint64_t> dueOrder_;
    std::vector<std::shared_ptr<SequenceState>> waiting_;
    /// Sequences there is room for from the start.
    static constexpr std::size_t kSequencesAhead = 64;
    std::uint64_t nextInvocationId_ = 0;
};

}  // namespace gf
