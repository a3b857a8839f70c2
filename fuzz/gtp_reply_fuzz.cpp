// GNU Go's output from untrusted bytes, fed in chunks of any size: replies come out whole and
// bounded, and every move read from one is a point of the board that reads back as itself.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "study/room/gtp_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    // The first byte chooses the chunk size, as the pipe may cut anywhere.
    const std::size_t chunk = 1 + data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    CGtpReplyReader reader;
    const CBoardSize boards[] = {CBoardSize(19, 19), CBoardSize(9, 9), CBoardSize(25, 25)};
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        reader.Feed(bytes.substr(at, chunk));
        std::string reply;
        bool tooLong = false;
        while (reader.Next(reply, &tooLong)) {
            if (reply.size() > CGtpReplyReader::kMaxReply || (tooLong && !reply.empty()))
                std::abort();
            if (!tooLong && reply.front() != '=' && reply.front() != '?')
                std::abort();
            for (const CBoardSize& board : boards) {
                int point = -7;
                if (ParseGtpMove(reply, board, point) != 1)
                    continue;
                if (point == -1)
                    continue; // a pass
                if (!board.IsOnBoard(point))
                    std::abort();
                int again = -7;
                if (ParseGtpMove("= " + GtpVertex(board, point), board, again) != 1 || again != point)
                    std::abort();
            }
        }
    }
    if (reader.TakePending().size() > 2 * 4096 + CGtpReplyReader::kMaxReply + 1)
        std::abort();
    return 0;
}
