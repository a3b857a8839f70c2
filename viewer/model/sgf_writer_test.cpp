#include "viewer/model/sgf_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>

#include "tests/support/gtp_test_engine.h"
#include "tests/support/packaged_records.h"
#include "viewer/model/record_file.h"
#include "viewer/model/record_test_support.h"

using namespace record_test;

namespace {

std::string Write(GameTree& tree)
{
    std::string out = "stale bytes";
    WriteSgf(tree, out);
    return out;
}

// Compares with the expected bytes committed under testdata/sgf_writer; with VALDRIN_UPDATE_GOLDEN
// set the file is rewritten instead, so a deliberate change shows as a diff.
void ExpectGolden(const std::string& name, const std::string& bytes)
{
    std::filesystem::path path = TestDataFolder() / "sgf_writer" / name;
    if (std::getenv("VALDRIN_UPDATE_GOLDEN")) {
        WriteFileBytes(path, bytes);
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_EQ(bytes, ReadFileBytes(path)) << "golden file " << name;
}

std::unique_ptr<GameTree> Parse(std::string_view text, bool dbcs = false)
{
    auto tree = std::make_unique<GameTree>();
    EXPECT_TRUE(tree->ParseText(RECORD_SGF, text, dbcs));
    return tree;
}

void BuildEmptyRoot(GameTree& tree)
{
    AddNode(tree);
}

void BuildRootAndMove(GameTree& tree)
{
    Node& root = AddNode(tree);
    AddSize(root, 19, 19);
    AddText(root, PROP_C, L"hi");
    AddPoint(root, PROP_B, 3, 3);
    AddPoint(AddNode(tree), PROP_W, 15, 15);
}

void BuildTwoChildren(GameTree& tree)
{
    AddSize(AddNode(tree), 19, 19);
    AddPoint(AddNode(AddChild(tree)), PROP_B, 0, 0);
    AddPoint(AddNode(AddChild(tree)), PROP_B, 1, 1);
}

void BuildLineBreaks(GameTree& tree)
{
    AddSize(AddNode(tree), 19, 19);
    for (int i = 0; i < 30; ++i)
        AddPoint(AddNode(tree), PROP_B, 0, 0);
    GameTree& child = AddChild(tree);
    for (int i = 0; i < 30; ++i)
        AddPoint(AddNode(child), PROP_B, 0, 0);
}

void BuildValues(GameTree& tree)
{
    Node& root = AddNode(tree);
    AddReal(root, PROP_KM, 6.5);
    AddSize(root, 19, 13);
    AddUnknown(root, "XY", {L"1", L"2"});

    Node& move = AddNode(tree);
    AddText(move, PROP_C, L"a]b:c\\d");
    AddPoint(move, PROP_AW, 1, 0);
    AddPoint(move, PROP_AB, 0, 0);
    AddNumber(move, PROP_MN, 12);
    AddPoint(move, PROP_AB, 1, 1);
    AddPoint(move, PROP_B, -1, -1);
    AddPoint(move, PROP_AW, 2, 2);

    Node& label = AddNode(tree);
    AddReal(label, PROP_KM, 7);
    AddLabel(label, 3, 4, L"x:y");

    Node& numbers = AddNode(tree);
    AddReal(numbers, PROP_KM, 0.5);
    AddSize(numbers, 9, 9);
    AddText(numbers, PROP_N, L"");
    AddReal(numbers, PROP_WL, 375);
    AddReal(numbers, PROP_BL, 2.75);
}

void BuildRawValuesAndLargePoints(GameTree& tree)
{
    Node& root = AddNode(tree);
    AddSize(root, 21, 21);
    AddText(root, PROP_AP, L"x]y:1");
    AddUnknown(root, "XY", {L"a]b\\c"});
    AddPoint(AddNode(tree), PROP_B, 19, 19);
    AddPoint(AddNode(tree), PROP_W, -1, -1);
    AddPoint(AddNode(tree), PROP_B, 30, 2);
    AddPoint(AddNode(tree), PROP_W, 0, 51);
}

} // namespace

TEST(SgfWriter, GoldenFiles)
{
    CodePageScope codePage(65001);
    const struct {
        const char* file;
        std::function<void(GameTree&)> build;
    } cases[] = {
        {"empty_root.sgf", BuildEmptyRoot},
        {"root_and_move.sgf", BuildRootAndMove},
        {"two_children.sgf", BuildTwoChildren},
        {"line_breaks.sgf", BuildLineBreaks},
        {"values.sgf", BuildValues},
        {"raw_values_and_large_points.sgf", BuildRawValuesAndLargePoints},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        GameTree tree;
        c.build(tree);
        ExpectGolden(c.file, Write(tree));
    }
}

TEST(SgfWriter, PointsAndEscapes)
{
    const struct {
        BoardPoint point;
        const char* normal;
        const char* large;
    } points[] = {
        {{0, 0}, "aa", "aa"}, {{25, 18}, "zs", "zs"}, {{19, 19}, "tt", "tt"}, {{26, 51}, "AZ", "AZ"},
        {{-1, -1}, "tt", ""}, {{3, -1}, "tt", ""},    {{52, 0}, "tt", ""},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << p.point.x << "," << p.point.y);
        std::string normal = "[", large = "[";
        WritePoint(normal, p.point);
        WritePoint(large, p.point, true);
        EXPECT_EQ(normal, std::string("[") + p.normal);
        EXPECT_EQ(large, std::string("[") + p.large);
    }

    std::string escaped;
    WriteEscapedText(escaped, std::string_view("a]b:c\\d\r\n\0e", 12));
    EXPECT_EQ(escaped, std::string("a\\]b\\:c\\\\d\r\n\0e", 15));
}

TEST(SgfWriter, SortsEachNodeInPlaceKeepingEqualRowsInOrder)
{
    CodePageScope codePage(65001);
    GameTree tree;
    Node& root = AddNode(tree);
    AddText(root, PROP_C, L"first");
    AddPoint(root, PROP_B, 3, 3);
    AddUnknown(root, "XX", {L"1"});
    AddPoint(root, PROP_AB, 0, 0);
    AddText(root, PROP_C, L"second");
    AddUnknown(root, "AA", {L"2"});
    for (int i = 0; i < 20; ++i)
        AddPoint(root, PROP_TR, i, 0);

    std::string bytes = Write(tree);
    std::vector<std::string> order;
    for (const auto& property : root)
        order.push_back(Describe(*property));
    std::vector<std::string> expected = {"XX=1", "AA=2", "B=3,3", "AB=0,0", "C=first", "C=second"};
    for (int i = 0; i < 20; ++i)
        expected.push_back("TR=" + std::to_string(i) + ",0");
    EXPECT_EQ(order, expected);
    // Repeated rows of a point list share one identifier; other rows repeat theirs.
    EXPECT_NE(bytes.find("C[first]C[second]TR[aa][ba][ca]"), std::string::npos) << bytes;
}

TEST(SgfWriter, VariationBelowTheRootHasNoRootBreakAndKnowsTheBoard)
{
    CodePageScope codePage(65001);
    GameTree tree;
    AddSize(AddNode(tree), 21, 21);
    GameTree& child = AddChild(tree);
    AddPoint(AddNode(child), PROP_B, -1, -1);
    AddPoint(AddNode(child), PROP_W, 19, 19);
    AddLabel(*child.nodes.back(), -1, -1, L"x");
    // The pass form comes from the root's SZ even when only the branch is written; a label keeps
    // two letters, or it would not be read back at all.
    EXPECT_EQ(Write(child), "(;B[];W[tt]LB[tt:x])");

    GameTree small;
    AddSize(AddNode(small), 19, 19);
    GameTree& smallChild = AddChild(small);
    AddPoint(AddNode(smallChild), PROP_B, -1, -1);
    AddPoint(AddNode(smallChild), PROP_W, 3, 3);
    EXPECT_EQ(Write(smallChild), "(;B[tt];W[dd])");
}

TEST(SgfWriter, ValuesSurviveSaveAndReopen)
{
    CodePageScope codePage(65001);
    TempFolder folder;
    const struct {
        const char* name;
        std::function<void(GameTree&)> build;
    } cases[] = {
        {"stone at (19, 19) and a pass on 21 x 21",
         [](GameTree& t) {
             AddSize(AddNode(t), 21, 21);
             AddPoint(AddNode(t), PROP_B, 19, 19);
             AddPoint(AddNode(t), PROP_W, -1, -1);
             AddPoint(AddNode(t), PROP_B, 20, 0);
         }},
        {"point (30, 2) under SZ[40]",
         [](GameTree& t) {
             AddSize(AddNode(t), 40, 40);
             AddPoint(AddNode(t), PROP_B, 30, 2);
             AddLabel(*t.nodes.back(), 39, 39, L"z");
         }},
        {"row-0 value a]b\\c",
         [](GameTree& t) {
             AddUnknown(AddNode(t), "XY", {L"a]b\\c", L"p:q"});
         }},
        {"AP text holding ']'", [](GameTree& t) { AddText(AddNode(t), PROP_AP, L"Other]Program\\:2"); }},
        {"texts with every escaped byte",
         [](GameTree& t) {
             Node& n = AddNode(t);
             AddText(n, PROP_C, L"a]b:c\\d\r\nline\\");
             AddLabel(n, 1, 2, L"]\\"); // the reader keeps a label's text only up to a ':'
             AddText(n, PROP_GN, L"]");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameTree original;
        c.build(original);
        std::wstring path = WidePath(folder / "record.sgf");
        ASSERT_TRUE(original.SaveFile(path));
        GameTree reopened;
        ASSERT_TRUE(reopened.LoadFile(path, false));
        EXPECT_EQ(DescribeTree(reopened), DescribeTree(original));
    }
}

TEST(SgfWriter, TextGoesOutInTheRecordCodePage)
{
    GameTree tree;
    // U+4E2D U+6587, and U+8A31 whose Big5 form ends in the byte 0x5C.
    AddText(AddNode(tree), PROP_C, L"\u4e2d\u6587\u8a31");
    {
        CodePageScope codePage(936);
        EXPECT_EQ(Write(tree), "(;C[\xd6\xd0\xce\xc4\xd4\x53]CA[GBK])");
    }
    {
        CodePageScope codePage(950);
        std::string big5 = Write(tree);
        EXPECT_EQ(big5, "(;C[\xa4\xa4\xa4\xe5\xb3\x5c\x5c]CA[Big5])");
        // Read back with and without the double-byte rule, the text is the same.
        for (bool dbcs : {false, true}) {
            auto reread = Parse(big5, dbcs);
            EXPECT_EQ(DescribeTree(*reread), "(C=\u4e2d\u6587\u8a31 CA=Big5)") << "dbcs " << dbcs;
        }
    }
}

TEST(SgfWriter, ReadInOneCodePageSavedInAnother)
{
    // U+4E2D U+6587 U+4EEC in GB bytes; U+4EEC has no Big5 form.
    const std::string gb = "(;C[\xd6\xd0\xce\xc4\xc3\xc7:])";
    CodePageScope codePage(936);
    auto tree = Parse(gb);
    EXPECT_EQ(Write(*tree), "(;C[\xd6\xd0\xce\xc4\xc3\xc7\\:]CA[GBK])") << "the same bytes, and the escape";
    RecordCodePage = 950;
    EXPECT_EQ(Write(*tree), "(;C[\xa4\xa4\xa4\xe5?\\:]CA[Big5])");
}

// The root node says in CA which charset the bytes are in: a record that had CA, or holds text
// beyond ASCII, gets the page's name (or keeps its own spelling of it); others stay without CA.
TEST(SgfWriter, CharsetOfTheBytesIsDeclared)
{
    const struct {
        const char* name;
        std::string_view record; // read in UTF-8
        int codePage;            // written in
        std::string_view written;
    } cases[] = {
        {"AsciiWithoutCharset", "(;SZ[9]GN[x];B[aa])", 65001, "(;SZ[9]GN[x]\r\n;B[aa])"},
        {"NonAsciiGetsOne", "(;SZ[9]GN[\xc3\xa9];B[aa])", 65001, "(;SZ[9]CA[UTF-8]GN[\xc3\xa9]\r\n;B[aa])"},
        {"NonAsciiDeeperDown", "(;SZ[9];C[\xe4\xb8\xad])", 936, "(;SZ[9]CA[GBK]\r\n;C[\xd6\xd0])"},
        {"NonAsciiLabel", "(;SZ[9];LB[aa:\xc3\xa9])", 1252, "(;SZ[9]CA[windows-1252]\r\n;LB[aa:\xe9])"},
        {"OwnSpellingKept", "(;CA[gb2312]C[x])", 936, "(;C[x]CA[gb2312])"},
        {"OtherPageReplaced", "(;CA[ISO-8859-1]C[x])", 65001, "(;C[x]CA[UTF-8])"},
        // Read in the first CA's charset, written with one CA.
        {"DoubledCharsetOnce", "(;CA[Big5]CA[GBK]GN[\xc3\xa9])", 950, "(;CA[Big5]GN[\xc3\xa9])"},
        {"PageWithoutNameLeavesCharset", "(;CA[IBM437]C[\xc3\xa9])", 437, "(;C[\x82]CA[IBM437])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GameTree> tree;
        {
            CodePageScope read(65001);
            tree = Parse(c.record);
        }
        std::string out;
        WriteSgf(*tree, out, c.codePage);
        EXPECT_EQ(out, c.written);
    }

    // An empty root node holds CA alone, rather than the empty name it is written with otherwise.
    GameTree emptyRoot;
    AddNode(emptyRoot);
    AddText(AddNode(emptyRoot), PROP_C, L"\u00e9");
    std::string out;
    WriteSgf(emptyRoot, out, 65001);
    EXPECT_EQ(out, "(;CA[UTF-8]\r\n;C[\xc3\xa9])");

    // A variation written alone (copied to the clipboard) is no record: CA is not its business.
    CodePageScope page(65001);
    auto tree = Parse("(;SZ[9];B[aa](;C[\xc3\xa9])(;B[bb]))");
    std::string branch;
    WriteSgf(*tree->children[0], branch);
    EXPECT_EQ(branch, "(;C[\xc3\xa9])");
}

// The writer counts what the page cannot hold, and names the first such character; U+FFFD, which
// stands for bytes already unreadable when the record was read, is no loss of the writer's.
TEST(SgfWriter, ReportsTheCharactersThePageCannotHold)
{
    GameTree tree;
    Node& root = AddNode(tree);
    AddText(root, PROP_PB, L"\u4e2d\u0e01");                  // Han, then Thai
    AddText(AddNode(tree), PROP_C, L"\ufffd\uac00 x \u0e02"); // U+FFFD, Hangul, Thai
    AddLabel(*tree.nodes[1], 0, 0, L"\U0001F600");
    std::string out;
    SgfWriteReport report = WriteSgf(tree, out, 950);
    EXPECT_EQ(report.replaced, 4u);
    EXPECT_EQ(report.firstReplaced, U'\u0e01');
    report = WriteSgf(tree, out, 65001);
    EXPECT_EQ(report.replaced, 0u);
    EXPECT_EQ(report.firstReplaced, 0u);
    report = WriteSgf(tree, out, 54936);
    EXPECT_EQ(report.replaced, 0u) << "GB18030 holds every character";
}

TEST(SgfWriter, ApplicationStamp)
{
    const struct {
        const wchar_t* existing; // nullptr: no AP
        bool force;
        bool stamped;
        const char* after;
    } cases[] = {
        {nullptr, false, true, "AP=Valdrin:3.9.4"},          {nullptr, true, true, "AP=Valdrin:3.9.4"},
        {L"Other:1.0", false, false, "AP=Other:1.0"},        {L"Other:1.0", true, true, "AP=Valdrin:3.9.4"},
        {L"Valdrin:1.2.3", false, true, "AP=Valdrin:3.9.4"}, {L"My Valdrin build", false, true, "AP=Valdrin:3.9.4"},
        {L"valdrin:1.0", false, false, "AP=valdrin:1.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.existing ? Narrow(c.existing) : "no AP");
        GameTree tree;
        Node& root = AddNode(tree);
        AddText(root, PROP_GN, L"game");
        if (c.existing)
            AddText(root, PROP_AP, c.existing);
        EXPECT_EQ(root.SetApplicationStamp(c.force), c.stamped);
        // A new stamp goes to the end of the list; the writer puts it in row order.
        EXPECT_EQ(Describe(root), std::string("GN=game ") + c.after);
    }
}

TEST(SgfWriter, DeepNestingWritesAndReadsBack)
{
    CodePageScope codePage(65001);
    constexpr int kDepth = 100000;
    GameTree tree;
    AddPoint(AddNode(tree), PROP_B, 0, 0);
    GameTree* tip = &tree;
    for (int i = 0; i < kDepth; ++i) {
        tip = &AddChild(*tip);
        AddPoint(AddNode(*tip), (i % 2) ? PROP_B : PROP_W, i % 19, 0);
    }
    std::string bytes = Write(tree);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '('), kDepth + 1);
    EXPECT_EQ(bytes.substr(bytes.size() - 3), ")))");

    auto reread = Parse(bytes);
    EXPECT_EQ(Write(*reread), bytes);
}

// ---- real records: Debian's goban-original-games, judged by GNU Go ----

namespace {

std::vector<std::filesystem::path> RealRecords()
{
    const std::vector<std::string> names = test_support::PackagedRecords();
    return {names.begin(), names.end()};
}

// GNU Go on GTP: one process answers every question of a test.
class GnuGo {
public:
    bool Start()
    {
        const std::string program = test_support::GnuGoPath();
        return !program.empty() && engine_.Start(program, {"--quiet"});
    }

    // The answer without its "= " or "? " and the blank line after it; `ok` tells which.
    std::string Ask(const std::string& command, bool* ok = nullptr)
    {
        const std::optional<std::string> answer = engine_.Exchange(command);
        if (!answer)
            return {};
        if (ok)
            *ok = answer->starts_with("=");
        return answer->size() >= 2 ? answer->substr(2) : std::string();
    }

private:
    test_support::GtpTestEngine engine_;
};

} // namespace

TEST(SgfWriterRealRecords, RoundTripKeepsTreeAndBytes)
{
    std::vector<std::filesystem::path> files = RealRecords();
    if (files.empty())
        GTEST_SKIP() << "goban-original-games is not installed (scripts/deps installs it)";
    EXPECT_EQ(files.size(), 596u);
    CodePageScope codePage(65001);
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        GameTree first;
        ASSERT_TRUE(first.LoadFile(WidePath(file), false));
        std::string bytes = Write(first); // sorts first's nodes in place
        auto second = Parse(bytes);
        EXPECT_EQ(DescribeTree(*second), DescribeTree(first));
        EXPECT_EQ(Write(*second), bytes);
    }
}

TEST(SgfWriterRealRecords, GnuGoReadsTheWrittenFilesAsTheOriginals)
{
    std::vector<std::filesystem::path> files = RealRecords();
    if (files.empty())
        GTEST_SKIP() << "goban-original-games is not installed (scripts/deps installs it)";
    GnuGo gnugo;
    ASSERT_TRUE(gnugo.Start()) << "gnugo is not installed (scripts/deps installs it)";
    CodePageScope codePage(65001);
    TempFolder folder;
    std::filesystem::path written = folder / "written.sgf";
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        GameTree tree;
        ASSERT_TRUE(tree.LoadFile(WidePath(file), false));
        ASSERT_TRUE(tree.SaveFile(WidePath(written)));

        bool ok = false;
        gnugo.Ask("loadsgf " + file.string(), &ok);
        ASSERT_TRUE(ok) << "GNU Go cannot read the original";
        std::string expected = gnugo.Ask("move_history");
        std::string answer = gnugo.Ask("loadsgf " + written.string(), &ok);
        ASSERT_TRUE(ok) << answer;
        EXPECT_EQ(gnugo.Ask("move_history"), expected);
        EXPECT_FALSE(expected.empty());
    }
}

TEST(SgfWriterRealRecords, PositionsThatGnuGoPrintsComeBackWhole)
{
    std::vector<std::filesystem::path> files = RealRecords();
    if (files.empty())
        GTEST_SKIP() << "goban-original-games is not installed (scripts/deps installs it)";
    GnuGo gnugo;
    ASSERT_TRUE(gnugo.Start()) << "gnugo is not installed (scripts/deps installs it)";
    CodePageScope codePage(65001);
    TempFolder folder;
    const std::filesystem::path printed = folder / "printed.sgf";
    const std::filesystem::path written = folder / "written.sgf";
    // What GNU Go sees in a file: the side to move and both colours' stones.
    auto position = [&gnugo](const std::filesystem::path& file, bool& ok) {
        std::string toMove = gnugo.Ask("loadsgf " + file.string(), &ok);
        return toMove + " | " + gnugo.Ask("list_stones black") + " | " + gnugo.Ask("list_stones white");
    };
    std::size_t withKo = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].string());
        bool ok = false;
        gnugo.Ask("loadsgf " + files[i].string() + " " + std::to_string(20 + i % 150), &ok);
        ASSERT_TRUE(ok);
        gnugo.Ask("printsgf " + printed.string(), &ok);
        ASSERT_TRUE(ok);

        GameTree tree;
        ASSERT_TRUE(tree.LoadFile(WidePath(printed), false));
        ASSERT_TRUE(tree.SaveFile(WidePath(written)));
        std::string bytes = ReadFileBytes(written);
        auto reread = Parse(bytes);
        EXPECT_EQ(DescribeTree(*reread), DescribeTree(tree));
        EXPECT_EQ(Write(*reread), bytes);

        std::string expected = position(printed, ok);
        ASSERT_TRUE(ok);
        // GNU Go's private IL (points illegal for the side to move) must follow the stones when
        // GNU Go reads it, but properties outside the table are written first: GNU Go aborts on
        // such a file. The round trip above still holds for them.
        if (bytes.find("IL[") != std::string::npos) {
            ++withKo;
            continue;
        }
        EXPECT_EQ(position(written, ok), expected);
        EXPECT_TRUE(ok);
    }
    EXPECT_LT(withKo, files.size() / 2) << "most positions are checked by GNU Go";
}
