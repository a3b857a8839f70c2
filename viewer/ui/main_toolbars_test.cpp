/*
 * Checks the toolbar layout text and the customize and save/restore flows of CToolBarEx. The first
 * test turns a button list into comma-separated text and back, and feeds the parser malformed
 * fields, which it drops while keeping the valid numbers in order. The fixture builds a frame
 * holding a CToolBarEx for bar 1. The dialog tests run CToolbarCustomizeDlg through customizeHook,
 * whose return value stands for OK (true) or Cancel (false), and then compare Buttons().
 */
#include "viewer/ui/main_toolbars.h"

#include <gtest/gtest.h>

#include <set>
#include <wx/frame.h>

#include "viewer/layout/main_commands.h"
#include "viewer/model/go_editor_test_support.h"
#include "viewer/model/valdrin_strings.h"

namespace {

TEST(MainToolbars, LayoutTextRoundTripsAndDropsJunk)
{
    EXPECT_EQ(ToolbarLayoutText({57600, 0, 32994}), L"57600,0,32994");
    EXPECT_EQ(ParseToolbarLayoutText(L"57600,0,32994"), (std::vector<int>{57600, 0, 32994}));
    // Each field that is empty, signed, has trailing letters, overflows an int or uses non-ASCII
    // digits is skipped. The remaining fields keep their order, so "12x,3" gives {3} and "" or "-"
    // give an empty list.
    const struct {
        const wchar_t* text;
        std::vector<int> expected;
    } cases[] = {
        {L"", {}},
        {L"-", {}},
        {L"1,,2", {1, 2}},
        {L"12x,3", {3}},
        {L"-5,7", {7}},
        {L"99999999999999999999,8", {8}},
        {L"\x0661\x0662,4", {4}}, // digits of another script are no numbers here
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseToolbarLayoutText(c.text), c.expected) << c.text;
}

struct ToolbarTest : testing::Test {
    editor_test::OptionsScope options;
    platform::StringTable strings;
    // The bar is created as a child of this frame, so Destroy in the destructor takes the bar with
    // it.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "toolbar test");
    CToolBarEx* bar = nullptr;

    ToolbarTest()
    {
        // The string table is filled before the bar is made, because the bar receives the table in
        // its constructor.
        strings.SetBuiltIn(ValdrinBuiltInStrings());
        bar = new CToolBarEx(frame, 1, strings);
    }
    ~ToolbarTest() override { frame->Destroy(); }
};

TEST_F(ToolbarTest, CustomizeDialogEditsTheButtonsAndCancelKeepsThem)
{
    const std::vector<int> defaults = bar->Buttons();
    // The starting buttons are the tidied resource limited to bar 1's default commands.
    // DefaultButtons must report the same list for OnReset to restore it later.
    EXPECT_EQ(defaults, TidyToolbar(ToolbarResource(), DefaultToolbarCommands(1)));
    EXPECT_EQ(bar->DefaultButtons(), defaults);

    bar->customizeHook = [](CToolbarCustomizeDlg& dialog) {
        // The expected result below shows what these steps do: the bar's second button moves to
        // the first place, and 57600 is added in front.
        dialog.Select(-1, 1); // Redo
        dialog.OnUp();
        dialog.Select(1, 0); // the first command not on the bar, before the first button
        dialog.OnAdd();
        return false; // Cancel
    };
    // A hook that returns false must leave the buttons exactly as they were, even after edits in
    // the dialog.
    EXPECT_FALSE(bar->Customize());
    EXPECT_EQ(bar->Buttons(), defaults);

    bar->customizeHook = [](CToolbarCustomizeDlg& dialog) {
        dialog.Select(-1, 1);
        dialog.OnUp();
        dialog.Select(1, 0);
        dialog.OnAdd();
        return true;
    };
    EXPECT_TRUE(bar->Customize());
    std::vector<int> expected = defaults;
    // For defaults {a, b, c} the expected list is {57600, b, a, c}.
    std::swap(expected[0], expected[1]);
    expected.insert(expected.begin(), 57600); // New leads the resource and is not on the edit bar
    EXPECT_EQ(bar->Buttons(), expected);

    bar->customizeHook = [](CToolbarCustomizeDlg& dialog) {
        // OnReset brings back DefaultButtons, and OK keeps that result.
        dialog.OnReset();
        return true;
    };
    EXPECT_TRUE(bar->Customize());
    EXPECT_EQ(bar->Buttons(), defaults);
}

TEST_F(ToolbarTest, CustomizeDialogShowsTheButtonsPictures)
{
    bar->customizeHook = [&](CToolbarCustomizeDlg& dialog) {
        const std::vector<int> buttons = bar->Buttons();
        std::set<int> shown;
        // Each bar row with a command must show that command's own image, and no two rows may
        // share an image. Separator rows (command 0) must show -1.
        for (std::size_t row = 0; row < buttons.size(); ++row) {
            const int image = dialog.ShownImage(true, static_cast<int>(row));
            if (buttons[row] == 0) {
                EXPECT_EQ(image, -1) << "a separator has no picture";
                continue;
            }
            EXPECT_EQ(image, dialog.ImageOf(buttons[row])) << buttons[row];
            EXPECT_TRUE(shown.insert(image).second) << buttons[row];
        }
        // In the offered list, row 0 is a separator and row 1 is 57600.
        EXPECT_EQ(dialog.ShownImage(false, 0), -1) << "the separator leads the offered buttons";
        EXPECT_EQ(dialog.ShownImage(false, 1), dialog.ImageOf(57600));
        return false;
    };
    bar->Customize();
}

TEST_F(ToolbarTest, EmptiedBarStaysEmptyAfterRestore)
{
    platform::SettingsStore store("/nonexistent-dir/never-written.reg");
    platform::AppProfile profile(L"Brisvane", L"ToolbarTest", store);
    // An emptied bar is saved and then overwritten with the defaults, so RestoreState must bring
    // back the empty list rather than fall back to the defaults.
    bar->SetButtons({});
    bar->SaveState(profile);
    bar->SetButtons(bar->DefaultButtons());
    bar->RestoreState(profile);
    EXPECT_TRUE(bar->Buttons().empty());

    // Commands the resource lacks never reach the bar.
    profile.WriteString(L"Toolbars", L"58114", L"32938,12345,0,32939");
    bar->RestoreState(profile);
    EXPECT_EQ(bar->Buttons(), (std::vector<int>{32938, 0, 32939}));
}

} // namespace
