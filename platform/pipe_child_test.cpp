#include "platform/pipe_child.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using platform::PipeChild;
using Stream = PipeChild::Stream;

// What the reader delivered, in order.
struct Recorder {
    std::mutex mutex;
    std::condition_variable changed;
    std::string out;
    std::string err;
    std::vector<std::size_t> chunkSizes;
    bool allTerminated = true;
    int chunksAtExit = -1;
    std::optional<int> exitCode;

    PipeChild::ChunkHandler Chunks()
    {
        return [this](Stream stream, const char* text, std::size_t length) {
            std::lock_guard lock(mutex);
            (stream == Stream::Output ? out : err).append(text, length);
            chunkSizes.push_back(length);
            allTerminated = allTerminated && text[length] == '\0';
            changed.notify_all();
        };
    }
    PipeChild::ExitHandler Exit()
    {
        return [this](int code) {
            std::lock_guard lock(mutex);
            exitCode = code;
            chunksAtExit = static_cast<int>(chunkSizes.size());
            changed.notify_all();
        };
    }
    bool WaitForExit(std::chrono::milliseconds limit = 5s)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, [this] { return exitCode.has_value(); });
    }
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds limit = 5s)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, [&] { return out.find(text) != std::string::npos; });
    }
};

std::vector<std::string> Shell(const std::string& script)
{
    return {"/bin/sh", "-c", script};
}

bool ProcessGone(int pid, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const std::string path = "/proc/" + std::to_string(pid);
    while (std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

std::filesystem::path TempFile(const std::string& stem)
{
    return std::filesystem::temp_directory_path() /
           (stem + "_" + std::to_string(::getpid()) + "_" + std::to_string(std::rand()));
}

TEST(PipeChild, DeliversEveryByteOnceInBoundedNulTerminatedChunksBeforeTheExit)
{
    // 1,000 bytes printed at once, and some standard error after them.
    Recorder rec;
    PipeChild child;
    ASSERT_TRUE(child.Start(Shell("i=0; s=; while [ $i -lt 100 ]; do s=\"${s}0123456789\"; i=$((i+1)); done; "
                                  "printf %s \"$s\"; printf oops >&2; exit 3"),
                            256, rec.Chunks(), rec.Exit()));
    ASSERT_TRUE(rec.WaitForExit());
    std::string expected;
    for (int i = 0; i < 100; ++i)
        expected += "0123456789";
    std::lock_guard lock(rec.mutex);
    EXPECT_EQ(rec.out, expected);
    EXPECT_EQ(rec.err, "oops");
    EXPECT_TRUE(rec.allTerminated);
    EXPECT_GE(rec.chunkSizes.size(), 5u); // 1,004 bytes need at least five chunks of 256
    for (std::size_t size : rec.chunkSizes)
        EXPECT_LE(size, 256u);
    EXPECT_EQ(rec.chunksAtExit, static_cast<int>(rec.chunkSizes.size()));
    EXPECT_EQ(rec.exitCode, 3);
    EXPECT_FALSE(child.IsRunning());
}

TEST(PipeChild, OutputWrittenJustBeforeTheExitArrivesBeforeTheExit)
{
    // Closing the input lets a filter finish: its last line comes after it has read everything.
    Recorder rec;
    PipeChild child;
    ASSERT_TRUE(child.Start(Shell("while read line; do echo \"got $line\"; done; echo last; exit 0"), 4096,
                            rec.Chunks(), rec.Exit()));
    EXPECT_TRUE(child.Write("one\n"));
    ASSERT_TRUE(rec.WaitForOutput("got one\n"));
    EXPECT_TRUE(child.IsRunning());
    child.CloseInput();
    EXPECT_FALSE(child.Write("two\n")); // input already closed
    ASSERT_TRUE(rec.WaitForExit());
    std::lock_guard lock(rec.mutex);
    EXPECT_EQ(rec.out, "got one\nlast\n");
    EXPECT_EQ(rec.exitCode, 0);
}

TEST(PipeChild, WriteToADeadChildReturnsFalseAndThisProcessLivesOn)
{
    Recorder rec;
    PipeChild child;
    ASSERT_TRUE(child.Start(Shell("exit 0"), 256, rec.Chunks(), rec.Exit()));
    ASSERT_TRUE(rec.WaitForExit());
    // Enough to fill the pipe if the child's end were still open somewhere.
    const std::string block(1 << 17, 'x');
    EXPECT_FALSE(child.Write(block));
    EXPECT_FALSE(child.Write("quit\n"));
    EXPECT_FALSE(child.IsRunning());
}

TEST(PipeChild, CloseLeavesTheChildRunningUntilItSeesTheEndOfItsInput)
{
    const auto marker = TempFile("pipe_child_close");
    Recorder rec;
    PipeChild child;
    ASSERT_TRUE(child.Start(Shell("cat > /dev/null; echo finished > '" + marker.string() + "'"), 256, rec.Chunks(),
                            rec.Exit()));
    const int pid = child.Pid();
    ASSERT_GT(pid, 0);
    child.Close();
    EXPECT_FALSE(child.IsRunning());
    EXPECT_FALSE(child.Write("late\n"));
    // The child was not killed: it read to the end of its input and did its last job, and it
    // is reaped in the background once it has ended.
    ASSERT_TRUE(ProcessGone(pid, 2s));
    EXPECT_TRUE(std::filesystem::exists(marker));
    std::filesystem::remove(marker);
    std::lock_guard lock(rec.mutex);
    EXPECT_FALSE(rec.exitCode.has_value()); // a closed link reports nothing more
}

TEST(PipeChild, CloseFromAHandlerDoesNotWaitForItself)
{
    PipeChild child;
    std::mutex mutex;
    std::condition_variable changed;
    bool closed = false;
    ASSERT_TRUE(child.Start(
        Shell("echo hello; cat > /dev/null"), 256,
        [&](Stream, const char*, std::size_t) {
            child.Close();
            std::lock_guard lock(mutex);
            closed = true;
            changed.notify_all();
        },
        nullptr));
    const int pid = child.Pid();
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 5s, [&] { return closed; }));
    }
    // The child saw its input closed, so cat ends and the background reaper collects it.
    EXPECT_TRUE(ProcessGone(pid, 2s));
    EXPECT_FALSE(child.Write("x"));
    child.Close(); // joins the finished reader
}

TEST(PipeChild, CloseWithAGraceEndsOnlyAChildThatOutlivesIt)
{
    struct Case {
        const char* script;
        bool killed; // still running when the grace ran out
    };
    // The first ignores the end of its input and hangups alike; the second finishes on it.
    const Case cases[] = {
        {"trap '' HUP; echo ready; while :; do sleep 0.05; done", true},
        {"echo ready; cat > /dev/null; echo finished > \"$0\"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const auto marker = TempFile("pipe_child_grace");
        Recorder rec;
        PipeChild child;
        ASSERT_TRUE(child.Start({"/bin/sh", "-c", c.script, marker.string()}, 256, rec.Chunks(), rec.Exit()));
        ASSERT_TRUE(rec.WaitForOutput("ready"));
        const int pid = child.Pid();
        const auto closing = std::chrono::steady_clock::now();
        EXPECT_TRUE(child.Close(std::chrono::milliseconds::max(), 400ms));
        EXPECT_LT(std::chrono::steady_clock::now() - closing, 300ms); // the grace runs in the background
        EXPECT_TRUE(ProcessGone(pid, 3s));
        EXPECT_EQ(std::filesystem::exists(marker), !c.killed);
        std::filesystem::remove(marker);
    }
}

TEST(PipeChild, CloseLeavesAReaderStuckInAHandlerDetachedAndItReleasesTheChildLater)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool inHandler = false;
    bool letGo = false;
    // The reader keeps using the object after Close gives up on it: it must never be destroyed.
    static PipeChild* const child = new PipeChild;
    ASSERT_TRUE(child->Start(
        Shell("echo hello; cat > /dev/null"), 256,
        [&](Stream, const char*, std::size_t) {
            std::unique_lock lock(mutex);
            inHandler = true;
            changed.notify_all();
            changed.wait(lock, [&] { return letGo; });
        },
        nullptr));
    const int pid = child->Pid();
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 5s, [&] { return inHandler; }));
    }
    const auto closing = std::chrono::steady_clock::now();
    EXPECT_FALSE(child->Close(200ms));
    EXPECT_LT(std::chrono::steady_clock::now() - closing, 1s);
    EXPECT_FALSE(child->Write("x")); // its input is closed already
    {
        std::lock_guard lock(mutex);
        letGo = true;
    }
    changed.notify_all();
    // Back from the handler, the reader ends and releases the child, which saw its input end.
    EXPECT_TRUE(ProcessGone(pid, 3s));
}

TEST(PipeChild, TerminateEndsAndReapsEvenAChildThatIgnoresSigterm)
{
    struct Case {
        const char* script;
        int exitCode;
    };
    const Case cases[] = {
        {"exec sleep 30", 128 + SIGTERM},
        {"trap '' TERM; echo ready; while :; do sleep 1; done", 128 + SIGKILL},
        // A grandchild keeps the pipes open after the child has gone: the reader must not wait for it.
        {"sleep 3 & echo ready; wait", 128 + SIGTERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Recorder rec;
        PipeChild child;
        ASSERT_TRUE(child.Start(Shell(c.script), 256, rec.Chunks(), rec.Exit()));
        if (std::string(c.script).find("ready") != std::string::npos) {
            ASSERT_TRUE(rec.WaitForOutput("ready")); // the trap is in place
        }
        const int pid = child.Pid();
        const auto started = std::chrono::steady_clock::now();
        child.Terminate(300ms);
        EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
        EXPECT_TRUE(ProcessGone(pid, 500ms));
        EXPECT_FALSE(child.IsRunning());
        std::lock_guard lock(rec.mutex);
        EXPECT_EQ(rec.exitCode, c.exitCode);
    }
}

TEST(PipeChild, StartFailuresAndRepeatedEndsAreHarmless)
{
    PipeChild idle;
    idle.Terminate();
    idle.Close();
    idle.Close();
    EXPECT_FALSE(idle.IsRunning());
    EXPECT_FALSE(idle.Write("x"));
    EXPECT_EQ(idle.Pid(), -1);

    Recorder rec;
    PipeChild missing;
    EXPECT_FALSE(missing.Start({"/nonexistent/gnugo", "--mode", "gtp"}, 256, rec.Chunks(), rec.Exit()));
    EXPECT_EQ(missing.StartError(), ENOENT);
    EXPECT_FALSE(missing.IsRunning());
    EXPECT_FALSE(missing.Write("x"));
    EXPECT_FALSE(missing.Start({}, 256, nullptr, nullptr));
    EXPECT_EQ(missing.StartError(), EINVAL);

    // A second start ends the first link without killing its child.
    PipeChild twice;
    ASSERT_TRUE(twice.Start(Shell("cat"), 256, nullptr, nullptr));
    const int first = twice.Pid();
    ASSERT_TRUE(twice.Start(Shell("cat"), 256, nullptr, nullptr));
    EXPECT_NE(twice.Pid(), first);
    EXPECT_TRUE(ProcessGone(first, 2s)); // cat saw the end of its input
    twice.Terminate();
    twice.Terminate();
    std::lock_guard lock(rec.mutex);
    EXPECT_TRUE(rec.chunkSizes.empty());
    EXPECT_FALSE(rec.exitCode.has_value());
}

} // namespace
