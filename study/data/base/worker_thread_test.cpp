/*
 * Tests CWorkerThread with a TestWorker whose Run body each test supplies. The tests cover
 * restarts, a Run that ends by itself, one that ignores the stop request, Stop called inside Run,
 * and a worker never started. A capture class redirects the program log, and two tests check
 * CLock's reentry and exclusion.
 */
#include "study/data/base/worker_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "study/data/base/lock.h"
#include "study/data/base/log_file.h"
#include "study/data/base/test_folder.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A worker whose Run is given by the test; it stops itself in its own destructor, as every
// derived worker does.
class TestWorker : public CWorkerThread {
public:
    explicit TestWorker(std::function<void(TestWorker&)> body) : body_(std::move(body)) {}
    // Stopping here, before body_ and the counters are destroyed, ends Run while they still exist.
    ~TestWorker() override { Stop(-1); }

    std::atomic<int> runs{0};
    std::atomic<bool> stopReturned{false};

protected:
    int Run() override
    {
        ++runs;
        body_(*this);
        // Run sets -1 itself, as the base class requires. The thread wrapper in Start stores -1
        // again afterwards.
        state = -1;
        return 0;
    }

private:
    std::function<void(TestWorker&)> body_;
};

// Runs until asked to stop, looking at the state every 5 ms.
void PollUntilStopped(TestWorker& worker)
{
    // Testing > 0 rather than >= 0 makes a stop request, state 0, end the loop.
    while (worker.state > 0)
        std::this_thread::sleep_for(5ms);
}

long long MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Points the program log at a temporary file for one test.
class LogCapture {
public:
    LogCapture() { theLogFile.SetPath(folder_ / "log.txt"); }
    ~LogCapture() { theLogFile.SetPath(""); }
    int Lines() const
    {
        const std::string text = folder_.Get("log.txt");
        int lines = 0;
        // Counts "\r\n" pairs in the log file. The logging test expects exactly one.
        for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
            ++lines;
        return lines;
    }

private:
    TestFolder folder_;
};

TEST(WorkerThreadTest, StartsOnceWhileRunningAndAgainAfterStopping)
{
    TestWorker worker(PollUntilStopped);
    EXPECT_EQ(worker.state, -1);
    ASSERT_TRUE(worker.Start());
    // A second Start while the state is 1 is refused and does not launch a second Run.
    EXPECT_FALSE(worker.Start());
    EXPECT_EQ(worker.state, 1);

    const auto start = Clock::now();
    worker.Stop(-1);
    EXPECT_LT(MillisecondsSince(start), 1000); // ended long before the 5 s cap
    EXPECT_EQ(worker.state, -1);

    ASSERT_TRUE(worker.Start());
    worker.Stop(-1);
    EXPECT_EQ(worker.runs, 2);
}

TEST(WorkerThreadTest, RunThatEndsByItselfCanBeStartedAgain)
{
    TestWorker worker([](TestWorker&) {});
    ASSERT_TRUE(worker.Start());
    // Here Run ends without any Stop. The state reaches -1, but the finished thread is still
    // joinable.
    while (worker.state >= 0)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(worker.Start()); // joins the finished thread first
    while (worker.state >= 0)
        std::this_thread::sleep_for(1ms);
    const auto start = Clock::now();
    // The thread is joinable and the state is -1, so Stop only joins and returns without polling.
    worker.Stop(300);
    EXPECT_LT(MillisecondsSince(start), 50); // nothing to wait for
    EXPECT_EQ(worker.runs, 2);
}

TEST(WorkerThreadTest, StopWaitsForARunThatIgnoresTheStateAndLogsIt)
{
    LogCapture log;
    // This body never looks at the state, so only its 1 s sleep ends it.
    TestWorker worker([](TestWorker&) { std::this_thread::sleep_for(1s); });
    ASSERT_TRUE(worker.Start());
    std::this_thread::sleep_for(20ms);
    const auto start = Clock::now();
    // Stop polls until 350 ms, logs once that the thread has not stopped, then joins until the
    // sleep finishes.
    worker.Stop(300);
    const auto waited = MillisecondsSince(start);
    EXPECT_GE(waited, 900); // not abandoned after 350 ms
    EXPECT_LT(waited, 3000);
    EXPECT_EQ(worker.state, -1);
    EXPECT_EQ(worker.runs, 1);
    EXPECT_EQ(log.Lines(), 1);
}

TEST(WorkerThreadTest, StopInsideRunOnlyAsks)
{
    std::atomic<long long> stopTook{-1};
    std::atomic<int> stateAfterStop{99};
    TestWorker worker([&](TestWorker& self) {
        const auto start = Clock::now();
        // From inside Run, Stop only turns the state from 1 into 0 and returns, which is why it
        // takes well under 50 ms.
        self.Stop(-1);
        stopTook = MillisecondsSince(start);
        stateAfterStop = self.state.load();
        std::this_thread::sleep_for(100ms); // still running when the test thread stops it
    });
    ASSERT_TRUE(worker.Start());
    while (stopTook < 0)
        std::this_thread::sleep_for(1ms);
    EXPECT_LT(stopTook, 50);
    EXPECT_EQ(stateAfterStop, 0);
    // The state is 0, not -1, so this Stop polls until the 100 ms sleep ends, then joins.
    worker.Stop(-1); // joins
    EXPECT_EQ(worker.state, -1);
    EXPECT_EQ(worker.runs, 1);
}

TEST(WorkerThreadTest, NeverStartedWorkerStopsAndDiesQuietly)
{
    const auto start = Clock::now();
    {
        TestWorker worker([](TestWorker&) {});
        // A thread that never started is not joinable, so Stop returns 0 at once. The destructor's
        // Stop(-1) and the base destructor do nothing either.
        EXPECT_EQ(worker.Stop(300), 0);
        EXPECT_EQ(worker.state, -1);
    }
    EXPECT_LT(MillisecondsSince(start), 50);
}

TEST(LockTest, ReentersOnOneThreadAndExcludesOthers)
{
    CLock lock;
    lock.Enter();
    lock.Enter(); // the room queues events while it handles them under the same lock
    std::atomic<bool> otherEntered{false};
    std::thread other([&] {
        lock.Enter();
        otherEntered = true;
        lock.Leave();
    });
    lock.Leave();
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(otherEntered); // still held once
    lock.Leave();
    other.join();
    EXPECT_TRUE(otherEntered);
}

TEST(LockTest, GuardsSharedDataAcrossWorkers)
{
    CLock lock;
    long long counter = 0;
    // counter is a plain integer, so only the lock keeps the final count at 40000 while both
    // workers increment it.
    auto body = [&](TestWorker&) {
        for (int i = 0; i < 20000; ++i) {
            lock.Enter();
            ++counter;
            lock.Leave();
        }
    };
    TestWorker a(body);
    TestWorker b(body);
    ASSERT_TRUE(a.Start());
    ASSERT_TRUE(b.Start());
    // These bodies never poll the state, so each Stop waits until the 20000 increments are done
    // and the thread can be joined.
    a.Stop(-1);
    b.Stop(-1);
    EXPECT_EQ(counter, 40000);
}

} // namespace
