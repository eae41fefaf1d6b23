/*
 * Runs posted calls one at a time, in posting order, on a single worker. One mutex guards the
 * queue and both flags; calls themselves run with it released.
 */
#include "platform/ads/BannerEventThread.h"

namespace gf {

BannerEventThread::BannerEventThread() : thread_([this] { Run(); }) {}

BannerEventThread::~BannerEventThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    // Returns only after calls still queued have run, since Run exits on an empty queue.
    thread_.join();
}

void BannerEventThread::Post(std::function<void()> call) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(call));
    }
    wake_.notify_one();
}

void BannerEventThread::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void BannerEventThread::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping with nothing left to deliver
        std::function<void()> call = std::move(queue_.front());
        queue_.pop_front();
        // Set before unlocking, so WaitIdle does not take an emptied queue for a finished call.
        busy_ = true;
        lock.unlock();
        call();
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

}  // namespace gf
