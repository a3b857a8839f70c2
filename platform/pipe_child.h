#pragma once
// A child program on three pipes with one reader thread. The reader delivers the child's output in
// chunks as it arrives (each at most the chosen size, followed by a NUL byte), and then the child's
// exit, after the last byte of output. Writing and closing the child's input share one mutex.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/child_process.h"

namespace platform {

class PipeChild {
public:
    using Stream = ChildProcess::Stream;
    // Called on the reader thread; text[length] is '\0'.
    using ChunkHandler = std::function<void(Stream stream, const char* text, std::size_t length)>;
    // Called on the reader thread once the child has been reaped and its output read.
    using ExitHandler = std::function<void(int exitCode)>;

    PipeChild();
    ~PipeChild(); // terminates and reaps a child still running
    PipeChild(const PipeChild&) = delete;
    PipeChild& operator=(const PipeChild&) = delete;

    // Ends a previous child first (Close). False when the program cannot be started; StartError()
    // then holds the system error code.
    bool Start(const std::vector<std::string>& argv, std::size_t maxChunk, ChunkHandler onChunk, ExitHandler onExit,
               const std::string& workDir = {});
    int StartError() const { return startError; }

    // All bytes to the child's input; false when there is no child, its input is closed, or it has gone.
    bool Write(std::string_view bytes);
    void CloseInput();

    // Started and not yet reaped.
    bool IsRunning() const;
    std::optional<int> ExitCode() const;
    int Pid() const;

    // Stops the reader and releases the pipes; the child is not killed: it sees end-of-file on its
    // input and is reaped in the background when it ends. With `terminateAfter`, a child still
    // running that long after gets SIGTERM (SIGKILL 5 s later) and is reaped. From a handler on the
    // reader thread it only asks the reader to end. False when the reader, busy in a handler, has
    // not ended within `readerLimit`: it is left to finish detached, still using this object, which
    // the caller must then never destroy; it releases the child itself when it ends.
    bool Close(std::chrono::milliseconds readerLimit = std::chrono::milliseconds::max(),
               std::optional<std::chrono::milliseconds> terminateAfter = std::nullopt);
    // SIGTERM, SIGKILL after `grace`, then reaping; the output read until then is still delivered.
    void Terminate(std::chrono::milliseconds grace = std::chrono::milliseconds(1000));

    // Whether the calling thread is this object's reader.
    bool OnReaderThread() const;

private:
    void ReaderLoop();
    bool TryReap(); // reader only
    void DrainAvailable(std::vector<char>& buffer);
    bool ReadOnce(Stream stream, std::vector<char>& buffer); // false at end of stream
    void StopReader();
    void Wake();
    void ReleaseChild(); // under both mutexes' care: forget the child, reap it in the background
    void RunReader();

    ChildProcess child;
    std::size_t chunkSize = 4096;
    ChunkHandler chunkHandler;
    ExitHandler exitHandler;
    int startError = 0;

    std::mutex inputMutex;           // Write and CloseInput
    mutable std::mutex processMutex; // reaping and signalling
    std::condition_variable exitChanged;
    bool started = false;
    std::optional<int> exitCode;

    std::thread reader;
    std::atomic<std::thread::id> readerId{};
    std::atomic<bool> stopReader{false};
    std::atomic<bool> releaseWhenStopped{false};           // Close was called by a handler, or gave up waiting
    std::optional<std::chrono::milliseconds> releaseGrace; // SIGTERM after this, once released
    std::mutex readerMutex; // the reader's end and the decision to wait for it or leave it
    std::condition_variable readerEnded;
    bool readerDone = true;
    int wakeRead = -1;
    int wakeWrite = -1;
    bool outOpen = false;
    bool errOpen = false;
};

} // namespace platform
