/*
 * Tests the options dialog as a whole through the shared fixture. It covers the tree of pages and
 * which stored page opens, and tree choices that change page only when the page being left saves.
 * It also checks that OK stops at the first failing page or else applies every page, along with
 * Enter and Escape, the placement of tree, container and buttons, a table with a missing page, and
 * the program's own six pages. Most tests run the fixture's table inside Run and end with Cancel
 * or OK. One test calls ApplyNow on a lone page, with and without an editor whose sinks are told
 * of the change.
 */
#include "viewer/tools/dlg_options.h"

#include <gtest/gtest.h>
#include <wx/treectrl.h>

#include "desktop/window_bases.h"
#include "viewer/model/go_editor.h"
#include "viewer/model/update_sink.h"
#include "viewer/tools/dlg_option_view.h"
#include "viewer/tools/dlg_option_view_markers.h"
#include "viewer/tools/dlg_option_view_other.h"
#include "viewer/tools/dlg_option_view_stone.h"
#include "viewer/tools/options_dialog_test_support.h"
#include "viewer/ui/shell_globals.h"

namespace {

using options_test::NumberPage;
using options_test::OptionsDialogTest;
using Edit = CDlgOptionEdit;
using Traverse = CDlgOptionTraverse;

constexpr int kTraversePage = 4;
constexpr int kEditPage = 5;

// Texts of the direct children of parent in tree order; the cookie carries the position from
// GetFirstChild through each GetNextChild.
std::vector<std::wstring> ChildTexts(wxTreeCtrl* tree, wxTreeItemId parent)
{
    std::vector<std::wstring> texts;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk();
         item = tree->GetNextChild(parent, cookie))
        texts.push_back(tree->GetItemText(item).ToStdWstring());
    return texts;
}

TEST_F(OptionsDialogTest, TheTreeHoldsThePagesAndTheStoredPageOpens)
{
    const struct {
        int stored;
        int page;
    } cases[] = {{4, 4}, {5, 5}, {2, 2}, {-1, 0}, {7, 0}, {6, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Options::Global().optionTabIndex = c.stored;
        Run([&](CDlgOptions& dialog) {
            wxTreeCtrl* tree = dialog.GetTree();
            const wxTreeItemId root = tree->GetRootItem();
            EXPECT_EQ(ChildTexts(tree, root), (std::vector<std::wstring>{L"View", L"Traverse", L"Edit"}));
            // The parent of page 0's item is the View item, because pages below 4 are appended
            // under it.
            const wxTreeItemId view = tree->GetItemParent(dialog.GetPageItem(0));
            EXPECT_TRUE(tree->IsExpanded(view));
            EXPECT_EQ(ChildTexts(tree, view),
                      (std::vector<std::wstring>{L"Board", L"Stones", L"Markers and Numbers", L"Other"}));

            // The expected Shown string has '1' only at the page that opens; stored 4 gives
            // "000010".
            std::string shown(6, '0');
            shown[static_cast<std::size_t>(c.page)] = '1';
            EXPECT_EQ(Shown(dialog), shown);
            EXPECT_EQ(dialog.GetContainer()->GetCurrentPage(), c.page);
            EXPECT_EQ(SelectedPage(dialog), c.page);

            // Choosing "View" is no page change.
            tree->SelectItem(view);
            EXPECT_EQ(Shown(dialog), shown);
            EXPECT_EQ(dialog.GetContainer()->GetCurrentPage(), c.page);
            ui_test::Click(dialog, wxID_CANCEL);
        });
        // Only OnOK writes optionTabIndex, so Cancel leaves the stored value, even an out-of-range
        // one.
        EXPECT_EQ(Options::Global().optionTabIndex, c.stored) << "Cancel keeps the stored page";
    }
    EXPECT_TRUE(port.boxes.empty());
}

// Leaving Edit with an unreadable komi shows one message and keeps Edit shown while the tree keeps
// Traverse selected. Once the komi reads, the next tree choice moves on.
TEST_F(OptionsDialogTest, TheUsersTreeChoiceLeavesOnlyAPageThatSaves)
{
    Run([this](CDlgOptions& dialog) {
        wxTreeCtrl* tree = dialog.GetTree();
        // SelectItem from outside raises wxEVT_TREE_SEL_CHANGED while selectingByProgram_ is
        // false, so it counts as the user's choice.
        tree->SelectItem(dialog.GetPageItem(kEditPage));
        EXPECT_EQ(Shown(dialog), "000001");

        Type(dialog, kEditPage, Edit::kKomiId, L"x");
        tree->SelectItem(dialog.GetPageItem(kTraversePage));
        ASSERT_EQ(port.boxes.size(), 1u);
        EXPECT_EQ(port.boxes[0].text, L"Please enter a number.");
        EXPECT_EQ(Shown(dialog), "000001") << "the page with the bad value stays";
        EXPECT_EQ(SelectedPage(dialog), kTraversePage) << "while the tree keeps the user's choice";

        Type(dialog, kEditPage, Edit::kKomiId, L"5.5");
        tree->SelectItem(dialog.GetPageItem(1));
        EXPECT_EQ(Shown(dialog), "010000");
        // Still one box: the second switch passed without a message.
        EXPECT_EQ(port.boxes.size(), 1u);
        ui_test::Click(dialog, wxID_CANCEL);
    });
}

// Traverse gets 0 and Edit gets "x". OnOK checks pages from 0 upward, so Traverse fails first,
// gives the only message, and is selected and shown with focus in its field.
TEST_F(OptionsDialogTest, OkStopsAtTheFirstBadPageWithOneMessageAndShowsIt)
{
    Options::Global().optionTabIndex = kEditPage;
    Run([this](CDlgOptions& dialog) {
        Type(dialog, kTraversePage, Traverse::kFastStepId, L"0");
        Type(dialog, kEditPage, Edit::kKomiId, L"x");
        ui_test::Click(dialog, wxID_OK);
        EXPECT_TRUE(dialog.IsModal());
        ASSERT_EQ(port.boxes.size(), 1u);
        EXPECT_EQ(port.boxes[0].text, L"Please enter an integer between 1 and 1000.");
        EXPECT_EQ(Shown(dialog), "000010");
        EXPECT_EQ(dialog.GetContainer()->GetCurrentPage(), kTraversePage);
        EXPECT_EQ(SelectedPage(dialog), kTraversePage);
        EXPECT_EQ(wxWindow::FindFocus(), dialog.GetPage(kTraversePage)->FindWindow(Traverse::kFastStepId));

        // The page showing fails alone: its message once, and it stays.
        Type(dialog, kTraversePage, Traverse::kFastStepId, L"7");
        port.boxes.clear();
        dialog.GetTree()->SelectItem(dialog.GetPageItem(kEditPage)); // by the user: Traverse saves now
        ui_test::Click(dialog, wxID_OK);
        ASSERT_EQ(port.boxes.size(), 1u);
        EXPECT_EQ(port.boxes[0].text, L"Please enter a number.");
        EXPECT_EQ(Shown(dialog), "000001");
        EXPECT_EQ(SelectedPage(dialog), kEditPage);
        ui_test::Click(dialog, wxID_CANCEL);
    });
    // Neither OK reached Apply, so the step keeps its value from before the dialog, and
    // optionTabIndex keeps Edit even though Traverse was shown.
    EXPECT_EQ(Options::Global().fastTraverseStep, 5) << "nothing applied";
    EXPECT_EQ(Options::Global().optionTabIndex, kEditPage);
}

// Page 2 gets 9, then Traverse is chosen and gets 12. OK applies every page and stores Traverse as
// the page showing.
TEST_F(OptionsDialogTest, OkAppliesEveryPageAndRemembersThePageShowing)
{
    Options::Global().optionTabIndex = 0;
    const int result = Run([this](CDlgOptions& dialog) {
        Type(dialog, 2, NumberPage::kFieldId, L"9");
        dialog.GetTree()->SelectItem(dialog.GetPageItem(kTraversePage));
        Type(dialog, kTraversePage, Traverse::kFastStepId, L"12");
        ui_test::Click(dialog, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(Options::Global().optionTabIndex, kTraversePage);
    EXPECT_EQ(Options::Global().fastTraverseStep, 12);
    // Only slot 2 was typed into; the other view values stay as the fixture gave them.
    EXPECT_EQ(viewValues, (std::array<int, 4>{1, 2, 9, 4}));
    EXPECT_TRUE(port.boxes.empty());
}

TEST_F(OptionsDialogTest, EnterInAPageFieldIsOkAndEscapeIsCancel)
{
    // The store's text before the dialog, to show that Escape writes nothing there.
    const std::string storeBefore = StoreText();
    const int escaped = Run([](CDlgOptions& dialog) {
        Type(dialog, kTraversePage, Traverse::kFastStepId, L"9");
        // Escape arrives as a char hook on a page's field and ends the dialog with Cancel, so the
        // typed 9 is dropped.
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        wxWindow* field = dialog.GetPage(kTraversePage)->FindWindow(Traverse::kFastStepId);
        escape.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(escape);
    });
    EXPECT_EQ(escaped, wxID_CANCEL);
    EXPECT_EQ(Options::Global().fastTraverseStep, 5);
    EXPECT_EQ(Options::Global().optionTabIndex, 0);
    EXPECT_EQ(StoreText(), storeBefore);

    const int entered = Run([](CDlgOptions& dialog) {
        Type(dialog, kTraversePage, Traverse::kFastStepId, L"9");
        wxTextCtrl* field = PageEdit(dialog, kEditPage, Edit::kKomiId);
        // Enter in Edit's komi field works as OK, and the 9 typed on Traverse, another page, is
        // applied.
        wxKeyEvent enter(wxEVT_CHAR);
        enter.m_keyCode = WXK_RETURN;
        enter.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(enter);
    });
    EXPECT_EQ(entered, wxID_OK);
    EXPECT_EQ(Options::Global().fastTraverseStep, 9);
}

// Counts OnOptionsChanged calls, so the test can show the views are told once per successful
// ApplyNow.
struct OptionsChangedCounter : UpdateSink {
    void OnOptionsChanged() override { ++count; }
    int count = 0;
};

TEST_F(OptionsDialogTest, ApplyNowChecksThePageAppliesItAndTellsTheViewsOnce)
{
    int option = 3;
    // Built on the fixture's frame outside any dialog, with the local option as the value it
    // edits.
    auto* page = new NumberPage(174, frame, &option);
    page->InitDialog();
    GoEditor editor;
    OptionsChangedCounter views;
    editor.AddSink(&views);
    theEditor = &editor;

    // 11 is above the page's 1 to 10 range, so ApplyNow fails, leaves the option at 3 and tells no
    // view.
    tools_test::Type(*page, NumberPage::kFieldId, L"11");
    EXPECT_FALSE(page->ApplyNow());
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text, L"Please enter an integer between 1 and 10.");
    EXPECT_EQ(option, 3);
    EXPECT_EQ(page->applied, 0);
    EXPECT_EQ(views.count, 0);

    tools_test::Type(*page, NumberPage::kFieldId, L"8");
    EXPECT_TRUE(page->ApplyNow());
    EXPECT_EQ(option, 8);
    EXPECT_EQ(views.count, 1);

    // With theEditor null, ApplyNow still writes the option but no sink hears of it.
    theEditor = nullptr;
    tools_test::Type(*page, NumberPage::kFieldId, L"6");
    EXPECT_TRUE(page->ApplyNow()) << "without a record the page still applies";
    EXPECT_EQ(option, 6);
    EXPECT_EQ(views.count, 1);
    // The sink is removed before editor and counter leave scope.
    editor.RemoveSink(&views);
}

// For a 600x400 client the tree spans x 10 to 154, a width of 155 - 10 = 145, and y 22 to 337, a
// height of 400 - 62 - 22 = 316. The container starts at x 155 and ends at 600 - 10 - 1 = 589.
TEST_F(OptionsDialogTest, TheTreeAndThePagesKeepTheirPlacesInTheClientArea)
{
    Run([](CDlgOptions& dialog) {
        dialog.SetClientSize(600, 400);
        dialog.PlaceControls(600, 400); // the size event may come later under some window managers
        EXPECT_EQ(dialog.GetTree()->GetRect(), wxRect(wxPoint(10, 22), wxPoint(154, 337)));
        EXPECT_EQ(dialog.GetContainer()->GetRect(), wxRect(wxPoint(155, 22), wxPoint(589, 337)));
        // A size event on the container makes it lay out its pages, which then fill its client
        // area.
        wxSizeEvent resized(dialog.GetContainer()->GetSize());
        dialog.GetContainer()->ProcessWindowEvent(resized);
        for (int page = 0; page < kOptionPageCount; ++page)
            EXPECT_EQ(dialog.GetPage(page)->GetRect(), wxRect(dialog.GetContainer()->GetClientSize())) << page;
        // Buttons sit in the band below the bottom strip, whose top is 400 - 52 + 2 = 350, and end
        // 10 pixels from the right edge.
        for (int id : {wxID_OK, wxID_CANCEL}) {
            const wxRect button = dialog.FindWindow(id)->GetRect();
            EXPECT_GT(button.GetTop(), 400 - 50) << "below the bottom strip";
            EXPECT_LE(button.GetBottom(), 400);
            EXPECT_LE(button.GetRight(), 600 - 10);
        }
        ui_test::Click(dialog, wxID_CANCEL);
    });
}

TEST_F(OptionsDialogTest, ADialogWithAMissingPageDoesNotOpen)
{
    // Without create for slot 3, the constructor stops making pages and sets created_ to false.
    table[3].create = nullptr;
    CDlgOptions dialog(frame, table);
    // ShowModal returns -1 at once and the dialog is never shown.
    EXPECT_EQ(dialog.ShowModal(), -1);
    EXPECT_FALSE(dialog.IsShown());
}

TEST_F(OptionsDialogTest, TheProgramsOwnPagesOpenTheDialog)
{
    table = OptionPages();
    Options::Global().optionTabIndex = 0;
    // The shipped board picture lives in the program's folder, which the test does not have.
    Options::Global().viewOptions.boardBitmap = false;
    const int result = Run([](CDlgOptions& dialog) {
        // Each view slot holds its own page class; the dynamic_cast gives null for any other.
        EXPECT_NE(dynamic_cast<CDlgOptionView*>(dialog.GetPage(0)), nullptr);
        EXPECT_NE(dynamic_cast<CDlgOptionViewStone*>(dialog.GetPage(1)), nullptr);
        EXPECT_NE(dynamic_cast<CDlgOptionViewMarkers*>(dialog.GetPage(2)), nullptr);
        EXPECT_NE(dynamic_cast<CDlgOptionViewOther*>(dialog.GetPage(3)), nullptr);
        for (int page = 0; page < kOptionPageCount; ++page) {
            // Each item, Traverse and Edit included, shows its page when chosen in the tree.
            dialog.GetTree()->SelectItem(dialog.GetPageItem(page));
            EXPECT_TRUE(dialog.GetPage(page)->IsShown()) << page;
        }
        ui_test::Click(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(result, wxID_CANCEL);
}

} // namespace
