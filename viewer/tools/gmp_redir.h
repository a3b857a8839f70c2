#pragma once
// GNU Go over the Go Modem Protocol on a redirected child. Packets are gathered and checked on the
// reader thread and handed to the interface thread by a queue that never waits; there each one
// updates the peer header and goes to the bound document, unless its link has been closed or
// restarted since. No wx.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "viewer/layout/gmp_rules.h"
#include "viewer/tools/redirector.h"
#include "viewer/ui/gmp_link.h"

// Runs calls on the interface thread, later and in order; Post never waits for them.
class IGmpSync {
public:
    virtual ~IGmpSync() = default; // calls not yet run are dropped
    virtual void Post(std::function<void()> call) = 0;
};

class CGmpRedir : public CRedirector, public IGmpLink {
public:
    using SyncFactory = std::function<std::unique_ptr<IGmpSync>()>;

    // The sync queue is made by the first Start.
    explicit CGmpRedir(SyncFactory makeSync);
    ~CGmpRedir() override;

    void Start(IGmpLinkSink* document, int boardSize, bool userIsBlack) override;
    bool Open(const std::vector<std::string>& argv) override { return CRedirector::Open(argv); }
    void Close() override;
    bool SendCommand(int command, int value) override { return WritePacket(command, value); }
    bool SendMove(int x, int y) override;
    bool IsWaiting() const override { return waiting; }
    void ClearWaiting() override { waiting = false; }

    // Encodes and writes one packet: a command other than OK counts as sent, and one other than an
    // answer also waits for GNU Go's OK.
    bool WritePacket(int command, int value);
    // Interface thread: passes the pair to the bound document.
    virtual void OnGmpCommand(int command, int value);
    virtual void SendOk() { SendCommand(GMP_OK, 0); }
    virtual void SendNullAnswer() { SendCommand(GMP_ANSWER, 0); }

    int boardSize = 19;
    bool userIsBlack = false;
    IGmpLinkSink* document = nullptr;
    int sendCounter = 0;         // bit 0 is the own sequence bit
    bool waiting = false;        // a sent command waits for OK or deny
    std::uint8_t peerHeader = 0; // byte 0 of the last packet handled

protected:
    void OnStdOut(const char* text, std::size_t length) override;
    void OnStdErr(const char*, std::size_t) override {} // GNU Go's messages are not shown
    void OnStatus(const char*) override {}
    void OnChildExit(int exitCode) override;

private:
    void Deliver(const GmpPacket& packet, unsigned generation);
    void DeliverEnd(unsigned generation);

    SyncFactory makeSync_;
    std::unique_ptr<IGmpSync> sync_;
    std::atomic<unsigned> generation_{0}; // a new one for every close and restart
    GmpPacketReader reader_;              // reader thread while the link runs
};
