/*
 * Tests ChildProcess, FindExecutable and the detached starts against real system programs (echo,
 * sh, cat, sleep, grep, ps) inside a temporary folder for each test. Each test starts children
 * through the public functions, then checks what they print, their exit codes, how long calls
 * wait, and process facts read back from /proc. Some tests change process-wide state, the current
 * folder or PATH, and set it back themselves. Output is gathered with ReadAll, which stops at end
 * of stream or after five seconds without data.
 */
#include "platform/child_process.h"

#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "tests/support/temp_folder.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using Stream = ChildProcess::Stream;

// Everything the child writes to one stream, until it closes it.
std::string ReadAll(ChildProcess& child, Stream stream)
{
    std::string all;
    // A nullopt chunk means end of stream or an error, and ends the loop too.
    while (auto chunk = child.Read(stream, 4096, 5000ms)) {
        if (chunk->empty())
            break; // time-out: the test fails on the content
        all += *chunk;
    }
    return all;
}

class ChildProcessTest : public ::testing::Test {
protected:
    test_support::TempFolder folder_{"child_test"};
    // Members initialize in declaration order, so folder_ exists before dir_ reads its path.
    std::string dir_ = folder_.Path().string() + "/"; // with a trailing "/"
};

TEST_F(ChildProcessTest, ArgumentsReachTheProgramWithoutAShell)
{
    // Program path and arguments with blanks, quotes and shell characters.
    std::string folder = dir_ + "a b \"c\" 'd'/";
    ASSERT_TRUE(CreateFolders(folder));
    std::string program = folder + "e c\"ho $x";
    // Copying echo under a name with blanks, quotes and "$" checks that the program path is never
    // parsed.
    std::filesystem::copy_file("/bin/echo", program);
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);

    ChildProcess child;
    const std::vector<std::string> argv = {program, "one two", "\"q\"", "$HOME", "*", "a;b", "`id`", "x|y", ""};
    ASSERT_TRUE(child.Start(argv));
    EXPECT_GT(child.Pid(), 0);
    // echo joins its arguments with single blanks. The final empty argument adds one more blank
    // before the newline, giving "x|y \n".
    EXPECT_EQ(ReadAll(child, Stream::Output), "one two \"q\" $HOME * a;b `id` x|y \n");
    EXPECT_EQ(child.Wait(5000ms), 0);
}

TEST_F(ChildProcessTest, WorkingFolderAndExitCode)
{
    std::string folder = dir_ + "work dir";
    ASSERT_TRUE(CreateFolders(folder));
    ChildProcess child;
    ASSERT_TRUE(child.Start({"/bin/sh", "-c", "pwd; echo oops >&2; exit 7"}, folder));
    // The canonical form is used because the temporary folder may be reached through a symlink.
    EXPECT_EQ(ReadAll(child, Stream::Output), std::filesystem::canonical(folder).string() + "\n");
    EXPECT_EQ(ReadAll(child, Stream::Error), "oops\n");
    EXPECT_EQ(child.Wait(5000ms), 7);
    EXPECT_FALSE(child.IsRunning());
    // After the child is reaped, Wait answers from the cached code.
    EXPECT_EQ(child.Wait(0ms), 7); // stays known

    // A relative program path is taken from our folder, not from the child's.
    std::string script = dir_ + "script.sh";
    ASSERT_TRUE(WriteFileAtomically(script, "#!/bin/sh\nexit 5\n"));
    ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
    auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    ChildProcess relative;
    bool started = relative.Start({"./script.sh"}, folder);
    // The folder is restored before the assertion, so a failure cannot leave the process in dir_.
    std::filesystem::current_path(cwd);
    ASSERT_TRUE(started);
    EXPECT_EQ(relative.Wait(5000ms), 5);

    ChildProcess other;
    EXPECT_FALSE(other.Start({"/bin/pwd"}, dir_ + "missing"));
    EXPECT_FALSE(other.Start({dir_ + "no such program"}));
    EXPECT_FALSE(other.Start({}));
}

TEST_F(ChildProcessTest, WritingToAChildThatHasEndedFailsAndWeCarryOn)
{
    ChildProcess child;
    ASSERT_TRUE(child.Start({"/bin/true"}));
    ASSERT_EQ(child.Wait(5000ms), 0);
    // More than a pipe holds, so the write cannot succeed into the buffer.
    EXPECT_FALSE(child.Write(std::string(1 << 20, 'x')));
    EXPECT_FALSE(child.Write("again"));
    EXPECT_FALSE(child.IsRunning());
}

TEST_F(ChildProcessTest, InputEchoesBackAndEndOfStreamIsSeen)
{
    ChildProcess child;
    ASSERT_TRUE(child.Start({"/bin/cat"}));
    EXPECT_TRUE(child.IsRunning());
    ASSERT_TRUE(child.Write("genmove black\n"));
    EXPECT_EQ(child.Read(Stream::Output, 100, 5000ms), "genmove black\n");
    child.CloseInput();
    EXPECT_FALSE(child.Write("x"));
    // cat reads end of file on stdin, exits, and its output pipe reports end of stream.
    EXPECT_EQ(child.Read(Stream::Output, 100, 5000ms), std::nullopt); // cat ended: end of stream
    EXPECT_EQ(child.Wait(5000ms), 0);
}

TEST_F(ChildProcessTest, BytesAvailableCountsWithoutBlocking)
{
    ChildProcess child;
    ASSERT_TRUE(child.Start({"/bin/sh", "-c", "printf 12345"}));
    ASSERT_EQ(child.Wait(5000ms), 0);
    // The bytes stay in the pipe after the child has been reaped.
    EXPECT_EQ(child.BytesAvailable(Stream::Output), 5u);
    EXPECT_EQ(child.BytesAvailable(Stream::Error), 0u);
    EXPECT_EQ(child.Read(Stream::Output, 3, 0ms), "123");
    EXPECT_EQ(child.BytesAvailable(Stream::Output), 2u);
    EXPECT_EQ(child.Read(Stream::Output, 10, 0ms), "45");
    EXPECT_EQ(child.BytesAvailable(Stream::Output), 0u);
    // Once the pipe is drained and the writer has gone, Read gives end of stream instead of a
    // time-out.
    EXPECT_EQ(child.Read(Stream::Output, 10, 0ms), std::nullopt);
}

TEST_F(ChildProcessTest, AReadWaitsForItsTimeOutThenTerminateEndsTheChild)
{
    ChildProcess child;
    ASSERT_TRUE(child.Start({"/bin/sleep", "30"}));
    for (auto timeout : {0ms, 50ms, 300ms}) {
        auto start = std::chrono::steady_clock::now();
        // sleep writes nothing and keeps the pipe open, so each Read waits its full time and
        // returns an empty string.
        EXPECT_EQ(child.Read(Stream::Output, 10, timeout), "");
        EXPECT_GE(std::chrono::steady_clock::now() - start, timeout);
    }
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(child.Wait(100ms), std::nullopt);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
    EXPECT_TRUE(child.IsRunning());

    child.Terminate();
    EXPECT_FALSE(child.IsRunning());
    // sleep does not handle SIGTERM. The code is therefore 128 + 15, which is 143 on Linux.
    EXPECT_EQ(child.Wait(0ms), 128 + SIGTERM);
    EXPECT_EQ(child.Read(Stream::Output, 10, 0ms), std::nullopt);
}

TEST_F(ChildProcessTest, AChildIgnoringSigtermIsKilledAndTheDestructorReapsIt)
{
    int pid = -1;
    {
        ChildProcess child;
        ASSERT_TRUE(child.Start({"/bin/sh", "-c", "trap '' TERM; echo ready; while :; do sleep 1; done"}));
        // Waiting for "ready" makes sure the trap is in place before the destructor sends SIGTERM.
        // The grace time then runs out and SIGKILL follows.
        ASSERT_EQ(child.Read(Stream::Output, 100, 5000ms), "ready\n");
        pid = child.Pid();
    }
    // kill with signal 0 still succeeds on a zombie, so ESRCH shows the child was reaped.
    EXPECT_NE(::kill(pid, 0), 0); // gone and reaped, not left as a zombie
    EXPECT_EQ(errno, ESRCH);
}

TEST_F(ChildProcessTest, TheChildGetsDefaultSignalHandling)
{
    ChildProcess child;
    ASSERT_TRUE(child.Start({"/bin/grep", "^SigIgn:", "/proc/self/status"}));
    std::string line = ReadAll(child, Stream::Output);
    ASSERT_EQ(line.rfind("SigIgn:", 0), 0u) << line;
    unsigned long long ignored = std::stoull(line.substr(7), nullptr, 16);
    // SigIgn is a hex mask where bit n - 1 stands for signal n. The parent ignores SIGPIPE, but
    // the child must not.
    EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << line;
}

TEST_F(ChildProcessTest, FindExecutableSearchesPathThenUsrGames)
{
    std::string bin = dir_ + "bin";
    ASSERT_TRUE(CreateFolders(bin));
    ASSERT_TRUE(WriteFileAtomically(bin + "/tool", "#!/bin/sh\n"));
    ASSERT_EQ(::chmod((bin + "/tool").c_str(), 0755), 0);
    ASSERT_TRUE(WriteFileAtomically(bin + "/data", "not a program"));
    ASSERT_EQ(::chmod((bin + "/data").c_str(), 0644), 0);
    ASSERT_TRUE(CreateFolders(bin + "/folder"));

    const char* oldPath = std::getenv("PATH");
    std::string saved = oldPath ? oldPath : "";
    ::setenv("PATH", ("::" + bin + "/:/nonexistent").c_str(), 1);
    EXPECT_EQ(FindExecutable("tool"), bin + "/tool");
    EXPECT_EQ(FindExecutable("folder"), "");
    EXPECT_EQ(FindExecutable("nothing-here"), "");
    // Even root needs an execute bit on a regular file for access with X_OK.
    EXPECT_EQ(FindExecutable("data"), ""); // no execute bit, not even for root

    // A name with a separator is taken as it stands, "\" included.
    EXPECT_EQ(FindExecutable(bin + "\\tool"), bin + "/tool");
    EXPECT_EQ(FindExecutable(bin + "/data"), "");

    // Not on PATH: the games folder is the last place looked in.
    ::setenv("PATH", bin.c_str(), 1);
    // The first executable non-folder in /usr/games is checked. With none present, this part
    // checks nothing.
    for (const auto& entry : ListFolder("/usr/games")) {
        if (!entry.isFolder && ::access(("/usr/games/" + entry.name).c_str(), X_OK) == 0) {
            EXPECT_EQ(FindExecutable(entry.name), "/usr/games/" + entry.name);
            break;
        }
    }
    // A program name given alone is found the same way by Start.
    ChildProcess child;
    // The script holds only a shebang line, so it exits with 0.
    EXPECT_TRUE(child.Start({"tool"}));
    EXPECT_EQ(child.Wait(5000ms), 0);

    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(FindExecutable(""), "");
}

TEST_F(ChildProcessTest, DetachedChildHasItsOwnSessionNoDescriptorsOfOursAndIsReaped)
{
    // Opened without O_CLOEXEC, so only the closing of descriptors at spawn can keep it out of the
    // child.
    const int leaked = ::open("/dev/null", O_RDONLY); // inheritable on purpose
    ASSERT_GE(leaked, 3);
    const std::string out = dir_ + "out";
    // The shell reports its session and its open descriptors, then ends at once.
    const std::string script = "ps -o sid= -p $$ > '" + out + ".sid'; ls /proc/$$/fd > '" + out + ".fd'";
    const int pid = StartDetached({"/bin/sh", "-c", script});
    ::close(leaked);
    ASSERT_GT(pid, 0);

    // Reaped: the process entry goes away (a zombie would keep /proc/<pid>).
    const std::string entry = "/proc/" + std::to_string(pid);
    // Waits up to 500 × 10 ms, which is 5 s, for the reaper thread.
    for (int i = 0; i < 500 && std::filesystem::exists(entry); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(std::filesystem::exists(entry));

    const std::optional<std::string> sid = ReadWholeFile(out + ".sid", 100);
    const std::optional<std::string> read = ReadWholeFile(out + ".fd", 1000);
    ASSERT_TRUE(sid && read);
    const std::string& fds = *read;
    // With POSIX_SPAWN_SETSID the child leads its own session, so the session id equals its pid.
    EXPECT_EQ(std::stoi(*sid), pid);
    std::vector<std::string> open;
    std::istringstream lines(fds);
    for (std::string line; std::getline(lines, line);)
        open.push_back(line);
    EXPECT_EQ(std::count(open.begin(), open.end(), std::to_string(leaked)), 0) << fds;
    EXPECT_LE(open.size(), 4u) << fds; // 0, 1, 2 and the shell's own redirection
}

TEST_F(ChildProcessTest, DetachedChildStartsInItsWorkingFolder)
{
    std::filesystem::create_directories(dir_ + "work");
    const std::string out = dir_ + "work.pwd";
    ASSERT_GT(StartDetachedIn({"/bin/sh", "-c", "pwd > '" + out + "'"}, dir_ + "work"), 0);
    std::optional<std::string> pwd;
    // First waits for the file to exist. The next loop waits for content, since the shell creates
    // the file before pwd writes to it.
    for (int i = 0; i < 500 && !(pwd = ReadWholeFile(out, 1000)); ++i)
        std::this_thread::sleep_for(10ms);
    for (int i = 0; i < 50 && pwd && pwd->empty(); ++i) {
        std::this_thread::sleep_for(10ms);
        pwd = ReadWholeFile(out, 1000);
    }
    ASSERT_TRUE(pwd);
    // equivalent compares the folders on disk, so a symlinked temporary path still matches.
    EXPECT_TRUE(std::filesystem::equivalent(pwd->substr(0, pwd->find('\n')), dir_ + "work"));
}

TEST_F(ChildProcessTest, DetachedStartOfAMissingProgramFailsAndOwnPathIsKnown)
{
    EXPECT_EQ(StartDetached({dir_ + "missing"}), -1);
    EXPECT_EQ(StartDetached({}), -1);
    // A working folder that cannot be entered makes the spawn itself fail.
    EXPECT_EQ(StartDetachedIn({"/bin/true"}, dir_ + "no such folder"), -1);
    EXPECT_TRUE(std::filesystem::equivalent(OwnExecutablePath(), "/proc/self/exe"));
}

} // namespace
} // namespace platform
