/*
 * Checks the GIB reader and the GIB header writer through their public entry points. Reader cases
 * parse text with GameTree::ParseText and compare the description of each node in order. Writer
 * cases build a root node, call WriteGibHeader and compare the exact bytes. Every test first sets
 * code page 65001, so text converts to and from UTF-8.
 */
#include <gtest/gtest.h>

#include "viewer/model/record_file.h"
#include "viewer/model/record_readers.h"
#include "viewer/model/record_test_support.h"

using namespace record_test;

namespace {

// Parses text as a GIB record, expects the parse to succeed even on empty input, and returns one
// description per node, root first.
std::vector<std::string> ReadGibText(const std::string& text)
{
    GameTree tree;
    EXPECT_TRUE(tree.ParseText(RECORD_GIB, text, false));
    return DescribeSequence(tree);
}

} // namespace

TEST(GibReader, HeaderLines)
{
    CodePageScope codePage(65001);
    // Each line tests one header rule. Only the piece after the first "=" is kept. Text after "\]"
    // is dropped. Each GAMETAG piece starting with G gives a komi (G65 is 6.5, G70 is 7). A
    // comment without "\]" runs on over the next lines, and the blank line adds no extra space. An
    // empty value, a lower-case key or an unknown key adds nothing.
    const std::string text = "\\HS\r\n"
                             "\\[GAMENAME=Title\\]\r\n"
                             "\\[GAMEBLACKNAME=Kuro (9D)=extra\\]\r\n"
                             "\\[GAMEWHITENAME=Shiro\\] trailing\r\n"
                             "\\[GAMEDATE=2005- 1- 2\\]\r\n"
                             "\\[GAMEPLACE=Seoul\\]\r\n"
                             "\\[GAMETIME=1h\\]\r\n"
                             "\\[GAMERESULT=W+R\\]\r\n"
                             "\\[GAMECONDITION=note\\]\r\n"
                             "\\[GAMETAG=S1,R3,D0,G65,W0 G70,T30-3-1200\\]\r\n"
                             "\\[GAMECOMMENT=one\r\n"
                             "two\r\n"
                             "\r\n"
                             "three\\]ignored\r\n"
                             "\\[GAMENAME=\\]\r\n"
                             "\\[gamename=lower case\\]\r\n"
                             "\\[UNKNOWNKEY=x\\]\r\n"
                             "\\HE\r\n";
    EXPECT_EQ(ReadGibText(text),
              (std::vector<std::string>{"SZ=19:19 GN=Title PB=Kuro (9D) PW=Shiro DT=2005- 1- 2 PC=Seoul TM=1h RE=W+R "
                                        "AN=note KM=6.5 KM=7 GC=one two three"}));
}

TEST(GibReader, MovesPassesAndHandicap)
{
    CodePageScope codePage(65001);
    // The keyword counts as the first number, so the colour is the fourth (1 Black, 2 White). A 19
    // is off the board and makes a pass. The short STO line and the STOP line are skipped. Each
    // SKI passes for the side that did not move last.
    const std::string text = "\\GS\n"
                             "2 1 0\n"
                             "INI 0 1 3 &4\n"
                             "STO 0 2 2 15 15\n"
                             "SKI 0 3\n"
                             "SKI 0 4\n"
                             "STO 0 5 1 3 3\n"
                             "STO 0 6 2 19 0\n"
                             "STO 0 7 1 3\n"    // too few numbers
                             "STOP 0 8 1 4 4\n" // not a move line
                             "SKI 0 9\n"
                             "\\GE\n";
    // The INI line gives the root three stones. After White's 15,15 come passes for Black and
    // White, Black's 3,3, White's off-board pass and the final SKI for Black.
    EXPECT_EQ(ReadGibText(text), (std::vector<std::string>{"SZ=19:19 AB=15,3 AB=3,15 AB=15,15", "W=15,15", "B=-1,-1",
                                                           "W=-1,-1", "B=3,3", "W=-1,-1", "B=-1,-1"}));

    // Before any move a pass is White's.
    EXPECT_EQ(ReadGibText("SKI 0\nSKI 1\n"), (std::vector<std::string>{"SZ=19:19", "W=-1,-1", "B=-1,-1"}));
    // Empty text still yields a root holding only the default 19 by 19 size.
    EXPECT_EQ(ReadGibText(""), (std::vector<std::string>{"SZ=19:19"}));
}

TEST(GibHeader, ThirteenLines)
{
    CodePageScope codePage(65001);
    const std::string header = "\\HS\r\n"
                               "\\[TYPE = 1\\]\r\n"
                               "\\[SZAUDIO = 0\\]\r\n"
                               "\\[MSU_FolGibo=M_GIBO\\]\r\n"
                               "\\[MSU_Sub=SUBJECT\\]\r\n"
                               "\\[MSU_Point=10\\]\r\n"
                               "\\[MSU_Content=\\]\r\n"
                               "\\[MSU_Stone=0\\]\r\n"
                               "\\[MSU_Audio=FALSE\\]\r\n"
                               "\\HE\r\n"
                               "\\GS\r\n"
                               "2 8 1\r\n"
                               "\\GE\r\n";
    // Builds the expected bytes by replacing the seven letters of SUBJECT with the case's subject.
    auto expected = [&header](const std::string& subject) {
        std::string out = header;
        out.replace(out.find("SUBJECT"), 7, subject);
        return out;
    };
    // The subject is GN when it is not empty, else C, else GC. Players and date never reach the
    // header, and a non-ASCII name comes out as UTF-8 bytes.
    const struct {
        std::vector<std::pair<int, std::wstring>> root;
        std::string subject;
    } cases[] = {
        {{}, ""},
        {{{PROP_PB, L"players are not written"}, {PROP_DT, L"2005"}}, ""},
        {{{PROP_GC, L"game comment"}, {PROP_C, L"comment"}, {PROP_GN, L"name"}}, "name"},
        {{{PROP_GC, L"game comment"}, {PROP_C, L"comment"}, {PROP_GN, L""}}, "comment"},
        {{{PROP_GC, L"game comment"}}, "game comment"},
        {{{PROP_GN, L"\u00e9t\u00e9"}}, "\xc3\xa9t\xc3\xa9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subject);
        GameTree tree;
        Node& root = AddNode(tree);
        for (const auto& [row, text] : c.root)
            AddText(root, row, text);
        std::string out;
        WriteGibHeader(tree, out);
        EXPECT_EQ(out, expected(c.subject));
    }

    GameTree empty;
    std::string out;
    WriteGibHeader(empty, out);
    EXPECT_EQ(out, "");
}

// A subject written over several lines (a comment usually is) stays in its one header line.
TEST(GibHeader, LineBreaksOfTheSubjectBecomeSpaces)
{
    CodePageScope page(65001);
    // CR LF is one break and a lone CR or LF is another. Each break becomes one space, so leading,
    // trailing and doubled breaks keep their spaces.
    const struct {
        std::wstring subject;
        std::string line;
    } cases[] = {
        {L"first\r\nsecond\rthird\nfourth", "\\[MSU_Sub=first second third fourth\\]"},
        {L"\r\nfirst\n\nsecond\r\n", "\\[MSU_Sub= first  second \\]"},
    };
    for (const auto& c : cases) {
        GameTree tree;
        AddText(AddNode(tree), PROP_C, c.subject);
        std::string out;
        WriteGibHeader(tree, out);
        std::vector<std::string> lines;
        // Splits the output on CR LF and fails if the text does not end in one, so the checks
        // below see every written line.
        for (std::size_t start = 0; start < out.size();) {
            std::size_t end = out.find("\r\n", start);
            ASSERT_NE(end, std::string::npos) << "every line ends in CR LF";
            lines.push_back(out.substr(start, end - start));
            start = end + 2;
        }
        // The header must stay at thirteen lines, none holding a stray CR or LF, and each
        // bracketed field must close on its own line.
        ASSERT_EQ(lines.size(), 13u) << out;
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
            if (line.starts_with("\\["))
                EXPECT_TRUE(line.ends_with("\\]")) << line;
        }
        EXPECT_EQ(lines[4], c.line);
    }
}
