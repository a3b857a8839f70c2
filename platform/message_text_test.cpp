#include "platform/message_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using platform::FormatArg;
using platform::FormatTranslated;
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

TEST(FormatTranslated, UsesTheTranslationOnlyWhenItsConversionsMatch)
{
    struct Case {
        std::wstring_view translated;
        std::wstring_view builtIn;
        std::wstring expected;
    };
    const Case cases[] = {
        {L"%s %s", L"%d %d", L"3 4"}, // kinds differ: built-in text
        {L"\x7B2C%d\x624B %d", L"Move %d of %d",
         L"\x7B2C"
         L"3\x624B 4"},                        // same kinds: translation
        {L"%d", L"%d %d", L"3 4"},             // fewer conversions
        {L"%d %d %d", L"%d %d", L"3 4"},       // more conversions
        {L"%5d/%-3i", L"%d/%d", L"    3/4  "}, // flags and width may differ
        {L"%d%% %d", L"%d %d", L"3% 4"},       // %% is no conversion
        {L"%x %o", L"%d %d", L"3 4"},          // all integer conversions are one kind
        {L"%*d", L"%d %d", L"  4"},            // "*" takes an integer as well
        {L"%f %d", L"%d %d", L"3 4"},
        {L"%n", L"", L"%n"}, // a broken spec is text, never a conversion
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(std::wstring(c.translated)));
        EXPECT_EQ(FormatTranslated(c.translated, c.builtIn, {3LL, 4LL}), c.expected);
    }
    EXPECT_EQ(FormatTranslated(L"%s: %.1f", L"%s = %.2f", {std::wstring_view(L"x"), 0.25}), L"x: 0.2");
    EXPECT_EQ(FormatTranslated(L"%.1f: %s", L"%s = %.2f", {std::wstring_view(L"x"), 0.25}), L"x = 0.25");
}

class LanguageFile : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("message_text_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        table_.SetBuiltIn(
            {{60021, L"Are you sure?"}, {60109, L"MoveNumber(%d) "}, {60110, L"Game Name"}, {60111, L"%d of %d"}});
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    void Write(const std::string& name, const std::string& content)
    {
        std::ofstream(folder_ / name, std::ios::binary) << content;
    }
    std::filesystem::path folder_;
    platform::StringTable table_;
};

TEST_F(LanguageFile, OverridesStringsAndCarriesMenusAndDialogs)
{
    Write("ValdrinChs.lang", "\xEF\xBB\xBF# Simplified Chinese\r\n"
                             "[strings]\r\n"
                             "60109=\"\xE7\xAC\xAC%d\xE6\x89\x8B \"\r\n"
                             "60110 = \xE6\xA3\x8B\xE5\xB1\x80\xE5\x90\x8D  \r\n"
                             "60111=%s / %s\r\n"
                             "60300=line one\\r\\nline \\\"two\\\"\\tend\\\\ \\q\r\n"
                             "[Menu]\n"
                             "32772=\xE6\x9C\x80\xE5\x90\x8E\xE4\xB8\x80\xE6\x89\x8B(&L)\n"
                             "not a line\n"
                             "abc=ignored\n"
                             "[dialog 173]\n"
                             "1=\xE7\xA1\xAE\xE5\xAE\x9A\n"
                             "[dialog 174]\n"
                             "1=OK\n"
                             "[other]\n"
                             "60021=ignored\n");
    ASSERT_TRUE(table_.LoadLanguageFile(folder_.string(), "ValdrinChs"));
    EXPECT_TRUE(table_.HasLanguage());
    EXPECT_EQ(table_.LanguageStem(), "ValdrinChs");

    EXPECT_EQ(table_.Get(60109), L"\x7B2C%d\x624B ");
    EXPECT_EQ(table_.Get(60110), L"\x68CB\x5C40\x540D");
    EXPECT_EQ(table_.Get(60300), L"line one\r\nline \"two\"\tend\\ \\q");
    EXPECT_EQ(table_.Get(60021), L"Are you sure?"); // not in the file: built-in
    EXPECT_EQ(table_.Get(1), L"");
    EXPECT_EQ(table_.BuiltIn(60110), L"Game Name");
    EXPECT_FALSE(table_.Translated(60021));
    EXPECT_EQ(table_.MenuText(32772), L"\x6700\x540E\x4E00\x624B(&L)");
    EXPECT_FALSE(table_.MenuText(60109));
    EXPECT_EQ(table_.DialogText(173, 1), L"\x786E\x5B9A");
    EXPECT_EQ(table_.DialogText(174, 1), L"OK");
    EXPECT_FALSE(table_.DialogText(175, 1));

    EXPECT_EQ(platform::FormatMessage(table_, 60109, {12LL}), L"\x7B2C"
                                                              L"12\x624B ");
    EXPECT_EQ(platform::FormatMessage(table_, 60111, {1LL, 2LL}), L"1 of 2"); // %s %s against %d %d
    EXPECT_EQ(platform::FormatMessage(table_, 60021, {}), L"Are you sure?");

    table_.ClearLanguage();
    EXPECT_FALSE(table_.HasLanguage());
    EXPECT_EQ(table_.Get(60110), L"Game Name");
    EXPECT_FALSE(table_.MenuText(32772));
}

TEST_F(LanguageFile, MissingFileChangesNothing)
{
    Write("ValdrinCht.lang", "[strings]\n60110=Name\n");
    ASSERT_TRUE(table_.LoadLanguageFile(folder_.string() + "/", "ValdrinCht"));
    EXPECT_FALSE(table_.LoadLanguageFile(folder_.string(), "ValdrinChs"));
    EXPECT_FALSE(table_.LoadLanguageFile((folder_ / "nowhere").string(), "ValdrinCht"));
    EXPECT_FALSE(table_.LoadLanguageFile(folder_.string(), ""));
    EXPECT_EQ(table_.LanguageStem(), "ValdrinCht");
    EXPECT_EQ(table_.Get(60110), L"Name");
}

TEST_F(LanguageFile, ALaterFileReplacesTheEarlierOneAndBadBytesDoNotStopIt)
{
    Write("A.lang", "[strings]\n60110=first\n60021=only in A\n[menu]\n5=m\n");
    Write("B.lang", "[strings]\n60110=bad \xFF byte\n60110=second\n");
    ASSERT_TRUE(table_.LoadLanguageFile(folder_.string(), "A"));
    ASSERT_TRUE(table_.LoadLanguageFile(folder_.string(), "B"));
    EXPECT_EQ(table_.Get(60110), L"second"); // the later line wins
    EXPECT_EQ(table_.Get(60021), L"Are you sure?");
    EXPECT_FALSE(table_.MenuText(5));
    Write("C.lang", "[strings]\n60110=bad \xFF byte\n");
    ASSERT_TRUE(table_.LoadLanguageFile(folder_.string(), "C"));
    EXPECT_EQ(table_.Get(60110), L"bad \xFFFD byte");
}

} // namespace
