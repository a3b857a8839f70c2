#pragma once
// The document's side of the link to GNU Go over the Go Modem Protocol. The link lives above this
// library (viewer/tools) and comes from the tools port; everything here runs on the interface
// thread. No wx.
#include <string>
#include <vector>

// What the link hands the document, one call at a time on the interface thread.
class IGmpLinkSink {
public:
    // A command GNU Go sent.
    virtual void OnGmpCommand(int command, int value) = 0;
    // GNU Go ended or closed its output by itself; the link has closed.
    virtual void OnGmpLinkEnded() = 0;

protected:
    ~IGmpLinkSink() = default;
};

class IGmpLink {
public:
    virtual ~IGmpLink() = default; // ends GNU Go at once

    // Binds the document and resets the sequence state for a new game.
    virtual void Start(IGmpLinkSink* document, int boardSize, bool userIsBlack) = 0;
    // Starts GNU Go from the argument vector (no shell); false when it cannot be started.
    virtual bool Open(const std::vector<std::string>& argv) = 0;
    // Ends the link: nothing more of it reaches the document, queued packets included. GNU Go sees
    // its input closed, and is ended when it has not gone 2 s later.
    virtual void Close() = 0;
    // One packet; true when written.
    virtual bool SendCommand(int command, int value) = 0;
    // The user's move at column x, row y from the top left; a point off the board is a pass.
    virtual bool SendMove(int x, int y) = 0;
    // A sent command still waits for GNU Go's OK or deny.
    virtual bool IsWaiting() const = 0;
    virtual void ClearWaiting() = 0;
};
