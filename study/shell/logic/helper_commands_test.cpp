/*
 * Checks the command tables against each other: every menu entry and toolbar button names a known
 * command, no command sits in two menus, the button total and one replay-toolbar slot, how
 * shortcut texts become accelerators and which texts are refused, the accelerator table's size and
 * some rows, and how captions lose their shortcuts and access-key marks.
 */
#include "study/shell/logic/helper_commands.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/win32_types.h"

TEST(HelperCommands, MenusAndToolbarsNameOnlyKnownCommandsOnce)
{
    std::set<int> inMenus;
    int popups = 0;
    for (const HelperMenu& menu : HelperMenuLayout())
        for (const HelperMenuEntry& entry : menu.entries) {
            // A bool adds as 0 or 1, so this counts the popup openings.
            popups += entry.id == kMenuPopup;
            // Separators, popup openings and popup ends all have ids of zero or less and name no
            // command.
            if (entry.id <= 0)
                continue;
            EXPECT_NE(FindHelperCommand(entry.id), nullptr) << entry.id;
            EXPECT_TRUE(inMenus.insert(entry.id).second) << entry.id << " twice";
        }
    EXPECT_EQ(HelperMenuLayout().size(), 7u);
    EXPECT_EQ(popups, 1);
    // With the duplicate check above, this says every command but five sits in exactly one menu.
    EXPECT_EQ(inMenus.size(), HelperCommands().size() - 5); // five buttons have no menu item

    // The image table: 59 buttons in all, in the order the toolbars are registered.
    int buttons = 0;
    for (const HelperToolbar& toolbar : HelperToolbars())
        for (int id : toolbar.buttons) {
            ++buttons;
            EXPECT_NE(FindHelperCommand(id), nullptr) << id;
        }
    EXPECT_EQ(buttons, 59);
    ASSERT_NE(FindHelperToolbar(kReplayToolbar), nullptr);
    EXPECT_EQ(FindHelperToolbar(kReplayToolbar)->buttons[5], 32781);
    EXPECT_EQ(FindHelperToolbar(999), nullptr);
}

TEST(HelperCommands, ShortcutTextsBecomeTheAcceleratorTable)
{
    // A letter's virtual key is its upper-case character and Fn is VK_F1 + n - 1, with FVIRTKEY on
    // every accepted entry; a text with no key, an unknown modifier, F0, F25, trailing characters
    // or an unknown key name yields none.
    const struct {
        const wchar_t* text;
        std::optional<HelperAccel> accel;
    } cases[] = {
        {L"Ctrl+N", HelperAccel{FVIRTKEY | FCONTROL, 'N', 1}},
        {L"F7", HelperAccel{FVIRTKEY, VK_F1 + 6, 1}},
        {L"Ctrl+F3", HelperAccel{FVIRTKEY | FCONTROL, VK_F1 + 2, 1}},
        {L"Ctrl+Enter", HelperAccel{FVIRTKEY | FCONTROL, VK_RETURN, 1}},
        {L"Ctrl+End", HelperAccel{FVIRTKEY | FCONTROL, VK_END, 1}},
        {L"Shift+Alt+Home", HelperAccel{FVIRTKEY | FSHIFT | FALT, VK_HOME, 1}},
        {L"Ctrl+", std::nullopt},
        {L"Hyper+N", std::nullopt},
        {L"F0", std::nullopt},
        {L"F25", std::nullopt},
        {L"F1x", std::nullopt},
        {L"PgUp", std::nullopt},
        {L"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseShortcutText(c.text, 1), c.accel) << std::string(c.text, c.text + wcslen(c.text));

    const std::vector<HelperAccel> table = HelperAccelerators();
    EXPECT_EQ(table.size(), 21u);
    const auto has = [&](HelperAccel a) { return std::find(table.begin(), table.end(), a) != table.end(); };
    EXPECT_TRUE(has({FVIRTKEY | FCONTROL, 'N', 57600}));
    EXPECT_TRUE(has({FVIRTKEY, VK_F1 + 6, 32925}));
    EXPECT_TRUE(has({FVIRTKEY | FCONTROL, VK_RETURN, 32815}));
    EXPECT_TRUE(has({FVIRTKEY, VK_F1 + 11, 32932}));
}

TEST(HelperCommands, PlainCaptionsDropShortcutsAndAccessKeys)
{
    const struct {
        const wchar_t* caption;
        const wchar_t* plain;
    } cases[] = {
        {L"新建棋室(&N)\tCtrl+N", L"新建棋室"},
        {L"打开棋谱(&O) ...\tCtrl+O", L"打开棋谱 ..."},
        {L"&Open Room", L"Open Room"},
        {L"Save && Close", L"Save & Close"},
        {L"(&X)", L"(X)"},
        {L"试下", L"试下"},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlainCaption(c.caption), c.plain);
}
