/*
 * Tests CGibReader end to end. GIB text is built in memory, in CP936 where it holds Chinese, and
 * read through ReadFile or ReadBytes. Results are checked both in the reader and in the record
 * that FillGameRecord makes. The cases cover line ends, header parsing, rejected move lines, what
 * the header end separates, long lines, missing files and the move limit.
 */
#include "study/data/record/gib_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "study/data/base/test_folder.h"

namespace {

// The first 200 moves of a professional game (T-22-1 of goban-original-games), Black first and
// alternating, as column and row letters from "a". After them GNU Go counts 7 white and 10 black
// stones captured, and 90 black and 93 white stones on the board.
constexpr const char* kGame200 = "pdddppdpfqipcnfpgpfoeqdqgocodnepgngqhqgrhrergsfrfnnqjqpnoqnpoooppopqqqorprpjqhcg"
                                 "jcjpkpkokqlonomojninjojmkniokmmmjlimkkhloqmrhphjekkijikhkjmijhjghigihhfkmjnjmknn"
                                 "qnpmqmqlejghggfgniphnhpgrlqkofflcjeldldidjjdidiejekdheifhfichdkcffegefdgeiehcede"
                                 "cddccccbbbdbbfdfhcjbbhbgagllklighglgijgjfbcibibabcgmojhbfdgbqipirkpqlqmqoqnlnkok"
                                 "gcchmcpqmengoqiqirpqlflemfkfqgqcqdpbrcrbrdnbmbsboqcfaepqpcqboqahaipqranaobocncoa";

// Header values and rule names are compared as GB bytes, so test texts go through code page 936,
// the form records store them in.
std::string Gb(const std::wstring& text)
{
    return platform::WideToBytes(text, 936);
}

std::string Header(const std::string& lines)
{
    // Names for both players are always present, so each case only adds the lines it tests. The
    // text ends with the header end and a \GS line, never with moves.
    return "\\HS\n\\[GAMEBLACKNAME=Black player\\]\n\\[GAMEWHITENAME=White player\\]\n" + lines + "\\HE\n\\GS\n";
}

std::string Game200(const std::string& lineEnd)
{
    std::string text = "\\HS" + lineEnd + "\\[GAMERESULT=" + Gb(L"黑中盘胜") + "\\]" + lineEnd + "\\HE" + lineEnd;
    const std::string moves = kGame200;
    // Move i gets the number i + 1, and colour 1 for even i and 2 for odd i, so Black plays first.
    // Column and row are letter offsets from 'a': 'p' gives 15 and 'd' gives 3.
    for (std::size_t i = 0; i < moves.size() / 2; ++i) {
        text += "STO 0 " + std::to_string(i + 1) + (i % 2 ? " 2 " : " 1 ") + std::to_string(moves[2 * i] - 'a') + " " +
                std::to_string(moves[2 * i + 1] - 'a') + lineEnd;
    }
    return text + "\\GE" + lineEnd;
}

CGameRecord Filled(const CGibReader& reader)
{
    CGameRecord record;
    // FillGameRecord is expected to return true for every input, so this helper checks it once for
    // all tests.
    EXPECT_TRUE(reader.FillGameRecord(record));
    return record;
}

TEST(GibReader, TwoHundredMovesMakeTheMainLine)
{
    TestFolder folder;
    // The same game with LF and CR LF line ends must give identical results, since a CR before an
    // LF is dropped before lines are split.
    for (const char* lineEnd : {"\n", "\r\n"}) {
        CGibReader reader;
        ASSERT_TRUE(reader.ReadFile(folder.Put("game.gib", Game200(lineEnd))));
        ASSERT_EQ(reader.Moves().size(), 200u);
        const CGameRecord record = Filled(reader);
        EXPECT_EQ(record.Info.TotalCount, 200);
        EXPECT_EQ(record.Info.ResultType, 1);
        std::vector<CGameNode*> line;
        // The main line count must equal the number of moves, which shows that each node is the
        // child of the one before it.
        ASSERT_EQ(record.Nodes.GetMainLine(line), 200);
        EXPECT_EQ(line.front()->Move.colour, 1);
        EXPECT_EQ(line.front()->Move.pos, 15 + 3 * 19); // pd
        EXPECT_EQ(line[1]->Move.colour, 2);
        EXPECT_EQ(line[1]->Move.pos, 3 + 3 * 19); // dd
        const CGameNode& last = *line.back();
        // These counts come from the last node after FillGameRecord, so they check that all 200
        // moves were replayed on a 19 by 19 board.
        EXPECT_EQ(last.WhiteLost, 7);
        EXPECT_EQ(last.BlackLost, 10);
        std::vector<int> stones;
        EXPECT_EQ(last.Position.GetPoints(1, stones), 90);
        EXPECT_EQ(last.Position.GetPoints(2, stones), 93);
        EXPECT_EQ(last.Position.width, 19);
    }
}

TEST(GibReader, HeaderValuesFillTheInformation)
{
    const struct {
        std::string result;
        int type;
    } results[] = {
        {Gb(L"黑中盘胜"), 1},
        {Gb(L"白3.5目胜"), 2},
        {"white 3.5 won", -1},
        {Gb(L"和棋"), -1},
    };
    // Only the first character decides. "白3.5目胜" gives 2, while the draw text and the English text
    // give -1, even though the English text names a winner. Result keeps the raw text either way.
    for (const auto& c : results) {
        CGibReader reader;
        ASSERT_TRUE(reader.ReadBytes(Header("\\[GAMERESULT=" + c.result + "\\]\n")));
        const CGameRecord record = Filled(reader);
        EXPECT_EQ(record.Info.ResultType, c.type) << c.result;
        EXPECT_EQ(record.Info.Result, c.result);
    }

    CGibReader reader;
    // Checks several rules at once. The name stops at its second '=', the later GAMEBLACKNAME
    // loses to the one Header puts first, and the key-only "lonely" line stores no pair.
    ASSERT_TRUE(reader.ReadBytes(Header("\\[GAMENAME=Final=second part\\]\n\\[GAMECONDITION=" + Gb(L"中国规则") +
                                        "\\]\n\\[GAMEBLACKNAME=later duplicate\\]\n\\[lonely\\]\n")));
    CGameRecord record = Filled(reader);
    EXPECT_EQ(record.Info.Name, "Final");
    EXPECT_EQ(record.Info.Black, "Black player");
    EXPECT_EQ(record.Info.White, "White player");
    EXPECT_EQ(record.Info.RuleText, Gb(L"中国规则"));
    EXPECT_EQ(record.Info.RuleType, 1);
    EXPECT_EQ(record.Info.ResultType, -1);
    EXPECT_EQ(record.Info.Result, "");
    EXPECT_EQ(record.Info.LangType, 1);
    EXPECT_EQ(record.Info.AppType, 1);
    EXPECT_EQ(record.Info.GameMediaType, 2);
    EXPECT_EQ(record.Info.BlackType, 2);
    EXPECT_EQ(record.Info.WhiteType, 2);
    // Komi and BoardWidth are not assigned by FillGameRecord itself.
    EXPECT_EQ(record.Info.Komi, 0.0);
    EXPECT_EQ(record.Info.BoardWidth, 19);
    EXPECT_EQ(record.Nodes.Count(), 0);

    // A failed lookup must leave the value as it was, both for a key that was never stored and for
    // one absent from this header.
    std::string value = "unchanged";
    EXPECT_FALSE(reader.GetValue("lonely", value));
    EXPECT_FALSE(reader.GetValue("GAMERESULT", value));
    EXPECT_EQ(value, "unchanged");
    EXPECT_TRUE(reader.GetValue("GAMEBLACKNAME", value));
    EXPECT_EQ(value, "Black player");

    // The reader is reused, and ReadBytes clears the earlier pairs. An unrecognised condition
    // gives -1, and no condition leaves 0.
    ASSERT_TRUE(reader.ReadBytes(Header("\\[GAMECONDITION=Japanese\\]\n")));
    EXPECT_EQ(Filled(reader).Info.RuleType, -1);
    ASSERT_TRUE(reader.ReadBytes(Header("")));
    EXPECT_EQ(Filled(reader).Info.RuleType, 0);
}

TEST(GibReader, MalformedMoveLinesAreSkipped)
{
    const struct {
        const char* line;
        int colour; // -1: skipped
        int pos;
    } cases[] = {
        {"STO 0 1 1 3 15", 1, 3 + 15 * 19}, {"STO 0 1 2 18 18", 2, 360}, {"STO 0\t1\t2\t0\t0  ", 2, 0},
        {"STO 0 1 0 4 4", 0, -1},           {"STO 0 1 3 1 1", -1, 0},    {"STO 0 1 1 19 0", -1, 0},
        {"STO 0 1 1 0 19", -1, 0},          {"STO 0 1 1 -1 0", -1, 0},   {"STO 0 1 1 0", -1, 0},
        {"STO 0 1 1 a b", -1, 0},           {"STO0 1 1 0 0", -1, 0},     {"sto 0 1 1 0 0", -1, 0},
    };
    // Colour 0 is kept as a node with no move (colour 0, pos -1). Skipped lines are those with
    // colour 3, coordinates 19 or -1, a missing or non-numeric field, "STO0", or lower case. Tabs
    // and trailing spaces are accepted.
    for (const auto& c : cases) {
        CGibReader reader;
        // Each case is a lone line after the header end, so a skipped line leaves no moves and no
        // nodes.
        ASSERT_TRUE(reader.ReadBytes(Header("") + c.line + "\n"));
        const CGameRecord record = Filled(reader);
        if (c.colour < 0) {
            EXPECT_TRUE(reader.Moves().empty()) << c.line;
            EXPECT_EQ(record.Nodes.Count(), 0) << c.line;
            continue;
        }
        ASSERT_EQ(record.Nodes.Count(), 1) << c.line;
        EXPECT_EQ(record.Nodes.At(0)->Move.colour, c.colour) << c.line;
        EXPECT_EQ(record.Nodes.At(0)->Move.pos, c.pos) << c.line;
        // TotalCount counts only nodes that hold a stone move, so the colour-0 node gives 0.
        EXPECT_EQ(record.Info.TotalCount, c.colour == 0 ? 0 : 1) << c.line;
    }
}

TEST(GibReader, OnlyTheHeaderEndCountsAndSeparatesTheParts)
{
    CGibReader reader;
    // Without the header end the read fails, and the STO line is not taken either, since moves are
    // only read after the header end.
    EXPECT_FALSE(reader.ReadBytes("\\[GAMENAME=x\\]\nSTO 0 1 1 3 3\n"));
    EXPECT_TRUE(reader.Moves().empty());

    // Moves before the header end and header lines after it are ignored.
    ASSERT_TRUE(reader.ReadBytes("STO 0 1 1 3 3\n\\HE\n\\[GAMENAME=late\\]\nSTO 0 1 2 4 4\n"));
    ASSERT_EQ(reader.Moves().size(), 1u);
    EXPECT_EQ(reader.Moves()[0]->pos, 4 + 4 * 19);
    std::string value;
    EXPECT_FALSE(reader.GetValue("GAMENAME", value));

    // A line longer than 899 bytes is read in pieces: the rest is a line of its own.
    ASSERT_TRUE(reader.ReadBytes("\\[GAMENAME=" + std::string(1000, 'x') + "\\]\n\\HE\n"));
    ASSERT_TRUE(reader.GetValue("GAMENAME", value));
    // 899 bytes minus the 11 bytes of "\[GAMENAME=" leave 888 x's. The 112 x's left over start a
    // piece that is neither a header line nor a move line.
    EXPECT_EQ(value, std::string(899 - 11, 'x'));

    TestFolder folder;
    // Both fail: the missing file cannot be loaded, and the empty file has no header end.
    EXPECT_FALSE(reader.ReadFile(folder / "missing.gib"));
    EXPECT_FALSE(reader.ReadFile(folder.Put("empty.gib", "")));
}

TEST(GibReader, TooManyMovesAreRefused)
{
    std::string text = Header("");
    // This is kMaxMoves + 1 valid moves, one more than allowed, so the read fails and the reader
    // is left empty.
    for (std::size_t i = 0; i <= CGibReader::kMaxMoves; ++i)
        text += "STO 0 1 1 0 0\n";
    CGibReader reader;
    EXPECT_FALSE(reader.ReadBytes(text));
    EXPECT_TRUE(reader.Moves().empty());
}

} // namespace
