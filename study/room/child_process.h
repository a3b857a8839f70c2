#pragma once
// A console program on three pipes: text written to its input, its output delivered in chunks of
// at most 256 bytes through callbacks on the reader thread, then its exit. A chunk carries its
// length, so output holding NUL bytes arrives whole; a NUL also follows each chunk.
#include <string>
#include <string_view>
#include <vector>

#include "platform/pipe_child.h"

class CChildProcess {
public:
    static constexpr std::size_t kChunkSize = 256;

    CChildProcess() = default;
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;
    // Stops the child. A derived class that overrides the callbacks calls Stop in its own destructor.
    virtual ~CChildProcess();

    // argv[0] is the program (a name without "/" is looked up on PATH, then in /usr/games).
    // 1 on success; 0 after "Unable to start <arguments joined by spaces>\n" went to OnStdout.
    // The show flag has no meaning here: no console window exists.
    int Start(const std::vector<std::string>& argv, int showWindow);
    // One write of the text's bytes; false when nothing was written (empty text, no child, or gone).
    bool Write(std::string_view text);
    // 1 from a successful Start until the child has been reaped.
    int IsRunning() const;
    // Ends the child (SIGTERM, SIGKILL after 1000 ms), reaps it and ends the reader; harmless when
    // nothing runs. OnExit has been called when it returns, if the child was started.
    void Stop();

protected:
    virtual void OnStarted(const char* commandLine);
    virtual void OnStdout(const char* text, std::size_t length);
    virtual void OnStderr(const char* text, std::size_t length);
    virtual void OnExit();

private:
    platform::PipeChild pipes;
};
