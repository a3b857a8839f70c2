/*
 * For the English and BIG5 language files, checks that every built-in dialog control and
 * board-size command has a translated entry, that the lookups return it, and that each
 * translation's script fits the language. With no language loaded, it checks that the built-in
 * texts come back and that unknown ids give empty strings. Each parameterised test loads its file
 * in SetUp and clears it in TearDown.
 */
#include "study/shell/logic/setup_dialog_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "study/data/app/helper_strings.h"
#include "tests/support/cjk_text.h"

namespace {

std::string ResourcesFolder()
{
    // The resources folder three levels above this source file, found through __FILE__, so the
    // tests read the language files from the source tree.
    return (std::filesystem::path(__FILE__).parent_path() / "../../../resources").lexically_normal().string();
}

using test_support::HasCjk;

// Every dialog in the built-in table; each must list at least one control.
constexpr int kDialogs[] = {195, 181, 182, 160, 194, 173, 197, 150, 143, 183, 196};

struct LanguageFile {
    const char* stem;
    int language;
};

// Lets gtest print a parameter by its file stem.
void PrintTo(const LanguageFile& file, std::ostream* os)
{
    *os << file.stem;
}

class SetupDialogTextsTest : public testing::TestWithParam<LanguageFile> {
protected:
    void SetUp() override { ASSERT_TRUE(HelperStrings().LoadLanguageFile(ResourcesFolder(), GetParam().stem)); }
    void TearDown() override { HelperStrings().ClearLanguage(); }
};

TEST_P(SetupDialogTextsTest, EveryControlTextIsTranslated)
{
    const bool english = GetParam().language == 0;
    for (const int dialog : kDialogs) {
        const std::vector<int> controls = SetupDialogControls(dialog);
        ASSERT_FALSE(controls.empty()) << dialog;
        for (const int control : controls) {
            SCOPED_TRACE(testing::Message() << dialog << "/" << control);
            // The file's text is compared with the lookup. The language is then cleared to read
            // the built-in text and loaded again, so the next control still sees the file.
            const auto translated = HelperStrings().DialogText(dialog, control);
            ASSERT_TRUE(translated.has_value());
            EXPECT_EQ(SetupDialogText(dialog, control), *translated);
            HelperStrings().ClearLanguage();
            const std::wstring builtIn = SetupDialogText(dialog, control);
            ASSERT_TRUE(HelperStrings().LoadLanguageFile(ResourcesFolder(), GetParam().stem));
            // An English translation must hold no CJK; a Chinese one holds CJK exactly when the
            // built-in text does, so texts that are English in the built-in table, like dialog
            // 143's, may stay English.
            if (english)
                EXPECT_FALSE(HasCjk(*translated));
            else
                EXPECT_EQ(HasCjk(*translated), HasCjk(builtIn));
        }
    }
}

TEST_P(SetupDialogTextsTest, BoardSizeMenuIsTranslated)
{
    for (int command = 32874; command <= 32879; ++command) {
        const auto translated = HelperStrings().MenuText(command);
        ASSERT_TRUE(translated.has_value()) << command;
        EXPECT_EQ(BoardSizeMenuText(command), *translated);
        // Every menu item holds CJK in the Chinese file and none in the English one.
        EXPECT_EQ(HasCjk(*translated), GetParam().language != 0) << command;
    }
}

TEST_P(SetupDialogTextsTest, ComboRowsFollowTheInterfaceLanguage)
{
    const int language = GetParam().language;
    const std::vector<std::wstring> lists[] = {PlayerTypeRows(language), BoardStyleRows(language),
                                               EncodingRows(language)};
    // Two player types, three styles and three encodings, in every language.
    const std::size_t sizes[] = {2, 3, 3};
    for (std::size_t i = 0; i < std::size(lists); ++i) {
        ASSERT_EQ(lists[i].size(), sizes[i]);
        for (const std::wstring& row : lists[i])
            EXPECT_EQ(HasCjk(row), language != 0) << row;
    }
}

// The two parameters are the English file (language 0) and the BIG5 file (language 2); the test
// names are their stems.
INSTANTIATE_TEST_SUITE_P(Languages, SetupDialogTextsTest,
                         testing::Values(LanguageFile{"HelperRes_E", 0}, LanguageFile{"HelperRes_TC", 2}),
                         [](const auto& info) { return std::string(info.param.stem); });

TEST(SetupDialogTextsBuiltInTest, BuiltInTextsAreTheTemplatesAndUnknownIdsAreEmpty)
{
    // Clears any loaded language first, so only the built-in tables answer.
    HelperStrings().ClearLanguage();
    EXPECT_EQ(SetupDialogText(195, 0), L"游戏设置");
    EXPECT_EQ(SetupDialogText(182, 1026), L"保存为缺省规则");
    EXPECT_EQ(SetupDialogText(143, 1), L"OK");
    EXPECT_EQ(SetupDialogText(195, 4242), L"");
    EXPECT_EQ(SetupDialogText(4242, 0), L"");
    EXPECT_EQ(BoardSizeMenuText(32874), L"19*19 路( 标准棋盘 )");
    EXPECT_EQ(BoardSizeMenuText(32879), L"15*15 路");
}

} // namespace
