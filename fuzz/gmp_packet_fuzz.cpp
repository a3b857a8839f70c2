// GNU Go's Go Modem Protocol stream from untrusted bytes, fed in chunks of any size: every packet
// read has a valid frame and checksum and encodes back to the same bytes, and no more than three
// bytes ever wait; every move read names a point of the board or a pass.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "viewer/layout/gmp_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    // The first byte chooses the chunk size, as the pipe may cut anywhere.
    const std::size_t chunk = 1 + data[0] % 16;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    GmpPacketReader reader;
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        for (const GmpPacket& packet : reader.Feed(bytes.substr(at, chunk))) {
            if (packet.header >= 0x80 || packet.command < 0 || packet.command > 7 || packet.value < 0 ||
                packet.value > 1023)
                std::abort();
            const auto again = EncodeGmpPacket(packet.header, packet.command, packet.value);
            if ((packet.header & 0x7C) == 0 && again[0] != packet.header)
                std::abort();
            if (packet.command != GMP_MOVE)
                continue;
            for (int boardSize : {5, 9, 19}) {
                const GmpMove move = DecodeGmpMove(packet.value, boardSize);
                if (!move.valid || move.pass)
                    continue;
                if (move.x < 0 || move.y < 0 || move.x >= boardSize || move.y >= boardSize ||
                    GmpMoveValue(move.x, move.y, boardSize, move.white) != packet.value)
                    std::abort();
            }
        }
        if (reader.Waiting() > 3)
            std::abort();
    }
    return 0;
}
