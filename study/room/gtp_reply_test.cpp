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
        int found;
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
        {"= Z30", 19, 1, -1, -1}, // off the board counts as a pass
        {"=", 19, 0, 0, 0},
        {"= resign", 19, 0, 0, 0},
        {"? illegal move", 19, 0, 0, 0},
        {"", 19, 0, 0, 0},
        {"= 4D", 19, 0, 0, 0},
        {"= passed", 19, 0, 0, 0},
        {"\n\n= D4", 19, 1, 3, 15},     // empty lines are skipped
        {"= resign\n= C3", 9, 1, 2, 6}, // the first line that reads as a move
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        const CBoardSize size(c.size, c.size);
        int point = 12345;
        EXPECT_EQ(ParseGtpMove(c.reply, size, point), c.found);
        if (c.found == 0)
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
