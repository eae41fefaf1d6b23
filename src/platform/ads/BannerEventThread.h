#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace gf {

/// The banner network's own thread, on which its event handlers run, as a real SDK's do.
/// Post queues a call; WaitIdle blocks until every posted call has returned, which the
/// network does at the start of each frame so that what the handlers asked for is taken up
/// at the same frame in every run.
class BannerEventThread {
public:
    BannerEventThread();
    ~BannerEventThread();
    BannerEventThread(const BannerEventThread&) = delete;
    BannerEventThread& operator=(const BannerEventThread&) = delete;

    void Post(std::function<void()> call);
    void WaitIdle();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace gf
