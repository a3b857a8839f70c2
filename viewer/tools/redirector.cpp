/*
 * Runs a child through one platform::PipeChild that is created on the first Open and reused by
 * later ones, and routes each chunk its reader delivers to OnStdOut or OnStdErr by stream. The
 * child's exit goes to OnChildExit and then Close. Open closes any earlier run first; on failure
 * it reports the error in hex through OnStatus, closes, and sets errno. Close and the destructor
 * both go through CloseLink and differ only in the grace the child gets. Pipes whose reader
 * outlasts readerWait are handed to KeepForever.
 */
#include "viewer/tools/redirector.h"

#include <cerrno>
#include <charconv>
#include <mutex>

#include "platform/pipe_child.h"

namespace {

constexpr std::size_t kChunkSize = 4096;

// A reader stuck in a callback still uses its pipes: they are kept for the rest of the run.
void KeepForever(std::unique_ptr<platform::PipeChild> pipes)
{
    // A function-local static, because redirectors on different threads may give up their pipes at
    // the same time.
    static std::mutex mutex;
    static auto* kept = new std::vector<std::unique_ptr<platform::PipeChild>>; // never freed on purpose
    std::lock_guard lock(mutex);
    kept->push_back(std::move(pipes));
}

} // namespace

CRedirector::CRedirector() = default;

CRedirector::~CRedirector()
{
    // The destructor gives no grace, and subclass overrides are already gone here, so a subclass
    // that needs them must close in its own destructor.
    CloseLink(std::chrono::milliseconds(0));
}

bool CRedirector::Open(const std::vector<std::string>& argv)
{
    Close();
    // A normal Close keeps pipes_. It is null only before the first Open or after KeepForever took
    // it.
    if (!pipes_)
        pipes_ = std::make_unique<platform::PipeChild>();
    const bool started = pipes_->Start(
        argv, kChunkSize,
        [this](platform::PipeChild::Stream stream, const char* text, std::size_t length) {
            if (stream == platform::PipeChild::Stream::Output)
                OnStdOut(text, length);
            else
                OnStdErr(text, length);
        },
        [this](int exitCode) {
            OnChildExit(exitCode);
            // Runs on the reader thread, where Close only asks the reader to end.
            Close();
        });
    if (started)
        return true;
    const int error = pipes_->StartError();
    char code[16] = {};
    // The last byte is kept back, so the zeroed buffer ends the text; error 2 gives "2", error 255
    // gives "ff".
    std::to_chars(code, code + sizeof code - 1, static_cast<unsigned>(error), 16);
    OnStatus(("Redirect console error: " + std::string(code) + "\r\n").c_str());
    Close();
    // Set last, so the calls before it cannot leave errno changed.
    errno = error;
    return false;
}

bool CRedirector::Write(const char* bytes, std::size_t length)
{
    return pipes_ && pipes_->Write(std::string_view(bytes, length));
}

void CRedirector::Close()
{
    CloseLink(endGrace);
}

void CRedirector::CloseLink(std::chrono::milliseconds grace)
{
    if (!pipes_)
        return;
    // On failure pipes_ is moved away, so later Write, ChildPid and OnReaderThread see no pipes.
    if (!pipes_->Close(readerWait, grace)) {
        OnStatus("The redir thread is dead\r\n");
        KeepForever(std::move(pipes_));
    }
}

int CRedirector::ChildPid() const
{
    return pipes_ ? pipes_->Pid() : -1;
}

bool CRedirector::OnReaderThread() const
{
    return pipes_ && pipes_->OnReaderThread();
}

void CRedirector::OnStdOut(const char*, std::size_t) {}
void CRedirector::OnStdErr(const char*, std::size_t) {}
void CRedirector::OnStatus(const char*) {}
void CRedirector::OnChildExit(int) {}
