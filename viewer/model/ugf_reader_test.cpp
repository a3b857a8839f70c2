/*
 * Checks the UGF reader through GameTree::ParseText by comparing each node's properties as
 * DescribeSequence prints them. The first test covers the header keys and the header lines that
 * add nothing; the second covers stones, the board size and its bounds.
 */
#include <gtest/gtest.h>

#include "viewer/model/record_file.h"
#include "viewer/model/record_test_support.h"

using namespace record_test;

namespace {

std::vector<std::string> ReadUgfText(const std::string& text)
{
    GameTree tree;
    EXPECT_TRUE(tree.ParseText(RECORD_UGF, text, false));
    return DescribeSequence(tree);
}

} // namespace

TEST(UgfReader, HeaderLines)
{
    CodePageScope codePage(65001);
    const std::string text = "[Header]\r\n"
                             "Lang=JP\r\n"
                             "TITLE=Cup,Final round\r\n"
                             "PLACE=Tokyo\r\n"
                             "DATE=2005/01/02\r\n"
                             "HDCP=0,6.5\r\n"
                             "WINNER=B,R\r\n"
                             "COPYRIGHT=someone\r\n"
                             "PLAYERB=Kuro,9p\r\n"
                             "PLAYERW=Shiro,0\r\n"
                             "PLAYERW=Ao\r\n"
                             "TITLE=only one piece\r\n"
                             "DATE=a=b\r\n"
                             "date=lower case\r\n";
    // "Lang", the rank "0", the one-piece TITLE, "DATE=a=b" and lower-case "date" add nothing,
    // while a second PLAYERW adds a second PW.
    EXPECT_EQ(ReadUgfText(text),
              (std::vector<std::string>{"GN=Final round PC=Tokyo DT=2005/01/02 HA=0 KM=6.5 RE=B CP=someone PB=Kuro "
                                        "BR=9p PW=Shiro PW=Ao"}));
}

TEST(UgfReader, StonesOnTheSizeGiven)
{
    CodePageScope codePage(65001);
    const std::string text = "[Data]\r\n"
                             "CC,B1,0,0\r\n" // setup stones before SIZE count on 19 x 19
                             "SA,W1,0,0\r\n"
                             "SIZE=9\r\n"
                             "DD,B1,1,0\r\n"
                             "KA,W1,2,0\r\n" // x = 10 is off a 9 x 9 board: a pass
                             "II W2 3 0\r\n" // blanks separate too
                             "EE,X1,4,0\r\n" // neither W nor B: Black
                             "EE,W1,0\r\n"   // three pieces: ignored
                             "E,B1,5,0\r\n"  // one letter: ignored
                             "[Figure]\r\n";
    // The setup stones are checked against 19 x 19 because SIZE comes later, so "SA" keeps x = 18;
    // the moves after SIZE use 9 x 9.
    EXPECT_EQ(ReadUgfText(text),
              (std::vector<std::string>{"AB=2,2 AW=18,0 SZ=9:9", "B=3,3", "W=-1,-1", "W=8,8", "B=4,4"}));

    const struct {
        const char* size;
        const char* root;
    } sizes[] = {{"50", "SZ=50:50 AB=49,49"}, {"51", "SZ=19:19 AB=-1,-1"}, {"1", "SZ=19:19 AB=-1,-1"}};
    // These lines end with "\n" alone, which still separates them.
    for (const auto& s : sizes)
        EXPECT_EQ(ReadUgfText(std::string("SIZE=") + s.size + "\nrr,B1,0,0\n").front(), s.root) << s.size;
}
