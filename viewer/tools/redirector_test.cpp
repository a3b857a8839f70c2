/*
 * Tests CRedirector with /bin/sh scripts as children, using a Recorder that collects what the
 * callbacks deliver under its mutex and wakes waiters on its condition variable. The cases cover
 * binary output in several chunks, each with its length and a NUL after it; output from a child
 * that exits at once; failing writes and a missing program; Close from inside a callback; a child
 * that ignores the end of its input; and a reader that stays stuck. ProcessGone polls /proc to
 * learn whether a child has been reaped.
 */
#include "viewer/tools/redirector.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace std::chrono_literals;

// Fake children are /bin/sh scripts; the recorder keeps what the reader delivered.
struct Recorder : CRedirector {
    std::mutex mutex;
    std::condition_variable changed;
    std::string out;
    std::vector<std::size_t> sizes;
    bool allNulTerminated = true;
    std::vector<std::string> statuses;
    int exits = 0;
    std::function<void()> onChunk; // reader thread, after the chunk is recorded

    // The stuck-reader test shortens readerWait, so Close gives up quickly.
    explicit Recorder(std::chrono::milliseconds wait = 5000ms) { readerWait = wait; }
    // The overrides that use this Recorder's members must not run after it is gone, so the link is
    // closed here rather than in the base destructor.
    ~Recorder() override { CloseLink(0ms); }

    bool Run(const std::string& script, const std::vector<std::string>& args = {})
    {
        // "sh" becomes $0, so args start at $1; Run("cat \"$1\"", {file}) runs sh -c 'cat "$1"' sh
        // file.
        std::vector<std::string> argv = {"/bin/sh", "-c", script, "sh"};
        argv.insert(argv.end(), args.begin(), args.end());
        return Open(argv);
    }
    template <class Done>
    bool WaitFor(Done done, std::chrono::milliseconds limit = 5s)
    {
        std::unique_lock lock(mutex);
        // The predicate form of wait_for returns the predicate's value, so false means done never
        // held within limit.
        return changed.wait_for(lock, limit, done);
    }

protected:
    void OnStdOut(const char* text, std::size_t length) override
    {
        {
            std::lock_guard lock(mutex);
            out.append(text, length);
            sizes.push_back(length);
            // Reads one byte past the chunk, relying on the NUL that CRedirector promises after
            // it.
            allNulTerminated = allNulTerminated && text[length] == '\0';
        }
        changed.notify_all();
        // Called without mutex held, because a callback that locks rec.mutex would otherwise
        // deadlock on the non-recursive mutex.
        if (onChunk)
            onChunk();
    }
    void OnStatus(const char* text) override
    {
        std::lock_guard lock(mutex);
        // Sends no notification; tests read statuses only after Open or Close has returned on
        // their own thread.
        statuses.emplace_back(text);
    }
    void OnChildExit(int) override
    {
        {
            std::lock_guard lock(mutex);
            ++exits;
        }
        changed.notify_all();
    }
};

bool ProcessGone(int pid, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // On Linux /proc/<pid> stays until the child is reaped, even as a zombie, so its absence means
    // the child was reaped.
    while (std::filesystem::exists("/proc/" + std::to_string(pid))) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

TEST(Redirector, OutputArrivesWholeInChunksWithTheirLengthsAlsoFromAChildThatExitsAtOnce)
{
    test_support::TempFolder temp;
    std::string bytes;
    for (int i = 0; i < 100000; ++i)
        bytes += static_cast<char>(i * 7 % 256); // NULs included
    const std::string file = temp / "bytes.bin";
    test_support::WriteFileBytes(file, bytes);

    Recorder big;
    ASSERT_TRUE(big.Run("cat \"$1\"", {file}));
    // OnChildExit comes after the last output, so waiting for it makes out complete.
    ASSERT_TRUE(big.WaitFor([&] { return big.exits == 1; }));
    {
        std::lock_guard lock(big.mutex);
        EXPECT_EQ(big.out, bytes);
        EXPECT_GT(big.sizes.size(), 1u);
        EXPECT_TRUE(big.allNulTerminated);
    }

    // Written and gone before the reader first looks.
    Recorder quick;
    ASSERT_TRUE(quick.Run("printf 'last words'"));
    ASSERT_TRUE(quick.WaitFor([&] { return quick.exits == 1; }));
    std::lock_guard lock(quick.mutex);
    EXPECT_EQ(quick.out, "last words");
}

TEST(Redirector, WritingToAGoneChildAndStartingAMissingProgramFailCleanly)
{
    Recorder gone;
    ASSERT_TRUE(gone.Run("exit 0"));
    ASSERT_TRUE(gone.WaitFor([&] { return gone.exits == 1; }));
    const std::string block(1 << 17, 'x'); // more than a pipe holds
    // 131072 bytes cannot all fit in the pipe, so the write fails on the gone reader rather than
    // filling a buffer.
    EXPECT_FALSE(gone.Write(block.data(), block.size()));
    EXPECT_FALSE(gone.Write("x", 1));

    Recorder missing;
    EXPECT_FALSE(missing.Open({"/nonexistent/gnugo", "--mode", "gmp"}));
    // The missing file gives error 2, which is "2" in hex as well.
    EXPECT_EQ(missing.statuses, std::vector<std::string>{"Redirect console error: 2\r\n"});
    EXPECT_FALSE(missing.Write("x", 1));
    EXPECT_EQ(missing.ChildPid(), -1);
}

TEST(Redirector, CloseInsideACallbackReturnsAndTheChildEnds)
{
    Recorder rec;
    bool closed = false;
    rec.onChunk = [&] {
        rec.Close();
        std::lock_guard lock(rec.mutex);
        closed = true;
        rec.changed.notify_all();
    };
    // cat keeps the child alive until its input closes, so its end shows that Close closed that
    // input.
    ASSERT_TRUE(rec.Run("echo hello; cat > /dev/null"));
    const int pid = rec.ChildPid();
    ASSERT_TRUE(rec.WaitFor([&] { return closed; }));
    EXPECT_TRUE(ProcessGone(pid, 3s)); // cat saw its input end
    EXPECT_FALSE(rec.Write("x", 1));
}

TEST(Redirector, AChildThatIgnoresTheEndOfItsInputIsEndedAfterClose)
{
    Recorder rec;
    // HUP is ignored and stdin is never read, so only the SIGTERM after endGrace ends this child.
    ASSERT_TRUE(rec.Run("trap '' HUP; echo ready; while :; do sleep 0.05; done"));
    ASSERT_TRUE(rec.WaitFor([&] { return rec.out == "ready\n"; }));
    const int pid = rec.ChildPid();
    const auto closing = std::chrono::steady_clock::now();
    rec.Close();
    // Close must not wait out the 2 s grace itself; ProcessGone's 3 s covers the grace plus
    // SIGTERM.
    EXPECT_LT(std::chrono::steady_clock::now() - closing, 1s);
    EXPECT_TRUE(ProcessGone(pid, 3s));
    EXPECT_EQ(rec.exits, 0); // a closed link reports nothing more
}

TEST(Redirector, AReaderThatDoesNotEndIsReportedAndLeftToEndByItself)
{
    Recorder rec(200ms);
    std::mutex gate;
    std::condition_variable opened;
    bool inside = false;
    bool letGo = false;
    rec.onChunk = [&] {
        std::unique_lock lock(gate);
        inside = true;
        opened.notify_all();
        // Holds the reader inside the callback until the test sets letGo.
        opened.wait(lock, [&] { return letGo; });
    };
    ASSERT_TRUE(rec.Run("echo hello; cat > /dev/null"));
    const int pid = rec.ChildPid();
    {
        std::unique_lock lock(gate);
        // Close must run only once the reader is stuck, or it would not have to give up.
        ASSERT_TRUE(opened.wait_for(lock, 5s, [&] { return inside; }));
    }
    rec.Close();
    EXPECT_EQ(rec.statuses, std::vector<std::string>{"The redir thread is dead\r\n"});
    // The pipes went to KeepForever, so the redirector has none left to write to.
    EXPECT_FALSE(rec.Write("x", 1));
    {
        std::lock_guard lock(gate);
        letGo = true;
    }
    opened.notify_all();
    // Out of the callback, the reader ends and the child, whose input is closed, is reaped.
    EXPECT_TRUE(ProcessGone(pid, 3s));
}

} // namespace
