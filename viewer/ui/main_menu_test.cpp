/*
 * Exercises the menu builders with the built-in English strings. The tests check the bar's shape,
 * captions, help and check kinds, and the Encoding popup after filling. They also check update-UI
 * ticks on a live frame and a language file overriding texts. The rest cover shortcut label
 * rewriting, the Windows-to-wx accelerator mapping and the recent-file block of the File menu.
 * Expected labels and counts mirror the layout and string tables the builders read.
 */
#include "viewer/ui/main_menu.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <fstream>
#include <memory>
#include <set>

#include "viewer/layout/main_commands.h"
#include "viewer/model/message_texts.h"
#include "viewer/model/shortcut_table.h"
#include "viewer/model/valdrin_strings.h"
#include "viewer/ui/ui_test_support.h"

namespace {

// Only the built-in strings, so each expected text below is a shipped default unless a language
// file is loaded.
platform::StringTable EnglishStrings()
{
    platform::StringTable strings;
    strings.SetBuiltIn(ValdrinBuiltInStrings());
    return strings;
}

// The casts narrow to the field widths, so flags must fit a byte, and key and command a 16-bit
// word.
ACCEL Accel(int flags, int key, int command)
{
    ACCEL a{};
    a.fVirt = static_cast<BYTE>(flags);
    a.key = static_cast<WORD>(key);
    a.cmd = static_cast<WORD>(command);
    return a;
}

std::wstring Label(wxMenuBar& bar, int id)
{
    wxMenuItem* item = bar.FindItem(id);
    return item ? item->GetItemLabel().ToStdWstring() : L"<none>";
}

TEST(MainMenu, BarFollowsTheLayoutWithCheckableItemsAndHelp)
{
    const platform::StringTable strings = EnglishStrings();
    std::unique_ptr<wxMenuBar> bar(BuildMainMenuBar(strings));
    // The third menu's position matters: FindEncodingMenu looks there.
    ASSERT_EQ(bar->GetMenuCount(), 8u);
    EXPECT_EQ(bar->GetMenuLabel(2).ToStdWstring(), L"&Advanced");
    EXPECT_EQ(Label(*bar, 57600), L"&New");
    // The built-in caption already carries its key text after a tab.
    EXPECT_EQ(Label(*bar, 32774), L"&Previous Move\tF3");
    EXPECT_EQ(bar->FindItem(32988)->GetHelp().ToStdWstring(), L"Go back to previous place");
    // A command without a prompt gets empty help, not its caption.
    EXPECT_EQ(bar->FindItem(32834)->GetHelp().ToStdWstring(), L"");
    // Every command present in the bar must have the check kind its table entry asks for.
    for (const MainCommand& c : MainCommands()) {
        if (wxMenuItem* item = bar->FindItem(c.id))
            EXPECT_EQ(item->IsCheckable(), c.checkable) << c.id;
    }
    // Commands of the toolbars only have no menu item.
    for (int id : {32994, 32858, 32906, 32908})
        EXPECT_EQ(bar->FindItem(id), nullptr) << id;
}

TEST(MainMenu, EncodingPopupHoldsOtherThenTheCharsets)
{
    const platform::StringTable strings = EnglishStrings();
    MessageTexts texts;
    texts.Fill(strings);
    std::unique_ptr<wxMenuBar> bar(BuildMainMenuBar(strings));
    wxMenu* encoding = FindEncodingMenu(*bar);
    ASSERT_NE(encoding, nullptr);
    wxMenu* advanced = bar->GetMenu(2);
    EXPECT_EQ(advanced->FindItemByPosition(advanced->GetMenuItemCount() - 1)->GetItemLabelText().ToStdWstring(),
              L"Encoding");

    const int added = FillEncodingMenu(*encoding, kEncodingFirstId, strings, texts);
    EXPECT_EQ(added, 34);
    const auto& items = encoding->GetMenuItems();
    ASSERT_GE(items.GetCount(), 2u);
    // The disabled "Other" entry and a separator come from the layout, before any charset.
    EXPECT_EQ(items[0]->GetItemLabel().ToStdWstring(), L"Other");
    EXPECT_FALSE(items[0]->IsEnabled());
    EXPECT_TRUE(items[1]->IsSeparator());
    // Counts charset items and the runs of them between separators; a run begins at each item that
    // follows a separator or the start.
    int commands = 0, groups = 0;
    bool inGroup = false;
    for (std::size_t i = 2; i < items.GetCount(); ++i) {
        if (items[i]->IsSeparator()) {
            inGroup = false;
            continue;
        }
        ++commands;
        if (!inGroup)
            ++groups;
        inGroup = true;
        // The sink adds charsets as check items.
        EXPECT_TRUE(items[i]->IsCheckable());
    }
    EXPECT_EQ(commands, 34);
    EXPECT_EQ(groups, 14);
    // Charset items can be found by id through the bar, like any command.
    EXPECT_EQ(Label(*bar, 33111), L"Chinese Traditional (Big5)");
}

TEST(MainMenu, UpdateHandlersMayTickEveryCheckableCommand)
{
    const platform::StringTable strings = EnglishStrings();
    // A frame is needed so DoMenuUpdates has a menu bar to send update events for; SetMenuBar
    // hands the bar to the frame, and Destroy frees both.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "menu test");
    wxMenuBar* bar = BuildMainMenuBar(strings);
    MessageTexts texts;
    texts.Fill(strings);
    FillEncodingMenu(*FindEncodingMenu(*bar), kEncodingFirstId, strings, texts);
    frame->SetMenuBar(bar);
    std::set<int> ticked;
    for (const MainCommand& c : MainCommands())
        if (c.checkable)
            ticked.insert(c.id);
    // One encoding id per charset added, from kEncodingFirstId on.
    for (int id = kEncodingFirstId; id < kEncodingFirstId + 34; ++id)
        ticked.insert(id);
    std::set<int> asked;
    // Records every update event and answers those for ticked ids with a check, which only shows
    // on check items.
    frame->Bind(wxEVT_UPDATE_UI, [&](wxUpdateUIEvent& event) {
        asked.insert(event.GetId());
        if (ticked.count(event.GetId()))
            event.Check(true);
    });
    // Runs the update pass now instead of waiting for idle.
    frame->DoMenuUpdates();
    // A sample of checkable commands and encoding ids must now read as checked.
    for (int id : {59392, 32928, 33100, 33133, 32883, 32841})
        EXPECT_TRUE(bar->IsChecked(id)) << id;
    // A normal item is asked too, though not ticked.
    EXPECT_TRUE(asked.count(32785));
    frame->Destroy();
}

TEST(MainMenu, LanguageFileReplacesCaptionsAndPrompts)
{
    ui_test::TempFolder folder;
    // The [strings] entry holds two prompt lines split by an escaped newline, and [menu] replaces
    // one caption.
    std::ofstream(folder / "ValdrinCht.lang") << "[strings]\n32988=Zurueck\\nTip\n[menu]\n57600=Neu(&N)\n";
    platform::StringTable strings = EnglishStrings();
    ASSERT_TRUE(strings.LoadLanguageFile(folder.Path().string(), "ValdrinCht"));
    std::unique_ptr<wxMenuBar> bar(BuildMainMenuBar(strings));
    EXPECT_EQ(Label(*bar, 57600), L"Neu(&N)");
    // Commands the file leaves out keep their built-in captions.
    EXPECT_EQ(Label(*bar, 57601), L"&Open...");
    EXPECT_EQ(bar->FindItem(32988)->GetHelp().ToStdWstring(), L"Zurueck");
    EXPECT_EQ(CommandPrompt(strings, 32988, 1), L"Tip");
    // A command with no translation falls back to its built-in prompt line.
    EXPECT_EQ(CommandPrompt(strings, 32989, 2), L"Forward");
}

TEST(MainMenu, ShortcutTextsFollowTheTable)
{
    const platform::StringTable strings = EnglishStrings();
    std::unique_ptr<wxMenuBar> bar(BuildMainMenuBar(strings));
    ShortcutTable table;
    // Two entries for one command check that the first wins; F13 and a numpad key go through the
    // range and switch mappings.
    table.entries = {Accel(FVIRTKEY | FCONTROL, 'N', 57600), Accel(FVIRTKEY, VK_F13, 32773),
                     Accel(FVIRTKEY | FSHIFT, VK_MULTIPLY, 32773), Accel(FVIRTKEY | FALT, VK_PRIOR, 32888)};
    ApplyShortcutTexts(*bar, table);
    EXPECT_EQ(Label(*bar, 57600), L"&New\tCtrl+N");
    EXPECT_EQ(Label(*bar, 32773), L"&Next Move\t" + table.AccelText(table.entries[1])); // the first entry wins
    EXPECT_EQ(Label(*bar, 32888), L"Save &Board as Picture\t" + table.AccelText(table.entries[3]));
    EXPECT_EQ(Label(*bar, 32774), L"&Previous Move"); // shipped text dropped: the table lacks it
    EXPECT_EQ(Label(*bar, 32883), L"English");        // inside a popup

    // An empty table strips every key text, leaving the bare captions.
    table.entries.clear();
    ApplyShortcutTexts(*bar, table);
    EXPECT_EQ(Label(*bar, 57600), L"&New");
}

TEST(MainMenu, AcceleratorKeysMapToWx)
{
    // Each case pairs a Windows modifier set and key with the wx flags and key expected.
    const struct {
        int fVirt, key;
        int flags, wxKey;
    } cases[] = {
        {FVIRTKEY | FCONTROL, 'N', wxACCEL_CTRL, 'N'},
        {FVIRTKEY | FSHIFT | FALT, VK_F13, wxACCEL_SHIFT | wxACCEL_ALT, WXK_F13},
        {FVIRTKEY, VK_F16, wxACCEL_NORMAL, WXK_F16},
        {FVIRTKEY, VK_MULTIPLY, wxACCEL_NORMAL, WXK_NUMPAD_MULTIPLY},
        {FVIRTKEY, VK_ADD, wxACCEL_NORMAL, WXK_NUMPAD_ADD},
        {FVIRTKEY, VK_SUBTRACT, wxACCEL_NORMAL, WXK_NUMPAD_SUBTRACT},
        {FVIRTKEY, VK_DECIMAL, wxACCEL_NORMAL, WXK_NUMPAD_DECIMAL},
        {FVIRTKEY, VK_DIVIDE, wxACCEL_NORMAL, WXK_NUMPAD_DIVIDE},
        {FVIRTKEY, VK_NUMPAD7, wxACCEL_NORMAL, WXK_NUMPAD7},
        {FVIRTKEY, VK_PRIOR, wxACCEL_NORMAL, WXK_PAGEUP},
        {FVIRTKEY, VK_NEXT, wxACCEL_NORMAL, WXK_PAGEDOWN},
        {FVIRTKEY | FCONTROL, VK_HOME, wxACCEL_CTRL, WXK_HOME},
        {FVIRTKEY, VK_OEM_4, wxACCEL_NORMAL, '['},
        {0, 'q', wxACCEL_NORMAL, 'q'}, // a character, not a virtual key
    };
    ShortcutTable table;
    for (const auto& c : cases)
        table.entries.push_back(Accel(c.fVirt, c.key, 40000));
    // This entry has no wx key and is dropped, so the result size still matches the cases.
    table.entries.push_back(Accel(FVIRTKEY, VK_LWIN, 40001)); // no wx key: dropped
    const std::vector<wxAcceleratorEntry> entries = AcceleratorEntries(table);
    ASSERT_EQ(entries.size(), std::size(cases));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].GetFlags(), cases[i].flags);
        EXPECT_EQ(entries[i].GetKeyCode(), cases[i].wxKey);
        EXPECT_EQ(entries[i].GetCommand(), 40000);
    }
}

TEST(MainMenu, RecentFilesSitBeforeExit)
{
    const platform::StringTable strings = EnglishStrings();
    std::unique_ptr<wxMenuBar> bar(BuildMainMenuBar(strings));
    wxMenu& file = *bar->GetMenu(0);
    // The last four items of the File menu, with separators shown as "|".
    auto labels = [&] {
        std::vector<std::wstring> out;
        const auto& items = file.GetMenuItems();
        for (std::size_t i = items.GetCount() - 4; i < items.GetCount(); ++i)
            out.push_back(items[i]->IsSeparator() ? L"|" : items[i]->GetItemLabel().ToStdWstring());
        return out;
    };
    // Fresh from the layout, the placeholder sits between two separators just above Exit.
    EXPECT_EQ(labels(), (std::vector<std::wstring>{L"|", L"Recent File", L"|", L"E&xit"}));

    // Two paths with room for four: the placeholder is removed and both files take its place.
    UpdateRecentFileMenu(file, {L"/home/a/one.sgf", L"/tmp/B&W.sgf"}, 57616, 4);
    const auto& items = file.GetMenuItems();
    const std::size_t n = items.GetCount();
    EXPECT_EQ(items[n - 4]->GetItemLabel().ToStdWstring(), L"&1 /home/a/one.sgf");
    EXPECT_EQ(items[n - 3]->GetItemLabel().ToStdWstring(), L"&2 /tmp/B&&W.sgf");
    EXPECT_EQ(items[n - 3]->GetId(), 57617);
    EXPECT_TRUE(items[n - 3]->IsEnabled());
    // The item after the block is unchanged; only the recent block was replaced.
    EXPECT_EQ(items[n - 1]->GetId(), 57665);

    // An empty list brings the disabled placeholder back in the same spot.
    UpdateRecentFileMenu(file, {}, 57616, 4);
    EXPECT_EQ(labels(), (std::vector<std::wstring>{L"|", L"Recent File", L"|", L"E&xit"}));
    EXPECT_FALSE(file.FindItem(57616)->IsEnabled());
}

} // namespace
