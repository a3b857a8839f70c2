#pragma once
// A worker thread that stops cooperatively.
#include <atomic>
#include <thread>

// Runs the object's own Run on a thread of its own. state: -1 stopped, 1 running, 0 stop requested.
// Run polls the state, lets every blocking wait wake on a stop, and ends with state -1.
// A derived class (or its owner) calls Stop in its own destructor: the base destructor only joins.
class CWorkerThread {
public:
    CWorkerThread() = default;
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;
    virtual ~CWorkerThread();

    // False while running or stopping, or when no thread could be made (state -1 then).
    bool Start();
    // Asks Run to end and waits in 50 ms steps up to the time-out (-1: 5000 ms). A Run that has not
    // ended by then is logged and waited for; threads are never killed. On the worker's own thread
    // it only asks and returns.
    virtual int Stop(int timeoutMs);

    // Read by Run as its run flag, and handed to downloads as theirs.
    std::atomic<int> state{-1};

protected:
    virtual int Run() = 0;

private:
    void JoinThread();

    std::thread thread;
};
