#pragma once
// What the Helper's report lists show, without a window: each list's own copy of its rows, the
// display order (sorting never moves the rows), the sort state and the column click, the cell
// texts in the interface language and the cell colours. The wx lists ask these for every cell.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32_types.h"
#include "study/data/library/game_library.h"
#include "study/data/record/game_info.h"
#include "study/data/record/gofile_row.h"
#include "study/shell/logic/list_columns.h"

// How a list shows texts: the interface language of its titles and labels, and whether texts from
// the library are shown in BIG5.
struct ListDisplay {
    int language = 1;
    bool big5 = false;
};
// From UiLanguage and theOemIsBig5: BIG5 display when the system's code page is BIG5 or the
// interface is Traditional Chinese.
ListDisplay CurrentListDisplay();

// A library text (GB bytes) as the list shows it: in BIG5 display converted to its traditional
// forms (GbToBig5) and read as code page 950, else read as GB.
std::wstring ShowLibraryText(std::string_view gb, bool big5);

// Three-way comparisons: negative, 0 or positive; never a subtraction, which overflows.
int CompareNumbers(long long a, long long b);
// Byte by byte as unsigned bytes: the order of the stored GB codes, never a locale's.
int CompareBytes(std::string_view a, std::string_view b);

// Display rows alternate RGB(240,240,240) (odd) and white (even).
COLORREF ListRowBackground(int position);

// Sort directions.
inline constexpr int kSortNone = 0;
inline constexpr int kSortAscending = 1;
inline constexpr int kSortDescending = 2;

// What a row holds under a sort key: a text compared byte by byte, or a number; and its ID.
struct SortValue {
    bool isText = false;
    std::string_view text;
    long long number = 0;
    long long id = 0;
};

// Rows held by a sortable list with their display order.
class CSortableRows {
public:
    CSortableRows(int direction, int column) : direction(direction), sortColumn(column) {}
    virtual ~CSortableRows() = default;

    virtual int RowCount() const = 0;
    // The row's value under a sort key (a column's kind).
    virtual SortValue ValueOf(int row, int key) const = 0;
    // Rows a and b by a sort key: the key's order, then the IDs.
    int CompareRows(int a, int b, int key) const;
    virtual std::wstring CellText(int position, int column) const = 0;
    virtual COLORREF TextColour(int /*position*/) const { return RGB(0, 0, 0); }

    // The row that display position i shows; -1 outside.
    int RowAt(int position) const;
    const std::vector<int>& Order() const { return order; }
    int Direction() const { return direction; }
    int SortColumn() const { return sortColumn; }
    bool Descending() const { return direction == kSortDescending; }

    // Sorts the display order by the sort state (when the list allows it now).
    void Sort();
    // A click on a column header: the direction steps 0 -> 1, 1 -> 2, 2 -> 1; the sorted column
    // clicked again reverses the display order in place, another column is sorted afresh.
    void ColumnClick(int column);

    CListColumnSet columns;
    ListDisplay display;

protected:
    void ResetOrder();
    virtual bool CanSort() const { return RowCount() > 0 && direction != kSortNone; }

private:
    std::vector<int> order;
    int direction;
    int sortColumn;
};

// Players of the library search: ascending by column 0 from the start.
class CPlayerRows : public CSortableRows {
public:
    explicit CPlayerRows(ListDisplay display = CurrentListDisplay());

    // Copies the rows; the display order becomes theirs. Returns the row count.
    int SetRows(const std::vector<PlayerRecord>& players);
    const PlayerRecord& Row(int row) const { return rows[static_cast<std::size_t>(row)]; }

    int RowCount() const override { return static_cast<int>(rows.size()); }
    SortValue ValueOf(int row, int key) const override;
    std::wstring CellText(int position, int column) const override;

private:
    std::vector<PlayerRecord> rows;
};

// Rows of GoFile: the games of the library search and the games with a scene.
class CGoFileRows : public CSortableRows {
public:
    using CSortableRows::CSortableRows;

    // Copies the rows; the display order becomes theirs. Returns the row count.
    int SetRows(const CGoFileRowList& source);
    const CGoFileRow& Row(int row) const { return *rows.GetAt(row); }
    // Hands the rows over in display order; the list is left empty.
    void TakeRowsInDisplayOrder(CGoFileRowList& target);
    // The game ids in display order.
    std::vector<int> IdsInDisplayOrder() const;

    int RowCount() const override { return rows.GetSize(); }

private:
    CGoFileRowList rows;
};

// The games of the library search: in the order given until a column is clicked. Column 1 shows
// the game's name (its event when it has none) and sorts by event; column 2 shows and sorts by
// the commentary level. The text is blue for games marked read, red for hot ones.
class CGameRows : public CGoFileRows {
public:
    explicit CGameRows(ListDisplay display = CurrentListDisplay());

    SortValue ValueOf(int row, int key) const override;
    std::wstring CellText(int position, int column) const override;
    COLORREF TextColour(int position) const override;

protected:
    bool CanSort() const override { return CGoFileRows::CanSort() && SortColumn() >= 0; }
};

// Games with a scene node (the row's LastBoardKey): ascending by column 0 from the start.
class CSceneRows : public CGoFileRows {
public:
    explicit CSceneRows(ListDisplay display = CurrentListDisplay());

    SortValue ValueOf(int row, int key) const override;
    std::wstring CellText(int position, int column) const override;
};

// The game information of the introduction pane: always 11 rows of label and value.
class CGameInfoRows {
public:
    static constexpr int kRowCount = 11;

    explicit CGameInfoRows(ListDisplay display = CurrentListDisplay());

    void SetGameInfo(const CGameInfo& newInfo) { info = newInfo; }
    const CGameInfo& GameInfo() const { return info; }
    // Column kind 0 the label (from the string table), 1 the value; "--" elsewhere.
    std::wstring CellText(int row, int column) const;

    CListColumnSet columns;

private:
    CGameInfo info;
};

// The string id of the komi row's label by rule type: 1 -> 61318, 2 or 3 -> 61317, 4 -> 43,
// others 44.
std::uint32_t KomiLabelId(int ruleType);
