/*
 * Tests CChildProcess against /bin/sh scripts through RecordingChild, which collects output chunks
 * under a mutex and wakes waiters on each chunk and on exit. The tests cover a start failure, the
 * chunking of a 1004-byte output, writes to a live and to a dead child, and Stop on an idle child
 * and on one that ignores SIGTERM.
 */
#include "study/room/child_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

class RecordingChild : public CChildProcess {
public:
    // Stopping here, while the overrides still exist, keeps callbacks from reaching a
    // half-destroyed object.
    ~RecordingChild() override { Stop(); }

    std::vector<std::string> Chunks()
    {
        std::lock_guard lock(mutex);
        return chunks;
    }
    std::string Output()
    {
        std::lock_guard lock(mutex);
        std::string all;
        for (const auto& chunk : chunks)
            all += chunk;
        return all;
    }
    bool WaitFor(const std::string& text)
    {
        std::unique_lock lock(mutex);
        // The joined output is rebuilt on each wake, so a text split across two chunks is still
        // found. The wait returns false after 5 s without it.
        return changed.wait_for(lock, 5s, [&] {
            std::string all;
            for (const auto& chunk : chunks)
                all += chunk;
            return all.find(text) != std::string::npos;
        });
    }
    int Exits()
    {
        std::lock_guard lock(mutex);
        return exits;
    }
    std::string started;
    // The first chunk that breaks the rule clears it for good.
    bool terminated = true; // every chunk at most 256 bytes and followed by a NUL

protected:
    // This is not under the mutex, because Start calls it on the test thread before the test reads
    // the field.
    void OnStarted(const char* commandLine) override { started = commandLine; }
    void OnStdout(const char* text, std::size_t length) override
    {
        std::lock_guard lock(mutex);
        // Reads the byte just past the chunk's length, which the class promises is a NUL.
        terminated = terminated && length <= 256 && text[length] == '\0';
        chunks.emplace_back(text, length);
        changed.notify_all();
    }
    void OnExit() override
    {
        std::lock_guard lock(mutex);
        ++exits;
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> chunks;
    int exits = 0;
};

// Polls /proc every 10 ms. It returns true once the process's entry is gone, which happens only
// after the process is reaped, and false once the limit passes.
bool ProcessGone(int pid, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::filesystem::exists("/proc/" + std::to_string(pid))) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

TEST(ChildProcess, AMissingProgramGivesOneUnableToStartText)
{
    RecordingChild child;
    EXPECT_EQ(child.Start({"/nonexistent/gnugo", "--mode", "gtp", "--quiet"}, 0), 0);
    // The whole failure text arrives as a single chunk.
    EXPECT_EQ(child.Chunks(), std::vector<std::string>{"Unable to start /nonexistent/gnugo --mode gtp --quiet\n"});
    EXPECT_EQ(child.IsRunning(), 0);
    EXPECT_TRUE(child.started.empty());
    child.Stop();
    // A child that never started gets no OnExit, even after Stop.
    EXPECT_EQ(child.Exits(), 0);
}

TEST(ChildProcess, ALargeOutputArrivesInNulTerminatedChunksOfAtMost256Bytes)
{
    RecordingChild child;
    // Builds 100 pieces of 10 bytes and prints the 1000 bytes in one printf. The cat then keeps
    // the child alive until Stop.
    const std::string script = "i=0; s=; while [ $i -lt 100 ]; do s=\"${s}abcdefghi$((i % 10))\"; i=$((i+1)); done; "
                               "printf %s \"$s\"; printf '|end'; cat > /dev/null";
    ASSERT_EQ(child.Start({"/bin/sh", "-c", script}, 0), 1);
    EXPECT_EQ(child.started, "/bin/sh -c " + script);
    EXPECT_EQ(child.IsRunning(), 1);
    ASSERT_TRUE(child.WaitFor("|end"));
    std::string expected;
    for (int i = 0; i < 100; ++i)
        expected += "abcdefghi" + std::to_string(i % 10);
    EXPECT_EQ(child.Output(), expected + "|end");
    // The 1004 bytes need at least 4 chunks of at most 256 bytes, since 3 × 256 = 768 is too few.
    EXPECT_GE(child.Chunks().size(), 4u);
    EXPECT_TRUE(child.terminated);
    child.Stop();
    EXPECT_EQ(child.IsRunning(), 0);
    EXPECT_EQ(child.Exits(), 1);
}

TEST(ChildProcess, WritesReachTheChildAndAWriteToADeadChildIsHarmless)
{
    RecordingChild child;
    ASSERT_EQ(child.Start({"/bin/sh", "-c", "read line; echo \"got $line\"; exit 0"}, 0), 1);
    EXPECT_FALSE(child.Write(""));
    EXPECT_TRUE(child.Write("hello\r\n"));
    ASSERT_TRUE(child.WaitFor("got hello"));
    // The child counts as ended once reaped; its exit handler runs after the last output is read.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (child.Exits() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(child.IsRunning(), 0);
    EXPECT_FALSE(child.Write("quit\r\n")); // EPIPE, not SIGPIPE: this process lives on
    // A 128 KiB write to the dead child also returns false rather than blocking.
    EXPECT_FALSE(child.Write(std::string(1 << 17, 'x')));
    EXPECT_EQ(child.Exits(), 1);
}

TEST(ChildProcess, StopEndsTheChildAtOnceAndMayBeRepeated)
{
    RecordingChild idle;
    idle.Stop(); // without Start
    idle.Stop();
    EXPECT_EQ(idle.IsRunning(), 0);

    RecordingChild child;
    // A child that neither reads nor ends, and ignores SIGTERM.
    ASSERT_EQ(child.Start({"/bin/sh", "-c", "trap '' TERM; echo \"pid $$.\"; while :; do sleep 1; done"}, 0), 1);
    ASSERT_TRUE(child.WaitFor("."));
    const std::string output = child.Output();
    // The script prints "pid N."; atoi reads the digits after the space and stops at the dot.
    const int pid = std::atoi(output.c_str() + output.find(' ') + 1);
    ASSERT_GT(pid, 0);
    const auto started = std::chrono::steady_clock::now();
    child.Stop();
    // This stays under 2 s although SIGTERM is ignored, because the SIGKILL after 1000 ms ends the
    // child.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    EXPECT_TRUE(ProcessGone(pid, 2s));
    child.Stop();
    EXPECT_EQ(child.IsRunning(), 0);
    // The second Stop gives no second OnExit.
    EXPECT_EQ(child.Exits(), 1);
}

} // namespace
