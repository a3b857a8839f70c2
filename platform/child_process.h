#pragma once
// A child program on pipes, started from an argument vector (never through a shell).
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class ChildProcess {
public:
    enum class Stream { Output, Error };

    ChildProcess() = default;
    ~ChildProcess(); // terminates a child still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // argv[0] is the program path; workDir may be empty (the caller's folder).
    bool Start(const std::vector<std::string>& argv, const std::string& workDir = {});
    bool IsRunning();

    // Bytes that can be read now without blocking (PeekNamedPipe's job); 0 at end of stream.
    std::size_t BytesAvailable(Stream stream);
    // Reads up to `max` bytes, waiting at most `timeout`: the bytes read; empty on time-out;
    // nothing at end of stream or on error.
    std::optional<std::string> Read(Stream stream, std::size_t max, std::chrono::milliseconds timeout);
    // Writes all bytes to the child's input; false when the child is gone (the caller keeps running).
    bool Write(std::string_view bytes);
    void CloseInput();

    // The exit code once the child has ended within `timeout`; nothing while it still runs.
    std::optional<int> Wait(std::chrono::milliseconds timeout);
    void Terminate();
    int Pid() const { return pid_; }
    // The parent's read end of a stream, for callers that poll several descriptors; -1 when closed.
    int StreamFd(Stream stream) const { return stream == Stream::Output ? out_ : err_; }
    // Gives the child up without ending it: the pipes are closed and the object forgets it.
    // The pid of a child not yet reaped, which the caller must reap; -1 otherwise.
    int Release();

private:
    int pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    std::optional<int> exitCode_;
};

// Starts a program that outlives us: its own session, stdin/out/err on /dev/null, no other
// descriptor of ours. A background thread reaps it, so no zombie stays when it ends first.
// The child's pid, or -1 when it could not be started.
int StartDetached(const std::vector<std::string>& argv);
// The same, with `workDir` as the child's current folder (-1 when it cannot go there).
int StartDetachedIn(const std::vector<std::string>& argv, const std::string& workDir);
// The file this process runs from; empty when it cannot be told.
std::string OwnExecutablePath();

// An executable by name: the name itself when it holds a "/", else the first match on PATH,
// then in /usr/games. Empty when none is found.
std::string FindExecutable(const std::string& name);

} // namespace platform
