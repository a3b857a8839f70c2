#include "study/room/gtp_reply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(GtpReply, MoveRepliesAreReadByTheLineRules)
{
    struct Case {
        const char* reply;
        int size;
        int found; // 1 a move, 0 no move, -1 a vertex that is not one of the board's
        int x;
        int y; // -1, -1: a pass
    };
    const Case cases[] = {
        {"= Q16", 19, 1, 15, 3},
        {"=Q16", 19, 1, 15, 3},
        {"q16", 19, 1, 15, 3},
        {"= q16", 19, 1, 15, 3},
        {"= \tJ19", 19, 1, 8, 0}, // no "I" column: J is the ninth
        {"= H1", 19, 1, 7, 18},
        {"= A1", 9, 1, 0, 8},
        {"= PASS", 19, 1, -1, -1},
        {"= pass", 9, 1, -1, -1},
        {"= T19 ", 19, 1, 18, 0},
        {"= Z30", 19, -1, 0, 0}, // off the board is no pass but an error
        {"= Z99", 19, -1, 0, 0},
        {"= A0", 19, -1, 0, 0},
        {"= A20", 19, -1, 0, 0},
        {"= K1", 9, -1, 0, 0},
        {"= I5", 19, -1, 0, 0}, // no column I: not J5
        {"= i5", 19, -1, 0, 0},
        {"= D4x", 19, -1, 0, 0},
        {"= D4 D5", 19, -1, 0, 0},
        {"= D00004", 19, -1, 0, 0},
        {"=", 19, 0, 0, 0},
        {"= resign", 19, 0, 0, 0},
        {"? illegal move", 19, 0, 0, 0},
        {"", 19, 0, 0, 0},
        {"= 4D", 19, 0, 0, 0},
        {"= passed", 19, 0, 0, 0},
        {"\n\n= D4", 19, 1, 3, 15},     // empty lines are skipped
        {"= resign\n= C3", 9, 0, 0, 0}, // only the reply's first line counts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        const CBoardSize size(c.size, c.size);
        int point = 12345;
        EXPECT_EQ(ParseGtpMove(c.reply, size, point), c.found);
        if (c.found != 1)
            EXPECT_EQ(point, 12345);
        else if (c.x < 0)
            EXPECT_EQ(point, -1);
        else
            EXPECT_EQ(point, size.XYToPos(c.x, c.y));
    }
}

TEST(GtpReply, RepliesAreAssembledAcrossChunks)
{
    CGtpReplyReader reader;
    std::string reply;
    reader.Feed("= Q1");
    EXPECT_FALSE(reader.Next(reply)); // a reply split over two chunks is not read half
    reader.Feed("6\n\n= \n\n? unacceptable size\r\n\r");
    ASSERT_TRUE(reader.Next(reply));
    EXPECT_EQ(reply, "= Q16");
    int point = -1;
    ASSERT_EQ(ParseGtpMove(reply, CBoardSize(19, 19), point), 1);
    EXPECT_EQ(point, CBoardSize(19, 19).XYToPos(15, 3));
    ASSERT_TRUE(reader.Next(reply));
    EXPECT_EQ(reply, "= ");
    EXPECT_FALSE(reader.Next(reply));
    reader.Feed("\n");
    ASSERT_TRUE(reader.Next(reply));
    EXPECT_EQ(reply, "? unacceptable size");
    reader.Feed("Unable to start gnugo\n");
    EXPECT_FALSE(reader.Next(reply));
    EXPECT_EQ(reader.TakePending(), "Unable to start gnugo\n");
    EXPECT_EQ(reader.TakePending(), "");
}

TEST(GtpReply, OnlyLinesBeginningWithAnAnswerMarkStartAReply)
{
    CGtpReplyReader reader;
    std::string reply;
    // A banner, blank lines and stray text before a reply are skipped, however many.
    reader.Feed("GNU Go 3.8\n\n\nwarning: no book\n");
    reader.Feed(std::string(100000, '\n'));
    EXPECT_FALSE(reader.Next(reply));
    reader.Feed("= \n\n\n\n? bad\n\n");
    ASSERT_TRUE(reader.Next(reply));
    EXPECT_EQ(reply, "= ");
    ASSERT_TRUE(reader.Next(reply));
    EXPECT_EQ(reply, "? bad");
    EXPECT_FALSE(reader.Next(reply));

    // NUL and other control bytes do not end a reply early; tabs and the lines inside stay.
    reader.Feed(std::string("= D\0"
                            "4\r\n\n=\tlist\nA1 B2\n\n",
                            22));
    ASSERT_TRUE(reader.Next(reply));
    EXPECT_EQ(reply, "= D4");
    ASSERT_TRUE(reader.Next(reply));
    EXPECT_EQ(reply, "=\tlist\nA1 B2");
}

TEST(GtpReply, AReplyRunningPastItsBoundIsCutOffAndCounted)
{
    CGtpReplyReader reader;
    std::string reply;
    bool tooLong = false;
    reader.Feed("= ");
    const std::string piece(256, 'x');
    for (std::size_t fed = 0; fed <= CGtpReplyReader::kMaxReply + 4096; fed += piece.size())
        reader.Feed(piece);
    EXPECT_FALSE(reader.Next(reply));
    reader.Feed("\nmore\n\n= C3\n\n");
    ASSERT_TRUE(reader.Next(reply, &tooLong));
    EXPECT_TRUE(tooLong);
    EXPECT_EQ(reply, "");
    ASSERT_TRUE(reader.Next(reply, &tooLong)); // the replies after it keep their order
    EXPECT_FALSE(tooLong);
    EXPECT_EQ(reply, "= C3");

    // Up to the bound a reply is whole.
    reader.Feed("= " + std::string(CGtpReplyReader::kMaxReply - 2, 'y') + "\n\n");
    ASSERT_TRUE(reader.Next(reply, &tooLong));
    EXPECT_FALSE(tooLong);
    EXPECT_EQ(reply.size(), CGtpReplyReader::kMaxReply);
}

TEST(GtpReply, VerticesSkipTheLetterIAndCountRowsFromTheBottom)
{
    const CBoardSize board19(19, 19);
    const CBoardSize board9(9, 9);
    EXPECT_EQ(GtpVertex(board19, board19.XYToPos(3, 3)), "D16");
    EXPECT_EQ(GtpVertex(board19, board19.XYToPos(8, 0)), "J19");
    EXPECT_EQ(GtpVertex(board19, board19.XYToPos(7, 18)), "H1");
    EXPECT_EQ(GtpVertex(board19, board19.XYToPos(18, 18)), "T1");
    EXPECT_EQ(GtpVertex(board9, board9.XYToPos(8, 0)), "J9");
    EXPECT_EQ(GtpVertex(board19, -1), "");
    EXPECT_EQ(GtpVertex(board9, 81), "");
}

} // namespace
