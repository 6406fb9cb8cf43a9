#pragma once
// A worker thread object: it starts running at once, waits for a start or a
// stop request, then repeats its step until asked to stop. When the body ends
// the object deletes itself and sets the stopping thread's done flag.
#include <atomic>
#include <cstdint>

class CDravinThreadBase {
public:
    CDravinThreadBase() = default;
    virtual ~CDravinThreadBase();
    CDravinThreadBase(const CDravinThreadBase&) = delete;
    CDravinThreadBase& operator=(const CDravinThreadBase&) = delete;

    // Runs the body of a new object on its own thread; the object then
    // belongs to that thread. 1 when the thread started; 0 deletes the object.
    static int32_t Launch(CDravinThreadBase* thread);

    int32_t Start();
    // done is set to 1 once the object is destroyed; the caller waits for it.
    void Stop(std::atomic<int32_t>* done);

protected:
    // The thread body; returns 0, so no message loop follows.
    virtual int32_t InitInstance();
    virtual int32_t ExitInstance() { return 0; }
    virtual void Step(); // default: sleep 100 ms
    virtual void OnStop() {}
    virtual void OnStart() {}
    // On the stopping thread, just before the stop is requested: a step that
    // waits on something else than the stop is woken here.
    virtual void OnStopRequested() {}

    int32_t IsStartRequested() const { return startRequested.load(); }
    int32_t IsStopRequested() const { return stopRequested.load(); }

private:
    std::atomic<int32_t> startRequested{0};
    std::atomic<int32_t> stopRequested{0};
    std::atomic<std::atomic<int32_t>*> doneFlag{nullptr};
};
