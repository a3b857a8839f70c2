/*
 * Tests for the Markers page, driven through the whole options dialog. The fixture puts only page
 * 2 in the page table and makes it the starting tab. Each test sets the global view options, runs
 * the dialog with a callback that inspects or drives the controls, and then checks what reached
 * the options. The tests cover shape mapping, immediate apply with field enabling, a refused
 * count, and renumbering of the current board.
 */
#include "viewer/tools/dlg_option_view_markers.h"

#include <filesystem>

#include <gtest/gtest.h>
#include <wx/choice.h>

#include "viewer/model/go_editor.h"
#include "viewer/model/play_path.h"
#include "viewer/tools/options_dialog_test_support.h"
#include "viewer/ui/shell_globals.h"

namespace {

using options_test::OptionsDialogTest;
using Markers = CDlgOptionViewMarkers;

constexpr int kMarkersPage = 2;

struct MarkersPageTest : OptionsDialogTest {
    MarkersPageTest()
    {
        table[kMarkersPage] = OptionPages()[kMarkersPage];
        Options::Global().optionTabIndex = kMarkersPage;
        // A count inside 1..10000, so that pressing OK passes the page's range check.
        view().showMoveCount = 5;
    }
    static ViewOptions& view() { return Options::Global().viewOptions; }
    static wxChoice& Shapes(CDlgOptions& dialog)
    {
        return *static_cast<wxChoice*>(dialog.GetPage(kMarkersPage)->FindWindow(Markers::kFocusShapeId));
    }
    static bool Enabled(CDlgOptions& dialog, int id)
    {
        return dialog.GetPage(kMarkersPage)->FindWindow(id)->IsEnabled();
    }
};

TEST_F(MarkersPageTest, TheFocusMarkerShowsItsShapeAndAnUnknownShapeBecomesTheFocusTriangle)
{
    const struct {
        int stored;
        const wchar_t* shown;
        int saved;
    } cases[] = {
        {6, L"Focus Triangle", 6}, {0, L"Circle", 0},   {1, L"Cross", 1},
        {2, L"Square", 2},         {3, L"Triangle", 3}, {5, L"Focus Triangle", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        view().focusShape = c.stored;
        EXPECT_EQ(Run([&](CDlgOptions& dialog) {
                      EXPECT_EQ(Shapes(dialog).GetStringSelection().ToStdWstring(), c.shown);
                      ui_test::Click(dialog, wxID_OK);
                  }),
                  wxID_OK);
        EXPECT_EQ(view().focusShape, c.saved);
    }

    // No selection at all stores the focus triangle too.
    view().focusShape = 2;
    Run([&](CDlgOptions& dialog) {
        // With no selection, the save path falls back to kFocusTriangle.
        Shapes(dialog).SetSelection(wxNOT_FOUND);
        ui_test::Click(dialog, wxID_OK);
    });
    EXPECT_EQ(view().focusShape, 6);
}

TEST_F(MarkersPageTest, ChangesApplyAtOnceAndTheChecksEnableTheirFields)
{
    view().showMarkers = true;
    view().showNextMoves = false;
    view().showMoveNumber = false;
    view().nextMoveStartingChar = 'a';
    const int result = Run([&](CDlgOptions& dialog) {
        EXPECT_EQ(Field(dialog, kMarkersPage, Markers::kStartCharId), L"a");
        EXPECT_FALSE(Enabled(dialog, Markers::kStartCharId));
        EXPECT_FALSE(Enabled(dialog, Markers::kNextMoveColorId));
        EXPECT_FALSE(Enabled(dialog, Markers::kMoveCountId));

        Click(dialog, kMarkersPage, Markers::kHideMarkersId);
        EXPECT_FALSE(view().showMarkers) << "ticked means no markers, applied before OK";

        Click(dialog, kMarkersPage, Markers::kShowNextMovesId);
        EXPECT_TRUE(Enabled(dialog, Markers::kStartCharId));
        EXPECT_TRUE(Enabled(dialog, Markers::kNextMoveColorId));
        EXPECT_TRUE(view().showNextMoves);

        Click(dialog, kMarkersPage, Markers::kShowMoveNumberId);
        EXPECT_TRUE(Enabled(dialog, Markers::kMoveCountId));
        Type(dialog, kMarkersPage, Markers::kMoveCountId, L"12");
        EXPECT_EQ(view().showMoveCount, 12);

        // Index 1 is the item with shape 0. SetSelection sends no event in wxWidgets, so the
        // choice event is sent by hand to trigger the apply.
        Shapes(dialog).SetSelection(1);
        wxCommandEvent choice(wxEVT_CHOICE, Markers::kFocusShapeId);
        choice.SetEventObject(&Shapes(dialog));
        Shapes(dialog).GetEventHandler()->ProcessEvent(choice);
        EXPECT_EQ(view().focusShape, 0);

        // Emptying the start field makes Apply fall back to 'A', which is checked as 65 after OK.
        Type(dialog, kMarkersPage, Markers::kStartCharId, L"");
        ui_test::Click(dialog, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(view().nextMoveStartingChar, 65) << "an empty start character is 'A'";
    EXPECT_FALSE(view().showMarkers);
    EXPECT_TRUE(view().showMoveNumber);
}

TEST_F(MarkersPageTest, AnOutOfRangeCountIsRefusedAndTheLastGoodOneStaysApplied)
{
    view().showMoveNumber = true;
    view().showMoveCount = 7;
    const int result = Run([&](CDlgOptions& dialog) {
        // 0 is below the minimum of 1, so the save fails, showMoveCount keeps 7, and the error box
        // is recorded in port.boxes.
        Type(dialog, kMarkersPage, Markers::kMoveCountId, L"0");
        EXPECT_EQ(view().showMoveCount, 7);
        ui_test::Click(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    ASSERT_FALSE(port.boxes.empty());
    EXPECT_EQ(port.boxes[0].text, L"Please enter an integer between 1 and 10000.");
    EXPECT_EQ(view().showMoveCount, 7);
}

// Counts the OnOptionsChanged calls the editor passes to its sinks.
struct ViewsTold : UpdateSink {
    void OnOptionsChanged() override { ++count; }
    int count = 0;
};

TEST_F(MarkersPageTest, ResetInBranchesRenumbersTheCurrentBoardAtOnce)
{
    const std::string source = "/usr/share/goban/Hon-76-2.sgf";
    // The game file must be present on the machine; otherwise the test is skipped.
    if (!std::filesystem::exists(source))
        GTEST_SKIP() << "goban-original-games is not installed";
    Options::Global().branchMode = false; // game comment mode
    view().autoSetMNinBranch = false;
    GoEditor editor;
    ASSERT_TRUE(editor.LoadFile(ui_test::Wide(source)));
    // The first move of the variation after move 242.
    PlayPath path;
    // Picks child 1 at the first branch point. The position's move count is then 243.
    path.childIndices = {1};
    ASSERT_TRUE(editor.SetPosition(&path));
    ASSERT_EQ(editor.moveCount, 243);
    ViewsTold views;
    editor.AddSink(&views);
    // OnResetInBranch reaches the editor only through theEditor. It is reset to nullptr at the end
    // so no later test sees this local editor.
    theEditor = &editor;

    Run([&](CDlgOptions& dialog) {
        EXPECT_EQ(editor.DisplayMoveNumber(editor.moveCount), 243);
        // The first click ticks the box, so the branch move shows 1. The second click unticks it,
        // back to 243. Each click notifies the sink once.
        Click(dialog, kMarkersPage, Markers::kResetInBranchId);
        EXPECT_TRUE(view().autoSetMNinBranch);
        EXPECT_EQ(editor.DisplayMoveNumber(editor.moveCount), 1);
        EXPECT_EQ(views.count, 1);
        Click(dialog, kMarkersPage, Markers::kResetInBranchId);
        EXPECT_EQ(editor.DisplayMoveNumber(editor.moveCount), 243);
        EXPECT_EQ(views.count, 2);
        ui_test::Click(dialog, wxID_CANCEL);
    });
    theEditor = nullptr;
    editor.RemoveSink(&views);
}

} // namespace
