/*
 * Exercises HttpDownloadFile against a loopback test server that serves three files from a
 * temporary folder. Each check looks at the return value (1 or 0), the DownloadProgress record's
 * State and BytesReceived, and what is left in the test's folder. The suite starts the server
 * once, and SetUp clears its rules before each test. Every test owns a fresh folder, a lock and a
 * run flag, all wired into the record. Tests that watch a running download start it with
 * DownloadLater, poll the record under the lock with Read, then clear the run flag; TearDown
 * clears it too and waits for any pending call.
 */
#include "study/data/library/http_download.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <random>
#include <thread>

#include "platform/child_process.h"
#include "study/data/base/lock.h"
#include "study/data/base/test_folder.h"
#include "tests/support/http_test_server.h"

namespace {

using Clock = std::chrono::steady_clock;
using test_support::HttpRule;

// Each byte is the low byte of one draw from a Mersenne Twister with a fixed seed, so every run
// serves the same megabyte and a mismatch can be repeated.
std::string RandomBytes(std::size_t size)
{
    std::mt19937 random(2024);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

// Sorted names of the entries directly in the folder. The tests compare this with {"target"} or an
// empty list to show that no temporary or partial file was left beside the target.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The record's fields, read under its lock.
struct Snapshot {
    int state;
    std::int64_t received;
};

// Copies both fields between Enter and Leave on the same CLock the fixture hands to the download
// through progress.Lock, so a poll from the test thread sees a consistent pair.
Snapshot Read(DownloadProgress& progress, CLock& lock)
{
    lock.Enter();
    const Snapshot snapshot{progress.State, progress.BytesReceived};
    lock.Leave();
    return snapshot;
}

// Every test here talks to the loopback server, so each carries a CTest time-out.
class HttpDownloadTest : public ::testing::Test {
protected:
    // Runs once for the suite. It serves a 1 MiB (1048576-byte) random file, an empty file and a
    // 999-byte file, then starts the server over that folder. A failed start leaves server null,
    // which SetUp turns into a skip for every test.
    static void SetUpTestSuite()
    {
        // Loopback requests must not go through a proxy the environment may name.
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            ::unsetenv(name);
        served = new TestFolder();
        served->Put("random.bin", RandomBytes(1 << 20));
        served->Put("empty.bin", "");
        served->Put("small.bin", std::string(999, 's'));
        server = new test_support::HttpTestServer();
        if (!server->Start(served->Path())) {
            delete server;
            server = nullptr;
        }
    }
    static void TearDownTestSuite()
    {
        delete server;
        delete served;
        server = nullptr;
        served = nullptr;
    }

    // Clear leaves this test with no rules from earlier tests and an empty request log, which the
    // tests asserting on Requests() rely on.
    void SetUp() override
    {
        if (!server)
            GTEST_SKIP() << "python3 is not installed (scripts/deps installs it)";
        ASSERT_TRUE(server->Clear());
        progress.Lock = &lock;
        progress.RunFlag = &run;
    }
    void TearDown() override
    {
        // A failed check must not leave a download running past the test.
        run = 0;
        // pending is only valid after DownloadLater. Waiting here keeps the worker thread from
        // touching progress, lock or the folder after the fixture destroys them.
        if (pending.valid())
            pending.wait();
        // Sets back the limits that the silent-server test lowers, so a failure there cannot
        // shorten later tests' limits.
        SetDownloadTimeouts(15000, 30);
    }

    // Downloads the server's path into target using this test's record, and returns
    // HttpDownloadFile's 1 or 0.
    int Download(const std::string& path) { return HttpDownloadFile(server->Url(path), target, &progress); }
    // Starts a download on another thread.
    std::future<int>& DownloadLater(const std::string& path)
    {
        // The future is kept in the fixture, not only returned, so TearDown can still wait for it
        // when an ASSERT ends the test early.
        pending = std::async(std::launch::async, [this, path] { return Download(path); });
        return pending;
    }

    static inline TestFolder* served = nullptr;
    static inline test_support::HttpTestServer* server = nullptr;
    TestFolder folder;
    // Declared after folder on purpose, because members initialise in order and this one joins
    // folder's path.
    std::string target = folder / "target";
    // Starts at 1; setting it to 0 asks a running download to stop, which it reads through
    // progress.RunFlag.
    std::atomic<int> run{1};
    CLock lock;
    DownloadProgress progress;
    std::future<int> pending;
};

// All three files go into the same target in turn. The second and third cases therefore also check
// that an existing target is replaced whole and that no other file remains.
TEST_F(HttpDownloadTest, BodiesArriveWhole)
{
    const struct {
        const char* path;
        const char* file;
    } cases[] = {{"/random.bin", "random.bin"}, {"/empty.bin", "empty.bin"}, {"/small.bin", "small.bin"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Download(c.path), 1) << c.path;
        EXPECT_TRUE(folder.Get("target") == served->Get(c.file)) << c.path;
        EXPECT_EQ(progress.State, 2) << c.path;
        EXPECT_EQ(progress.BytesReceived, static_cast<std::int64_t>(served->Get(c.file).size())) << c.path;
        EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"target"}) << c.path;
    }
    // A body without a length ends with the connection.
    HttpRule open;
    open.noLength = true;
    ASSERT_TRUE(server->SetRule("/random.bin", open));
    // The same 1 MiB must still arrive byte for byte when its end is known only from the closed
    // connection.
    EXPECT_EQ(Download("/random.bin"), 1);
    EXPECT_TRUE(folder.Get("target") == served->Get("random.bin"));
    // No progress record at all.
    std::filesystem::remove(target);
    // A null record is accepted, so the call works with no lock, run flag or counters.
    EXPECT_EQ(HttpDownloadFile(server->Url("/small.bin"), target, nullptr), 1);
    EXPECT_EQ(folder.Get("target"), served->Get("small.bin"));
}

// Fetches from python3's standard http.server instead of the test server, on a port the system
// picks because port 0 is passed.
TEST_F(HttpDownloadTest, PythonsOwnServerGivesTheSameFile)
{
    const std::string python = platform::FindExecutable("python3");
    platform::ChildProcess child;
    ASSERT_TRUE(
        child.Start({python, "-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", served->Path()}));
    // "Serving HTTP on 127.0.0.1 port N (http://127.0.0.1:N/) ..."
    std::string banner;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    // Reads stdout until the banner's closing ") ..." arrives or ten seconds pass. The -u flag
    // keeps python from buffering the banner, and a read that returns no value fails the test at
    // once.
    while (banner.find(") ...") == std::string::npos && Clock::now() < deadline) {
        const auto chunk = child.Read(platform::ChildProcess::Stream::Output, 4096, std::chrono::milliseconds(200));
        ASSERT_TRUE(chunk.has_value()) << banner;
        banner += *chunk;
    }
    const std::size_t at = banner.find(" port ");
    ASSERT_NE(at, std::string::npos) << banner;
    // The number starts six characters after the match, just past " port ", and atoi stops at the
    // next space. For example, "... port 43215 (http..." gives 43215.
    const int port = std::atoi(banner.c_str() + at + 6);
    EXPECT_EQ(HttpDownloadFile("http://127.0.0.1:" + std::to_string(port) + "/random.bin", target, &progress), 1);
    EXPECT_TRUE(folder.Get("target") == served->Get("random.bin"));
    child.Terminate();
}

// Each status comes with an HTML body, which must never become the target. A file already there
// must survive unchanged, with nothing left beside it.
TEST_F(HttpDownloadTest, ErrorPagesAreNoFiles)
{
    const std::string page = "<html><body>Something went wrong</body></html>";
    // 304 is covered as well: a not-modified answer yields no file either.
    for (int status : {404, 500, 403, 304}) {
        HttpRule rule;
        rule.status = status;
        rule.body = page;
        ASSERT_TRUE(server->SetRule("/page", rule));
        for (bool existing : {false, true}) {
            std::filesystem::remove(target);
            const std::string old = "the old file\r\n";
            if (existing)
                folder.Put("target", old);
            EXPECT_EQ(Download("/page"), 0) << status;
            EXPECT_EQ(progress.State, -1) << status;
            EXPECT_EQ(std::filesystem::exists(target), existing) << status;
            if (existing) {
                EXPECT_EQ(folder.Get("target"), old) << status;
            }
            EXPECT_EQ(Names(folder.Path()).size(), existing ? 1u : 0u) << status;
        }
    }
    // A missing file on the server is a 404 too.
    std::filesystem::remove(target);
    EXPECT_EQ(Download("/missing.bin"), 0);
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(HttpDownloadTest, RedirectsAndAddresses)
{
    folder.Put("local.txt", "a file of this machine");
    HttpRule moved;
    moved.location = "/random.bin";
    ASSERT_TRUE(server->SetRule("/moved", moved));
    EXPECT_EQ(Download("/moved"), 1);
    EXPECT_TRUE(folder.Get("target") == served->Get("random.bin"));
    // The log shows the redirect was followed by a second GET to the new path.
    EXPECT_EQ(server->Requests(), (std::vector<std::string>{"GET /moved", "GET /random.bin"}));

    // Five redirects are followed, six are not.
    for (int n = 1; n <= 6; ++n) {
        HttpRule hop;
        hop.location = n == 6 ? "/small.bin" : "/hop" + std::to_string(n + 1);
        ASSERT_TRUE(server->SetRule("/hop" + std::to_string(n), hop));
    }
    std::filesystem::remove(target);
    EXPECT_EQ(Download("/hop2"), 1);
    EXPECT_EQ(Download("/hop1"), 0);

    HttpRule toFile;
    // A redirect to a file: address must fail like a direct one, so a server cannot make the
    // client read a local file.
    toFile.location = "file://" + folder / "local.txt";
    ASSERT_TRUE(server->SetRule("/tofile", toFile));
    std::filesystem::remove(target);
    EXPECT_EQ(Download("/tofile"), 0);
    EXPECT_EQ(progress.State, -1);
    EXPECT_FALSE(std::filesystem::exists(target));

    // Only web addresses are fetched; anything else fails without a request.
    ASSERT_TRUE(server->Clear());
    // The cases are a bare name, ftp, file, a host and port with no scheme, and an empty string.
    // State is reset to 0 before each case, so -1 shows that this call set it.
    const std::string urls[] = {"ftpindex.ini", "ftp://127.0.0.1/x", "file://" + folder / "local.txt",
                                "127.0.0.1:" + std::to_string(server->Port()) + "/random.bin", ""};
    for (const std::string& url : urls) {
        progress.State = 0;
        EXPECT_EQ(HttpDownloadFile(url, target, &progress), 0) << url;
        EXPECT_EQ(progress.State, -1) << url;
        EXPECT_FALSE(std::filesystem::exists(target)) << url;
    }
    // No case reached the server, not even the scheme-less one that names its host and port.
    EXPECT_EQ(server->Requests(), std::vector<std::string>{});
    // The scheme in capitals is still the web.
    EXPECT_EQ(HttpDownloadFile("HTTP://127.0.0.1:" + std::to_string(server->Port()) + "/small.bin", target, &progress),
              1);
}

TEST_F(HttpDownloadTest, ShortAndCutBodiesFail)
{
    // The 999-byte file fails a 1000 minimum but passes a 999 one, so a body exactly at the
    // minimum counts.
    progress.MinimumSize = 1000;
    EXPECT_EQ(Download("/small.bin"), 0); // 999 bytes
    EXPECT_EQ(progress.State, -1);
    EXPECT_FALSE(std::filesystem::exists(target));
    progress.MinimumSize = 999;
    EXPECT_EQ(Download("/small.bin"), 1);

    HttpRule cut;
    // The server drops the connection after 300000 of the 1048576 bytes. The target from the
    // 999-byte download just above must stay as it was.
    cut.cutAfter = 300000;
    ASSERT_TRUE(server->SetRule("/random.bin", cut));
    const std::string old = folder.Get("target");
    EXPECT_EQ(Download("/random.bin"), 0);
    EXPECT_EQ(progress.State, -1);
    EXPECT_EQ(folder.Get("target"), old);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"target"});

    // A target in a folder that does not exist.
    progress.MinimumSize = 0;
    // The missing folder is not created for the target.
    EXPECT_EQ(HttpDownloadFile(server->Url("/small.bin"), folder / "missing/target", &progress), 0);
    EXPECT_EQ(progress.State, -1);
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

TEST_F(HttpDownloadTest, AStopEndsARunningDownloadWithinASecond)
{
    HttpRule slow;
    // 10 MiB in 512-byte pieces every 50 ms is 20480 pieces, about 1024 seconds, so only the stop
    // can end this download within the test.
    slow.length = 10 << 20;
    slow.chunk = 512;
    slow.intervalMs = 50;
    ASSERT_TRUE(server->SetRule("/slow", slow));
    std::future<int>& result = DownloadLater("/slow");
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    // Waits for at least 2048 bytes (four pieces) so that the stop lands mid-body, while State is
    // 1.
    while (Read(progress, lock).received < 2048 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GE(Read(progress, lock).received, 2048);
    EXPECT_EQ(Read(progress, lock).state, 1);
    // The target never existed here, so after the stop the folder must be empty, with no partial
    // file.
    run = 0;
    const auto stopped = Clock::now();
    ASSERT_EQ(result.wait_for(std::chrono::seconds(1)), std::future_status::ready);
    EXPECT_LT(Clock::now() - stopped, std::chrono::seconds(1));
    EXPECT_EQ(result.get(), 0);
    EXPECT_EQ(progress.State, -1);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{});
}

TEST_F(HttpDownloadTest, ASilentServerFailsAfterTheStallLimitOrAStop)
{
    // With the lower limits passed here, a silent server must fail in under three seconds instead
    // of waiting on the 15000/30 limits that are set again below.
    SetDownloadTimeouts(2000, 2);
    HttpRule silent;
    silent.stall = true;
    ASSERT_TRUE(server->SetRule("/silent", silent));
    auto start = Clock::now();
    EXPECT_EQ(Download("/silent"), 0);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(progress.State, -1);

    // The same stall, stopped.
    SetDownloadTimeouts(15000, 30);
    std::future<int>& result = DownloadLater("/silent");
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    // The first call's request is already logged, so a second entry shows the background call
    // reached the server before the stop.
    while (server->Requests().size() < 2 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(server->Requests().size(), 2u);
    run = 0;
    ASSERT_EQ(result.wait_for(std::chrono::seconds(1)), std::future_status::ready);
    EXPECT_EQ(result.get(), 0);
    EXPECT_EQ(progress.State, -1);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{});
}

TEST_F(HttpDownloadTest, TheRecordsLimits)
{
    // A time limit ends a slow body as a failure.
    HttpRule slow;
    slow.length = 10 << 20;
    slow.chunk = 512;
    slow.intervalMs = 50;
    ASSERT_TRUE(server->SetRule("/slow", slow));
    // A TimeLimit of 1 must end the roughly 1024-second body in under three seconds, as a failure
    // that leaves no file.
    progress.TimeLimit = 1;
    const auto start = Clock::now();
    EXPECT_EQ(Download("/slow"), 0);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(progress.State, -1);
    EXPECT_FALSE(std::filesystem::exists(target));

    // The byte cap, switched on while the body arrives, ends it as a success.
    progress.TimeLimit = 0;
    progress.ByteCap = 4096;
    progress.CapSwitch = 1; // cleared at the start
    progress.BytesReceived = 0;
    std::future<int>& result = DownloadLater("/slow");
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    // Once bytes flow, the call has already cleared CapSwitch. Setting it back to 1 under the lock
    // switches the cap on mid-body.
    while (Read(progress, lock).received == 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    lock.Enter();
    EXPECT_EQ(progress.CapSwitch, 0);
    progress.CapSwitch = 1;
    const std::int64_t atSwitch = progress.BytesReceived;
    lock.Leave();
    ASSERT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(result.get(), 1);
    EXPECT_EQ(progress.State, 2);
    const std::string body = folder.Get("target");
    EXPECT_GT(body.size(), 4096u);
    // The file may exceed the larger of the switch point and 4096 by at most one 512-byte piece,
    // and every byte must be 'x'.
    EXPECT_LE(static_cast<std::int64_t>(body.size()), std::max<std::int64_t>(atSwitch, 4096) + 512);
    EXPECT_EQ(body, std::string(body.size(), 'x'));
}

TEST_F(HttpDownloadTest, AStopBeforeTheCallTouchesNothing)
{
    // With the run flag already 0, the call must return 0 within 100 ms, send no request, keep the
    // old target and leave each field at the distinct value set here.
    run = 0;
    progress.State = 7;
    progress.TimeLimit = 8;
    progress.MinimumSize = 9;
    progress.ByteCap = 10;
    progress.CapSwitch = 11;
    progress.BytesReceived = 12;
    progress.StartTime = 13;
    folder.Put("target", "old");
    const auto start = Clock::now();
    EXPECT_EQ(Download("/random.bin"), 0);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_EQ(std::vector<std::int64_t>({progress.State, progress.TimeLimit, progress.MinimumSize, progress.ByteCap,
                                         progress.CapSwitch, progress.BytesReceived, progress.StartTime}),
              std::vector<std::int64_t>({7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(folder.Get("target"), "old");
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"target"});
    EXPECT_EQ(server->Requests(), std::vector<std::string>{});
}

} // namespace
