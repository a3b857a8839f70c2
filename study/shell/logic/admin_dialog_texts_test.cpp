/*
 * Checks, for each language file, that every administrator dialog control and menu key has a
 * translation, and that the lookup functions return it in place of the built-in text. With no
 * language loaded, the built-in texts must match the templates. Each check first clears the
 * language to read the built-in text, then reloads the file, so one comparison sees both sides of
 * the fallback.
 */
#include "study/shell/logic/admin_dialog_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "study/data/app/helper_strings.h"
#include "tests/support/cjk_text.h"

namespace {

std::string ResourcesFolder()
{
    // The resources folder is found from this source file's own path, three levels up, so the
    // check does not depend on the working folder.
    return (std::filesystem::path(__FILE__).parent_path() / "../../../resources").lexically_normal().string();
}

using test_support::HasCjk;

// The dialogs whose controls are walked, ending with the progress window, which is keyed only by
// kCalcProgressDialog.
constexpr int kDialogs[] = {130, 131, 133, 132, 134, 135, 136, 137, 152, 174, 176, kCalcProgressDialog};

struct LanguageFile {
    const char* stem;
    int language;
};

// Lets gtest name each parameterised case by the language file's stem.
void PrintTo(const LanguageFile& file, std::ostream* os)
{
    *os << file.stem;
}

class AdminTextsTest : public testing::TestWithParam<LanguageFile> {
protected:
    void SetUp() override { ASSERT_TRUE(HelperStrings().LoadLanguageFile(ResourcesFolder(), GetParam().stem)); }
    void TearDown() override { HelperStrings().ClearLanguage(); }

    // The translation is used, and holds Chinese exactly when the language is Chinese and the
    // built-in text does.
    void ExpectTranslated(const std::optional<std::wstring>& translated, const std::wstring& used,
                          const std::wstring& builtIn)
    {
        ASSERT_TRUE(translated.has_value());
        EXPECT_EQ(used, *translated);
        // Language 0 is the English file, whose translations must hold no CJK at all. The other
        // files must have CJK exactly where the built-in text has it.
        if (GetParam().language == 0)
            EXPECT_FALSE(HasCjk(*translated));
        else
            EXPECT_EQ(HasCjk(*translated), HasCjk(builtIn));
    }
};

TEST_P(AdminTextsTest, EveryDialogTextIsTranslated)
{
    for (const int dialog : kDialogs) {
        const std::vector<int> controls = AdminDialogControls(dialog);
        ASSERT_FALSE(controls.empty()) << dialog;
        for (const int control : controls) {
            SCOPED_TRACE(testing::Message() << dialog << "/" << control);
            // Clearing the language makes AdminDialogText fall back to its built-in text.
            // Reloading the file afterwards puts the translation back for the comparison.
            HelperStrings().ClearLanguage();
            const std::wstring builtIn = AdminDialogText(dialog, control);
            ASSERT_FALSE(builtIn.empty());
            ASSERT_TRUE(HelperStrings().LoadLanguageFile(ResourcesFolder(), GetParam().stem));
            ExpectTranslated(HelperStrings().DialogText(dialog, control), AdminDialogText(dialog, control), builtIn);
        }
    }
}

TEST_P(AdminTextsTest, EveryMenuItemIsTranslated)
{
    std::vector<int> keys = {kAdminMenuKey};
    keys.insert(keys.end(), std::begin(kAdminRoomCommands), std::end(kAdminRoomCommands));
    keys.insert(keys.end(), std::begin(kAdminToolCommands), std::end(kAdminToolCommands));
    for (const int key : keys) {
        SCOPED_TRACE(key);
        HelperStrings().ClearLanguage();
        const std::wstring builtIn = AdminMenuText(key);
        ASSERT_FALSE(builtIn.empty());
        ASSERT_TRUE(HelperStrings().LoadLanguageFile(ResourcesFolder(), GetParam().stem));
        ExpectTranslated(HelperStrings().MenuText(key), AdminMenuText(key), builtIn);
    }
}

// Two runs: the English file as language 0 and the Traditional Chinese file as language 2.
INSTANTIATE_TEST_SUITE_P(LanguageFiles, AdminTextsTest,
                         testing::Values(LanguageFile{"HelperRes_E", 0}, LanguageFile{"HelperRes_TC", 2}));

TEST(AdminTexts, BuiltInTextsAreTheTemplates)
{
    HelperStrings().ClearLanguage();
    EXPECT_EQ(AdminMenuText(kAdminMenuKey), L"管理员操作");
    EXPECT_EQ(AdminMenuText(32771), L"编辑棋谱描述信息(&D)");
    EXPECT_EQ(AppTypeRows(), (std::vector<std::wstring>{L"未知类型", L"棋谱", L"教程", L"练习题"}));
    EXPECT_EQ(AdminDialogText(137, 1004), L"停止更新");
}

} // namespace
