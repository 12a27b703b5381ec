#pragma once
// A thread of its own that runs one job at a time: the caller starts a job, goes on with its own
// work, and waits for the job before it starts the next one (or before it reads what the job
// wrote). The thread starts with the object and ends with it, after the job running then.

#include "platform/processors.h"

#include "pivra/core_export.h"
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace pivra {

class PIVRA_CORE_EXPORT TBackgroundJob {
public:
    TBackgroundJob() : FThread([this] { Run(); }) {}
    ~TBackgroundJob() {
        Wait();
        {
            const std::lock_guard<std::mutex> guard(FLock);
            FStop = true;
        }
        FChanged.notify_all();
        FThread.join();
    }
    TBackgroundJob(const TBackgroundJob&) = delete;
    TBackgroundJob& operator=(const TBackgroundJob&) = delete;

    // Starts Job; the job started before must have been waited for.
    void Start(std::function<void()> Job) {
        {
            const std::lock_guard<std::mutex> guard(FLock);
            FJob = std::move(Job);
            FBusy = true;
        }
        FChanged.notify_all();
    }
    // Waits for the job started last (at once when none runs); what it raised, if anything.
    std::exception_ptr Wait() {
        std::unique_lock<std::mutex> lock(FLock);
        FChanged.wait(lock, [this] { return !FBusy; });
        return std::exchange(FFailure, nullptr);
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(FLock);
        for (;;) {
            FChanged.wait(lock, [this] { return FJob || FStop; });
            if (!FJob) return;
            const std::function<void()> job = std::exchange(FJob, nullptr);
            lock.unlock();
            std::exception_ptr failure;
            try {
                job();
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            FFailure = failure;
            FBusy = false;
            FChanged.notify_all();
        }
    }

    std::mutex FLock;
    std::condition_variable FChanged;
    std::function<void()> FJob; // the job to start; empty once taken
    bool FBusy = false;         // a job was started and has not ended
    bool FStop = false;
    std::exception_ptr FFailure;
    std::thread FThread; // last: started once the rest is set up
};

} // namespace pivra
