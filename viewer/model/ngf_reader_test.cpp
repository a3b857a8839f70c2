/*
 * Feeds NGF text through GameTree::ParseText and compares the node descriptions from
 * DescribeSequence. NgfFile holds the editable header fields and move lines with defaults, and it
 * joins them as CRLF lines. Each test changes a field or two on a fresh NgfFile and reads the
 * result back.
 */
#include <gtest/gtest.h>

#include "viewer/model/record_file.h"
#include "viewer/model/record_test_support.h"

using namespace record_test;

namespace {

struct NgfFile {
    std::string name = "Friendly game";
    std::string size = "19";
    std::string user = "someone";
    std::string handicap = "0";
    std::string komi = "5";
    std::string date = "2005-01-02";
    std::vector<std::string> moves = {"PMABBDDAA", "PMACWQQAA"};

    std::string Build() const
    {
        // The header order is name, size, the two player lines, user, handicap, an unused line,
        // komi, date, an unused line, the result and a final unused line, twelve in all.
        std::string text = name + "\r\n" + size + "\r\nWhite 3d\r\nBlack 2d\r\n" + user + "\r\n" + handicap +
                           "\r\nunused\r\n" + komi + "\r\n" + date + "\r\nunused\r\nBlack wins\r\nunused\r\n";
        for (const std::string& move : moves)
            text += move + "\r\n";
        return text;
    }
};

struct Read {
    bool result;
    std::vector<std::string> nodes;
};

Read ReadNgfText(const std::string& text)
{
    GameTree tree;
    bool result = tree.ParseText(RECORD_NGF, text, false);
    return {result, DescribeSequence(tree)};
}

} // namespace

TEST(NgfReader, HeaderAndMoves)
{
    CodePageScope codePage(65001);
    Read read = ReadNgfText(NgfFile().Build());
    ASSERT_TRUE(read.result);
    // KM is the stored "5" plus one half, and in the second move 'Q' - 'B' gives 15.
    EXPECT_EQ(read.nodes,
              (std::vector<std::string>{"SZ=19:19 GN=Friendly game PW=White 3d PB=Black 2d US=someone HA=0 KM=5.5 "
                                        "DT=2005-01-02 RE=Black wins",
                                        "B=2,2", "W=15,15"}));
}

TEST(NgfReader, HeaderFields)
{
    CodePageScope codePage(65001);
    const struct {
        const char* what;
        // This is a pointer to a member, so each case sets one field of a fresh NgfFile and keeps
        // the other defaults.
        std::string NgfFile::*field;
        const char* value;
        const char* expectedRootPart; // a piece of the root's description
    } cases[] = {
        {"size 25", &NgfFile::size, "25", "SZ=25:25 "},
        {"size 40 is clamped", &NgfFile::size, "40", "SZ=30:30 "},
        {"size 1 is clamped", &NgfFile::size, "1", "SZ=2:2 "},
        {"komi 6.5 is stored plus one half", &NgfFile::komi, "6.5", " KM=7 "},
        {"komi -0.5", &NgfFile::komi, "-0.5", " KM=0 "},
        {"komi 0.1 is rounded to single precision", &NgfFile::komi, "0.1", " KM=0.6000000238418579 "},
        {"komi beyond single precision", &NgfFile::komi, "1e39", " KM=3.4028234663852886e+38 "},
        {"one-character date", &NgfFile::date, "x", "KM=5.5 RE=Black wins"},
        {"handicap 4 on 19", &NgfFile::handicap, "4", "HA=4 AB=3,3 AB=15,3 AB=3,15 AB=15,15 KM=5.5"},
    };
    // Komi gets one half added before it is rounded to single precision: 6.5 gives 7, -0.5 gives
    // 0, and 0.1 gives 0.6 as a float.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NgfFile file;
        file.*c.field = c.value;
        Read read = ReadNgfText(file.Build());
        ASSERT_TRUE(read.result);
        EXPECT_NE(read.nodes[0].find(c.expectedRootPart), std::string::npos) << read.nodes[0];
    }

    NgfFile small;
    small.size = "13";
    small.handicap = "4";
    Read read = ReadNgfText(small.Build());
    // On 13 x 13 a handicap of 4 stays text only, so no AB properties follow HA.
    EXPECT_NE(read.nodes[0].find("HA=4 KM=5.5"), std::string::npos) << "no stones off 19 x 19: " << read.nodes[0];
}

TEST(NgfReader, MoveLines)
{
    CodePageScope codePage(65001);
    NgfFile file;
    file.size = "9";
    file.moves = {
        "PMABBDDAA", // B at (2, 2)
        "PMABWAJAA", // column 'A' is -1: a pass
        "PMABBJJAA", // (8, 8): the last line of 9
        "PMABWKBAA", // (9, 0) is off a 9 x 9 board: a pass
        "PMABXDDAA", // neither B nor W: skipped
        "PMABBDDA",  // 8 characters: skipped
    };
    Read read = ReadNgfText(file.Build());
    ASSERT_TRUE(read.result);
    EXPECT_EQ(std::vector<std::string>(read.nodes.begin() + 1, read.nodes.end()),
              (std::vector<std::string>{"B=2,2", "W=-1,-1", "B=8,8", "W=-1,-1"}));
}

TEST(NgfReader, BlankLinesDoNotCount)
{
    CodePageScope codePage(65001);
    NgfFile file;
    // Splitting drops the blank user line. The handicap "0" now sits at index 4, and the date sits
    // at index 7, where it is read as komi 2005 plus 0.5. "Black wins" at index 9 goes unread, and
    // the first move line at index 11 falls inside the header.
    file.user = "";
    Read read = ReadNgfText(file.Build());
    ASSERT_TRUE(read.result);
    // Every later field moves up one line: the handicap line is taken as US, the first move line
    // becomes the last header line.
    EXPECT_EQ(read.nodes,
              (std::vector<std::string>{"SZ=19:19 GN=Friendly game PW=White 3d PB=Black 2d US=0 HA=unused KM=2005.5 "
                                        "DT=unused RE=unused",
                                        "W=15,15"}));

    // Twelve header lines less the blank date leave eleven non-empty lines.
    file.moves.clear();
    file.date = "";
    EXPECT_FALSE(ReadNgfText(file.Build()).result) << "fewer than 12 lines";
    EXPECT_FALSE(ReadNgfText("").result);
}
