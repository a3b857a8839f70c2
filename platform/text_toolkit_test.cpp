/*
 * Checks the text toolkit against the "C" locale and atoi behaviour its header promises:
 * classification, case and comparison under a changed locale, trimming, the three splitting
 * shapes, and the integer and whole-field readers. Most tests are tables of inputs and expected
 * results, run through the byte and wide overloads where both exist.
 */
#include "platform/text_toolkit.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <string>
#include <vector>

namespace {

using namespace platform;

TEST(TextToolkit, ClassesAndCaseKnowOnlyAscii)
{
    // IsSpace is used with int here, as the header allows; the next loop includes -1, the
    // end-of-input value, which must not count as a space.
    for (int c : {' ', '\t', '\n', '\v', '\f', '\r'})
        EXPECT_TRUE(IsSpace(c)) << c;
    for (int c : {0, -1, 0x1C, 0x85, 0xA0, int{'a'}})
        EXPECT_FALSE(IsSpace(c)) << c;
    // Where char is signed this byte is negative, and it must still not be a space.
    EXPECT_FALSE(IsSpace(static_cast<char>(0x85)));
    EXPECT_FALSE(IsSpace(L'\u3000'));
    EXPECT_TRUE(IsBlank('\t'));
    EXPECT_FALSE(IsBlank('\n'));

    // Whatever the locale's rules, only ASCII letters change and compare without case.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // If this locale is missing, setlocale fails and the test runs in the current locale. The
    // earlier result was copied into a string because the pointer setlocale returns may be
    // overwritten by a later call.
    std::setlocale(LC_ALL, "C.UTF-8");
    // The two bytes of the UTF-8 letter pass through unchanged while the ASCII letters around them
    // change.
    EXPECT_EQ(AsciiUpper("file\xC3\xA9z.SGF"), "FILE\xC3\xA9Z.SGF");
    EXPECT_EQ(AsciiLower(L"\u00C9DIT.Sgf"), L"\u00C9dit.sgf");
    EXPECT_TRUE(EqualsNoCase("Strings", "sTRINGS"));
    EXPECT_TRUE(EqualsNoCase(L"Dialog", L"DIALOG"));
    // Non-ASCII letters compare only by value, so these two differ.
    EXPECT_FALSE(EqualsNoCase(L"\u00E9", L"\u00C9"));
    EXPECT_FALSE(EqualsNoCase("menu", "menus"));
    // Restores the saved locale so later tests run under it.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(TextToolkit, TrimTakesSpacesOrTheGivenCharacters)
{
    EXPECT_EQ(Trim(" \t\r\n\v\fkey = v \r\n"), "key = v");
    // The ideographic space is not an IsSpace character, so nothing is trimmed.
    EXPECT_EQ(Trim(L"\u3000 x \u3000"), L"\u3000 x \u3000");
    EXPECT_EQ(Trim(" \n "), "");
    // Only the given characters are trimmed, and the trailing newline is not among them, so it
    // stays.
    EXPECT_EQ(Trim(" \t\"a\" \n", " \t"), "\"a\" \n");
    EXPECT_EQ(Trim(L"\t*.sgf ", L" \t"), L"*.sgf");
    EXPECT_EQ(TrimStart("\r\n = D4 \n", "=\r\n "), "D4 \n");
    EXPECT_EQ(TrimStart(L"  ", L" "), L"");
    // TrimEnd leaves the leading "\r\n" in place.
    EXPECT_EQ(TrimEnd("\r\n= D4\r\n\n", "\r\n"), "\r\n= D4");
}

TEST(SgfTextHelpers, SplitTokensAndSeparators)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitTokens("", ":"), V{});
    EXPECT_EQ(SplitTokens(":::", ":"), V{});
    EXPECT_EQ(SplitTokens("::a::b:", ":"), (V{"a", "b"}));
    EXPECT_EQ(SplitTokens("a, b\tc", " ,\t"), (V{"a", "b", "c"}));
    EXPECT_EQ(SplitAtSeparators("", " "), V{});
    EXPECT_EQ(SplitAtSeparators("abc", " "), V{"abc"});
    // The leading run yields one empty piece; the inner runs count as single separators, and the
    // trailing run adds nothing.
    EXPECT_EQ(SplitAtSeparators("  a  b  ", " "), (V{"", "a", "b"}));
    EXPECT_EQ(SplitAtSeparators("a \t b", " \t"), (V{"a", "b"}));
    EXPECT_EQ(SplitAtSeparators(" ", " "), V{""});
    // The non-numeric token "STO" still gives an entry, read as 0.
    EXPECT_EQ(SplitInts("STO 0 2 1 3 4", " "), (std::vector<int>{0, 0, 2, 1, 3, 4}));
    // ReadInt allows leading blanks and trailing junk, the empty piece between the commas is
    // dropped, and 99999999999 saturates to INT_MAX.
    EXPECT_EQ(SplitInts(" -7x, +8 ,,99999999999", ","), (std::vector<int>{-7, 8, 2147483647}));
}

TEST(TextToolkit, SplitAtKeepsEveryPieceAndTokensDropEmptyOnes)
{
    using V = std::vector<std::string_view>;
    using W = std::vector<std::wstring_view>;
    // Even an empty text gives one empty piece.
    EXPECT_EQ(SplitAt("", ':'), V{""});
    EXPECT_EQ(SplitAt("19:13", ':'), (V{"19", "13"}));
    EXPECT_EQ(SplitAt(":a::", ':'), (V{"", "a", "", ""}));
    EXPECT_EQ(SplitAt(L"Records|*.sgf;*.gib||", L'|'), (W{L"Records", L"*.sgf;*.gib", L"", L""}));
    EXPECT_EQ(SplitTokenViews(L"\\HKEY\\\\Software\\", L"\\"), (W{L"HKEY", L"Software"}));
    EXPECT_EQ(SplitTokens(L"Ctrl+ Shift+A", L"+ "), (std::vector<std::wstring>{L"Ctrl", L"Shift", L"A"}));
    EXPECT_EQ(SplitInts(L"19x13,\u0661", L"x,"), (std::vector<int>{19, 13, 0}));
}

// ReadInt is atoi in the "C" locale with saturation; the wrapping form keeps the low 32 bits.
TEST(TextToolkit, IntegersAreReadAsAtoiReadsThem)
{
    // Each text is paired with what the saturating reader and the wrapping reader should return.
    const struct {
        const char* text;
        int saturated;
        int wrapped;
    } cases[] = {
        {"", 0, 0},
        {"x12", 0, 0},
        {" \t\n\v\f\r+42x", 42, 42},
        {"-13:4", -13, -13},
        {"+-5", 0, 0},
        {"- 5", 0, 0},
        {"12.9", 12, 12},
        {"000000000000000000000000001", 1, 1},
        {"2147483647", INT_MAX, INT_MAX},
        {"2147483648", INT_MAX, INT_MIN},
        {"4294967295", INT_MAX, -1},
        {"-2147483648", INT_MIN, INT_MIN},
        {"-2147483649", INT_MIN, INT_MAX},
        {"99999999999999999999999", INT_MAX, -159383553},
        {"\xD9\xA3", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadInt(c.text), c.saturated) << c.text;
        EXPECT_EQ(ReadIntWrapping(c.text), c.wrapped) << c.text;
        // ReadIntWrapping has only a byte overload, so only ReadInt is checked again on the
        // widened text, where each byte becomes one wide character.
        const std::string narrow(c.text);
        EXPECT_EQ(ReadInt(std::wstring(narrow.begin(), narrow.end())), c.saturated) << c.text;
    }
    EXPECT_EQ(ReadInt(L"\u0661\u0662"), 0); // Arabic-Indic digits are no digits here
    EXPECT_EQ(ReadInt(L"\u3000 7"), 0);     // nor is the ideographic space a blank
}

// A dialog field holds one number and nothing else; blanks around it are allowed.
TEST(TextToolkit, WholeFieldsReadAsOneNumber)
{
    // The integer and real expectations differ wherever a point or an exponent appears, because
    // only ReadWholeReal accepts them.
    const struct {
        const wchar_t* text;
        std::optional<long long> integer;
        std::optional<double> real;
    } cases[] = {
        {L"42", 42, 42.0},
        {L" \t-7 ", -7, -7.0},
        {L"+0", 0, 0.0},
        {L"", std::nullopt, std::nullopt},
        {L"  ", std::nullopt, std::nullopt},
        {L"-", std::nullopt, std::nullopt},
        {L"12x", std::nullopt, std::nullopt},
        {L"1 2", std::nullopt, std::nullopt},
        {L"- 5", std::nullopt, std::nullopt},
        {L"+-5", std::nullopt, std::nullopt},
        {L"6.5", std::nullopt, 6.5},
        {L"-.5", std::nullopt, -0.5},
        {L"3.", std::nullopt, 3.0},
        {L".", std::nullopt, std::nullopt},
        {L"1.2.3", std::nullopt, std::nullopt},
        {L"2e3", std::nullopt, 2000.0},
        {L"2E-1", std::nullopt, 0.2},
        {L"2e", std::nullopt, std::nullopt},
        {L"1e999", std::nullopt, std::nullopt},
        {L"inf", std::nullopt, std::nullopt},
        {L"nan", std::nullopt, std::nullopt},
        {L"0x10", std::nullopt, std::nullopt},
        {L"6,5", std::nullopt, std::nullopt}, // a decimal comma is no number, whatever the locale
        {L"\u0661", std::nullopt, std::nullopt},
        {L"9223372036854775807", LLONG_MAX, 9223372036854775807.0},
        {L"99999999999999999999", LLONG_MAX, 1e20},
        {L"-99999999999999999999", LLONG_MIN, -1e20},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadWholeInteger(c.text), c.integer) << c.text;
        EXPECT_EQ(ReadWholeReal(c.text), c.real) << c.text;
    }
}

} // namespace
