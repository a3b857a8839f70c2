// Records read and written by us, checked against ourselves in both reading modes and against an
// independent reader, @sabaki/sgf (tests/support/sgf_oracle.h; those checks skip without it).
#include "viewer/model/sgf_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/utf_convert.h"
#include "tests/support/sgf_oracle.h"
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

} // namespace
