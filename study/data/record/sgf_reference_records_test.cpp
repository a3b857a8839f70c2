// The SGF reader and writer on real records: the 596 professional games of Debian's
// goban-original-games, judged against GNU Go over GTP ("loadsgf", "move_history", "list_stones",
// "captures"). Skipped when the records or GNU Go are not installed.
#include "study/data/record/sgf_game_record.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/file_system.h"
#include "study/data/base/test_folder.h"
#include "study/data/record/gb_keywords.h"
#include "tests/support/comma_locale.h"
#include "tests/support/gtp_test_engine.h"

namespace {

// Paths are built by appending a record name to this folder, so the trailing slash is needed.
constexpr const char* kRecordFolder = "/usr/share/goban/";
constexpr const char* kGnuGo = "/usr/games/gnugo";

// Collects the plain files ending in ".sgf" or ".mgt", in the order ListFolder returns them. An
// empty list is what SetUp takes to mean the records are not installed.
std::vector<std::string> RecordNames()
{
    std::vector<std::string> names;
    for (const platform::FolderEntry& entry : platform::ListFolder(kRecordFolder)) {
        if (!entry.isFolder && (entry.name.ends_with(".sgf") || entry.name.ends_with(".mgt")))
            names.push_back(entry.name);
    }
    return names;
}

using test_support::WordSet;

// Counts the non-empty lines of a GTP reply. For example, "B D4\nW Q16\n" gives 2, and a blank
// line adds nothing.
int LineCount(const std::string& text)
{
    std::istringstream in(text);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        count += line.empty() ? 0 : 1;
    return count;
}

// Builds GTP vertex names for every point holding the colour. Columns skip the letter I, so x = 8
// becomes 'J'. Rows count from the bottom, so y = 0 on a board 19 high becomes 19.
std::set<std::string> Stones(const CBoard& board, int colour)
{
    std::set<std::string> vertices;
    for (int pos = 0; pos < board.PointCount(); ++pos) {
        if (board.GetPoint(pos) != colour)
            continue;
        int x = 0;
        int y = 0;
        board.PosToXY(pos, x, y);
        vertices.insert(static_cast<char>('A' + x + (x >= 8 ? 1 : 0)) + std::to_string(board.height - y));
    }
    return vertices;
}

// The main line must hold at least one node, since back() is taken without a check.
const CGameNode& LastOfMainLine(const CGameRecord& record)
{
    std::vector<CGameNode*> line;
    record.Nodes.GetMainLine(line);
    return *line.back();
}

// Every field the SGF mapping carries, node by node.
void ExpectSameRecord(const CGameRecord& a, const CGameRecord& b, const std::string& name)
{
    // Info is compared as a whole. The node count is asserted so that the loop below indexes
    // within both lists.
    EXPECT_TRUE(a.Info == b.Info) << name;
    ASSERT_EQ(a.Nodes.Count(), b.Nodes.Count()) << name;
    for (int i = 0; i < a.Nodes.Count(); ++i) {
        const CGameNode& x = *a.Nodes.At(i);
        const CGameNode& y = *b.Nodes.At(i);
        EXPECT_EQ(x.Id, y.Id) << name << " node " << i;
        EXPECT_EQ(x.ParentId, y.ParentId) << name << " node " << i;
        EXPECT_EQ(x.Children, y.Children) << name << " node " << i;
        // Moves are compared through Differs and positions through Equals; every other field uses
        // ==.
        EXPECT_FALSE(x.Move.Differs(y.Move)) << name << " node " << i;
        EXPECT_EQ(x.AddBlack, y.AddBlack) << name << " node " << i;
        EXPECT_EQ(x.AddWhite, y.AddWhite) << name << " node " << i;
        EXPECT_EQ(x.AddEmpty, y.AddEmpty) << name << " node " << i;
        EXPECT_EQ(x.Marks, y.Marks) << name << " node " << i;
        EXPECT_EQ(x.Labels, y.Labels) << name << " node " << i;
        EXPECT_EQ(x.Comments, y.Comments) << name << " node " << i;
        EXPECT_TRUE(x.Position.Equals(y.Position)) << name << " node " << i;
    }
}

// The counts asserted in the tests below add up to the 596 records that SetUp requires: 591 + 5 in
// one test, and 324 + 270 + 1 + 1 in another.
class SgfReferenceRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        names_ = RecordNames();
        if (names_.empty())
            GTEST_SKIP() << "goban-original-games is not installed";
        ASSERT_EQ(names_.size(), 596u);
    }

    std::vector<std::string> names_;
};

// Each record is loaded by both readers. The main line's move count, final stones and capture
// counts must match what GNU Go reports.
TEST_F(SgfReferenceRecords, MainLinesAgreeWithGnuGo)
{
    if (!platform::FileExists(kGnuGo))
        GTEST_SKIP() << "GNU Go is not installed";
    test_support::GtpTestEngine engine;
    ASSERT_TRUE(engine.Start(kGnuGo, {"--quiet"}));

    // These are the records on which GNU Go reports errors while loading, mapped to their expected
    // move totals. For these, only TotalCount is checked.
    const std::map<std::string, int> warnedTotals = {
        {"M-65-5.sgf", 228}, {"M-77-1.mgt", 183}, {"M-77-2.mgt", 138}, {"M-77-4.mgt", 151}, {"T-22-4.mgt", 278}};
    std::set<std::string> warned;
    int agreed = 0;
    for (const std::string& name : names_) {
        const std::string path = kRecordFolder + name;
        CGameRecord record;
        ASSERT_TRUE(LoadSgfGameRecord(path, record)) << name;
        const std::string loaded = engine.AskText("loadsgf " + path);
        // A GTP failure reply begins with '?', and rfind('?', 0) returns 0 only in that case.
        ASSERT_NE(loaded.rfind('?', 0), 0u) << name << ": " << loaded;
        // Error output collected since the last call. When it is not empty, the record must be one
        // of the five listed, and its board is not compared.
        if (!engine.TakeErrors().empty()) {
            warned.insert(name);
            const auto total = warnedTotals.find(name);
            ASSERT_NE(total, warnedTotals.end()) << name;
            EXPECT_EQ(record.Info.TotalCount, total->second) << name;
            continue;
        }
        EXPECT_EQ(record.Info.TotalCount, LineCount(engine.AskText("move_history"))) << name;
        const CGameNode& last = LastOfMainLine(record);
        EXPECT_EQ(Stones(last.Position, 1), WordSet(engine.AskText("list_stones black"))) << name;
        EXPECT_EQ(Stones(last.Position, 2), WordSet(engine.AskText("list_stones white"))) << name;
        // "captures black" counts the stones black has taken, which are white's losses, hence
        // WhiteLost.
        EXPECT_EQ(std::to_string(last.WhiteLost), engine.AskText("captures black")) << name;
        EXPECT_EQ(std::to_string(last.BlackLost), engine.AskText("captures white")) << name;
        ++agreed;
    }
    // These are the records on which GNU Go gave no warning; with the five warned ones they make
    // 596.
    EXPECT_EQ(agreed, 591);
    EXPECT_EQ(warned.size(), warnedTotals.size());
}

// Result types and the rule taken from komi, also where the C library's numbers use a comma.
void ExpectResultsAndRules(const std::vector<std::string>& names)
{
    // Counts per ResultType. The expected counts of 1, 2, 0 and -1 cover every record.
    std::map<int, int> resultCounts;
    int japanese = 0;
    for (const std::string& name : names) {
        const std::string path = kRecordFolder + name;
        CGameRecord record;
        ASSERT_TRUE(LoadSgfGameRecord(path, record)) << name;
        ++resultCounts[record.Info.ResultType];
        if (name == "M-80-4.mgt")
            EXPECT_EQ(record.Info.ResultType, 0);
        if (name == "Hon-95-5.sgf")
            EXPECT_EQ(record.Info.ResultType, -1);

        // When the file cannot be read the text is empty, so the komi check below simply does not
        // apply.
        const std::string text = platform::ReadWholeFile(path, 1 << 20).value_or("");
        // A record with komi 5.5 and no RU property should come out with Japanese rules, RuleType
        // 2.
        if (text.find("KM[5.5]") != std::string::npos && text.find("RU[") == std::string::npos) {
            ++japanese;
            EXPECT_EQ(record.Info.RuleType, 2) << name;
            EXPECT_EQ(record.Info.RuleText, gb_keywords::kJapaneseRules) << name;
            EXPECT_EQ(record.Info.Komi, 5.5) << name;
        }
    }
    EXPECT_EQ(resultCounts[1], 324);
    EXPECT_EQ(resultCounts[2], 270);
    EXPECT_EQ(resultCounts[0], 1);
    EXPECT_EQ(resultCounts[-1], 1);
    EXPECT_EQ(japanese, 269);
}

TEST_F(SgfReferenceRecords, ResultTypesAndRules)
{
    ExpectResultsAndRules(names_);
}

TEST_F(SgfReferenceRecords, NumbersIgnoreACommaDecimalLocale)
{
    // A comma-decimal locale, compiled into a private LOCPATH where the system has none.
    test_support::CommaLocale locale;
    // Missing names what is lacking to build the locale; the test is skipped rather than failed.
    if (!locale.Missing().empty())
        GTEST_SKIP() << locale.Missing();
    // When present, the locale compiler ran and must have exited with 0.
    if (locale.CompilerExit())
        ASSERT_EQ(*locale.CompilerExit(), 0);
    ASSERT_TRUE(locale.Active());
    // This confirms the C library now writes a comma, so the reading and writing below really meet
    // it.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    ExpectResultsAndRules(names_);
    CGameRecord record;
    // A record with a single node and komi 6.5 must write KM as "6.50", with a period and two
    // decimals, despite the locale.
    record.Info.Komi = 6.5;
    record.Nodes.Insert(std::make_unique<CGameNode>());
    const auto root = SgfTreeFromGameRecord(record);
    EXPECT_EQ(root->FindProperty("KM")->Value(), "6.50");
}

// Each record is turned into a tree, written to a temporary folder, read back and compared field
// by field. When GNU Go is available, both files must also give it the same move history.
TEST_F(SgfReferenceRecords, WrittenRecordsReadBackEqual)
{
    test_support::GtpTestEngine engine;
    // False when GNU Go is absent or fails to start; only the GNU Go comparison is then dropped.
    const bool gnugo = platform::FileExists(kGnuGo) && engine.Start(kGnuGo, {"--quiet"});
    TestFolder folder;
    for (const std::string& name : names_) {
        const std::string path = kRecordFolder + name;
        CGameRecord record;
        ASSERT_TRUE(LoadSgfGameRecord(path, record)) << name;
        const auto tree = SgfTreeFromGameRecord(record);
        ASSERT_TRUE(tree) << name;
        // ".sgf" is appended to every name, ".mgt" ones included.
        const std::string written = folder / (name + ".sgf");
        ASSERT_TRUE(CSgfFile().WriteTree(written, tree.get())) << name;
        CGameRecord again;
        ASSERT_TRUE(LoadSgfGameRecord(written, again)) << name;
        ExpectSameRecord(record, again, name);

        if (gnugo) {
            ASSERT_NE(engine.AskText("loadsgf " + path).rfind('?', 0), 0u) << name;
            // Warnings are discarded here; only the move histories of the original and the written
            // file are compared.
            engine.TakeErrors();
            const std::string history = engine.AskText("move_history");
            ASSERT_NE(engine.AskText("loadsgf " + written).rfind('?', 0), 0u) << name;
            engine.TakeErrors();
            EXPECT_EQ(engine.AskText("move_history"), history) << name;
        }
    }
}

TEST_F(SgfReferenceRecords, GnuGoReadsEscapesAndWeReadItsOutput)
{
    if (!platform::FileExists(kGnuGo))
        GTEST_SKIP() << "GNU Go is not installed";
    test_support::GtpTestEngine engine;
    ASSERT_TRUE(engine.Start(kGnuGo, {"--quiet"}));
    TestFolder folder;

    // A comment typed in a room, with both characters that need an escape.
    CGameRecord record;
    // The first record must have at least two nodes, because node 1 is changed below.
    ASSERT_TRUE(LoadSgfGameRecord(std::string(kRecordFolder) + names_.front(), record));
    // The comment holds both "]" and "\", the two characters a value must escape.
    record.Nodes.At(1)->Comments = {{"", "a]b\\c"}};
    const auto tree = SgfTreeFromGameRecord(record);
    const std::string written = folder / "escaped.sgf";
    ASSERT_TRUE(CSgfFile().WriteTree(written, tree.get()));
    // As text this literal is C[a\]b\\c]: each of the two characters is preceded by a backslash.
    EXPECT_NE(folder.Get("escaped.sgf").find("C[a\\]b\\\\c]"), std::string::npos);
    CGameRecord again;
    ASSERT_TRUE(LoadSgfGameRecord(written, again));
    EXPECT_EQ(again.Nodes.At(1)->Comments.at(0).Text, "a]b\\c");
    const std::string loaded = engine.AskText("loadsgf " + written);
    EXPECT_NE(loaded.rfind('?', 0), 0u) << loaded;
    EXPECT_EQ(engine.TakeErrors(), "");
    EXPECT_EQ(LineCount(engine.AskText("move_history")), record.Info.TotalCount);

    // GNU Go's own SGF breaks lines between values: the final position comes back as set-up.
    const std::string printed = folder / "printed.sgf";
    // printsgf answers with an empty reply on success.
    ASSERT_EQ(engine.AskText("printsgf " + printed), "");
    // This checks that GNU Go put a line break between values, which the reader must skip.
    ASSERT_NE(folder.Get("printed.sgf").find("]\n["), std::string::npos);
    CGameRecord fromGnuGo;
    ASSERT_TRUE(LoadSgfGameRecord(printed, fromGnuGo));
    const CGameNode& root = *fromGnuGo.Nodes.GetRoot();
    EXPECT_EQ(Stones(root.Position, 1), WordSet(engine.AskText("list_stones black")));
    EXPECT_EQ(Stones(root.Position, 2), WordSet(engine.AskText("list_stones white")));
    // GNU Go writes the final position as set-up stones in the root, so AddBlack there cannot be
    // empty.
    EXPECT_FALSE(root.AddBlack.empty());
}

} // namespace
