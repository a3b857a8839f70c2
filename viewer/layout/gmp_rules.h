#pragma once
// The Go Modem Protocol as plain computation: the 4-byte packet, the framing of GNU Go's byte
// stream into packets, the point of a move value, the answers to GNU Go's queries, and the rules of
// the play dialog and the start of a game. No wx.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class GoEditor;

enum GmpCommand : int {
    GMP_OK = 0,
    GMP_DENY = 1,
    GMP_NEW_GAME = 2,
    GMP_QUERY = 3,
    GMP_ANSWER = 4,
    GMP_MOVE = 5,
};
inline constexpr int kGmpOkValue = 1023;   // the OK that acknowledges a command
inline constexpr int kGmpWhiteBit = 0x200; // colour bit of a move value
inline constexpr int kGmpPointMask = 0x1FF;

struct GmpPacket {
    std::uint8_t header = 0; // byte 0: bit 1 the sequence bit last seen of the peer, bit 0 the sender's own
    int command = 0;
    int value = 0;
};

// The bytes of a packet as they go on the wire.
std::array<std::uint8_t, 4> EncodeGmpPacket(std::uint8_t header, int command, int value);

// Gathers the bytes of the stream across chunks into packets. A packet is a byte below 0x80 and
// three at 0x80 or above; bytes that break that rule are skipped one at a time until it holds
// again, and a packet whose checksum is wrong is dropped whole. At most three bytes wait.
class GmpPacketReader {
public:
    std::vector<GmpPacket> Feed(std::string_view bytes);
    std::size_t Waiting() const { return pending_.size(); }
    void Reset() { pending_.clear(); }

private:
    std::string pending_;
};

// The move value of the point (x, y), column and row from the top left, on a size x size board;
// a point off the board is a pass, which keeps the colour bit alone.
int GmpMoveValue(int x, int y, int size, bool white);

struct GmpMove {
    bool valid = false; // the point lies on the board (or is a pass)
    bool pass = false;
    bool white = false;
    int x = -1; // column from the left
    int y = -1; // row from the top
};
// What a received move value names on a size x size board.
GmpMove DecodeGmpMove(int value, int size);

// The answer to GNU Go's query: 7 rules 1, 8 the record's handicap (1 when there is none or 0),
// 9 the board's width, 11 the colour (2 when the user plays Black, else 1), anything else 0.
int GmpQueryAnswer(int query, const GoEditor& editor, bool userIsBlack);

// Whether GNU Go moves first: it is Black without handicap stones, or White after them.
bool GnuGoMovesFirst(bool userIsBlack, int handicap);

// The play dialog's rule after the range checks: handicap 1 is refused without a word, 2 to 9
// need an odd board of 9 to 19 lines, 0 goes with any board.
enum class GnuHandicapCheck { Accepted, RefusedSilently, NeedsOddBoard };
GnuHandicapCheck CheckGnuHandicap(int handicap, int boardSize);
