/*
 * Runs WrapTextLines on a table of cases with a fake measure that makes each character 10 pixels
 * wide, so a width of 100 holds ten characters, and checks IsBreakableCharacter on a few CJK,
 * kana, full-width and Latin characters.
 */
#include "platform/text_wrap.h"

#include <gtest/gtest.h>

namespace {

// Every character 10 pixels wide.
int Measure(std::wstring_view text)
{
    return static_cast<int>(text.size()) * 10;
}

TEST(TextWrapTest, BreaksLines)
{
    struct Case {
        const wchar_t* text;
        int width;
        int maxLines;
        std::vector<std::wstring> lines;
    };
    const Case cases[] = {
        {L"black wins", 100, 5, {L"black wins"}},
        {L"black wins by resignation", 100, 5, {L"black wins", L"by", L"resignatio", L"n"}},
        {L"a  b", 20, 5, {L"a", L"b"}}, // blanks at a break go
        {L"one\ntwo\r\nthree\rfour", 100, 5, {L"one", L"two", L"three", L"four"}},
        {L"one\n\ntwo", 100, 5, {L"one", L"", L"two"}},                                       // an empty line stays
        {L"\u9ed1\u68cb\u4e2d\u76d8\u80dc", 30, 5, {L"\u9ed1\u68cb\u4e2d", L"\u76d8\u80dc"}}, // CJK breaks anywhere
        {L"ab\u9ed1\u68cbcd", 30, 5, {L"ab\u9ed1", L"\u68cbcd"}},
        {L"\uac00\ub098 \ub2e4", 20, 5, {L"\uac00\ub098", L"\ub2e4"}}, // Hangul
        {L"one two three four", 90, 2, {L"one two", L"three\u2026"}},  // cut: ellipsis on the last line
        {L"aaaa bbbb", 40, 1, {L"aaa\u2026"}},
        {L"x", 1, 1, {L"x"}}, // too narrow: one character a line
        {L"", 100, 3, {L""}},
    };
    for (const Case& c : cases) {
        const std::vector<std::wstring> lines = WrapTextLines(c.text, c.width, c.maxLines, Measure);
        EXPECT_EQ(lines, c.lines) << "width " << c.width;
        // One-character lines are exempt because FitLine takes at least one character even when it
        // is wider than the line, as "x" at width 1 shows.
        for (const std::wstring& line : lines)
            if (line.size() > 1)
                EXPECT_LE(Measure(line), c.width);
    }
}

TEST(TextWrapTest, BreakableCharacters)
{
    EXPECT_TRUE(IsBreakableCharacter(L'\u4e00'));
    EXPECT_TRUE(IsBreakableCharacter(L'\u3042')); // hiragana
    EXPECT_TRUE(IsBreakableCharacter(L'\uff01')); // full-width
    EXPECT_FALSE(IsBreakableCharacter(L'a'));
    EXPECT_FALSE(IsBreakableCharacter(L'\u00e9'));
}

} // namespace
