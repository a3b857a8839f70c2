/*
 * Runs a console program through platform::PipeChild: the arguments are joined into one command
 * line for the start notice or the failure text, each output chunk goes to OnStdout or OnStderr by
 * its stream, and the child's end goes to OnExit. Write, IsRunning and Stop pass on to the pipes.
 */
#include "study/room/child_process.h"

#include <chrono>

CChildProcess::~CChildProcess()
{
    Stop();
}

int CChildProcess::Start(const std::vector<std::string>& argv, int /*showWindow*/)
{
    // The line is built before the start so that the failure text and OnStarted show the same
    // text. Arguments are joined by single spaces with no quoting, so {"a b"} and {"a", "b"} give
    // the same line.
    std::string commandLine;
    for (const auto& argument : argv) {
        if (!commandLine.empty())
            commandLine += ' ';
        commandLine += argument;
    }
    const bool started = pipes.Start(
        argv, kChunkSize,
        [this](platform::PipeChild::Stream stream, const char* text, std::size_t length) {
            if (stream == platform::PipeChild::Stream::Output)
                OnStdout(text, length);
            else
                OnStderr(text, length);
        },
        [this](int) { OnExit(); });
    if (!started) {
        const std::string message = "Unable to start " + commandLine + "\n";
        OnStdout(message.c_str(), message.size());
        return 0;
    }
    OnStarted(commandLine.c_str());
    return 1;
}

bool CChildProcess::Write(std::string_view text)
{
    // An empty text is refused here and never reaches the pipes.
    if (text.empty())
        return false;
    return pipes.Write(text);
}

int CChildProcess::IsRunning() const
{
    return pipes.IsRunning() ? 1 : 0;
}

void CChildProcess::Stop()
{
    pipes.Terminate(std::chrono::milliseconds(1000));
}

void CChildProcess::OnStarted(const char*) {}
void CChildProcess::OnStdout(const char*, std::size_t) {}
void CChildProcess::OnStderr(const char*, std::size_t) {}
void CChildProcess::OnExit() {}
