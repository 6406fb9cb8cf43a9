#include "base/DravinThreadBase.h"

#include <chrono>
#include <new>
#include <thread>

// The worker sleeps in real time: the headless virtual clock belongs to the
// UI thread.
namespace {
void SleepMs(int32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
} // namespace

CDravinThreadBase::~CDravinThreadBase() {
    std::atomic<int32_t>* done = doneFlag.load();
    if (done != nullptr)
        done->store(1);
}

int32_t CDravinThreadBase::Launch(CDravinThreadBase* thread) {
    if (thread == nullptr)
        return 0;
    std::thread worker;
    try {
        worker = std::thread([thread] {
            thread->InitInstance();
            thread->ExitInstance();
            delete thread;
        });
    } catch (...) {
        // The platform refused a thread: the program goes on without it.
        delete thread;
        return 0;
    }
    worker.detach();
    return 1;
}

int32_t CDravinThreadBase::Start() {
    startRequested.store(1);
    return 1;
}

void CDravinThreadBase::Stop(std::atomic<int32_t>* done) {
    doneFlag.store(done);
    // Before the stop is seen: once it is, the object may be gone.
    OnStopRequested();
    stopRequested.store(1);
}

int32_t CDravinThreadBase::InitInstance() {
    while (startRequested.load() == 0 && stopRequested.load() == 0)
        SleepMs(10);
    if (stopRequested.load() == 0)
        OnStart();
    while (stopRequested.load() == 0) {
        std::this_thread::yield();
        Step();
    }
    OnStop();
    return 0;
}

void CDravinThreadBase::Step() {
    SleepMs(100);
}
