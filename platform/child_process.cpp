/*
 * Runs other programs on Linux through posix_spawn, passing argument vectors directly, never a
 * command line. ChildProcess holds the child's pid, the parent's ends of its stdin, stdout and
 * stderr pipes, and the exit code once the child is reaped. Start fills these. Read, Write and
 * BytesAvailable work on the descriptors, while Wait, IsRunning and Terminate reap the child and
 * cache its code so later calls answer from the cache. StartDetached and StartDetachedIn launch
 * independent programs that a background thread reaps. FindExecutable turns a bare name into a
 * path through PATH and then /usr/games.
 */
#include "platform/child_process.h"

#include "platform/file_system.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Our environment is handed unchanged to every spawned program.
extern char** environ;

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// How long a child gets to end after SIGTERM before it is killed.
constexpr std::chrono::milliseconds kTerminateGrace{500};

void IgnoreSigpipeOnce()
{
    // A write to a child that has gone must fail with EPIPE instead of killing this process.
    static std::once_flag once;
    // Runs once per process. The children get SIGPIPE back to default through the spawn
    // attributes, so only this process keeps ignoring it.
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

// Resets the descriptor to -1, so closing it twice does nothing. Terminate, Release and closeAll
// all rely on that.
void CloseFd(int& fd)
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// A normal exit gives its code. Death by signal n gives 128 + n, so SIGKILL (9) gives 137.
// Anything else gives -1.
int ExitCodeOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

bool IsExecutableFile(const std::string& path)
{
    struct stat st {};
    // stat follows symlinks. S_ISREG rejects folders even when they carry an execute bit.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

ChildProcess::~ChildProcess()
{
    Terminate();
}

bool ChildProcess::Start(const std::vector<std::string>& argv, const std::string& workDir)
{
    // Reusing the object first ends and reaps any previous child and closes its pipes.
    Terminate();
    pid_ = -1;
    exitCode_.reset();
    if (argv.empty() || argv[0].empty())
        return false;
    IgnoreSigpipeOnce();

    std::string program = FindExecutable(argv[0]);
    if (program.empty())
        return false;
    // The child changes folder before it runs the program: a relative path must not move with it.
    std::error_code ec;
    // absolute prepends our current folder without normalizing it. Run from /tmp/x, "./script.sh"
    // becomes "/tmp/x/./script.sh".
    program = std::filesystem::absolute(program, ec).string();
    if (ec)
        return false;
    std::string folder = workDir.empty() ? std::string() : NativePath(workDir).string();
    // A missing working folder is refused here, before any pipe is made.
    if (!folder.empty() && !FolderExists(folder))
        return false;

    int inPipe[2] = {-1, -1}, outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
    // Safe on partly created pipes, because every end not yet opened is still -1.
    auto closeAll = [&] {
        for (int* p : {inPipe, outPipe, errPipe}) {
            CloseFd(p[0]);
            CloseFd(p[1]);
        }
    };
    // With O_CLOEXEC, no pipe end reaches the new program except those duplicated onto 0, 1 and 2,
    // since dup2 leaves the close-on-exec flag off the copy.
    if (::pipe2(inPipe, O_CLOEXEC) != 0 || ::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
        closeAll();
        return false;
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    // The child starts with default signal handling (we ignore SIGPIPE) and nothing blocked.
    sigset_t defaults, mask;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigemptyset(&mask);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &mask);
    // Without these flags the spawn ignores the default set and the mask set just above.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // posix_spawn takes char* const[] without writing through it. The strings in argv outlive the
    // call.
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = -1;
    // This is posix_spawn, not posix_spawnp: program already holds the resolved path.
    int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);

    // The child's ends belong to the child alone.
    CloseFd(inPipe[0]);
    // Our copies of the child's write ends must go. Otherwise reads on out_ and err_ would never
    // see end of stream after the child exits.
    CloseFd(outPipe[1]);
    CloseFd(errPipe[1]);
    if (rc != 0) {
        // After a failed spawn, the parent's ends are closed as well.
        closeAll();
        return false;
    }
    pid_ = pid;
    in_ = inPipe[1];
    out_ = outPipe[0];
    err_ = errPipe[0];
    return true;
}

bool ChildProcess::IsRunning()
{
    // A pid of zero or less means never started or released.
    if (pid_ <= 0 || exitCode_)
        return false;
    // Wait with zero time polls waitpid once and caches the exit code if the child has ended.
    return !Wait(std::chrono::milliseconds(0)).has_value();
}

std::size_t ChildProcess::BytesAvailable(Stream stream)
{
    int fd = stream == Stream::Output ? out_ : err_;
    if (fd < 0)
        return 0;
    int count = 0;
    // FIONREAD gives the bytes queued in the pipe. An empty pipe and an ended stream both give 0.
    if (::ioctl(fd, FIONREAD, &count) != 0 || count < 0)
        return 0;
    return static_cast<std::size_t>(count);
}

std::optional<std::string> ChildProcess::Read(Stream stream, std::size_t max, std::chrono::milliseconds timeout)
{
    int fd = stream == Stream::Output ? out_ : err_;
    if (fd < 0)
        return std::nullopt;
    // The deadline is fixed once, so retries after EINTR do not stretch the wait.
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // Rounding up makes 0.4 ms left wait 1 ms rather than spin. A passed deadline becomes 0,
        // which is a single check.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() < 0)
            left = std::chrono::milliseconds(0);
        pollfd p{fd, POLLIN, 0};
        // The clamp keeps a very long timeout within poll's int argument.
        int n = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1 << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (n == 0) {
            // A poll that returns early is repeated with the time left. Only a passed deadline
            // reports a time-out.
            if (Clock::now() < deadline)
                continue;
            return std::string();
        }
        // Poll reports both readable data and a hang-up. The read below tells them apart, since it
        // returns 0 at end of stream.
        break;
    }
    // With max 0, the result is empty like a time-out and nothing is taken from the pipe.
    if (max == 0)
        return std::string();
    std::string buffer(max, '\0');
    for (;;) {
        // A single read may return fewer bytes than max. With 5 queued and max 3, it returns "123"
        // and leaves "45".
        ssize_t got = ::read(fd, buffer.data(), max);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::nullopt; // end of stream or error
        buffer.resize(static_cast<std::size_t>(got));
        return buffer;
    }
}

bool ChildProcess::Write(std::string_view bytes)
{
    if (in_ < 0)
        return false;
    // A pipe write may accept only part of the buffer, or block while the pipe is full, so the
    // rest is sent in further rounds.
    while (!bytes.empty()) {
        ssize_t n = ::write(in_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false; // EPIPE: the child has gone
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void ChildProcess::CloseInput()
{
    // Closing our write end gives the child end of file on its stdin.
    CloseFd(in_);
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout)
{
    // Gives back the cached code, or nothing when no child was ever started.
    if (exitCode_ || pid_ <= 0)
        return exitCode_;
    const auto deadline = Clock::now() + timeout;
    // The pause between polls doubles from 1 ms, going 1, 2, 4, 8, 16, then stays at 20 ms.
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        int status = 0;
        pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            exitCode_ = ExitCodeOf(status);
            return exitCode_;
        }
        // EINTR is not final: it falls through to the pause and the next try.
        if (r < 0 && errno != EINTR) {
            exitCode_ = -1; // not our child any more; nothing left to wait for
            return exitCode_;
        }
        auto now = Clock::now();
        if (now >= deadline)
            return std::nullopt;
        // The pause is cut to the time left, so a short timeout is not overshot by a whole pause.
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

void ChildProcess::Terminate()
{
    if (pid_ > 0 && !exitCode_) {
        // Input is closed first, so a child that reads stdin can end on end of file alone.
        CloseInput();
        // When SIGTERM is sent but the child has not ended within kTerminateGrace, SIGKILL
        // follows. Then a blocking waitpid collects it, since SIGKILL cannot be ignored.
        if (::kill(pid_, SIGTERM) == 0 && !Wait(kTerminateGrace)) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            pid_t r;
            do {
                r = ::waitpid(pid_, &status, 0);
            } while (r < 0 && errno == EINTR);
            exitCode_ = r == pid_ ? ExitCodeOf(status) : -1;
        } else if (!exitCode_) {
            // Reached when kill failed. The pid may still be reapable, so it is waited for
            // briefly.
            Wait(kTerminateGrace);
        }
    }
    // The descriptors are closed in every case, even with no child at all.
    CloseFd(in_);
    CloseFd(out_);
    CloseFd(err_);
}

int ChildProcess::Release()
{
    // The pid is returned only for a child that is still unreaped. An already collected child
    // gives -1.
    const int pid = pid_ > 0 && !exitCode_ ? pid_ : -1;
    CloseFd(in_);
    CloseFd(out_);
    CloseFd(err_);
    // Afterwards the object behaves as if never started: Wait returns nothing and IsRunning
    // returns false.
    pid_ = -1;
    exitCode_.reset();
    return pid;
}

std::string FindExecutable(const std::string& name)
{
    if (name.empty())
        return {};
    // Any "/" or "\" makes the name a path that is checked as it stands, with no search.
    if (name.find_first_of("/\\") != std::string::npos) {
        std::string path = NativePath(name).string();
        return IsExecutableFile(path) ? path : std::string();
    }
    std::vector<std::string> folders;
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest = path;
        while (true) {
            // Splits PATH on ":". For example, "/bin:/usr/bin" yields "/bin" then "/usr/bin".
            auto colon = rest.find(':');
            std::string_view dir = rest.substr(0, colon);
            // An empty entry would mean the current folder: never searched.
            if (!dir.empty())
                folders.emplace_back(dir);
            if (colon == std::string_view::npos)
                break;
            rest.remove_prefix(colon + 1);
        }
    }
    folders.emplace_back("/usr/games");
    for (auto& dir : folders) {
        // dir is never empty here, since empty PATH entries were skipped.
        if (dir.back() != '/')
            dir += '/';
        // The first folder that holds an executable regular file wins.
        if (IsExecutableFile(dir + name))
            return dir + name;
    }
    return {};
}

} // namespace platform

namespace platform {

int StartDetached(const std::vector<std::string>& argv)
{
    return StartDetachedIn(argv, {});
}

int StartDetachedIn(const std::vector<std::string>& argv, const std::string& workDir)
{
    if (argv.empty() || argv[0].empty())
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
    // Closes every other descriptor in the child, including those opened without O_CLOEXEC.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    const std::string folder = workDir.empty() ? std::string() : NativePath(workDir).string();
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    sigset_t defaults, mask;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigemptyset(&mask);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &mask);
    // POSIX_SPAWN_SETSID puts the child in a new session, apart from our terminal and process
    // group.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // argv[0] is used as a path, not looked up on PATH the way Start does.
    const int rc = ::posix_spawn(&pid, argv[0].c_str(), &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        return -1;
    // The detached thread collects the child whenever it ends. The caller gets the pid but must
    // leave the reaping to this thread.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return pid;
}

std::string OwnExecutablePath()
{
    std::error_code ec;
    // The Linux /proc/self/exe link names the running binary.
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

} // namespace platform
