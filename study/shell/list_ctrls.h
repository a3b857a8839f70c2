#pragma once
// The Helper's report lists: wxListCtrl in virtual report mode, asking the rows of
// study/shell/logic/list_rows.h for every cell. The three sortable lists sort on a column click and
// mark the sorted column in the header. Enter, right clicks, column clicks and column resizes are
// answered inside the list and never reach its parent.
#include <memory>

#include <wx/listctrl.h>

#include "study/shell/logic/list_rows.h"

// The lists' private messages, as queued calls.
inline constexpr int WM_LIST_REDRAW = 2000;
inline constexpr int WM_LIST_SETCOUNT = 2001;

// Deletes the list's items and columns, then inserts the set's columns in their display order.
void ApplyColumns(wxListCtrl& list, const CListColumnSet& columns);
// The first selected row, or -1.
long GetFirstSelectedItem(const wxListCtrl& list);

// The sorted column's mark in a list's header: the header's own sort indicator.
class CSortHeaderCtrl {
public:
    // Remembers the column and direction and shows them; returns the column marked before.
    int SetSortMark(wxListCtrl& list, int column, bool descending);
    int SortColumn() const { return sortColumn; }
    bool Descending() const { return descending; }

private:
    int sortColumn = -1;
    bool descending = false;
};

class CReportList : public wxListCtrl {
public:
    CReportList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    // WM_LIST_REDRAW: row -1 redraws rows 0 to `column`; a row with column -1 that row; a row
    // with a used column 0..99 that cell; anything else nothing.
    void PostRedraw(long row, long column);
    // WM_LIST_SETCOUNT: the row count, then the control redrawn at once.
    void PostSetCount();

protected:
    virtual long RowCount() const = 0;
    virtual int UsedColumns() const = 0;
    virtual COLORREF TextColourAt(long /*item*/) const { return RGB(0, 0, 0); }
    wxItemAttr* OnGetItemAttr(long item) const override;

private:
    void OnKey(wxKeyEvent& event);
    mutable wxItemAttr attr;
};

// The game information of the introduction pane: 11 rows, label and value.
class CGameInfoList : public CReportList {
public:
    CGameInfoList(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize);

    void SetGameInfo(const CGameInfo& info) { rows.SetGameInfo(info); }
    const CGameInfoRows& Rows() const { return rows; }

protected:
    long RowCount() const override { return CGameInfoRows::kRowCount; }
    int UsedColumns() const override { return rows.columns.GetCount(); }
    wxString OnGetItemText(long item, long column) const override;

private:
    CGameInfoRows rows;
};

class CSortableList : public CReportList {
public:
    // Sorts the display order by the sort state and posts WM_LIST_SETCOUNT.
    void SortAndShow();
    const CSortHeaderCtrl& Header() const { return header; }
    // The row the display position shows, as the logic numbers rows; -1 outside.
    int RowAt(long position) const { return rows_->RowAt(static_cast<int>(position)); }

protected:
    CSortableList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                  std::unique_ptr<CSortableRows> rows);
    long RowCount() const override { return rows_->RowCount(); }
    int UsedColumns() const override { return rows_->columns.GetCount(); }
    COLORREF TextColourAt(long item) const override { return rows_->TextColour(static_cast<int>(item)); }
    wxString OnGetItemText(long item, long column) const override;
    CSortableRows& SortableRows() const { return *rows_; }

private:
    void OnColumnClick(wxListEvent& event);
    std::unique_ptr<CSortableRows> rows_;
    CSortHeaderCtrl header;
};

class CPlayerList : public CSortableList {
public:
    CPlayerList(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, ListDisplay display = CurrentListDisplay());
    CPlayerRows& Rows() const { return static_cast<CPlayerRows&>(SortableRows()); }
};

class CGameList : public CSortableList {
public:
    CGameList(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, ListDisplay display = CurrentListDisplay());
    CGameRows& Rows() const { return static_cast<CGameRows&>(SortableRows()); }
};

class CSceneList : public CSortableList {
public:
    CSceneList(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, ListDisplay display = CurrentListDisplay());
    CSceneRows& Rows() const { return static_cast<CSceneRows&>(SortableRows()); }
};
