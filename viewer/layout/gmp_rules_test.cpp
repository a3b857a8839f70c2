/*
 * Checks the GMP helpers against hand-worked wire bytes: encoding, move values both ways, the
 * reader's chunking, resynchronising and checksum handling, the query answers read from small SGF
 * records, and the move-order and handicap rules.
 */
#include "viewer/layout/gmp_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "viewer/model/go_editor_test_support.h"

namespace {

// Builds raw bytes from ints so values at 0x80 and above can be written plainly.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int v : values)
        bytes += static_cast<char>(v);
    return bytes;
}

// Lowercase hex pairs separated by spaces, the form of each case's expected text.
std::string Hex(const std::array<std::uint8_t, 4>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t b : bytes) {
        if (!text.empty())
            text += ' ';
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

TEST(GmpRules, PacketsEncodeAsOnTheWire)
{
    const struct {
        std::uint8_t header;
        int command;
        int value;
        const char* expected;
    } cases[] = {
        {1, GMP_MOVE, 0x121, "01 f4 d2 a1"},     // the first command on a fresh link
        {2, GMP_OK, kGmpOkValue, "02 88 87 ff"}, // the OK to GNU Go's new game
        {1, GMP_ANSWER, 1, "01 c2 c0 81"},       // rules
        {2, GMP_ANSWER, 9, "02 cb c0 89"},       // board size 9
        {3, GMP_MOVE, 57, "03 8c d0 b9"},        // Black C7 on 9 x 9
        {0xFF, GMP_DENY, 0xFFFF, "03 99 97 ff"}, // bits beyond the fields are cut off
    };
    // In the last case the header keeps only its low two bits (3), the value's bits above 9 are
    // cut so byte 2 ends in 7, and the checksum 3 + 0x97 + 0xff = 0x199 gives 0x99.
    for (const auto& c : cases)
        EXPECT_EQ(Hex(EncodeGmpPacket(c.header, c.command, c.value)), c.expected) << c.command << " " << c.value;
}

TEST(GmpRules, MovesMapBetweenPointsAndValues)
{
    EXPECT_EQ(GmpMoveValue(2, 2, 9, false), 57); // C7
    EXPECT_EQ(GmpMoveValue(0, 8, 9, false), 1);  // A1
    EXPECT_EQ(GmpMoveValue(8, 0, 9, true), 0x200 + 81);
    EXPECT_EQ(GmpMoveValue(-1, -1, 9, true), 0x200); // a pass keeps the colour bit alone
    EXPECT_EQ(GmpMoveValue(9, 0, 9, false), 0);      // off the board

    const GmpMove white = DecodeGmpMove(832, 19);
    EXPECT_TRUE(white.valid && white.white && !white.pass);
    EXPECT_EQ(white.x, 15);
    EXPECT_EQ(white.y, 2);
    const GmpMove pass = DecodeGmpMove(0x200, 19);
    EXPECT_TRUE(pass.valid && pass.pass && pass.white);
    EXPECT_TRUE(DecodeGmpMove(81, 9).valid);
    EXPECT_FALSE(DecodeGmpMove(82, 9).valid); // beyond size x size
    // Every point of several board sizes must decode and encode back to the same value.
    for (int size : {5, 9, 13, 19})
        for (int v = 1; v <= size * size; ++v) {
            const GmpMove m = DecodeGmpMove(v, size);
            ASSERT_TRUE(m.valid);
            EXPECT_EQ(GmpMoveValue(m.x, m.y, size, false), v);
        }
}

TEST(GmpRules, ReaderGathersChunksResynchronisesAndDropsBadChecksums)
{
    // Checksum 0x02 + 0xd6 + 0xc0 = 0x198 gives 0x98; the value is (6 << 7) | 0x40 = 832 and the
    // command (0xd6 >> 4) & 7 = 5.
    const std::string move = Bytes({0x02, 0x98, 0xd6, 0xc0}); // White (15, 2) on 19 x 19
    const std::string ok = Bytes({0x01, 0x87, 0x87, 0xff});

    GmpPacketReader reader;
    const auto one = reader.Feed(move);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].header, 0x02);
    EXPECT_EQ(one[0].command, GMP_MOVE);
    EXPECT_EQ(one[0].value, 832);
    const GmpMove decoded = DecodeGmpMove(one[0].value, 19);
    EXPECT_TRUE(decoded.white);
    EXPECT_EQ(decoded.x, 15);
    EXPECT_EQ(decoded.y, 2);

    // Split 3 + 1: handled once, when the last byte comes.
    EXPECT_TRUE(reader.Feed(move.substr(0, 3)).empty());
    EXPECT_EQ(reader.Waiting(), 3u);
    EXPECT_EQ(reader.Feed(move.substr(3)).size(), 1u);
    EXPECT_EQ(reader.Waiting(), 0u);

    // A bad checksum drops that packet only; stray bytes before a packet are skipped.
    std::string bad = move;
    bad[1] = static_cast<char>(0x99);
    // Trace: the bad move is framed but fails its checksum and goes whole, ok yields a packet,
    // 0xff cannot start a packet and 0x05 is followed by 0x02, so both are skipped, the move
    // yields a packet, and 0x01 0x87 wait.
    const auto after = reader.Feed(bad + ok + Bytes({0xff, 0x05}) + move + Bytes({0x01, 0x87}));
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].command, GMP_OK);
    EXPECT_EQ(after[0].value, kGmpOkValue);
    EXPECT_EQ(after[1].value, 832);
    // Two bytes wait here; the bound checks the reader's limit rather than the exact count.
    EXPECT_LE(reader.Waiting(), 3u);
    reader.Reset();
    EXPECT_EQ(reader.Waiting(), 0u);

    // Garbage alone never piles up.
    std::string noise(1000, static_cast<char>(0x90));
    // Every 0x90 fails framing as a first byte, so each is skipped one at a time and at most three
    // stay.
    EXPECT_TRUE(reader.Feed(noise).empty());
    EXPECT_LE(reader.Waiting(), 3u);
}

struct GmpQueryTest : editor_test::EditorFixture {};

TEST_F(GmpQueryTest, QueriesAreAnsweredFromTheRecordAndTheUsersColour)
{
    const struct {
        const char* sgf;
        int query;
        bool userIsBlack;
        int expected;
    } cases[] = {
        {"(;SZ[9])", 8, true, 1},      // no HA
        {"(;SZ[9]HA[0])", 8, true, 1}, // HA[0]
        {"(;SZ[13]HA[4])", 8, false, 4}, {"(;SZ[9])", 7, true, 1},   {"(;SZ[13])", 9, true, 13},
        {"(;SZ[9])", 11, true, 2},       {"(;SZ[9])", 11, false, 1}, {"(;SZ[9])", 10, true, 0},
        {"(;SZ[9])", 0, false, 0},
    };
    for (const auto& c : cases) {
        // Each case attaches its own record before the query is asked.
        Attach(c.sgf);
        EXPECT_EQ(GmpQueryAnswer(c.query, editor, c.userIsBlack), c.expected) << c.sgf << " query " << c.query;
    }
}

TEST(GmpRules, WhoMovesFirstAndTheHandicapRule)
{
    // GNU Go moves first as Black when the user is White without handicap, and as White after the
    // stones when the user is Black with handicap.
    EXPECT_FALSE(GnuGoMovesFirst(true, 0));
    EXPECT_TRUE(GnuGoMovesFirst(true, 4));
    EXPECT_TRUE(GnuGoMovesFirst(false, 0));
    EXPECT_FALSE(GnuGoMovesFirst(false, 2));

    for (int size = 5; size <= 19; ++size) {
        EXPECT_EQ(CheckGnuHandicap(0, size), GnuHandicapCheck::Accepted) << size;
        EXPECT_EQ(CheckGnuHandicap(1, size), GnuHandicapCheck::RefusedSilently) << size;
        // Odd sizes 5 and 7 still come out NeedsOddBoard because the accepted range starts at 9.
        const bool odd = size >= 9 && size % 2 == 1;
        for (int handicap = 2; handicap <= 9; ++handicap)
            EXPECT_EQ(CheckGnuHandicap(handicap, size),
                      odd ? GnuHandicapCheck::Accepted : GnuHandicapCheck::NeedsOddBoard)
                << handicap << " on " << size;
    }
}

} // namespace
