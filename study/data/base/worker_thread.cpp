/*
 * Implements CWorkerThread's life cycle around the atomic state. Start sets 1 and launches a
 * thread that runs Run and then sets -1. Stop moves 1 to 0 and waits. The destructor asks and
 * joins. The thread-local tRunningWorker lets each entry point see whether it is being called from
 * the worker's own Run, where joining would be a self-join.
 */
#include "study/data/base/worker_thread.h"

#include <chrono>
#include <system_error>

#include "study/data/base/log_file.h"

namespace {

// Stop's poll step and the ceiling on any requested time-out.
constexpr int kStepMs = 50;
constexpr int kLongestWaitMs = 5000;

// The worker whose Run the calling thread is executing, if any.
thread_local const CWorkerThread* tRunningWorker = nullptr;

} // namespace

CWorkerThread::~CWorkerThread()
{
    if (!thread.joinable())
        return;
    if (tRunningWorker == this) {
        thread.detach(); // destroyed from its own Run: nobody is left to join it
        return;
    }
    int running = 1;
    // The exchange only turns a running 1 into 0, so a state already 0 or -1 stays as it is. The
    // join below then waits with no time limit.
    state.compare_exchange_strong(running, 0);
    JoinThread();
}

bool CWorkerThread::Start()
{
    // A state of 0 still counts as busy, because a stop was asked but Run has not ended.
    if (state.load() >= 0 || tRunningWorker == this)
        return false;
    JoinThread(); // a Run that ended by itself leaves its finished thread behind
    // The state is set before the thread exists, so Run's first poll already sees 1.
    state.store(1);
    try {
        // tRunningWorker is thread-local, so setting it here marks only the new thread. The state
        // is stored as -1 after Run even when Run did not set it.
        thread = std::thread([this] {
            tRunningWorker = this;
            Run();
            tRunningWorker = nullptr;
            state.store(-1);
        });
    } catch (const std::system_error&) {
        state.store(-1);
        return false;
    }
    return true;
}

int CWorkerThread::Stop(int timeoutMs)
{
    if (tRunningWorker == this) {
        int running = 1;
        state.compare_exchange_strong(running, 0);
        // Returns 0 without joining, since a thread cannot join itself.
        return 0;
    }
    if (!thread.joinable())
        return 0;
    if (state.load() < 0) {
        // Run has already ended by itself, so the join returns at once and nothing is logged.
        JoinThread();
        return 1;
    }

    int expected = 1;
    state.compare_exchange_strong(expected, 0);
    if (timeoutMs < 0 || timeoutMs > kLongestWaitMs)
        timeoutMs = kLongestWaitMs;
    int waited = 0;
    // The loop runs while waited <= timeoutMs, so it ends one step past the time-out. A time-out
    // of 300 polls until 350 ms; -1 polls until the 5000 ms ceiling.
    while (state.load() >= 0 && waited < kLongestWaitMs && waited <= timeoutMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
        waited += kStepMs;
    }
    if (state.load() >= 0)
        LogPrintf(theLogFile, "Worker thread did not stop within %d ms; waiting for it to end", waited);
    JoinThread();
    state.store(-1);
    return 1;
}

void CWorkerThread::JoinThread()
{
    if (thread.joinable())
        thread.join();
}
