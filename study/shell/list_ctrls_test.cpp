/*
 * Tests the report list controls inside a real frame, checking what each list shows and which
 * events it keeps to itself. Each test builds a ListHost, whose frame counts the list events that
 * climb up to it. The test then creates a list parented to that frame, gives it rows, and calls
 * Flush, because the item counts arrive as queued calls and not at once. The tests check sorting
 * by column clicks, that list events never reach the frame, that Enter is swallowed, the row
 * colours, and that redraw requests outside the list's rows or columns are ignored.
 */
#include "study/shell/list_ctrls.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <memory>

namespace {

// A frame holding the list under test; counts the list events that reach it.
struct ListHost {
    // The frame has no parent; lists created with new and parented to it are deleted by wxWidgets
    // along with the frame, so the tests never delete them.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "lists", wxDefaultPosition, wxSize(600, 400));
    // Counts the list events that propagated past the list to the frame; every test here expects
    // 0, meaning the list handled them without calling Skip.
    int reached = 0;
    ListHost()
    {
        // wxListEvent is a command event, so an unhandled one travels to the parent frame; binding
        // all five types makes any such leak visible in reached.
        for (auto type : {wxEVT_LIST_ITEM_ACTIVATED, wxEVT_LIST_ITEM_RIGHT_CLICK, wxEVT_LIST_COL_CLICK,
                          wxEVT_LIST_COL_END_DRAG, wxEVT_LIST_COL_RIGHT_CLICK})
            frame->Bind(type, [this](wxListEvent&) { ++reached; });
    }
    // Destroy rather than delete is how a top-level wxWidgets window is torn down; it also takes
    // the child list with it.
    ~ListHost() { frame->Destroy(); }
};

// Runs the application's pending events so that calls the lists queued, such as setting the item
// count, take effect before the checks.
void Flush()
{
    wxTheApp->ProcessPendingEvents();
}

// A game list whose cell colours a test can read.
struct ProbeList : CGameList {
    using CGameList::CGameList;
    using CGameList::OnGetItemAttr;
};

} // namespace

// The game information list has a fixed set of 11 label/value rows in two columns, whatever the
// record holds.
TEST(ReportLists, GameInformationAlwaysHasElevenRows)
{
    ListHost host;
    auto* list = new CGameInfoList(host.frame, 1000);
    CGameInfo info;
    info.TotalCount = 250;
    info.RuleType = 4;
    list->SetGameInfo(info);
    // The row count is posted, not set, so it only becomes 11 after Flush.
    list->PostSetCount();
    Flush();
    EXPECT_EQ(list->GetItemCount(), 11);
    EXPECT_EQ(list->GetColumnCount(), 2);
    // Row 10's value column shows TotalCount, so 250 comes back as the text "250".
    EXPECT_EQ(list->GetItemText(10, 1), "250");
    EXPECT_EQ(list->GetItemText(7, 0), wxString(L"贴点"));
}

// Three rows with dates out of order: ascending by column 3 puts ID 2 (2001) first, and descending
// puts ID 1 (2003) first.
TEST(ReportLists, ColumnClicksSortAndMarkTheHeaderInsideTheList)
{
    ListHost host;
    auto* list = new CGameList(host.frame, 1000, wxDefaultPosition, wxDefaultSize, {0, false});
    CGoFileRowList rows;
    for (const auto& [id, date] : {std::pair{1, "2003"}, {2, "2001"}, {3, "2002"}}) {
        auto row = std::make_unique<CGoFileRow>();
        row->ID = id;
        row->GameDate = date;
        rows.Add(std::move(row));
    }
    list->Rows().SetRows(rows);
    list->SortAndShow();
    EXPECT_EQ(list->GetItemCount(), 0); // the count arrives as a queued call
    Flush();
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(0, 0), "1");
    EXPECT_EQ(list->GetColumnCount(), 9);

    // A column click is built by hand and sent through ProcessEvent, so the list sorts
    // synchronously before the next check.
    wxListEvent click(wxEVT_LIST_COL_CLICK, list->GetId());
    click.SetEventObject(list);
    click.m_col = 3;
    list->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(list->GetItemText(0, 0), "2");
    EXPECT_EQ(list->GetSortIndicator(), 3);
    EXPECT_TRUE(list->IsAscendingSortIndicator());
    // A second click on the same column flips the direction; both the native sort indicator and
    // Header() report it.
    list->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(list->GetItemText(0, 0), "1");
    EXPECT_FALSE(list->IsAscendingSortIndicator());
    EXPECT_EQ(list->Header().SortColumn(), 3);
    EXPECT_TRUE(list->Header().Descending());

    // Item right clicks, column drags and column right clicks must also be handled by the list;
    // host.reached stays 0.
    for (auto type : {wxEVT_LIST_ITEM_RIGHT_CLICK, wxEVT_LIST_COL_END_DRAG, wxEVT_LIST_COL_RIGHT_CLICK}) {
        wxListEvent event(type, list->GetId());
        event.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(event);
    }
    EXPECT_EQ(host.reached, 0);
}

TEST(ReportLists, EnterIsSwallowedAndRowsAlternate)
{
    ListHost host;
    auto* list = new ProbeList(host.frame, 1000);
    CGoFileRowList rows;
    for (int id : {1, 2}) {
        auto row = std::make_unique<CGoFileRow>();
        row->ID = id;
        row->CustomValue = id;
        rows.Add(std::move(row));
    }
    list->Rows().SetRows(rows);
    list->SetItemCount(2);
    list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    // skipped is ANDed across both key events, so EXPECT_FALSE passes when at least one of them
    // was not skipped.
    bool skipped = true;
    for (auto type : {wxEVT_KEY_DOWN, wxEVT_CHAR}) {
        wxKeyEvent enter(type);
        enter.m_keyCode = WXK_RETURN;
        enter.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(enter);
        skipped = skipped && enter.GetSkipped();
    }
    EXPECT_FALSE(skipped);
    // Enter must not turn into an item-activated event that reaches the frame.
    EXPECT_EQ(host.reached, 0);
    // Arrow keys are skipped, so the control's default navigation still runs.
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = WXK_DOWN;
    list->GetEventHandler()->ProcessEvent(down);
    EXPECT_TRUE(down.GetSkipped());

    // Colours through the list's own attributes: background by position, text by mark.
    EXPECT_EQ(list->OnGetItemAttr(0)->GetBackgroundColour(), *wxWHITE);
    // Row 0 (even) has a white background and row 1 a light grey one; the text is blue for
    // CustomValue 1 and red for CustomValue 2.
    EXPECT_EQ(list->OnGetItemAttr(0)->GetTextColour(), wxColour(0, 0, 255));
    EXPECT_EQ(list->OnGetItemAttr(1)->GetBackgroundColour(), wxColour(240, 240, 240));
    EXPECT_EQ(list->OnGetItemAttr(1)->GetTextColour(), wxColour(255, 0, 0));
}

// A single player row; every posted redraw names a negative row or column, or one past what the
// list has.
TEST(ReportLists, RedrawRequestsOutsideTheListDoNothing)
{
    ListHost host;
    auto* list = new CPlayerList(host.frame, 1000);
    PlayerRecord player;
    player.ID = 7;
    list->Rows().SetRows({player});
    // SortAndShow queues the count ahead of the redraw requests, so Flush handles them in that
    // order.
    list->SortAndShow();
    // Rows, cells, and requests past the rows or the columns: none may fail.
    for (auto [row, column] : {std::pair{-1L, 0L}, {0L, -1L}, {0L, 5L}, {0L, 6L}, {0L, 150L}, {3L, -1L}, {-1L, 99L}})
        list->PostRedraw(row, column);
    // After all queued calls run, the single row is intact: ID 7 in column 0 and an empty cell for
    // the unset field.
    Flush();
    EXPECT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0, 0), "7");
    EXPECT_EQ(list->GetItemText(0, 1), "");
}
