/*
 * Implements the Helper's report lists, which are virtual, so wx asks them for each shown cell's
 * text and colours, and they answer from a rows object. ApplyColumns rebuilds a list's header from
 * a column set. Redraws and count changes are queued with CallAfter and run after the current
 * event. Sortable lists own their rows through a unique_ptr. A column click re-sorts those rows,
 * then copies their sort state into the header mark.
 */
#include "study/shell/list_ctrls.h"

#include <utility>

namespace {

wxColour ToColour(COLORREF colour)
{
    return wxColour(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// Virtual mode makes OnGetItemText and OnGetItemAttr the only source of cell contents; single
// selection means GetFirstSelectedItem returns the one selected row.
constexpr long kListStyle = wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES;

} // namespace

void ApplyColumns(wxListCtrl& list, const CListColumnSet& columns)
{
    list.DeleteAllItems();
    list.DeleteAllColumns();
    // An empty set leaves the list with no items and no columns, and no column order is set.
    if (columns.GetCount() <= 0)
        return;
    for (int i = 0; i < columns.GetCount(); ++i) {
        const ListColumn& column = columns[i];
        list.InsertColumn(i, wxString(column.title),
                          column.alignment == kColumnRight ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT, column.width);
    }
    // Holds column indices in the order they are shown: a DisplayOrder of {2, 0, 1} puts column 2
    // leftmost. It is applied only where wx supports column order.
    wxArrayInt order;
    for (const int column : columns.DisplayOrder())
        order.push_back(column);
#if wxHAS_LISTCTRL_COLUMN_ORDER
    list.SetColumnsOrder(order);
#endif
}

long GetFirstSelectedItem(const wxListCtrl& list)
{
    // Starting from -1 makes the search begin at row 0.
    return list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

int CSortHeaderCtrl::SetSortMark(wxListCtrl& list, int column, bool newDescending)
{
    const int previous = sortColumn;
    sortColumn = column;
    descending = newDescending;
    // wx takes "ascending" here, hence the negation.
    list.ShowSortIndicator(column, !descending);
    return previous;
}

// ---------------------------------------------------------------------------------------------
// CReportList

CReportList::CReportList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxListCtrl(parent, id, pos, size, kListStyle)
{
    // Enter opens nothing here; the dialog around the list decides what a double-click does.
    Bind(wxEVT_KEY_DOWN, &CReportList::OnKey, this);
    Bind(wxEVT_CHAR, &CReportList::OnKey, this);
    // Right clicks and the end of a column resize stay inside the list.
    auto keep = [](wxListEvent&) {};
    Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, keep);
    Bind(wxEVT_LIST_COL_RIGHT_CLICK, keep);
    Bind(wxEVT_LIST_COL_END_DRAG, keep);
}

void CReportList::OnKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // Returning without Skip stops Enter and keypad Enter here; every other key goes on to the
    // default handling.
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER)
        return;
    event.Skip();
}

void CReportList::PostRedraw(long row, long column)
{
    // The count is read when the queued call runs, not when it was posted. With row -1, column 5
    // and 3 rows, items 0 to 2 are refreshed.
    CallAfter([this, row, column] {
        const long count = GetItemCount();
        if (row == -1) {
            if (count > 0 && column >= 0)
                RefreshItems(0, std::min(column, count - 1));
        } else if (row >= 0 && row < count) {
            // A single cell: wx redraws its row, which holds it.
            if (column == -1 || (column >= 0 && column < 100 && column < UsedColumns()))
                RefreshItem(row);
        }
    });
}

void CReportList::PostSetCount()
{
    CallAfter([this] {
        // Update paints at once instead of waiting for the next idle paint.
        SetItemCount(RowCount());
        Refresh();
        Update();
    });
}

wxItemAttr* CReportList::OnGetItemAttr(long item) const
{
    // A single mutable attribute serves every row, so the returned pointer's contents change with
    // the next call.
    attr.SetBackgroundColour(ToColour(ListRowBackground(static_cast<int>(item))));
    attr.SetTextColour(ToColour(TextColourAt(item)));
    return &attr;
}

// ---------------------------------------------------------------------------------------------
// The lists

CGameInfoList::CGameInfoList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : CReportList(parent, id, pos, size)
{
    ApplyColumns(*this, rows.columns);
    // The information list's row count is fixed, so it is set once here.
    SetItemCount(CGameInfoRows::kRowCount);
}

wxString CGameInfoList::OnGetItemText(long item, long column) const
{
    return wxString(rows.CellText(static_cast<int>(item), static_cast<int>(column)));
}

CSortableList::CSortableList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                             std::unique_ptr<CSortableRows> rows)
    : CReportList(parent, id, pos, size), rows_(std::move(rows))
{
    ApplyColumns(*this, rows_->columns);
    Bind(wxEVT_LIST_COL_CLICK, &CSortableList::OnColumnClick, this);
}

void CSortableList::SortAndShow()
{
    rows_->Sort();
    PostSetCount();
}

wxString CSortableList::OnGetItemText(long item, long column) const
{
    return wxString(rows_->CellText(static_cast<int>(item), static_cast<int>(column)));
}

void CSortableList::OnColumnClick(wxListEvent& event)
{
    // A click outside any column gives a negative index and is ignored.
    if (event.GetColumn() < 0)
        return;
    rows_->ColumnClick(event.GetColumn());
    // The mark follows the column and direction the rows settled on, not the clicked column.
    header.SetSortMark(*this, rows_->SortColumn(), rows_->Descending());
    // The row count is unchanged, so a repaint is enough to show the new order.
    Refresh();
}

CPlayerList::CPlayerList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, ListDisplay display)
    : CSortableList(parent, id, pos, size, std::make_unique<CPlayerRows>(display))
{
}

CGameList::CGameList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, ListDisplay display)
    : CSortableList(parent, id, pos, size, std::make_unique<CGameRows>(display))
{
}

CSceneList::CSceneList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, ListDisplay display)
    : CSortableList(parent, id, pos, size, std::make_unique<CSceneRows>(display))
{
}
