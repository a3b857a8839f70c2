/*
 * Checks the shipped language files against the built-in English texts and the main commands, and
 * checks start-up's choice of language under a locale. The first test loads each file over the
 * built-ins. It requires every string, menu caption, prompt, menu key and dialog text to be
 * present, with matching printf conversions, mnemonics, tabs and prompt lines. The second test
 * compares known texts of the two files. The fixture copies both files into the install directory
 * and restores LC_ALL afterwards, and each case clears the stored language so that the next start
 * follows the locale again.
 */
#include "viewer/ui/app_strings.h"

#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "viewer/layout/main_commands.h"
#include "viewer/model/reg_key.h"
#include "viewer/model/valdrin_strings.h"
#include "viewer/ui/command_ids.h"
#include "viewer/ui/main_frame.h"
#include "viewer/ui/main_toolbars.h"
#include "viewer/ui/shell_test_support.h"

namespace {

// One control's built-in text; the rows come from the included resource file.
struct DialogRow {
    int dialogId;
    int controlId;
    const wchar_t* text;
};
// The built-in English dialog texts, as the dialogs read them.
constexpr DialogRow kDialogRows[] = {
#include "resources/valdrin_dialogs.inc"
};

const std::string kResources = std::string(VALDRIN_SOURCE_DIR) + "/resources";

// The printf conversions of a text in order ("%d %s" -> "ds"), as the safe formatter matches them.
std::string Conversions(const std::wstring& text)
{
    // Flags, width, precision and length are matched so that they don't hide the letter, and "%%"
    // counts too. For example, "%-5.2ld %%" gives "d%".
    static const std::wregex conversion(
        LR"(%[-+ #0]*(\*|[0-9]+)?(\.(\*|[0-9]+))?(hh|h|ll|l|I64|L)?([diouxXcsfeEgG%]))");
    std::string out;
    for (std::wsregex_iterator it(text.begin(), text.end(), conversion), end; it != end; ++it)
        out += static_cast<char>((*it)[5].str()[0]);
    return out;
}

int CountOf(const std::wstring& text, wchar_t c)
{
    return static_cast<int>(std::count(text.begin(), text.end(), c));
}

struct LanguageFile {
    const char* stem;
    const wchar_t* fileMenu;
};
// Each file stem with the caption its first menu must have.
constexpr LanguageFile kLanguageFiles[] = {{"ValdrinChs", L"文件(&F)"}, {"ValdrinCht", L"檔案(&F)"}};

TEST(LanguageFiles, EveryEnglishTextHasItsTranslation)
{
    for (const LanguageFile& file : kLanguageFiles) {
        SCOPED_TRACE(file.stem);
        platform::StringTable table;
        table.SetBuiltIn(ValdrinBuiltInStrings());
        // The built-ins go in first, then the language file is loaded over them.
        ASSERT_TRUE(table.LoadLanguageFile(kResources, file.stem));

        for (const auto& [id, english] : ValdrinBuiltInStrings()) {
            const std::optional<std::wstring> text = table.Translated(id);
            ASSERT_TRUE(text && !text->empty()) << "string " << id;
            // Otherwise the formatter falls back to English. Print headers hold "%GN%"-style
            // fields instead, filled by name.
            if (!std::regex_search(english, std::wregex(L"%[A-Z]+%")))
                EXPECT_EQ(Conversions(*text), Conversions(english)) << "string " << id;
        }
        for (const MainCommand& command : MainCommands()) {
            const std::optional<std::wstring> caption = table.MenuText(static_cast<std::uint32_t>(command.id));
            ASSERT_TRUE(caption && !caption->empty()) << "menu " << command.id;
            // A translated caption has a mnemonic exactly when the English has one, whatever its
            // position. For example, "文件(&F)" matches "&File".
            EXPECT_EQ(CountOf(*caption, L'&') > 0, command.caption.find(L'&') != std::wstring_view::npos)
                << "mnemonic of " << command.id;
            // The tab counts must match, so the text after the tab is kept.
            EXPECT_EQ(CountOf(*caption, L'\t'), CountOf(std::wstring(command.caption), L'\t')) << command.id;
            if (command.prompt.empty())
                continue;
            const std::optional<std::wstring> prompt = table.Translated(static_cast<std::uint32_t>(command.id));
            ASSERT_TRUE(prompt) << "prompt " << command.id;
            // Status text, tool tip and label stay on their lines.
            EXPECT_EQ(CountOf(*prompt, L'\n'), CountOf(std::wstring(command.prompt), L'\n')) << command.id;
            for (int line = 0; line < 3; ++line)
                EXPECT_EQ(PromptLine(*prompt, line).empty(), PromptLine(command.prompt, line).empty())
                    << command.id << " line " << line;
        }
        // Every menu key in the range must have a caption.
        for (int key = kMenuKeyFirstMenu; key <= kMenuKeyEncodingOther; ++key)
            EXPECT_TRUE(table.MenuText(static_cast<std::uint32_t>(key))) << "menu key " << key;
        EXPECT_TRUE(table.MenuText(ID_FILE_MRU_FILE1));
        // The first menu's caption ties each file to its own language.
        EXPECT_EQ(table.MenuText(kMenuKeyFirstMenu), file.fileMenu);
        for (const DialogRow& row : kDialogRows)
            EXPECT_TRUE(
                table.DialogText(static_cast<std::uint32_t>(row.dialogId), static_cast<std::uint32_t>(row.controlId)))
                << "dialog " << row.dialogId << " control " << row.controlId;
    }
}

TEST(LanguageFiles, TraditionalTextsAreNotSimplifiedOnes)
{
    platform::StringTable simplified, traditional;
    // Loaded without the built-ins, so only the files' own texts are compared.
    ASSERT_TRUE(simplified.LoadLanguageFile(kResources, "ValdrinChs"));
    ASSERT_TRUE(traditional.LoadLanguageFile(kResources, "ValdrinCht"));
    const struct {
        std::uint32_t id;
        const wchar_t* simplified;
        const wchar_t* traditional;
    } cases[] = {
        {60011, L"解析时出错。棋谱可能不正确。", L"解析時出錯。棋譜可能不正確。"},
        {60164, L"死子：黑 %d 白 %d", L"死子：黑 %d 白 %d"},
        {60211, L"主工具栏", L"主工具列"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(simplified.Translated(c.id), c.simplified);
        EXPECT_EQ(traditional.Translated(c.id), c.traditional);
    }
    EXPECT_EQ(traditional.MenuText(57601), L"開啟(&O)...");
}

// Start-up under a Chinese locale: the language follows it, its file is found and the menus,
// toolbars and panes are Chinese, with no message.
struct ChineseStartTest : ui_test::AppTest {
    std::optional<std::string> savedAll;
    ChineseStartTest()
    {
        // LC_ALL is saved before any case overwrites it, so the destructor can restore it, or
        // unset it when there was none.
        if (const char* all = std::getenv("LC_ALL"))
            savedAll = all;
        for (const LanguageFile& file : kLanguageFiles)
            std::filesystem::copy_file(kResources + "/" + file.stem + ".lang", installDir + "/" + file.stem + ".lang");
    }
    ~ChineseStartTest() override
    {
        // The app is stopped before LC_ALL is put back.
        Stop();
        if (savedAll)
            ::setenv("LC_ALL", savedAll->c_str(), 1);
        else
            ::unsetenv("LC_ALL");
    }
};

TEST_F(ChineseStartTest, MenusAndPanesFollowTheLocale)
{
    const struct {
        const char* locale;
        const wchar_t* fileMenu;
        const wchar_t* toolbar;
        const wchar_t* next;
    } cases[] = {
        {"zh_CN.UTF-8", L"文件(&F)", L"主工具栏", L"下一手：黑"},
        {"zh_TW.UTF-8", L"檔案(&F)", L"主工具列", L"下一手：黑"},
        {"en_US.UTF-8", L"&File", L"Main Toolbar", L"Next:Black"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        ::setenv("LC_ALL", c.locale, 1);
        port.boxes.clear();
        ASSERT_TRUE(Start({}));
        // No message box may appear during start-up; if one does, its text is printed.
        EXPECT_TRUE(port.boxes.empty()) << (port.boxes.empty() ? std::wstring() : port.boxes[0].text);
        auto* frame = dynamic_cast<CMainFrame*>(app->mainWnd);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetMenuBar()->GetMenuLabel(0).ToStdWstring(), c.fileMenu);
        EXPECT_EQ(frame->GetToolbar(0)->GetLabel().ToStdWstring(), c.toolbar);
        EXPECT_EQ(frame->GetPaneText(CMainFrame::kPaneNext), c.next);
        Stop();
        // The language chosen now was stored at exit; the next start follows its locale again.
        platform::SettingsStore::User().DeleteValue(kValdrinOptionKey, L"Language");
        // The options and the table's language are also reset in memory, so the next case starts
        // like a fresh run.
        Options::Global() = Options();
        AppStrings().ClearLanguage();
    }
}

} // namespace
