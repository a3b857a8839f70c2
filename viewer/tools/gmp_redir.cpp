/*
 * Adds the GMP packet layer to the redirected child. WritePacket counts and encodes what goes out.
 * Bytes read on the reader thread are cut into packets and posted to the interface thread, stamped
 * with the current generation. Deliver and DeliverEnd drop any call whose stamp is stale, so
 * closing, restarting or the end of a run cuts off what was queued from it.
 */
#include "viewer/tools/gmp_redir.h"

CGmpRedir::CGmpRedir(SyncFactory makeSync) : makeSync_(std::move(makeSync)) {}

CGmpRedir::~CGmpRedir()
{
    // The reader must stop before this object's parts go; the child is ended at once.
    CloseLink(std::chrono::milliseconds(0));
    ++generation_;
}

void CGmpRedir::Start(IGmpLinkSink* doc, int size, bool isBlack)
{
    document = doc;
    boardSize = size;
    userIsBlack = isBlack;
    sendCounter = 0;
    waiting = false;
    peerHeader = 0;
    // The queue is made once, on the first Start; without a factory, OnStdOut drops all input.
    if (!sync_ && makeSync_)
        sync_ = makeSync_();
}

void CGmpRedir::Close()
{
    // Read before the base Close. From any other thread, the generation is bumped so queued
    // packets are dropped, and the reader is reset so a partial packet cannot carry into the next
    // run.
    const bool fromReader = OnReaderThread();
    CRedirector::Close();
    if (fromReader)
        return; // the link ends by itself: what it read so far, and its end, still go through
    ++generation_;
    reader_.Reset();
}

bool CGmpRedir::WritePacket(int command, int value)
{
    if (command != GMP_OK) {
        ++sendCounter;
        if (command != GMP_ANSWER)
            waiting = true;
    }
    // Bit 0 is the own sequence bit and bit 1 the peer's last bit. On a fresh link a move gives
    // 0x01; after a peer header of 0x01, an OK gives 0x03, and a following answer (counter 2)
    // gives 0x02.
    const auto header = static_cast<std::uint8_t>(((peerHeader & 1) << 1) | (sendCounter & 1));
    const auto bytes = EncodeGmpPacket(header, command, value);
    return Write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool CGmpRedir::SendMove(int x, int y)
{
    return SendCommand(GMP_MOVE, GmpMoveValue(x, y, boardSize, !userIsBlack));
}

void CGmpRedir::OnGmpCommand(int command, int value)
{
    if (document)
        document->OnGmpCommand(command, value);
}

void CGmpRedir::OnStdOut(const char* text, std::size_t length)
{
    if (!sync_)
        return;
    // Stamped when read, so a Close between reading and delivering drops these packets.
    const unsigned generation = generation_;
    for (const GmpPacket& packet : reader_.Feed(std::string_view(text, length)))
        sync_->Post([this, packet, generation] { Deliver(packet, generation); });
}

void CGmpRedir::OnChildExit(int)
{
    if (sync_) {
        const unsigned generation = generation_;
        sync_->Post([this, generation] { DeliverEnd(generation); });
    }
}

void CGmpRedir::Deliver(const GmpPacket& packet, unsigned generation)
{
    if (generation != generation_)
        return;
    // The peer header changes only for packets that are actually handled.
    peerHeader = packet.header;
    OnGmpCommand(packet.command, packet.value);
}

void CGmpRedir::DeliverEnd(unsigned generation)
{
    if (generation != generation_)
        return;
    ++generation_; // nothing of this run comes after its end
    if (document)
        document->OnGmpLinkEnded();
}
