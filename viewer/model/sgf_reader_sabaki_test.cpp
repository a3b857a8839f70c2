// Records read and written by us, checked against ourselves in both reading modes and against an
// independent reader, @sabaki/sgf (tests/support/sgf_oracle.h; those checks skip without it).
#include "viewer/model/sgf_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/utf_convert.h"
#include "tests/support/gtp_test_engine.h"
#include "tests/support/sgf_oracle.h"
#include "viewer/model/charsets.h"
#include "viewer/model/go_editor.h"
#include "viewer/model/go_editor_test_support.h"
#include "viewer/model/record_file.h"
#include "viewer/model/record_test_support.h"
#include "viewer/model/sgf_writer.h"

using namespace record_test;
using test_support::OracleTree;
using test_support::SgfOracle;

namespace {

std::string Utf8(const std::wstring& text)
{
    return platform::utf::WideToUtf8(text);
}

// The oracle drops every CR from values, so its texts compare with ours without them.
std::string Utf8WithoutCr(std::wstring text)
{
    std::erase(text, L'\r');
    return Utf8(text);
}

std::wstring CommentOf(const GameTree& tree)
{
    if (tree.nodes.empty())
        return L"<no node>";
    const Property* comment = tree.nodes.front()->FindProperty(PROP_C);
    const auto* text = comment ? dynamic_cast<const TextValue*>(comment->value.get()) : nullptr;
    return text ? text->text : L"<no comment>";
}

// ---- Double-byte characters whose second byte is '\' (0x5C) or ']' (0x5D) ----

struct DoubleByteCase {
    int codePage;
    const char* encoding; // the page's name for @sabaki/sgf
    std::wstring character;
    std::wstring text; // the character placed in a comment
    std::string name;
};

// Every character alone, at the end of a value, before ASCII, before a line break and before
// another double-byte character.
std::vector<DoubleByteCase> DoubleByteCases()
{
    struct Page {
        int codePage;
        const char* encoding;
        std::wstring characters;
    };
    const Page pages[] = {
        {950, "big5", L"\u4E5F\u5305\u56E0\u8A2D\u8A31\u529F\u84CB"}, // 也 包 因 設 許 功 蓋
        {936, "gbk", L"\u4E57\u4E5A\u8AA0\u8AA1"},                    // 乗 乚 誠 誡: 81 5C, 81 5D, D5 5C, D5 5D
        {932, "shift_jis", L"\u8868\u30BD\u5341\u80FD"},              // 表 ソ 十 能
    };
    const struct {
        const char* name;
        std::wstring before, after;
    } places[] = {
        {"Alone", L"", L""},
        {"AtEnd", L"ab", L""},
        {"BeforeAscii", L"", L"ok"},
        {"BeforeLineBreak", L"", L"\r\nok"},
        {"BeforeDoubleByte", L"", L"\u4E2D"}, // 中
    };
    std::vector<DoubleByteCase> cases;
    for (const Page& page : pages)
        for (std::size_t i = 0; i < page.characters.size(); ++i)
            for (const auto& place : places) {
                const std::wstring c(1, page.characters[i]);
                cases.push_back({page.codePage, page.encoding, c, place.before + c + place.after,
                                 std::string(page.encoding) + "_" + std::to_string(i) + "_" + place.name});
            }
    return cases;
}

std::string WriteComment(const std::wstring& text)
{
    GameTree tree;
    AddText(AddNode(tree), PROP_C, text);
    std::string bytes;
    WriteSgf(tree, bytes);
    return bytes;
}

TEST(SgfDoubleByteRoundTrip, EscapedSecondBytesReadBackInBothModes)
{
    for (const DoubleByteCase& c : DoubleByteCases()) {
        SCOPED_TRACE(c.name);
        CodePageScope page(c.codePage);
        const std::string written = WriteComment(c.text);
        for (bool dbcs : {false, true}) {
            SCOPED_TRACE(dbcs ? "double-byte rule on" : "double-byte rule off");
            GameTree again;
            ASSERT_TRUE(again.ParseText(RECORD_SGF, written, dbcs));
            EXPECT_EQ(Utf8(CommentOf(again)), Utf8(c.text));
            std::string rewritten;
            WriteSgf(again, rewritten);
            EXPECT_EQ(rewritten, written);
        }
    }
}

// The same comment with only the ASCII ']' and '\' escaped, as writers that convert whole texts
// write it: @sabaki/sgf reads those files, and so does our double-byte rule, except a second byte
// 0x5C right before the closing ']', which the rule takes as an escaped 0x5D.
std::string WriteCommentUnescapedSecondBytes(const std::wstring& text, int codePage)
{
    std::wstring escaped;
    for (wchar_t c : text) {
        if (c == L']' || c == L'\\')
            escaped += L'\\';
        escaped += c;
    }
    return "(;C[" + platform::WideToBytes(escaped, codePage) + "])";
}

TEST(SgfDoubleByteOracle, TheIndependentReaderAndOursAgreeWhereTheFormsAllowIt)
{
    if (std::string why = SgfOracle::Missing(); !why.empty())
        GTEST_SKIP() << why;
    TempFolder folder;
    const std::vector<DoubleByteCase> cases = DoubleByteCases();
    for (const char* encoding : {"big5", "gbk", "shift_jis"}) {
        SCOPED_TRACE(encoding);
        std::vector<const DoubleByteCase*> rows;
        std::vector<std::string> ours, theirs;
        for (const DoubleByteCase& c : cases) {
            if (std::string(c.encoding) != encoding)
                continue;
            CodePageScope page(c.codePage);
            rows.push_back(&c);
            ours.push_back((folder / (c.name + "_ours.sgf")).string());
            WriteFileBytes(ours.back(), WriteComment(c.text));
            theirs.push_back((folder / (c.name + "_theirs.sgf")).string());
            WriteFileBytes(theirs.back(), WriteCommentUnescapedSecondBytes(c.text, c.codePage));
        }
        std::vector<std::string> paths = ours;
        paths.insert(paths.end(), theirs.begin(), theirs.end());
        auto read = SgfOracle::ReadFiles(paths, encoding);
        ASSERT_TRUE(read) << "the oracle did not run";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const DoubleByteCase& c = *rows[i];
            SCOPED_TRACE(c.name);
            CodePageScope page(c.codePage);
            const unsigned second = static_cast<unsigned char>(platform::WideToBytes(c.character, c.codePage).back());
            const bool lastInValue = c.text.ends_with(c.character);

            // Our file: a reader that decodes the whole file before it unescapes sees the escape of
            // a second byte as an escape of the next character, so only a 0x5C second byte before
            // plain text or another character survives there.
            const OracleTree& fromOurs = (*read)[i];
            const bool survives = second == 0x5C && !lastInValue && !c.text.ends_with(c.character + L"\r\nok");
            if (survives) {
                ASSERT_TRUE(fromOurs);
                EXPECT_EQ(fromOurs->front().First("C").value_or("<none>"), Utf8WithoutCr(c.text));
            } else if (fromOurs && !fromOurs->empty()) {
                EXPECT_NE(fromOurs->front().First("C").value_or("<none>"), Utf8WithoutCr(c.text));
            }

            // Their form: the oracle reads it whole; our double-byte rule reads it too, but for the
            // one sequence it now gives to the escaped 0x5D.
            const OracleTree& fromTheirs = (*read)[rows.size() + i];
            ASSERT_TRUE(fromTheirs);
            EXPECT_EQ(fromTheirs->front().First("C").value_or("<none>"), Utf8WithoutCr(c.text));
            GameTree tree;
            ASSERT_TRUE(tree.ParseText(RECORD_SGF, ReadFileBytes(theirs[i]), true));
            if (second == 0x5C && lastInValue)
                EXPECT_NE(Utf8(CommentOf(tree)), Utf8(c.text));
            else
                EXPECT_EQ(Utf8(CommentOf(tree)), Utf8(c.text));
        }
    }
}

// ---- Point values with blanks, labels with ':' '\' ']', exact reals ----

struct ValueCase {
    std::string name;
    std::string sgf;     // the record as found
    std::string ours;    // DescribeTree of what we read, after writing (which sorts each node)
    std::string written; // what our writer must have in its output
    std::string oracle;  // the independent reader on our output, as OracleText gives it
    std::string moves;   // GNU Go's move_history of both files, oldest first ("" without moves)
};

const ValueCase kValueCases[] = {
    // Blanks and line breaks around the letters of a point.
    {"BlanksAroundMoves", "(;SZ[19];B[ dd];W[\r\npd];B[dp ])", "(SZ=19:19; B=3,3; W=15,3; B=3,15)", "B[dd]",
     ";SZ[19];B[dd];W[pd];B[dp]", "black D16|white Q16|black D4"},
    {"BlanksInPointLists", "(;SZ[19]AB[ aa ][\tbb]AW[cc\n];B[dd])", "(AB=0,0 AB=1,1 AW=2,2 SZ=19:19; B=3,3)",
     "AB[aa][bb]AW[cc]", ";AB[aa][bb]AW[cc]SZ[19];B[dd]", "black D16"},
    // Labels split at the first unescaped ':'; their own ':', '\' and ']' come back.
    {"LabelWithColon", "(;LB[dd:x\\:y])", "(LB=3,3:x:y)", "LB[dd:x\\:y]", ";LB[dd:x:y]", ""},
    {"LabelWithBackslash", "(;LB[dd:a\\\\b])", "(LB=3,3:a\\b)", "LB[dd:a\\\\b]", ";LB[dd:a\\b]", ""},
    {"LabelWithBracket", "(;LB[dd:\\]][ee:1\\:2\\]])", "(LB=3,3:] LB=4,4:1:2])", "LB[dd:\\]][ee:1\\:2\\]]",
     ";LB[dd:]][ee:1:2]]", ""},
    {"LabelWithBlanksAroundItsPoint", "(;LB[ dd :x])", "(LB=3,3:x)", "LB[dd:x]", ";LB[dd:x]", ""},
    // Reals: the fewest plain digits that read back the same; other texts as they were.
    {"RealWithManyDigits", "(;WL[12345.678])", "(WL=12345.678)", "WL[12345.678]", ";WL[12345.678]", ""},
    {"LargeWholeReal", "(;BL[1209600])", "(BL=1209600)", "BL[1209600]", ";BL[1209600]", ""},
    {"KomiAsUsual", "(;KM[6.5]WL[-0.25])", "(WL=-0.25 KM=6.5)", "WL[-0.25]KM[6.5]", ";KM[6.5]WL[-0.25]", ""},
    {"TimeAsText", "(;BL[8hr 59m]WL[1e3])", "(BL=8 as 8hr 59m WL=1000 as 1e3)", "BL[8hr 59m]WL[1e3]",
     ";BL[8hr 59m]WL[1e3]", ""},
};

// The oracle's tree in the shape of our written file: ";" per node, identifiers in order with
// their values in brackets, unescaped.
std::string OracleText(const std::vector<test_support::OracleNode>& nodes)
{
    std::string out;
    for (const auto& node : nodes) {
        out += ";";
        for (const auto& [id, values] : node.properties) {
            out += id;
            for (const std::string& value : values)
                out += "[" + value + "]";
        }
    }
    return out;
}

std::string WriteRecord(std::string_view sgf, GameTree& tree)
{
    EXPECT_TRUE(tree.ParseText(RECORD_SGF, sgf, false));
    std::string bytes;
    WriteSgf(tree, bytes);
    return bytes;
}

TEST(SgfValueRoundTrip, PointsLabelsAndRealsReadWriteAndReadBack)
{
    CodePageScope page(65001);
    for (const ValueCase& c : kValueCases) {
        SCOPED_TRACE(c.name);
        GameTree tree;
        const std::string written = WriteRecord(c.sgf, tree);
        EXPECT_EQ(DescribeTree(tree), c.ours);
        EXPECT_NE(written.find(c.written), std::string::npos) << written;
        GameTree again;
        ASSERT_TRUE(again.ParseText(RECORD_SGF, written, false));
        EXPECT_EQ(DescribeTree(again), c.ours);
    }
}

TEST(SgfValueOracle, TheIndependentReaderReadsOurFilesAlike)
{
    if (std::string why = SgfOracle::Missing(); !why.empty())
        GTEST_SKIP() << why;
    CodePageScope page(65001);
    TempFolder folder;
    std::vector<std::string> paths;
    for (const ValueCase& c : kValueCases) {
        GameTree tree;
        paths.push_back((folder / (c.name + ".sgf")).string());
        WriteFileBytes(paths.back(), WriteRecord(c.sgf, tree));
    }
    auto read = SgfOracle::ReadFiles(paths);
    ASSERT_TRUE(read) << "the oracle did not run";
    for (std::size_t i = 0; i < std::size(kValueCases); ++i) {
        SCOPED_TRACE(kValueCases[i].name);
        ASSERT_TRUE((*read)[i]);
        EXPECT_EQ(OracleText(*(*read)[i]), kValueCases[i].oracle);
    }
}

TEST(SgfValueGnuGo, GnuGoPlaysTheMovesOfTheRecordAndOfOurFile)
{
    const std::string gnugo = test_support::GnuGoPath();
    if (gnugo.empty())
        GTEST_SKIP() << "GNU Go is not installed; scripts/deps installs it";
    CodePageScope page(65001);
    TempFolder folder;
    test_support::GtpTestEngine engine;
    ASSERT_TRUE(engine.Start(gnugo));
    auto history = [&engine](const std::string& path) {
        std::string loaded = engine.AskText("loadsgf " + path);
        std::string moves = engine.AskText("move_history");
        std::vector<std::string> lines;
        for (std::size_t start = 0; start < moves.size();) {
            std::size_t end = moves.find('\n', start);
            lines.insert(lines.begin(), moves.substr(start, end - start));
            start = end == std::string::npos ? moves.size() : end + 1;
        }
        std::string out;
        for (const std::string& line : lines)
            out += (out.empty() ? "" : "|") + line;
        return loaded.starts_with("?") ? "refused: " + loaded : out;
    };
    for (const ValueCase& c : kValueCases) {
        if (c.moves.empty())
            continue;
        SCOPED_TRACE(c.name);
        GameTree tree;
        const std::string original = (folder / (c.name + "_found.sgf")).string();
        const std::string ours = (folder / (c.name + "_ours.sgf")).string();
        WriteFileBytes(original, c.sgf);
        WriteFileBytes(ours, WriteRecord(c.sgf, tree));
        EXPECT_EQ(history(original), c.moves);
        EXPECT_EQ(history(ours), c.moves);
    }
}

// ---- Records in the charset they declare ----

struct CharsetTexts {
    std::wstring gameName, black, white, comment; // GN, PB, PW on the root; C on the first move
};

// The fixtures (testdata/charsets, made with Python's codecs): "<name>_ca.sgf" declares its charset
// in CA, "<name>.sgf" is the same record without CA.
struct CharsetFixture {
    std::string name;
    std::string charset; // its CA
    int codePage;
    CharsetTexts texts;
};

const CharsetFixture kCharsetFixtures[] = {
    {"gb2312", "GB2312", 936, {L"第一届应氏杯", L"柯洁", L"古力", L"黑中盘胜。\r\n好棋！"}},
    {"gbk", "GBK", 936, {L"中日圍棋擂台賽", L"聶衛平", L"陳祖德", L"喆：黑勝"}},
    {"big5", "Big5", 950, {L"棋聖戰", L"周俊勳", L"林海峰", L"黑中盤勝\r\n妙手"}},
    {"shift_jis", "Shift_JIS", 932, {L"本因坊戦", L"井山裕太", L"一力遼", L"黒中押し勝ち"}},
    {"euc_kr", "EUC-KR", 949, {L"명인전", L"이세돌", L"박정환", L"흑 불계승"}},
    {"utf8", "UTF-8", 65001, {L"ไทย 棋聖戰", L"柯洁", L"이세돌", L"黒中押し勝ち — é"}},
};

std::string CharsetFixturePath(const std::string& file)
{
    return (TestDataFolder() / "charsets" / file).string();
}

CharsetTexts TextsOf(const GoEditor& editor)
{
    const GameTree& root = *editor.root;
    std::wstring comment = L"<none>";
    if (root.nodes.size() > 1)
        if (const Property* c = root.nodes[1]->FindProperty(PROP_C))
            comment = c->GetDisplayText();
    return {root.GetRootPropertyText(PROP_GN), root.GetRootPropertyText(PROP_PB), root.GetRootPropertyText(PROP_PW),
            comment};
}

void ExpectTexts(const CharsetTexts& actual, const CharsetTexts& expected)
{
    EXPECT_EQ(Utf8(actual.gameName), Utf8(expected.gameName));
    EXPECT_EQ(Utf8(actual.black), Utf8(expected.black));
    EXPECT_EQ(Utf8(actual.white), Utf8(expected.white));
    EXPECT_EQ(Utf8(actual.comment), Utf8(expected.comment));
}

// The record without its CA, which the save writes or replaces, its nodes in the order the writer
// sorts them into.
std::string WithoutCharset(const GameTree& tree)
{
    auto copy = std::make_unique<GameTree>();
    copy->CopyFrom(tree);
    copy->FilterProperties("CA", false);
    std::string sorts;
    WriteSgf(*copy, sorts);
    return DescribeTree(*copy);
}

// Each fixture opened with CA under a default page that cannot read it, and without CA under its
// own page; then saved as the document saves, and the saved file read by us (under yet another
// default page) and by the independent reader.
TEST(SgfCharsets, RecordsReadInTheirDeclaredCharsetAndSaveWhatTheyDeclare)
{
    editor_test::OptionsScope options;
    TempFolder folder;
    std::vector<std::string> saved;
    std::vector<const CharsetFixture*> savedFixtures;
    for (const CharsetFixture& fixture : kCharsetFixtures)
        for (bool declared : {true, false}) {
            const std::string file = fixture.name + (declared ? "_ca.sgf" : ".sgf");
            SCOPED_TRACE(file);
            const int defaultPage = declared ? (fixture.codePage == 65001 ? 950 : 65001) : fixture.codePage;
            CodePageScope page(defaultPage);
            options->defaultCodePage = defaultPage;
            GoEditor editor;
            ASSERT_TRUE(editor.LoadFile(platform::utf::Utf8ToWide(CharsetFixturePath(file))));
            EXPECT_EQ(editor.codePage, fixture.codePage);
            ExpectTexts(TextsOf(editor), fixture.texts);

            std::string bytes;
            const SgfWriteReport report = WriteSgf(*editor.root, bytes, editor.codePage);
            EXPECT_EQ(report.replaced, 0u);
            // A declared charset keeps its spelling; a record without one gets the page's name.
            const std::string charset =
                declared ? fixture.charset : std::string(CharsetNameOfCodePage(fixture.codePage));
            EXPECT_NE(bytes.find("CA[" + charset + "]"), std::string::npos) << bytes;
            saved.push_back((folder / file).string());
            savedFixtures.push_back(&fixture);
            WriteFileBytes(saved.back(), bytes);

            CodePageScope otherPage(1252);
            options->defaultCodePage = 1252;
            GoEditor reopened;
            ASSERT_TRUE(reopened.LoadFile(platform::utf::Utf8ToWide(saved.back())));
            EXPECT_EQ(reopened.codePage, fixture.codePage);
            EXPECT_EQ(WithoutCharset(*reopened.root), WithoutCharset(*editor.root));
        }

    if (std::string why = SgfOracle::Missing(); !why.empty())
        GTEST_SKIP() << why;
    auto read = SgfOracle::ReadFiles(saved);
    ASSERT_TRUE(read) << "the oracle did not run";
    for (std::size_t i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE(saved[i]);
        const OracleTree& tree = (*read)[i];
        ASSERT_TRUE(tree);
        ASSERT_GE(tree->size(), 2u);
        const CharsetTexts& expected = savedFixtures[i]->texts;
        EXPECT_EQ(tree->front().First("GN").value_or(""), Utf8(expected.gameName));
        EXPECT_EQ(tree->front().First("PB").value_or(""), Utf8(expected.black));
        EXPECT_EQ(tree->front().First("PW").value_or(""), Utf8(expected.white));
        EXPECT_EQ((*tree)[1].First("C").value_or(""), Utf8WithoutCr(expected.comment));
    }
}

} // namespace
