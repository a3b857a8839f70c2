/*
 * Tests translated formatting and language-file loading. The first test formats the same
 * arguments, 3 and 4, through pairs of translated and built-in texts, so the output shows which
 * text was used. The LanguageFile fixture gives each test its own folder under the system temp
 * folder, named by the random seed and the test name. It also fills the table with four built-in
 * strings that the files then override or leave alone.
 */
#include "platform/message_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using platform::FormatTranslated;

TEST(FormatTranslated, UsesTheTranslationOnlyWhenItsConversionsMatch)
{
    struct Case {
        std::wstring_view translated;
        std::wstring_view builtIn;
        std::wstring expected;
    };
    // Every case formats 3 and 4. "%*d" shows that a star counts as an integer: 3 becomes the
    // width and 4 prints as "  4".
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
    // Same kinds in the same order, so the translation is used with its own precision: 0.25 at
    // %.1f is expected as 0.2.
    EXPECT_EQ(FormatTranslated(L"%s: %.1f", L"%s = %.2f", {std::wstring_view(L"x"), 0.25}), L"x: 0.2");
    // Same kinds in the other order (%f before %s) do not match, so the built-in text is used.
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
        // Binary mode keeps CR LF and the raw bytes exactly as given.
        std::ofstream(folder_ / name, std::ios::binary) << content;
    }
    std::filesystem::path folder_;
    platform::StringTable table_;
};

TEST_F(LanguageFile, OverridesStringsAndCarriesMenusAndDialogs)
{
    // The file mixes CR LF and LF lines and starts with a byte order mark and a '#' comment line.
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
    // Menu and string ids live in separate maps: 60109 is a string id, so it has no menu text.
    EXPECT_FALSE(table_.MenuText(60109));
    EXPECT_EQ(table_.DialogText(173, 1), L"\x786E\x5B9A");
    EXPECT_EQ(table_.DialogText(174, 1), L"OK");
    EXPECT_FALSE(table_.DialogText(175, 1));

    EXPECT_EQ(platform::FormatMessage(table_, 60109, {12LL}), L"\x7B2C"
                                                              L"12\x624B ");
    // The translation's %s %s does not match %d %d, so the built-in "%d of %d" is formatted.
    EXPECT_EQ(platform::FormatMessage(table_, 60111, {1LL, 2LL}), L"1 of 2"); // %s %s against %d %d
    EXPECT_EQ(platform::FormatMessage(table_, 60021, {}), L"Are you sure?");

    // Clearing drops the file's texts; Get falls back to the built-in ones.
    table_.ClearLanguage();
    EXPECT_FALSE(table_.HasLanguage());
    EXPECT_EQ(table_.Get(60110), L"Game Name");
    EXPECT_FALSE(table_.MenuText(32772));
}

TEST_F(LanguageFile, MissingFileChangesNothing)
{
    Write("ValdrinCht.lang", "[strings]\n60110=Name\n");
    // A trailing slash on the folder is accepted as well.
    ASSERT_TRUE(table_.LoadLanguageFile(folder_.string() + "/", "ValdrinCht"));
    EXPECT_FALSE(table_.LoadLanguageFile(folder_.string(), "ValdrinChs"));
    EXPECT_FALSE(table_.LoadLanguageFile((folder_ / "nowhere").string(), "ValdrinCht"));
    EXPECT_FALSE(table_.LoadLanguageFile(folder_.string(), ""));
    // The three failed loads left the first language in place.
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
    // A's entries are gone once B loads, so 60021 falls back to its built-in text.
    EXPECT_EQ(table_.Get(60021), L"Are you sure?");
    EXPECT_FALSE(table_.MenuText(5));
    Write("C.lang", "[strings]\n60110=bad \xFF byte\n");
    ASSERT_TRUE(table_.LoadLanguageFile(folder_.string(), "C"));
    // The bad byte becomes U+FFFD instead of failing the load.
    EXPECT_EQ(table_.Get(60110), L"bad \xFFFD byte");
}

} // namespace
