#include "platform/pipe_child.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

// How often the reader looks for the child's end while its pipes stay open (a grandchild may hold them).
constexpr int kReapPollMs = 50;
// How long a killed child may take to be reaped before it is left to the background.
constexpr std::chrono::milliseconds kKillWait{5000};
// Output read after the child's end, at most: a grandchild that keeps writing must not hold the reader.
constexpr std::size_t kMaxDrainBytes = 1 << 20;

void CloseFd(int& fd)
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// Waits for the child, blocking; false when it cannot be waited for (gone or not ours).
bool ReapNow(int pid)
{
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    return r == pid;
}

// Whether the child has ended within `limit`; reaped when it has.
bool ReapWithin(int pid, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// A child given up without being ended is reaped here when it ends, so it never stays a zombie.
// With a grace, one still running after it gets SIGTERM, and SIGKILL when that does not end it.
// Only this thread reaps the pid, so it cannot name another process meanwhile.
void ReapInBackground(int pid, std::optional<std::chrono::milliseconds> grace = std::nullopt)
{
    if (pid <= 0)
        return;
    std::thread([pid, grace] {
        if (grace) {
            if (ReapWithin(pid, *grace))
                return;
            ::kill(pid, SIGTERM);
            if (ReapWithin(pid, kKillWait))
                return;
            ::kill(pid, SIGKILL);
        }
        ReapNow(pid);
    }).detach();
}

bool Readable(int fd)
{
    pollfd p{fd, POLLIN, 0};
    int n;
    do {
        n = ::poll(&p, 1, 0);
    } while (n < 0 && errno == EINTR);
    return n > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

} // namespace

PipeChild::PipeChild() = default;

PipeChild::~PipeChild()
{
    Terminate();
    if (reader.joinable())
        reader.detach(); // only when destroyed from its own handler
    CloseFd(wakeRead);
    CloseFd(wakeWrite);
}

bool PipeChild::Start(const std::vector<std::string>& argv, std::size_t maxChunk, ChunkHandler onChunk,
                      ExitHandler onExit, const std::string& workDir)
{
    Close();
    std::scoped_lock locks(inputMutex, processMutex);
    started = false;
    exitCode.reset();
    startError = 0;
    if (argv.empty() || argv[0].empty()) {
        startError = EINVAL;
        return false;
    }
    if (FindExecutable(argv[0]).empty()) {
        startError = ENOENT;
        return false;
    }
    if (wakeRead < 0) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
            startError = errno;
            return false;
        }
        wakeRead = fds[0];
        wakeWrite = fds[1];
    }
    errno = 0;
    if (!child.Start(argv, workDir)) {
        startError = errno != 0 ? errno : EIO;
        return false;
    }
    chunkSize = std::max<std::size_t>(maxChunk, 1);
    chunkHandler = std::move(onChunk);
    exitHandler = std::move(onExit);
    started = true;
    outOpen = true;
    errOpen = true;
    stopReader = false;
    releaseWhenStopped = false;
    releaseGrace.reset();
    readerDone = false;
    try {
        reader = std::thread([this] { RunReader(); });
    } catch (const std::system_error& e) {
        startError = e.code().value();
        readerDone = true;
        // Nobody would read or reap a child started for nothing: end it now.
        const int pid = child.Release();
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ReapNow(pid);
        }
        started = false;
        return false;
    }
    return true;
}

void PipeChild::RunReader()
{
    readerId = std::this_thread::get_id();
    ReaderLoop();
    bool release;
    {
        std::lock_guard lock(readerMutex);
        readerDone = true;
        release = releaseWhenStopped;
    }
    readerEnded.notify_all();
    if (release)
        ReleaseChild();
}

bool PipeChild::Write(std::string_view bytes)
{
    std::lock_guard lock(inputMutex);
    return child.Write(bytes);
}

void PipeChild::CloseInput()
{
    std::lock_guard lock(inputMutex);
    child.CloseInput();
}

bool PipeChild::IsRunning() const
{
    std::lock_guard lock(processMutex);
    return started && !exitCode;
}

std::optional<int> PipeChild::ExitCode() const
{
    std::lock_guard lock(processMutex);
    return exitCode;
}

int PipeChild::Pid() const
{
    std::lock_guard lock(processMutex);
    return started ? child.Pid() : -1;
}

bool PipeChild::OnReaderThread() const
{
    return readerId.load() == std::this_thread::get_id();
}

void PipeChild::ReleaseChild()
{
    std::scoped_lock locks(inputMutex, processMutex);
    const int pid = child.Release(); // an unreaped child keeps running
    if (started && !exitCode)
        ReapInBackground(pid, releaseGrace);
    started = false;
}

void PipeChild::Wake()
{
    if (wakeWrite >= 0) {
        const char byte = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeWrite, &byte, 1); // a full pipe is awake already
    }
}

void PipeChild::StopReader()
{
    stopReader = true;
    Wake();
    if (reader.joinable() && !OnReaderThread())
        reader.join();
    readerId = std::thread::id();
}

bool PipeChild::Close(std::chrono::milliseconds readerLimit, std::optional<std::chrono::milliseconds> terminateAfter)
{
    {
        std::lock_guard lock(processMutex);
        releaseGrace = terminateAfter;
    }
    if (OnReaderThread()) {
        // The reader cannot wait for itself: it releases the child when this handler returns.
        releaseWhenStopped = true;
        stopReader = true;
        CloseInput();
        return true;
    }
    stopReader = true;
    Wake();
    if (reader.joinable()) {
        std::unique_lock lock(readerMutex);
        const bool ended = readerLimit == std::chrono::milliseconds::max()
                               ? (readerEnded.wait(lock, [this] { return readerDone; }), true)
                               : readerEnded.wait_for(lock, readerLimit, [this] { return readerDone; });
        if (!ended) {
            releaseWhenStopped = true; // under readerMutex: the reader sees it when it ends
            lock.unlock();
            CloseInput();
            reader.detach();
            readerId = std::thread::id();
            return false;
        }
        lock.unlock();
        reader.join();
    }
    readerId = std::thread::id();
    ReleaseChild();
    return true;
}

void PipeChild::Terminate(std::chrono::milliseconds grace)
{
    if (OnReaderThread()) {
        CloseInput();
        std::lock_guard lock(processMutex);
        if (started && !exitCode && child.Pid() > 0)
            ::kill(child.Pid(), SIGTERM); // the reader reaps it once this handler returns
        return;
    }
    CloseInput();
    auto waitForExit = [this](std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        std::unique_lock lock(processMutex);
        while (started && !exitCode) {
            // Any thread may reap under the mutex; the reader then reports the cached code.
            if (auto code = child.Wait(std::chrono::milliseconds(0))) {
                exitCode = code;
                break;
            }
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            exitChanged.wait_for(lock, std::chrono::milliseconds(10));
        }
        return true;
    };
    auto signal = [this](int sig) {
        std::lock_guard lock(processMutex);
        if (started && !exitCode && child.Pid() > 0)
            ::kill(child.Pid(), sig);
    };
    signal(SIGTERM);
    bool ended = waitForExit(grace);
    if (!ended) {
        signal(SIGKILL);
        ended = waitForExit(kKillWait);
    }
    if (ended) {
        Wake(); // the reader delivers what is left and the exit, then ends by itself
        if (reader.joinable())
            reader.join();
        readerId = std::thread::id();
    } else {
        StopReader();
    }
    ReleaseChild();
}

bool PipeChild::TryReap()
{
    std::lock_guard lock(processMutex);
    if (!exitCode) {
        exitCode = child.Wait(std::chrono::milliseconds(0));
        if (exitCode)
            exitChanged.notify_all();
    }
    return exitCode.has_value();
}

bool PipeChild::ReadOnce(Stream stream, std::vector<char>& buffer)
{
    const int fd = child.StreamFd(stream);
    if (fd < 0)
        return false;
    ssize_t got;
    do {
        got = ::read(fd, buffer.data(), chunkSize);
    } while (got < 0 && errno == EINTR);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return true;
    if (got <= 0)
        return false; // end of stream; a read error counts as one
    buffer[static_cast<std::size_t>(got)] = '\0';
    if (chunkHandler)
        chunkHandler(stream, buffer.data(), static_cast<std::size_t>(got));
    return true;
}

void PipeChild::DrainAvailable(std::vector<char>& buffer)
{
    std::size_t budget = kMaxDrainBytes;
    for (bool any = true; any && budget > 0 && !stopReader;) {
        any = false;
        for (auto [stream, open] : {std::pair{Stream::Output, &outOpen}, std::pair{Stream::Error, &errOpen}}) {
            if (!*open || !Readable(child.StreamFd(stream)))
                continue;
            any = true;
            *open = ReadOnce(stream, buffer);
            budget = budget > chunkSize ? budget - chunkSize : 0;
        }
    }
}

void PipeChild::ReaderLoop()
{
    std::vector<char> buffer(chunkSize + 1);
    while (!stopReader) {
        pollfd fds[3];
        nfds_t count = 0;
        fds[count++] = {wakeRead, POLLIN, 0};
        const int outIndex = outOpen ? static_cast<int>(count) : -1;
        if (outOpen)
            fds[count++] = {child.StreamFd(Stream::Output), POLLIN, 0};
        const int errIndex = errOpen ? static_cast<int>(count) : -1;
        if (errOpen)
            fds[count++] = {child.StreamFd(Stream::Error), POLLIN, 0};
        // With both pipes at their end only the child's exit is awaited: look for it more often.
        const int timeout = count > 1 ? kReapPollMs : 20;
        const int n = ::poll(fds, count, timeout);
        if (n < 0 && errno != EINTR)
            std::this_thread::sleep_for(std::chrono::milliseconds(timeout));
        if (stopReader)
            break;
        if (n > 0) {
            if (fds[0].revents != 0) {
                char sink[64];
                while (::read(wakeRead, sink, sizeof sink) > 0) {
                }
            }
            const short ready = POLLIN | POLLHUP | POLLERR;
            if (outIndex >= 0 && (fds[outIndex].revents & ready))
                outOpen = ReadOnce(Stream::Output, buffer);
            if (errIndex >= 0 && (fds[errIndex].revents & ready) && !stopReader)
                errOpen = ReadOnce(Stream::Error, buffer);
        }
        if (stopReader)
            break;
        if (TryReap()) {
            DrainAvailable(buffer);
            if (!stopReader && exitHandler)
                exitHandler(*ExitCode());
            return;
        }
    }
}

} // namespace platform
