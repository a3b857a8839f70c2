#pragma once
// A console program as a child on pipes, its output read on a reader thread of its own and handed
// to the subclass's callbacks there, as bytes with a length (a NUL follows them). Writing happens on
// the owner's thread. It knows nothing of what is spoken over the pipes. No wx.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class PipeChild;
}

class CRedirector {
public:
    CRedirector();
    // Ends the link and the child at once.
    virtual ~CRedirector();
    CRedirector(const CRedirector&) = delete;
    CRedirector& operator=(const CRedirector&) = delete;

    // Closes a previous run, then starts argv[0] (a name without "/" is looked up on PATH, then in
    // /usr/games) with the arguments. False after "Redirect console error: %x\r\n" (the system error
    // code in hexadecimal) went to OnStatus.
    bool Open(const std::vector<std::string>& argv);
    // The bytes to the child's input; false when there is none, or it has gone.
    bool Write(const char* bytes, std::size_t length);
    // Stops the reader and releases the pipes. The child sees its input closed; one still running
    // 2 s later gets SIGTERM, and every child is reaped. From a callback it only asks the reader to
    // end. A reader that has not ended 5 s after is left to end by itself ("The redir thread is
    // dead\r\n" to OnStatus).
    virtual void Close();
    // The running child's process id, or -1.
    int ChildPid() const;

protected:
    // Reader thread, once per chunk read.
    virtual void OnStdOut(const char* text, std::size_t length);
    virtual void OnStdErr(const char* text, std::size_t length);
    // Any thread: a status or error line.
    virtual void OnStatus(const char* text);
    // Reader thread: the child has exited and its last output has been delivered; Close follows.
    virtual void OnChildExit(int exitCode);
    bool OnReaderThread() const;
    // Close with the child ended after `grace` (0: at once).
    void CloseLink(std::chrono::milliseconds grace);

    std::chrono::milliseconds readerWait{5000}; // how long Close waits for the reader
    std::chrono::milliseconds endGrace{2000};   // how long a child may outlive its closed input

private:
    std::unique_ptr<platform::PipeChild> pipes_;
};
