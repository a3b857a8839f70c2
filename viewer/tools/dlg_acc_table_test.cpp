/*
 * Drives the Customize Keys dialog on a small menu bar and shortcut table. It covers the listed
 * rows with their indentation and first shortcuts, the hiding of recent files, assign, clear and
 * save, CustomizeShortcutKeys' copy-back, and key capture through simulated key events. Run opens
 * the dialog modally and runs a script inside it, then the fixture's table takes the dialog's
 * table, which only OnOK changes. A last test uses the main frame: two commands given the same key
 * both stay in the saved table, and the key runs only the first.
 */
#include "viewer/tools/dlg_acc_table.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include "viewer/tools/shortcut_edit.h"
#include "viewer/tools/tools_test_support.h"
#include "viewer/ui/app_strings.h"
#include "viewer/ui/command_ids.h"
#include "viewer/ui/main_frame.h"
#include "viewer/ui/main_menu.h"
#include "viewer/ui/shell_test_support.h"

// Found by argument lookup (ACCEL is global): the expectations compare and print whole tables.
static bool operator==(const ACCEL& a, const ACCEL& b)
{
    // Compares all three fields, so EXPECT_EQ can compare whole vectors of entries.
    return a.fVirt == b.fVirt && a.key == b.key && a.cmd == b.cmd;
}

static std::ostream& operator<<(std::ostream& out, const ACCEL& a)
{
    // fVirt is a byte, printed through int so it shows as a number rather than a character.
    return out << "{" << int(a.fVirt) << ", " << a.key << ", " << a.cmd << "}";
}

namespace {

constexpr int kNew = 57600;
constexpr int kPrintSetup = 57606;
constexpr int kExit = 57665;
constexpr int kBlackAndWhite = 32780;
constexpr int kNextMove = 32773;
constexpr int kPreviousMove = 32774;

ACCEL Accel(int flags, int key, int command)
{
    // Narrows to the ACCEL field widths, so table literals read as flags, key, command.
    return ACCEL{static_cast<BYTE>(flags), static_cast<WORD>(key), static_cast<WORD>(command)};
}

// Runs the events for a while: the keys from the simulator arrive through the X server.
void RunEventsFor(int ms)
{
    // Yields repeatedly with 5 ms sleeps until the time is up, because the simulated keys arrive
    // asynchronously.
    const wxLongLong end = wxGetLocalTimeMillis() + ms;
    while (wxGetLocalTimeMillis() < end) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

// The row of the listed name; -1 when it is not listed.
long Row(CDlgAccTable& dialog, const std::wstring& name)
{
    const auto& commands = dialog.GetCommands();
    // Matches the listed name exactly, indentation included, so "    New" and "New" differ.
    const auto found = std::find_if(commands.begin(), commands.end(), [&](const auto& c) { return c.name == name; });
    return found == commands.end() ? -1 : static_cast<long>(found - commands.begin());
}

void Select(CDlgAccTable& dialog, long row)
{
    ASSERT_GE(row, 0);
    // Setting the selected state raises the list's selection event, so the dialog's row handler
    // runs as it would for a click.
    dialog.GetList()->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                   wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

std::wstring ShortcutColumn(CDlgAccTable& dialog, long row)
{
    return dialog.GetList()->GetItemText(row, 1).ToStdWstring();
}

bool KeyFieldsEnabled(CDlgAccTable& dialog)
{
    // Also checks that Assign and Clear follow the edit's state.
    const bool edit = dialog.FindWindow(CDlgAccTable::kKeyEditId)->IsEnabled();
    EXPECT_EQ(dialog.FindWindow(CDlgAccTable::kAssignId)->IsEnabled(), edit);
    EXPECT_EQ(dialog.FindWindow(CDlgAccTable::kClearId)->IsEnabled(), edit);
    return edit;
}

// A small menu bar: File with a recent file between Print Setup and Exit, Edit with a "&&" caption
// and a submenu.
struct AccTableTest : tools_test::ToolsTest {
    // The fixture owns the bar and deletes it in its destructor; the dialog only borrows it.
    wxMenuBar* bar = new wxMenuBar;
    ShortcutTable table;

    AccTableTest()
    {
        auto* file = new wxMenu;
        file->Append(NewMenuItem(*file, kNew, "&New\tCtrl+N"));
        file->AppendSeparator();
        file->Append(NewMenuItem(*file, kPrintSetup, "Print Set&up..."));
        file->AppendSeparator();
        // A recent file between Print Setup and Exit exercises the skipped stretch, and "Black &&
        // &White" exercises the '&&' handling.
        file->Append(NewMenuItem(*file, ID_FILE_MRU_FILE1, "&1 /records/a.sgf"));
        file->AppendSeparator();
        file->Append(NewMenuItem(*file, kExit, "E&xit"));
        auto* edit = new wxMenu;
        edit->Append(NewMenuItem(*edit, kBlackAndWhite, "Black && &White"));
        auto* go = new wxMenu;
        go->Append(NewMenuItem(*go, kNextMove, "&Next Move\tF5"));
        go->Append(NewMenuItem(*go, kPreviousMove, "&Previous Move"));
        edit->AppendSubMenu(go, "&Go to");
        bar->Append(file, "&File");
        bar->Append(edit, "&Edit");

        // Two keys on Next Move check that only the first is listed, and command 40000, on no
        // menu, checks that saving drops it.
        table.entries = {Accel(FVIRTKEY | FCONTROL, 'N', kNew), Accel(FVIRTKEY, VK_F5, kNextMove),
                         Accel(FVIRTKEY, VK_F6, kNextMove), Accel(FVIRTKEY | FCONTROL, 'Z', 40000)};
    }
    ~AccTableTest() override { delete bar; }

    // Shows the dialog on the fixture's table and menus; the table takes the dialog's working copy.
    int Run(const std::function<void(CDlgAccTable&)>& script)
    {
        CDlgAccTable dialog(frame);
        dialog.table = table;
        dialog.menu = bar;
        // A script that leaves the dialog open is failed and the dialog is ended with wxID_ABORT,
        // so the test cannot hang.
        const int result = ui_test::RunModal(dialog, [&] {
            script(dialog);
            if (dialog.IsModal()) {
                ADD_FAILURE() << "the script left the dialog open";
                dialog.EndModal(wxID_ABORT);
            }
        });
        // Copied even on Cancel, which is harmless because the dialog's table changes only in
        // OnOK.
        table = dialog.table;
        return result;
    }
    static void Assign(CDlgAccTable& dialog, const std::wstring& text)
    {
        // ChangeValue sets the text without an edit event; clicking Assign then parses it.
        dialog.GetKeyEdit()->ChangeValue(wxString(text));
        ui_test::Click(dialog, CDlgAccTable::kAssignId);
    }
};

TEST_F(AccTableTest, ListsTheMenusIndentedWithEachCommandsFirstShortcut)
{
    Run([&](CDlgAccTable& dialog) {
        const struct {
            const wchar_t* name;
            bool isSubmenu;
            const wchar_t* shortcut;
        } rows[] = {
            {L"File", true, L""},
            {L"    New", false, L"Ctrl+N"},
            {L"    Print Setup...", false, L""},
            {L"    Exit", false, L""},
            {L"Edit", true, L""},
            {L"    Black & White", false, L""},
            {L"    Go to", true, L""},
            {L"        Next Move", false, L"F5"},
            {L"        Previous Move", false, L""},
        };
        const auto& commands = dialog.GetCommands();
        // ASSERT rather than EXPECT, so the indexed loop below cannot run past either container.
        ASSERT_EQ(commands.size(), std::size(rows));
        ASSERT_EQ(dialog.GetList()->GetItemCount(), static_cast<int>(std::size(rows)));
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(commands[i].name, rows[i].name);
            EXPECT_EQ(dialog.GetList()->GetItemText(static_cast<long>(i)).ToStdWstring(), rows[i].name);
            EXPECT_EQ(commands[i].isSubmenu, rows[i].isSubmenu);
            EXPECT_EQ(ShortcutColumn(dialog, static_cast<long>(i)), rows[i].shortcut);
        }
        EXPECT_EQ(dialog.GetList()->GetColumnWidth(0), 200);
        EXPECT_EQ(dialog.GetList()->GetColumnWidth(1), 200);

        // Nothing to edit until a command is chosen; a submenu is not a command.
        EXPECT_FALSE(KeyFieldsEnabled(dialog));
        Select(dialog, Row(dialog, L"    New"));
        EXPECT_TRUE(KeyFieldsEnabled(dialog));
        EXPECT_EQ(tools_test::Field(dialog, CDlgAccTable::kKeyEditId), L"Ctrl+N");
        Select(dialog, Row(dialog, L"        Next Move"));
        EXPECT_EQ(tools_test::Field(dialog, CDlgAccTable::kKeyEditId), L"F5");
        // A submenu row disables the key fields again.
        Select(dialog, Row(dialog, L"    Go to"));
        EXPECT_FALSE(KeyFieldsEnabled(dialog));
        ui_test::Click(dialog, wxID_CANCEL);
    });
}

TEST_F(AccTableTest, TheProgramsMenusListExitButNoRecentFile)
{
    delete bar;
    // The program's real menu bar with one recent file added checks the walk on the actual menus.
    bar = BuildMainMenuBar(AppStrings());
    UpdateRecentFileMenu(*bar->GetMenu(0), {L"/records/game.sgf"}, ID_FILE_MRU_FILE1, 4);
    Run([&](CDlgAccTable& dialog) {
        EXPECT_GE(Row(dialog, L"    Print Setup..."), 0);
        EXPECT_GE(Row(dialog, L"    Exit"), 0);
        EXPECT_GE(Row(dialog, L"    Encoding"), 0);
        bool deeper = false;
        for (const auto& command : dialog.GetCommands()) {
            EXPECT_EQ(command.name.find(L"game.sgf"), std::wstring::npos);
            EXPECT_EQ(command.name.find_first_of(L"&\t"), std::wstring::npos) << command.name;
            // No row carries the first recent-file id, and no name keeps a '&' or a tab.
            EXPECT_NE(command.id, ID_FILE_MRU_FILE1);
            deeper = deeper || command.name.rfind(L"        ", 0) == 0;
        }
        EXPECT_TRUE(deeper) << "the items of a submenu are indented twice";
        ui_test::Click(dialog, wxID_CANCEL);
    });
}

TEST_F(AccTableTest, AssignClearAndSaveRebuildTheTableInListOrder)
{
    const int result = Run([&](CDlgAccTable& dialog) {
        const long previous = Row(dialog, L"        Previous Move");
        Select(dialog, previous);
        // Parsing ignores case and spaces: "ctrl + a" is stored and shown as "Ctrl+A".
        Assign(dialog, L"ctrl + a");
        EXPECT_EQ(ShortcutColumn(dialog, previous), L"Ctrl+A");

        // A text without a key is refused and changes nothing.
        const long blackAndWhite = Row(dialog, L"    Black & White");
        Select(dialog, blackAndWhite);
        Assign(dialog, L"Shift+");
        // Exactly one error box was recorded for the refused text.
        ASSERT_EQ(port.boxes.size(), 1u);
        EXPECT_EQ(port.boxes[0].text, L"Invalid shortcut key.");
        EXPECT_EQ(port.boxes[0].type & MB_ICONMASK, MB_ICONERROR);
        EXPECT_EQ(ShortcutColumn(dialog, blackAndWhite), L"");

        const long newRow = Row(dialog, L"    New");
        Select(dialog, newRow);
        // Clear empties both the row's shortcut and the key edit.
        ui_test::Click(dialog, CDlgAccTable::kClearId);
        EXPECT_EQ(ShortcutColumn(dialog, newRow), L"");
        EXPECT_EQ(tools_test::Field(dialog, CDlgAccTable::kKeyEditId), L"");

        // The same key for a second command, assigned later but listed earlier.
        const long exitRow = Row(dialog, L"    Exit");
        Select(dialog, exitRow);
        // Exit gets the key Previous Move already has; the dialog accepts the duplicate.
        Assign(dialog, L"Ctrl+A");
        EXPECT_EQ(ShortcutColumn(dialog, exitRow), L"Ctrl+A");
        ui_test::Click(dialog, wxID_OK);
    });
    ASSERT_EQ(result, wxID_OK);
    // Cleared New is left out, Next Move keeps its first key, the command outside the menus is dropped.
    const std::vector<ACCEL> expected = {Accel(FVIRTKEY | FCONTROL, 'A', kExit), Accel(FVIRTKEY, VK_F5, kNextMove),
                                         Accel(FVIRTKEY | FCONTROL, 'A', kPreviousMove)};
    EXPECT_EQ(table.entries, expected);
}

TEST_F(AccTableTest, TheShowCallCopiesBackOnlyOnSave)
{
    const ShortcutTable before = table;
    // Cancel first, then OK, with the same edit each time, so only the OK pass may change the
    // table.
    for (const int button : {wxID_CANCEL, wxID_OK}) {
        SCOPED_TRACE(button);
        // CustomizeShortcutKeys builds its own dialog, so the script is set to run when the next
        // CDlgAccTable is shown.
        tools_test::WhenShown<CDlgAccTable>([button](CDlgAccTable& dialog) {
            Select(dialog, Row(dialog, L"    Exit"));
            Assign(dialog, L"F12");
            ui_test::Click(dialog, button);
        });
        EXPECT_EQ(CustomizeShortcutKeys(frame, bar, table), button == wxID_OK);
    }
    // After OK, New keeps Ctrl+N first, then Exit has F12, since File's rows come first in the
    // list.
    EXPECT_NE(before.entries, table.entries);
    EXPECT_EQ(table.entries.front(), Accel(FVIRTKEY | FCONTROL, 'N', kNew));
    EXPECT_EQ(table.entries[1], Accel(FVIRTKEY, VK_F12, kExit));
}

TEST_F(AccTableTest, PressedKeysShowInTheKeyEditAndTheDialogsOwnKeysAreCapturedToo)
{
    frame->Show();
    const int result = Run([&](CDlgAccTable& dialog) {
        Select(dialog, Row(dialog, L"    New"));
        wxWindow* edit = dialog.GetKeyEdit();
        edit->SetFocus();
        wxUIActionSimulator keys;
        const wxRect rect = dialog.GetScreenRect();
        // The pointer is put over the dialog and events are run before any key is sent.
        keys.MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);
        RunEventsFor(100);
        const struct {
            int key;
            int modifiers;
            const wchar_t* shown;
        } cases[] = {
            {WXK_PAGEUP, wxMOD_CONTROL | wxMOD_SHIFT, L"Ctrl+Shift+Pageup"},
            {WXK_TAB, wxMOD_NONE, L"Tab"},
            {WXK_ESCAPE, wxMOD_NONE, L"Escape"},
            {WXK_RETURN, wxMOD_NONE, L"Return"},
            {WXK_TAB, wxMOD_SHIFT, L"Shift+Tab"},
            {WXK_F5, wxMOD_ALT, L"Alt+F5"},
            // The menu bar key and the mnemonics of Assign and Save.
            {WXK_F10, wxMOD_NONE, L"F10"},
            {'A', wxMOD_ALT, L"Alt+A"},
            {'S', wxMOD_ALT, L"Alt+S"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.shown);
            keys.Char(c.key, c.modifiers);
            RunEventsFor(200);
            EXPECT_EQ(tools_test::Field(dialog, CDlgAccTable::kKeyEditId), c.shown);
            // Focus staying in the edit and the dialog staying modal show that the dialog's own
            // key handling never ran.
            EXPECT_EQ(wxWindow::FindFocus(), edit);
            EXPECT_TRUE(dialog.IsModal());
        }
        // Pressing keys only changes the edit's text; without Assign the row keeps Ctrl+N.
        EXPECT_EQ(ShortcutColumn(dialog, Row(dialog, L"    New")), L"Ctrl+N") << "a key pressed is not assigned";
        if (dialog.IsModal())
            ui_test::Click(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(result, wxID_CANCEL);
}

// The program's own frame: two commands given the same key in the dialog both stay in the table,
// and the key runs only the first of them, once.
struct SharedKeysTest : ui_test::AppTest {};

TEST_F(SharedKeysTest, AKeyGivenToTwoCommandsRunsTheFirstOnce)
{
    ASSERT_TRUE(Start({}));
    auto* frame = dynamic_cast<CMainFrame*>(app->mainWnd);
    ASSERT_NE(frame, nullptr);
    ShortcutTable& table = Options::Global().shortcutTable;
    // Removes existing 'A' entries so only the two assigned below can match Ctrl+A.
    std::erase_if(table.entries, [](const ACCEL& a) { return a.key == 'A'; });

    tools_test::WhenShown<CDlgAccTable>([](CDlgAccTable& dialog) {
        // Next Move is assigned first, yet the saved order follows the menus.
        for (const int command : {kNextMove, kPreviousMove}) {
            const auto& commands = dialog.GetCommands();
            const auto found =
                std::find_if(commands.begin(), commands.end(), [&](const auto& c) { return c.id == command; });
            ASSERT_NE(found, commands.end());
            Select(dialog, static_cast<long>(found - commands.begin()));
            AccTableTest::Assign(dialog, L"Ctrl+A");
        }
        ui_test::Click(dialog, wxID_OK);
    });
    ASSERT_TRUE(CustomizeShortcutKeys(frame, frame->GetMenuBar(), table));
    std::vector<int> ctrlA;
    for (const ACCEL& a : table.entries)
        if (a.key == 'A' && a.fVirt == (FVIRTKEY | FCONTROL))
            ctrlA.push_back(a.cmd);
    // Previous Move comes first on the Traverse menu.
    ASSERT_EQ(ctrlA, (std::vector<int>{kPreviousMove, kNextMove}));

    // Reloads the frame's accelerators from the changed table so the new Ctrl+A takes effect.
    frame->LoadAccelerators();
    frame->Show();
    frame->Raise();
    RunEventsFor(200);
    wxUIActionSimulator simulator;
    const wxRect rect = frame->GetScreenRect();
    simulator.MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);
    RunEventsFor(100);
    // Gives the frame focus directly when activating it by pointer did not make it active.
    if (!frame->IsActive())
        frame->SetFocus();
    RunEventsFor(100);

    ui_test::CommandCounter first(kPreviousMove);
    ui_test::CommandCounter second(kNextMove);
    // One Ctrl+A must run Previous Move once and Next Move not at all.
    simulator.Char('A', wxMOD_CONTROL);
    RunEventsFor(300);
    EXPECT_EQ(first.count, 1);
    EXPECT_EQ(second.count, 0);
}

} // namespace
