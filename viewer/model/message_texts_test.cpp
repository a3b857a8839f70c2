/*
 * Checks how MessageTexts is filled from a platform::StringTable. The table first holds only the
 * built-in English strings, then also a language file written to a temporary folder for each test.
 * Each test fills its own MessageTexts, then compares Text by id and the output of Format. A
 * second Fill after the language is cleared shows that entries are rebuilt from the table, not
 * kept.
 */
#include "viewer/model/message_texts.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "viewer/model/valdrin_strings.h"

namespace {

// Built from ValdrinBuiltInStrings alone, so it holds the English texts and no language; each
// caller gets its own copy.
platform::StringTable EnglishTable()
{
    platform::StringTable table;
    table.SetBuiltIn(ValdrinBuiltInStrings());
    return table;
}

// A language file in a fresh folder; the table then holds English and that language.
struct LanguageFixture : testing::Test {
    std::filesystem::path folder;
    platform::StringTable table = EnglishTable();

    LanguageFixture()
    {
        // The folder name carries the running test's name, so no two tests share or overwrite a
        // language file.
        folder = std::filesystem::path(testing::TempDir()) /
                 ("message_texts_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder);
    }
    ~LanguageFixture() override { std::filesystem::remove_all(folder); }

    void Load(const std::string& strings)
    {
        // Binary mode writes each newline unchanged, and the file stem must match the name given
        // to LoadLanguageFile. A failed ASSERT_TRUE ends only Load, so the calling test goes on.
        std::ofstream(folder / "ValdrinChs.lang", std::ios::binary) << "[strings]\n" << strings;
        ASSERT_TRUE(table.LoadLanguageFile(folder.string(), "ValdrinChs"));
    }
};

} // namespace

TEST(MessageTexts, EnglishFromTheBuiltInTable)
{
    MessageTexts texts;
    texts.Fill(EnglishTable());

    struct Case {
        int id;
        std::wstring text;
    };
    const Case cases[] = {
        {60100, L"Comment "},
        {60171, L"%GN% %PW% %WR%(W) vs %PB% %BR%(B)"},
        {60154, L"Input new board size. Board size must be between 2-25. For irregular board, separate width "
                L"and height with X or * like \"17*15\"."},
        {60197, L"Failed to load accelerator table. Please check the installation path for valdrinopt.xml."},
        {60223, L"%DT% %PC% %RE%"},
        {60251, L"Western European"},
        {60140, L""},
        {60145, L""},
        {60149, L""},
        {60233, L""},
        {60252, L""},
        {60269, L""},
        {60099, L""}, // outside the table
        {60270, L""},
        {60021, L""}, // a message of the string table, not of this table
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts.Text(c.id), c.text) << c.id;

    int filled = 0;
    // The range is half open: 60100 is inside while 60099 and 60270 are outside, which fits a
    // first id of 60100 and 170 entries.
    for (int id = MessageTexts::kFirstId; id < MessageTexts::kFirstId + MessageTexts::kCount; ++id)
        filled += !texts.Text(id).empty();
    EXPECT_EQ(MessageTexts::kCount, 170);
    // Of the 170 ids, 31 stay empty, which leaves 139 with English text.
    EXPECT_EQ(filled, 170 - 10 - 3 - 18);

    // Format fills the stored text's conversions in order from the list, so 60164's two %d take 3
    // and 5. 60171 holds only %NAME% templates and no conversions, so 1.5 is unused and the text
    // comes back as stored.
    EXPECT_EQ(texts.Format(60164, {3LL, 5LL}), L"Dead: Black 3 White 5");
    EXPECT_EQ(texts.Format(60169, {std::wstring_view(L"C:\\a.sgf")}), L"Failed to save file C:\\a.sgf");
    EXPECT_EQ(texts.Format(60171, {1.5}), L"%GN% %PW% %WR%(W) vs %PB% %BR%(B)");
}

TEST_F(LanguageFixture, TranslationsWithOtherConversionsGiveWayToEnglish)
{
    Load("60164 = \"%s %s\"\n"
         "60165 = \"\u6587\u4ef6 %s \u5df2\u5b58\u5728\u3002\u8986\u76d6\uff1f\"\n"
         "60194 = \"\u6700\u540e\u4e00\u624b: %s (%d)\"\n"
         "60109 = \"\u624b\u6570(%i) \"\n"
         "60171 = \"%GN% %PB%\u5bf9%PW%\"\n"
         "60224 = \"%GN% \u7b2c%PAGE%\u9875\"\n"
         "60130 = \"\u9ed1\"\n"
         "60145 = \"\u6709 %d\"\n"
         "60131 = \"\"\n");
    MessageTexts texts;
    texts.Fill(table);

    struct Case {
        int id;
        std::wstring text;
    };
    const Case cases[] = {
        {60164, L"Dead: Black %d White %d"},                                    // %s %s for %d %d
        {60194, L"Last Move: %d (%s)"},                                         // order swapped
        {60165, L"\u6587\u4ef6 %s \u5df2\u5b58\u5728\u3002\u8986\u76d6\uff1f"}, // same conversions
        {60109, L"\u624b\u6570(%i) "},                                          // %i reads what %d reads
        {60171, L"%GN% %PB%\u5bf9%PW%"},                                        // templates are not formats
        {60224, L"%GN% \u7b2c%PAGE%\u9875"},
        {60130, L"\u9ed1"},
        {60145, L""}, // no English text, so a conversion cannot be trusted
        {60131, L""}, // an empty translation
        {60100, L""}, // the language lacks it: no English in its place
        {60251, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts.Text(c.id), c.text) << c.id;

    EXPECT_EQ(texts.Format(60164, {3LL, 5LL}), L"Dead: Black 3 White 5");

    // Filling again starts from empty entries.
    table.ClearLanguage();
    texts.Fill(table);
    // 60100 regains the text the language lacked, and 60130 goes back from its translation to
    // English.
    EXPECT_EQ(texts.Text(60100), L"Comment ");
    EXPECT_EQ(texts.Text(60130), L"Black");
}
