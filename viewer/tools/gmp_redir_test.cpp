#include "viewer/tools/gmp_redir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace std::chrono_literals;

// The interface thread stood in for by the test: calls wait in a queue until the test runs them.
struct QueueSync : IGmpSync {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> calls;

    void Post(std::function<void()> call) override
    {
        {
            std::lock_guard lock(mutex);
            calls.push_back(std::move(call));
        }
        changed.notify_all();
    }
    bool WaitForCalls(std::size_t count, std::chrono::milliseconds limit = 5s)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, [&] { return calls.size() >= count; });
    }
    // Runs what is queued; the number run.
    int Run()
    {
        std::deque<std::function<void()>> now;
        {
            std::lock_guard lock(mutex);
            now.swap(calls);
        }
        for (auto& call : now)
            call();
        return static_cast<int>(now.size());
    }
};

struct Document : IGmpLinkSink {
    std::vector<std::pair<int, int>> commands;
    int ended = 0;
    void OnGmpCommand(int command, int value) override { commands.emplace_back(command, value); }
    void OnGmpLinkEnded() override { ++ended; }
};

struct GmpRedirTest : testing::Test {
    QueueSync* sync = nullptr;
    CGmpRedir link{[this] {
        auto made = std::make_unique<QueueSync>();
        sync = made.get();
        return made;
    }};
    Document document;
    test_support::TempFolder temp;

    bool Run(const std::string& script) { return link.Open({"/bin/sh", "-c", script, "sh", temp / "written.bin"}); }
    std::string Written(std::size_t size)
    {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        std::string bytes;
        while (std::chrono::steady_clock::now() < deadline) {
            bytes = test_support::ReadFileBytes(temp / "written.bin");
            if (bytes.size() >= size)
                break;
            std::this_thread::sleep_for(10ms);
        }
        return bytes;
    }
};

std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int v : values)
        bytes += static_cast<char>(v);
    return bytes;
}

TEST_F(GmpRedirTest, PacketsCarryTheSequenceBitsAndOnlyCommandsWaitForAnOk)
{
    link.Start(&document, 19, true);
    ASSERT_TRUE(Run("head -c 12 > \"$1\""));
    EXPECT_TRUE(link.WritePacket(GMP_MOVE, 0x121)); // a fresh link: own bit 1, peer bit 0
    EXPECT_EQ(link.sendCounter, 1);
    EXPECT_TRUE(link.IsWaiting());
    link.ClearWaiting();
    link.peerHeader = 0x01; // as if GNU Go's last packet had its bit set
    EXPECT_TRUE(link.SendCommand(GMP_OK, kGmpOkValue));
    EXPECT_EQ(link.sendCounter, 1); // an OK is not counted: it keeps the own bit of the last command
    EXPECT_TRUE(link.SendCommand(GMP_ANSWER, 9));
    EXPECT_EQ(link.sendCounter, 2);
    EXPECT_FALSE(link.IsWaiting()); // an answer waits for nothing
    EXPECT_EQ(Written(12), Bytes({0x01, 0xf4, 0xd2, 0xa1, 0x03, 0x89, 0x87, 0xff, 0x02, 0xcb, 0xc0, 0x89}));

    // A new game starts the sequence again.
    link.Start(&document, 9, false);
    EXPECT_EQ(link.sendCounter, 0);
    EXPECT_EQ(link.peerHeader, 0);
    EXPECT_FALSE(link.IsWaiting());
}

TEST_F(GmpRedirTest, ReceivedPacketsReachTheDocumentOnceInOrderThenTheEnd)
{
    link.Start(&document, 19, true);
    // A move split 3 + 1 over two writes, a packet with a bad checksum, an OK; then GNU Go exits.
    ASSERT_TRUE(Run("printf '\\002\\230\\326'; sleep 0.2; printf '\\300'; printf '\\001\\231\\326\\300'; "
                    "printf '\\001\\207\\207\\377'; exit 1"));
    ASSERT_TRUE(sync->WaitForCalls(3));
    sync->Run();
    const std::vector<std::pair<int, int>> expected = {{GMP_MOVE, 832}, {GMP_OK, kGmpOkValue}};
    EXPECT_EQ(document.commands, expected);
    EXPECT_EQ(link.peerHeader, 0x01); // set when the packet is handled
    EXPECT_EQ(document.ended, 1);
    EXPECT_FALSE(link.Write("x", 1));
}

TEST_F(GmpRedirTest, PacketsOfAClosedOrRestartedLinkAreDropped)
{
    link.Start(&document, 19, true);
    ASSERT_TRUE(Run("printf '\\002\\230\\326\\300'; cat > /dev/null"));
    ASSERT_TRUE(sync->WaitForCalls(1));
    link.Close();
    EXPECT_EQ(sync->Run(), 1);
    EXPECT_TRUE(document.commands.empty());
    EXPECT_EQ(link.peerHeader, 0);

    ASSERT_TRUE(Run("printf '\\002\\230\\326\\300'; exit 0"));
    ASSERT_TRUE(sync->WaitForCalls(2)); // the packet and the end
    ASSERT_TRUE(Run("printf '\\001\\207\\207\\377'; cat > /dev/null"));
    ASSERT_TRUE(sync->WaitForCalls(3));
    sync->Run();
    // Only the restarted link's OK: the first run's move and end came before the restart.
    const std::vector<std::pair<int, int>> expected = {{GMP_OK, kGmpOkValue}};
    EXPECT_EQ(document.commands, expected);
    EXPECT_EQ(document.ended, 0);
}

TEST_F(GmpRedirTest, TheUsersMovesGoOutInTheirColour)
{
    const struct {
        bool userIsBlack;
        int x, y;
        const char* expected; // bytes 2 and 3
    } cases[] = {
        {true, 2, 2, "\xd0\xb9"},    // Black C7 on 9 x 9: 57
        {false, 2, 2, "\xd4\xb9"},   // the same point for White: 0x200 + 57
        {false, -1, -1, "\xd4\x80"}, // White passes: the colour bit alone
        {true, -1, -1, "\xd0\x80"},
    };
    for (const auto& c : cases) {
        link.Start(&document, 9, c.userIsBlack);
        ASSERT_TRUE(Run("head -c 4 > \"$1\""));
        EXPECT_TRUE(link.SendMove(c.x, c.y));
        EXPECT_EQ(Written(4).substr(2), std::string(c.expected)) << c.userIsBlack << " " << c.x;
        link.Close();
        std::filesystem::remove(temp / "written.bin");
    }
}

} // namespace
