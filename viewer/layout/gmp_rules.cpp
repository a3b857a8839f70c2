/*
 * Packs and unpacks the Go Modem Protocol's 4-byte packets, gathering a byte stream that may
 * arrive split or corrupted into checked packets, and converts move values, numbered from 1 along
 * rows from the bottom with 0 a pass, to and from board points. The rest answers GNU Go's queries
 * and settles move order and handicap.
 */
#include "viewer/layout/gmp_rules.h"

#include "platform/text_toolkit.h"
#include "viewer/model/go_editor.h"
#include "viewer/model/property_table.h"

namespace {

// The top bit is forced on so the checksum travels as a trailing byte; e.g. 0x01 + 0xd2 + 0xa1 =
// 0x174, whose low 7 bits 0x74 give 0xf4.
std::uint8_t Checksum(std::uint8_t b0, std::uint8_t b2, std::uint8_t b3)
{
    return static_cast<std::uint8_t>(0x80 | ((b0 + b2 + b3) & 0x7F));
}

bool Framed(std::string_view bytes)
{
    const auto at = [&bytes](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    return at(0) < 0x80 && at(1) >= 0x80 && at(2) >= 0x80 && at(3) >= 0x80;
}

} // namespace

std::array<std::uint8_t, 4> EncodeGmpPacket(std::uint8_t header, int command, int value)
{
    std::array<std::uint8_t, 4> bytes{};
    bytes[0] = static_cast<std::uint8_t>(header & 0x03);
    // Byte 2 holds the 3-bit command in bits 4 to 6 and the value's bits 7 to 9; GMP_MOVE with
    // value 0x121 gives 0x80 | 0x50 | 2 = 0xd2.
    bytes[2] = static_cast<std::uint8_t>(0x80 | ((command & 7) << 4) | ((value >> 7) & 7));
    bytes[3] = static_cast<std::uint8_t>(0x80 | (value & 0x7F));
    bytes[1] = Checksum(bytes[0], bytes[2], bytes[3]);
    return bytes;
}

std::vector<GmpPacket> GmpPacketReader::Feed(std::string_view bytes)
{
    pending_.append(bytes);
    std::vector<GmpPacket> packets;
    std::size_t at = 0;
    while (pending_.size() - at >= 4) {
        const std::string_view candidate(pending_.data() + at, 4);
        if (!Framed(candidate)) {
            ++at; // resynchronise on the next byte that can begin a packet
            continue;
        }
        const auto b = [&candidate](std::size_t i) { return static_cast<std::uint8_t>(candidate[i]); };
        at += 4;
        if (Checksum(b(0), b(2), b(3)) != b(1))
            continue;
        packets.push_back({b(0), (b(2) >> 4) & 7, ((b(2) & 7) << 7) | (b(3) & 0x7F)});
    }
    // Drops everything scanned, whether taken, skipped or dropped; the unscanned tail stays for
    // the next Feed.
    pending_.erase(0, at);
    return packets;
}

int GmpMoveValue(int x, int y, int size, bool white)
{
    int value = white ? kGmpWhiteBit : 0;
    if (x >= 0 && x < size && y >= 0 && y < size)
        value += (size - 1 - y) * size + x + 1;
    return value;
}

GmpMove DecodeGmpMove(int value, int size)
{
    GmpMove move;
    move.white = (value & kGmpWhiteBit) != 0;
    const int point = value & kGmpPointMask;
    if (point == 0) {
        move.valid = move.pass = true;
        return move;
    }
    // Checked before the modulo so a size of 0 or less cannot divide by zero; a point beyond size
    // x size leaves valid false.
    if (size <= 0 || point > size * size)
        return move;
    const int i = point - 1;
    move.valid = true;
    move.x = i % size;
    // Rows run bottom up, so 832 on 19 x 19 is White, point 320, i 319, x 319 % 19 = 15 and y 18 -
    // 16 = 2.
    move.y = size - 1 - i / size;
    return move;
}

int GmpQueryAnswer(int query, const GoEditor& editor, bool userIsBlack)
{
    switch (query) {
    case 7: return 1;
    case 8: {
        int handicap = 0;
        if (editor.root && editor.root->FindRootProperty(PROP_HA))
            handicap = platform::ReadInt(editor.root->GetRootPropertyText(PROP_HA));
        return handicap != 0 ? handicap : 1;
    }
    case 9: return editor.cx;
    case 11: return userIsBlack ? 2 : 1;
    default: return 0;
    }
}

bool GnuGoMovesFirst(bool userIsBlack, int handicap)
{
    return userIsBlack == (handicap != 0);
}

GnuHandicapCheck CheckGnuHandicap(int handicap, int boardSize)
{
    if (handicap == 1)
        return GnuHandicapCheck::RefusedSilently;
    if (handicap == 0)
        return GnuHandicapCheck::Accepted;
    const bool oddBoard = boardSize >= 9 && boardSize <= 19 && boardSize % 2 == 1;
    return oddBoard ? GnuHandicapCheck::Accepted : GnuHandicapCheck::NeedsOddBoard;
}
