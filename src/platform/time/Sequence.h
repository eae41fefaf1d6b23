#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace gf {

class Component;
class Scheduler;
struct SequenceState;

namespace detail {
/// A sequence's coroutine frame: in its component's world recycler, or (owner null) the heap.
void* TakeSequenceFrame(const Component* owner, std::size_t size);
void GiveSequenceFrame(void* frame) noexcept;
}  // namespace detail

/// A timed sequence: a coroutine that runs in steps across frames.
///     Sequence EndSequence() { SendOffSound(); co_await Wait(1.2f); ShowDialog(); }
/// Start one with Component::StartSequence; it runs at once up to its first wait. It belongs to
/// its component and stops when that component's object is deactivated or destroyed.
class Sequence {
public:
    struct promise_type {
        SequenceState* state = nullptr;

        // A component's own sequence (its first parameter is the component) keeps its frame in
        // the world's recycled memory; any other coroutine uses the heap.
        template <class Owner, class... Args>
            requires std::is_base_of_v<Component, Owner>
        static void* operator new(std::size_t size, Owner& owner, Args&...) {
            return detail::TakeSequenceFrame(&owner, size);
        }
        static void* operator new(std::size_t size) { return detail::TakeSequenceFrame(nullptr, size); }
        static void operator delete(void* frame) noexcept { detail::GiveSequenceFrame(frame); }

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Sequence& operator=(Sequence&&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    /// Hands the coroutine over to whoever will run it.
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Sequence(Handle h) : handle_(h) {}
    Handle handle_;
};

/// What a suspended sequence waits for.
enum class WaitKind : std::uint8_t { GameTime, RealTime, NextFrame, NextPhysicsStep };

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const;
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits this many seconds of game time (frozen while the time scale is 0).
inline detail::WaitAwaiter Wait(double seconds) { return {WaitKind::GameTime, seconds}; }
/// Waits this many seconds of real time, whatever the time scale.
inline detail::WaitAwaiter WaitRealtime(double seconds) { return {WaitKind::RealTime, seconds}; }
/// Resumes in the next frame.
inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0.0}; }
/// Resumes right after the next physics step.
inline detail::WaitAwaiter NextPhysicsStep() { return {WaitKind::NextPhysicsStep, 0.0}; }

/// Stops a running sequence; reads as not running once the sequence has ended or been stopped.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<SequenceState> state) : state_(std::move(state)) {}
    bool IsRunning() const;
    void Stop();

private:
    std::weak_ptr<SequenceState> state_;
};

}  // namespace gf
