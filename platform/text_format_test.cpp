#include "platform/text_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using platform::FormatText;
using platform::FormatWide;

std::wstring Widen(const char* s)
{
    return std::wstring(s, s + std::char_traits<char>::length(s));
}

// Numeric conversions agree with the C library's printf for the same (fixed, test-owned) format.
TEST(FormatWide, NumbersAgreeWithPrintf)
{
    const char* intFormats[] = {"%d", "%5d", "%-5d|", "%05d", "%+d", "% d", "%.3d", "%8.3d", "%-+6d|", "%i",
                                "%x", "%X",  "%#x",   "%#X",  "%o",  "%#o", "%08x", "%.0d",  "%+.0d"};
    const long long ints[] = {0, 7, -7, 42, -12345, 2147483647LL, -2147483647LL - 1, 255};
    for (const char* format : intFormats) {
        for (long long v : ints) {
            const bool hex = std::string_view(format).find_first_of("xXo") != std::string_view::npos;
            if (hex && v < 0)
                continue; // covered below
            char expected[64];
            std::string f(format);
            f.insert(f.size() - (f.back() == '|' ? 2 : 1), "ll");
            std::snprintf(expected, sizeof expected, f.c_str(), v);
            SCOPED_TRACE(testing::Message() << format << " " << v);
            EXPECT_EQ(FormatWide(Widen(format), {v}), Widen(expected));
        }
    }
    const char* floatFormats[] = {"%f", "%.1f", "%.0f", "%#.0f", "%8.2f", "%-8.2f|", "%08.2f", "%+.3f", "% f",
                                  "%e", "%.2e", "%E",   "%g",    "%.3g",  "%G",      "%10.4g", "%g"};
    const double doubles[] = {0.0, 1.5, -2.25, 3.14159265, 1234567.891, 0.0001234, 1e20, -0.0};
    for (const char* format : floatFormats) {
        for (double v : doubles) {
            char expected[96];
            std::snprintf(expected, sizeof expected, format, v);
            SCOPED_TRACE(testing::Message() << format << " " << v);
            EXPECT_EQ(FormatWide(Widen(format), {v}), Widen(expected));
        }
    }
}

TEST(FormatWide, TextsCharactersAndPercent)
{
    struct Case {
        std::wstring_view format;
        std::wstring expected;
    };
    const std::wstring_view name = L"\x9ED1\x68CB"; // wide text passes through untouched
    const Case cases[] = {
        {L"%s vs %s", L"\x9ED1\x68CB vs White"}, {L"[%6s]", L"[    \x9ED1\x68CB]"},
        {L"[%-6s]", L"[\x9ED1\x68CB    ]"},      {L"[%.1s]", L"[\x9ED1]"},
        {L"100%% %s", L"100% \x9ED1\x68CB"},     {L"%ls and %S", L"\x9ED1\x68CB and White"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(std::wstring(c.format)));
        EXPECT_EQ(FormatWide(c.format, {name, std::wstring_view(L"White")}), c.expected);
    }
    EXPECT_EQ(FormatWide(L"%c%c", {65LL, 0x4E2DLL}), L"A\x4E2D");
    EXPECT_EQ(FormatWide(L"move %d of %u, %.1f%%", {12LL, 200ULL, 99.5}), L"move 12 of 200, 99.5%");
    EXPECT_EQ(FormatWide(L"%ld %lld %I64d %hd", {1LL, 2LL, 3LL, 4LL}), L"1 2 3 4");
    EXPECT_EQ(FormatWide(L"%*d|%-*d|%.*f", {4LL, 7LL, 3LL, 8LL, 2LL, 1.005}), L"   7|8  |1.00");
    EXPECT_EQ(FormatWide(L"%*d|", {-4LL, 7LL}), L"7   |");
    EXPECT_EQ(FormatWide(L"%x %u", {-1LL, -1LL}), L"ffffffff 4294967295");
    // Arguments as callers hold them: plain and unsigned ints, sizes, floats, wide strings.
    const unsigned dword = 4000000000u;
    const unsigned short word = 65535;
    const std::wstring text = L"txt";
    EXPECT_EQ(FormatWide(L"%d %u %d %zu %.1f %s %s", {-3, dword, word, std::size_t{9}, 0.5f, text, L"lit"}),
              L"-3 4000000000 65535 9 0.5 txt lit");
}

TEST(FormatWide, MissingOrUnfitArgumentsAndBrokenSpecs)
{
    struct Case {
        std::wstring_view format;
        std::wstring expected;
    };
    const Case cases[] = {
        {L"%d and %d", L"5 and %d"}, // missing second argument: written as it stands
        {L"%s", L"%s"},              // a number for %s does not fit
        {L"%d%", L"5%"},             // a lone % at the end
        {L"%y %d", L"%y 5"},         // unknown conversion is text, takes no argument
        {L"%5000d", L"%5000d"},      // wider than any field we build
        {L"%n %p", L"%n %p"},        // never supported
        {L"%1$d", L"%1$d"},          // positional arguments are not supported
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(std::wstring(c.format)));
        EXPECT_EQ(FormatWide(c.format, {5LL}), c.expected);
    }
    EXPECT_EQ(FormatWide(L"%d %s", {std::wstring_view(L"x"), std::wstring_view(L"y")}), L"%d y");
    EXPECT_EQ(FormatWide(L"%f", {2LL}), L"2.000000");
    EXPECT_EQ(FormatWide(L"%d", {2.9}), L"2");
    EXPECT_EQ(FormatWide(L"no conversions", {}), L"no conversions");
    EXPECT_EQ(FormatWide(L"", {1LL}), L"");
}

// Byte text goes through the same template: for the same format and arguments it writes what the
// wide form writes, and bytes above 0x7F (GB or UTF-8 names) pass through untouched.
TEST(FormatText, BytesFormatAsWideTextDoes)
{
    struct Case {
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {"%d %s %.2f", "42 G\xC6\xE5 2.50"},
        {"%05d|%-5s|%6.1f", "00042|G\xC6\xE5  |   2.5"},
        {"%x %.1s %e", "2a G 2.500000e+00"},
        {"%s %d %f", "%s %d 2.500000"}, // kinds that do not fit are written as they stand
        {"%c%s%%", "*G\xC6\xE5%"},
        {"%d %d %d %d", "42 %d 2 %d"},
    };
    const auto widen = [](std::string_view bytes) {
        std::wstring wide;
        for (char c : bytes)
            wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
        return wide;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatText<char>(c.format, {42LL, "G\xC6\xE5", 2.5}), c.expected);
        EXPECT_EQ(FormatWide(widen(c.format), {42LL, L"G\xC6\xE5", 2.5}), widen(c.expected));
    }
    EXPECT_EQ(FormatText<char>("%c|%c", {0x4E2DLL, 0xE5LL}), "%c|\xE5"); // a byte text takes one-byte characters
}

} // namespace
