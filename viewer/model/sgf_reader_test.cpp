/*
 * Tests for the SGF reader. Each test parses a text into a GameTree with ParseSgf, whose second
 * argument turns the double-byte rule on or off, and compares the result with an expected string
 * built by Dump or with direct checks of the properties. Text values are converted through the
 * global RecordCodePage. CodePageScope sets it for one test and restores it, so any test that
 * depends on byte conversion opens with one. The cases cover structure, escapes, texts that are
 * not records, property rows, code pages, the double-byte rule, "tt" on large boards, very deep
 * nesting and the small text helpers.
 */
#include "viewer/model/sgf_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "viewer/model/number_text.h"

namespace {

using namespace std::string_literals;

// Sets the record code page for one test and restores it.
class CodePageScope {
public:
    // Saves the current page before overwriting it; the destructor restores it even when an ASSERT
    // leaves the test early, so later tests do not inherit the page.
    explicit CodePageScope(int codePage) : saved_(RecordCodePage) { RecordCodePage = codePage; }
    ~CodePageScope() { RecordCodePage = saved_; }

private:
    int saved_;
};

// Printable ASCII 0x20 to 0x7E is kept as is; anything else becomes uppercase hex in angle
// brackets without leading zeros, so CR LF prints as <D><A> and NUL as <0>. Sixteen bytes hold
// "<", eight hex digits, ">" and the terminator.
std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out.push_back(static_cast<char>(c));
        } else {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "<%X>", static_cast<unsigned>(c));
            out += buffer;
        }
    }
    return out;
}

// Unknown properties print every raw value in its own brackets; the other kinds print one bracket.
// Reals use two decimals, so KM[6.5] dumps as 6.50 and WL[-1e1] as -10.00.
std::string DumpValue(const Property& property)
{
    const PropValue* value = property.value.get();
    if (auto* unknown = dynamic_cast<const UnknownValue*>(value)) {
        std::string out;
        for (const auto& raw : unknown->values)
            out += "[" + Narrow(raw) + "]";
        return out;
    }
    if (auto* label = dynamic_cast<const PointTextValue*>(value))
        return "[" + std::to_string(label->x) + "," + std::to_string(label->y) + ":" + Narrow(label->text) + "]";
    if (auto* point = dynamic_cast<const PointValue*>(value)) {
        // SZ is printed as columns x rows, e.g. SZ[19:13] gives 19x13, so it cannot be mistaken
        // for a point.
        const char* separator = property.row == PROP_SZ ? "x" : ",";
        return "[" + std::to_string(point->x) + separator + std::to_string(point->y) + "]";
    }
    if (auto* text = dynamic_cast<const TextValue*>(value))
        return "[" + Narrow(text->text) + "]";
    if (auto* number = dynamic_cast<const NumberValue*>(value))
        return "[" + std::to_string(number->number) + "]";
    if (auto* real = dynamic_cast<const RealValue*>(value))
        return "[" + FormatFixed(real->real, 2) + "]";
    return "[?]";
}

// The record as SGF-like text: points as x,y, SZ as CxR, texts with other characters as <hex>.
// Also checks the back pointers on the way.
std::string Dump(const GameTree& tree)
{
    std::string out = "(";
    for (const auto& node : tree.nodes) {
        // Each node must point back at the tree that owns it; a wrong back pointer fails here even
        // when the text matches.
        EXPECT_EQ(node->tree, &tree);
        out += ";";
        for (const auto& property : *node)
            out += property->GetId() + DumpValue(*property);
    }
    // Variations are printed after all of this tree's nodes, each in its own parentheses, and
    // their parent pointers are checked too.
    for (const auto& child : tree.children) {
        EXPECT_EQ(child->parent, &tree);
        out += Dump(*child);
    }
    return out + ")";
}

struct ParseCase {
    std::string text;
    std::string expected;
};

class SgfReadTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SgfReadTest, ReadsAsExpected)
{
    // UTF-8 with the double-byte rule off, so these cases exercise structure only and no byte
    // pairing.
    CodePageScope page(65001);
    GameTree tree;
    ASSERT_TRUE(tree.ParseSgf(GetParam().text, false));
    EXPECT_EQ(Dump(tree), GetParam().expected);
}

// The expected dumps show the reader's rules: junk before the first '(' is skipped and only the
// first game is kept; empty nodes and empty variations disappear; open parentheses are closed at
// the end of the text; a point value that cannot be read, an identifier without a value, a value
// without an identifier or a lowercase identifier ends the current node; uppercase letters
// continue the coordinates after 'z' ('A' is 26); a value that is still open at the end of the
// text is dropped together with its property.
INSTANTIATE_TEST_SUITE_P(
    Records, SgfReadTest,
    ::testing::Values(
        // Structure.
        ParseCase{"(;GM[1]FF[4]SZ[19];B[pd];W[dp])", "(;GM[1]FF[4]SZ[19x19];B[15,3];W[3,15])"},
        ParseCase{"(;B[aa](;W[bb])(;W[cc]))", "(;B[0,0](;W[1,1])(;W[2,2]))"},
        ParseCase{"(;B[aa])(;W[bb])", "(;B[0,0])"}, ParseCase{"junk (;B[aa]\r\n ; W[bb]\n)", "(;B[0,0];W[1,1])"},
        ParseCase{"(B[aa]W[bb])", "(;B[0,0]W[1,1])"}, ParseCase{"(;B[aa];;W[bb];)", "(;B[0,0];W[1,1])"},
        ParseCase{"(;B[aa]()(;W[bb]))", "(;B[0,0](;W[1,1]))"},
        ParseCase{"(;B[aa]((;W[bb])(;W[cc])))", "(;B[0,0](;(;W[1,1])(;W[2,2])))"},
        ParseCase{"(;B[aa](;W[bb](;B[cc]", "(;B[0,0](;W[1,1](;B[2,2])))"}, ParseCase{"(;)", "()"},
        ParseCase{"()", "()"}, ParseCase{"((;B[aa]))", "((;B[0,0]))"},
        // Values and escapes.
        ParseCase{"(;C[a\\]b\\\\c\\:d])", "(;C[a]b\\c:d])"},
        ParseCase{"(;C[line\\\nbreak\r\nkept])", "(;C[line<A>break<D><A>kept])"},
        ParseCase{"(;AB[aa][bb]\n[cc])", "(;AB[0,0]AB[1,1]AB[2,2])"}, ParseCase{"(;AB[aa:cc])", "(;AB[0,0])"},
        ParseCase{"(;AW[aa][b][cc])", "(;AW[0,0]AW[2,2])"}, ParseCase{"(;SZ[19:13])", "(;SZ[19x13])"},
        ParseCase{"(;SZ[])", "(;SZ[19x19])"}, ParseCase{"(;SZ[9])", "(;SZ[9x9])"},
        ParseCase{"(;SZ[9:9:9])", "(;SZ[19x19])"}, ParseCase{"(;B[tt])", "(;B[-1,-1])"},
        ParseCase{"(;B[])", "(;B[-1,-1])"}, ParseCase{"(;B[Ac])", "(;B[26,2])"}, ParseCase{"(;B[ZZ])", "(;B[51,51])"},
        ParseCase{"(;B[ttx])", "(;B[19,19])"}, ParseCase{"(;B[a]W[bb])", "(;W[1,1])"},
        ParseCase{"(;C[x]B[a]W[bb])", "(;C[x];W[1,1])"}, ParseCase{"(;LB[aa:x:y][bb])", "(;LB[0,0:x:y])"},
        ParseCase{"(;LB[aa:])", "()"}, ParseCase{"(;LB[ab::t][q:z])", "(;LB[0,1::t])"},
        ParseCase{"(;AddBlack[aa])", "(;AB[0,0])"}, ParseCase{"(;B 2[aa])", "(;B[0,0])"},
        ParseCase{"(;2B[aa])", "(;2B[aa])"}, ParseCase{"(;XY[1][2]ZZ[3])", "(;XY[1][2]ZZ[3])"},
        ParseCase{"(;B[aa]B[bb])", "(;B[0,0]B[1,1])"},
        ParseCase{"(;KM[6.5]MN[12]BL[ 30.25x]WL[-1e1])", "(;KM[6.50]MN[12]BL[30.25]WL[-10.00])"},
        ParseCase{"(;KM[]MN[x]HA[2])", "(;KM[0.00]MN[0]HA[2])"},
        // Identifiers and values that end a node.
        ParseCase{"(;C[x]B;W[bb])", "(;C[x];W[1,1])"}, ParseCase{"(;C[x][y]W[bb])", "(;C[x]W[1,1])"},
        ParseCase{"(;[x]W[bb])", "(;W[1,1])"}, ParseCase{"(;b[aa]W[bb])", "(;W[1,1])"},
        // The end of the text.
        ParseCase{"(;C[abc", "()"}, ParseCase{"(;C[a]B[x", "(;C[a])"}, ParseCase{"(;C[x]N[a]C[b\\", "(;C[x]N[a])"},
        ParseCase{"(;C[x]N[a][b\\", "(;C[x])"},
        // NUL is an ordinary byte: skipped between nodes, kept in values.
        ParseCase{"(;B[aa]\0;W[bb]\0)"s, "(;B[0,0];W[1,1])"},
        ParseCase{"(;C[a\0b];B[aa](;W[bb])(;W[cc]))"s, "(;C[a<0>b];B[0,0](;W[1,1])(;W[2,2]))"}));

TEST(SgfReadRefusal, RefusesTextsWithoutRecordAndLeavesTreeAsItWas)
{
    // Empty text, text without '(' and UTF-16 in either byte order, with or without a mark, are
    // all refused. The last entry starts with the UTF-16LE mark but is followed by a plain ASCII
    // record, and it is still refused.
    const std::vector<std::string> refused = {
        "",
        "no parenthesis here ;B[aa]",
        "\xFF\xFE(\0;\0B\0[\0a\0a\0]\0)\0"s, // UTF-16LE with its byte-order mark
        "\xFE\xFF\0(\0;\0B\0[\0a\0a\0]\0)"s, // UTF-16BE with its byte-order mark
        "(\0;\0B\0[\0a\0a\0]\0)\0"s,         // UTF-16LE without a mark
        "\0(\0;\0B\0[\0a\0a\0]\0)"s,         // UTF-16BE without a mark
        "\xFF\xFE(;B[aa])",
    };
    for (const std::string& text : refused) {
        GameTree tree;
        // The tree is filled beforehand so that any change made by a refused parse shows up in the
        // dump.
        tree.InsertNode(std::make_unique<Node>());
        tree.nodes[0]->AddTextProperty(PROP_C, L"kept");
        EXPECT_FALSE(tree.ParseSgf(text, false)) << ::testing::PrintToString(text);
        EXPECT_EQ(Dump(tree), "(;C[kept])");
    }
}

TEST(SgfReadRefusal, ByteOrderMarkOfUtf8IsSkippedLikeAnyByte)
{
    GameTree tree;
    // The three mark bytes count as junk before the first '(' and are skipped.
    ASSERT_TRUE(tree.ParseSgf("\xEF\xBB\xBF(;B[aa])", false));
    EXPECT_EQ(Dump(tree), "(;B[0,0])");
}

TEST(SgfReadRows, KnownIdentifiersGetTheirRowsOthersRowZero)
{
    GameTree tree;
    // GM and FF get row 0, yet GetId and GetDisplayText still give their identifier and value;
    // properties keep the order in which they were read.
    ASSERT_TRUE(tree.ParseSgf("(;GM[1]FF[4]SZ[19]KM[5.5]HA[2]LB[aa:A])", false));
    const Node& root = *tree.nodes.at(0);
    ASSERT_EQ(root.size(), 6u);
    std::vector<int> rows;
    for (const auto& property : root)
        rows.push_back(property->row);
    EXPECT_EQ(rows, (std::vector<int>{0, 0, PROP_SZ, PROP_KM, PROP_HA, PROP_LB}));
    EXPECT_EQ(root[0]->GetId(), "GM");
    EXPECT_EQ(root[1]->GetDisplayText(), L"4");
    EXPECT_NE(dynamic_cast<TextValue*>(root[4]->value.get()), nullptr) << "HA is a text row";
}

// ---- Text through the record code page ----

TEST(SgfReadText, ValuesConvertThroughTheRecordCodePage)
{
    struct Case {
        int codePage;
        std::string bytes;
        std::wstring text;
    };
    // The same bytes are used as a known text property (PB), an unknown one (XX) and a label's
    // text, so all three conversion paths are checked against one expected string.
    const Case cases[] = {
        {65001, "\xE4\xB8\xAD\xE6\x96\x87", L"\u4E2D\u6587"},
        {936, "\xD6\xD0\xCE\xC4", L"\u4E2D\u6587"},
        {950, "\xA4\xA4\xA4\xE5", L"\u4E2D\u6587"},
        {1252, "caf\xE9", L"caf\u00E9"},
    };
    for (const Case& c : cases) {
        CodePageScope page(c.codePage);
        GameTree tree;
        ASSERT_TRUE(tree.ParseSgf("(;PB[" + c.bytes + "]XX[" + c.bytes + "]LB[aa:" + c.bytes + "])", false));
        const Node& root = *tree.nodes.at(0);
        ASSERT_EQ(root.size(), 3u) << c.codePage;
        EXPECT_EQ(static_cast<TextValue*>(root[0]->value.get())->text, c.text) << c.codePage;
        EXPECT_EQ(static_cast<UnknownValue*>(root[1]->value.get())->values.at(0), c.text) << c.codePage;
        EXPECT_EQ(static_cast<PointTextValue*>(root[2]->value.get())->text, c.text) << c.codePage;
    }
}

TEST(SgfReadText, AsciiShortcutAgreesWithThePlatformConversion)
{
    std::string ascii;
    // Bytes 1 to 0x7F; NUL is left out. RecordTextToWide must give the same result as the platform
    // for each page. Pages the system lacks are skipped, not failed.
    for (int b = 1; b < 0x80; ++b)
        ascii.push_back(static_cast<char>(b));
    for (int codePage : {65001, 874,  932,  936,   949,   950,   1250,  1251,  1252,  1253,  1254,  1255,
                         1256,  1257, 1258, 20866, 21866, 28591, 28592, 28595, 28599, 51932, 52936, 50220}) {
        if (!platform::IsCodePageSupported(codePage))
            continue;
        CodePageScope page(codePage);
        EXPECT_EQ(RecordTextToWide(ascii), platform::BytesToWide(ascii, codePage)) << codePage;
    }
}

// ---- The double-byte rule ----

struct DbcsCase {
    int codePage;
    bool dbcs;
    // The test supplies "(;C[" itself, so each value must also hold C's closing ']' and anything
    // after it.
    std::string value;   // bytes between "C[" and the end of the record
    std::string comment; // expected C bytes
    std::string rest;    // expected dump of what follows C in the record
};

class SgfDbcsTest : public ::testing::TestWithParam<DbcsCase> {};

TEST_P(SgfDbcsTest, SecondBytesOfDoubleByteCharacters)
{
    const DbcsCase& c = GetParam();
    CodePageScope page(c.codePage);
    GameTree tree;
    ASSERT_TRUE(tree.ParseSgf("(;C[" + c.value, c.dbcs));
    ASSERT_FALSE(tree.nodes.empty());
    const Node& root = *tree.nodes[0];
    ASSERT_FALSE(root.empty());
    ASSERT_EQ(root[0]->row, PROP_C);
    EXPECT_EQ(static_cast<TextValue*>(root[0]->value.get())->text, platform::BytesToWide(c.comment, c.codePage));
    std::string rest;
    // Properties after C in the root come first, then each further node of the main line prefixed
    // with ';'. Variations are not collected.
    for (std::size_t i = 1; i < root.size(); ++i)
        rest += root[i]->GetId() + DumpValue(*root[i]);
    for (std::size_t i = 1; i < tree.nodes.size(); ++i) {
        rest += ";";
        for (const auto& property : *tree.nodes[i])
            rest += property->GetId() + DumpValue(*property);
    }
    EXPECT_EQ(rest, c.rest);
}

INSTANTIATE_TEST_SUITE_P(CodePages, SgfDbcsTest,
                         ::testing::Values(
                             // Lead byte, 0x5C, 0x5D, a letter: always an escaped second byte 0x5D.
                             DbcsCase{950, true, "\xA4\\]AP[x])", "\xA4]AP[x", ""},
                             // Lead byte, 0x5C, 0x5D, 0x5D: an escaped second byte 0x5D, closed by the second ']'.
                             DbcsCase{950, true, "\xA4\\]];B[aa])", "\xA4]", ";B[0,0]"},
                             // Without the flag the backslash escapes the ']' in both.
                             DbcsCase{950, false, "\xA4\\]AP[x])", "\xA4]AP[x", ""},
                             DbcsCase{950, false, "\xA4\\]];B[aa])", "\xA4]", ";B[0,0]"},
                             // An unescaped ']' as second byte, and an escaped 0x5C second byte.
                             DbcsCase{950, true, "\xA4]x];B[aa])", "\xA4]x", ";B[0,0]"},
                             DbcsCase{936, true, "\xD6\\\\;];B[aa])", "\xD6\\;", ";B[0,0]"},
                             // '\' as second byte followed by an ordinary byte, which is then read as content.
                             DbcsCase{936, true, "\xD6\\x];B[aa])", "\xD6\\x", ";B[0,0]"},
                             // '\' + ']' + a lead byte: an escaped ']' second byte.
                             DbcsCase{950, true, "\xA4\\]\xA4\xA4];B[aa])", "\xA4]\xA4\xA4", ";B[0,0]"},
                             // A complete pair before the backslash: an ordinary escape.
                             DbcsCase{950, true, "\xA4\xA4\\]x];B[aa])", "\xA4\xA4]x", ";B[0,0]"},
                             // An escaped lead byte pairs with what follows.
                             DbcsCase{950, true, "\\\xA4]x];B[aa])", "\xA4]x", ";B[0,0]"},
                             // Pages that are not double-byte ignore the flag: a UTF-8 character ending in 0xAD closes.
                             DbcsCase{65001, true, "\xE4\xB8\xAD];B[aa])", "\xE4\xB8\xAD", ";B[0,0]"},
                             DbcsCase{1252, true, "\xE9]AP[x])", "\xE9", "AP[x]"},
                             // Half-width katakana are single bytes in 932, lead bytes are 0x81-0x9F and 0xE0-0xFC.
                             DbcsCase{932, true, "\xB1];B[aa])", "\xB1", ";B[0,0]"},
                             DbcsCase{932, true, "\x83]x];B[aa])", "\x83]x", ";B[0,0]"},
                             DbcsCase{932, true, "\xFD];B[aa])", "\xFD", ";B[0,0]"}));

// The text ends after a lead byte, or after a lead byte and a backslash. Either way only the open
// C is lost: the parse still succeeds and N stays.
TEST(SgfDbcsEnd, TextEndingInsideACharacterDropsOnlyTheOpenValue)
{
    CodePageScope page(950);
    for (const std::string& text : {"(;N[a]C[\xA4\\"s, "(;N[a]C[\xA4"s}) {
        GameTree tree;
        ASSERT_TRUE(tree.ParseSgf(text, true));
        EXPECT_EQ(Dump(tree), "(;N[a])") << ::testing::PrintToString(text);
    }
}

// ---- "tt" on boards larger than 19 x 19 ----

TEST(SgfReadLargeBoard, TtIsThePoint19x19OnlyWhenTheRootNodeIsLarger)
{
    // "tt" is the point 19,19 only when the root node's SZ is larger than 19 in both dimensions:
    // 21x19 still reads it as a pass. The decision waits for the whole root node, so an SZ that
    // follows the "tt" still counts, and variations follow the root. An SZ in a later node has no
    // effect.
    const ParseCase cases[] = {
        {"(;SZ[21];B[tt];W[])", "(;SZ[21x21];B[19,19];W[-1,-1])"},
        {"(;SZ[19];B[tt])", "(;SZ[19x19];B[-1,-1])"},
        {"(;SZ[21:19];B[tt])", "(;SZ[21x19];B[-1,-1])"},
        {"(;B[tt])", "(;B[-1,-1])"},
        // SZ after the "tt" of the root node still counts.
        {"(;AB[tt]LB[tt:x]SZ[25];W[tt])", "(;AB[19,19]LB[19,19:x]SZ[25x25];W[19,19])"},
        // Only the root node's SZ decides.
        {"(;B[tt];SZ[21];W[tt])", "(;B[-1,-1];SZ[21x21];W[-1,-1])"},
        {"(;SZ[21](;AE[tt])(;TR[tt][aa]))", "(;SZ[21x21](;AE[19,19])(;TR[19,19]TR[0,0]))"},
        {"((;SZ[21];B[tt]))", "((;SZ[21x21];B[-1,-1]))"},
    };
    for (const ParseCase& c : cases) {
        GameTree tree;
        ASSERT_TRUE(tree.ParseSgf(c.text, false));
        EXPECT_EQ(Dump(tree), c.expected) << c.text;
    }
}

// ---- Depth ----

TEST(SgfReadDepth, HundredThousandNestedVariationsParseCopyAndDestroy)
{
    constexpr int kDepth = 100000;
    std::string text;
    // Eight bytes per level: "(;B[aa]" is seven characters, and the text never closes a
    // parenthesis.
    text.reserve(kDepth * 8);
    for (int i = 0; i < kDepth; ++i)
        text += "(;B[aa]";
    auto tree = std::make_unique<GameTree>();
    ASSERT_TRUE(tree->ParseSgf(text, false));

    int depth = 0;
    // Walks the first child down: every level must hold one node and at most one child, and there
    // must be exactly kDepth levels.
    for (const GameTree* t = tree.get(); t; t = t->children.empty() ? nullptr : t->children[0].get()) {
        ASSERT_EQ(t->nodes.size(), 1u);
        ASSERT_LE(t->children.size(), 1u);
        ++depth;
    }
    EXPECT_EQ(depth, kDepth);
    // Size grows by the same 112 per level plus 4 for each of the 99,999 child links: 11,200,000 +
    // 399,996 = 11,599,996.
    EXPECT_EQ(tree->Size(), static_cast<std::size_t>(kDepth) * (48 + 4 + 32 + 4 + 12 + 12) + (kDepth - 1) * 4);

    // The copy, the destruction of the original, EnsureNodes and FilterProperties must all handle
    // 100,000 levels. The parent pointers checked below belong to the copy alone, since the
    // original is already gone.
    GameTree copy;
    copy.CopyFrom(*tree);
    tree.reset();
    copy.EnsureNodes();
    copy.FilterProperties("B", false);
    const GameTree* deepest = &copy;
    while (!deepest->children.empty()) {
        ASSERT_EQ(deepest->children[0]->parent, deepest);
        deepest = deepest->children[0].get();
    }
    // Filtering out B empties the deepest node but does not remove it.
    ASSERT_EQ(deepest->nodes.size(), 1u);
    EXPECT_TRUE(deepest->nodes[0]->empty());
}

// ---- Helpers ----

TEST(SgfTextHelpers, ParsePointAndSkipToChar)
{
    BoardPoint p{5, 5};
    // One letter is not a point, and a failed parse leaves p untouched.
    EXPECT_FALSE(ParsePoint("a", p));
    EXPECT_EQ(p, (BoardPoint{5, 5}));
    ASSERT_TRUE(ParsePoint("tt", p));
    EXPECT_EQ(p, (BoardPoint{-1, -1}));
    ASSERT_TRUE(ParsePoint("sa", p));
    EXPECT_EQ(p, (BoardPoint{18, 0}));
    ASSERT_TRUE(ParsePoint("Az", p));
    EXPECT_EQ(p, (BoardPoint{26, 25}));
    ASSERT_TRUE(ParsePoint("\xE0"
                           "a",
                           p));
    // The expected value takes char as signed: 0xE0 reads as -32, and subtracting 'a' (97) gives
    // -129. The value is not range-checked.
    EXPECT_EQ(p, (BoardPoint{-32 - 'a', 0}));

    const std::string text = "ab(cd";
    BackStrStream stream(text);
    // SkipToChar consumes up to and including the '(', so the next byte read is 'c'. The second
    // search finds no '(' and leaves the stream at its end.
    EXPECT_TRUE(SkipToChar(stream, '('));
    EXPECT_EQ(stream.Get(), 'c');
    EXPECT_FALSE(SkipToChar(stream, '('));
    EXPECT_FALSE(stream.HasMore());
}

} // namespace
