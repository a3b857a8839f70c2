#pragma once
// The library search (dialog 145): a result list (tab 0) and a search panel (tab 1) whose five
// pages turn into one query record. The room opens it through its dialog port; on OK the record,
// the chosen game and the rows in the order shown go back to the room.
#include <array>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/panel.h>

#include "study/data/library/game_library.h"
#include "study/room/room_dialogs.h"
#include "study/shell/list_ctrls.h"
#include "study/shell/logic/category_names.h"

class wxChoice;
class wxComboBox;
class wxListBox;
class wxNotebook;
class wxSimplebook;
class wxTextCtrl;
class wxToggleButton;
class CLibSearchDlg;

// The letter bar's message to the player page, as a queued call.
inline constexpr int WM_LETTER_PICKED = 3022;

// Dialog templates and controls.
inline constexpr int IDD_LIB_SEARCH = 145;
inline constexpr int IDD_PLAYER_PAGE = 184;
inline constexpr int IDD_EVENT_PAGE = 185;
inline constexpr int IDD_CATEGORY_PAGE = 186;
inline constexpr int IDD_RESULT_PAGE = 187;
inline constexpr int IDD_DATE_PAGE = 188;
inline constexpr int IDD_SEARCH_PANEL = 189;
inline constexpr int IDD_LETTER_BAR = 190;
inline constexpr int IDD_SQL_PAGE = 191;
inline constexpr int IDC_SEARCH_TABS = 1002;
inline constexpr int IDC_EXPORT_BLOCK = 1001;
inline constexpr int IDC_IMPORT_BLOCK = 1002;
inline constexpr int IDC_DELETE_ROW = 1003;
inline constexpr int IDC_LETTER_ALL = 1017;
inline constexpr int IDC_LETTER_A = 1018;
inline constexpr int IDC_LETTER_B = 1043; // B..Z follow: 1043..1067
inline constexpr int IDC_KIND_SEPARATOR = 1016;
// The kind buttons 1007..1010 and 1012, for kinds 1..5.
inline constexpr std::array<int, 5> kKindButtonIds = {1007, 1008, 1009, 1010, 1012};

// One page of the search panel.
class CSearchPage : public wxPanel {
public:
    CSearchPage(wxWindow* parent, int templateId, CLibSearchDlg* owner);
    // Fills the page's lists, then shows the record's values.
    virtual void Start(const GameQuery& query) = 0;
    // Shows the record's values when the record is of the page's kind.
    virtual void Restore(const GameQuery& query) = 0;
    // Writes the page's values into the record.
    virtual void TakeValues(GameQuery& query) = 0;

protected:
    CLibSearchDlg* owner;
};

class CDateRangePage : public CSearchPage {
public:
    CDateRangePage(wxWindow* parent, CLibSearchDlg* owner);
    void Start(const GameQuery& query) override;
    void Restore(const GameQuery& query) override;
    void TakeValues(GameQuery& query) override;

private:
    void EnableDates();
    wxChoice* mode;
    wxTextCtrl* fromDate;
    wxTextCtrl* toDate;
};

// "所有" and A to Z: the picked letter (0 for all) goes to the parent page.
class CLetterBar : public wxPanel {
public:
    CLetterBar(wxWindow* parent, std::function<void()> picked);
    char Letter() const { return letter; }

private:
    char letter = 0;
};

class CPlayerSearchPage : public CSearchPage {
public:
    CPlayerSearchPage(wxWindow* parent, CLibSearchDlg* owner);
    void Start(const GameQuery& query) override;
    void Restore(const GameQuery& query) override;
    void TakeValues(GameQuery& query) override;
    void RunPlayerQuery();
    CPlayerList& Players() const { return *players; }

private:
    wxChoice* nation;
    wxChoice* sex;
    wxChoice* side;
    wxChoice* result;
    CLetterBar* letters;
    CPlayerList* players;
    std::vector<std::string> nations; // GB bytes, one per nation row after "all"
};

class CEventPage : public CSearchPage {
public:
    CEventPage(wxWindow* parent, CLibSearchDlg* owner);
    void Start(const GameQuery& query) override;
    void Restore(const GameQuery& query) override;
    void TakeValues(GameQuery& query) override;

private:
    wxListBox* list;
    std::vector<std::string> events; // GB bytes, one per row
};

class CCategoryPage : public CSearchPage {
public:
    CCategoryPage(wxWindow* parent, CLibSearchDlg* owner);
    void Start(const GameQuery& query) override;
    void Restore(const GameQuery& query) override;
    void TakeValues(GameQuery& query) override;

private:
    void FillBlocks();
    wxListBox* groups;
    wxListBox* blocks;
    CCategoryNames names;
    std::string dataRoot;
};

class CSqlPage : public CSearchPage {
public:
    CSqlPage(wxWindow* parent, CLibSearchDlg* owner);
    void Start(const GameQuery& query) override;
    void Restore(const GameQuery& query) override;
    void TakeValues(GameQuery& query) override;

private:
    wxComboBox* combo;
    wxTextCtrl* text;
};

// The five kind buttons over the five pages; exactly the current kind's button is down.
class CSearchPanel : public wxPanel {
public:
    CSearchPanel(wxWindow* parent, CLibSearchDlg* owner);
    // Every page starts from the record; then the record's kind (1 for any other kind) is shown.
    void Start(const GameQuery& query);
    void SelectKind(int kind);
    void TakeValues(GameQuery& query);
    int Kind() const { return kind; }
    CSearchPage& Page(int kind) const { return *pages[static_cast<std::size_t>(kind - 1)]; }

private:
    int kind = 1;
    std::array<wxToggleButton*, 5> buttons{};
    std::array<CSearchPage*, 5> pages{};
    wxSimplebook* book;
};

class CResultListPage : public wxPanel {
public:
    CResultListPage(wxWindow* parent, CLibSearchDlg* owner);
    CGameList& List() const { return *list; }
    // Button 1001: the shown games' ids into a block file.
    void OnExport();

private:
    CGameList* list;
};

class CLibSearchDlg : public wxDialog {
public:
    explicit CLibSearchDlg(wxWindow* parent, CGameLibrary* library = nullptr);

    // The record: a fresh one is a date query for the newest games. The caller may set it, the
    // chosen id and the rows before ShowModal, and reads them after OK.
    GameQuery query = GameQuery::ByDate(0, 0, 0);
    int chosenId = -1;
    CGoFileRowList rows;

    // The record's rows from the library into the result list.
    void RunQuery();
    // Tab 1 the panel; tab 0 the result list, after applying the panel.
    void ShowTab(int tab);
    int QueryCount() const { return queryCount; }
    CGameList& ResultList() const;
    CSearchPanel& Panel() const { return *panel; }
    CGameLibrary& Library() const { return *library; }
    // After OK: the record, the chosen id and the result list's rows in the order shown; the list
    // is left empty.
    void TakeResult(LibrarySearchValues& values);

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnOK(wxCommandEvent& event);
    // The panel's values into the record; a changed record is queried again. True when it was.
    bool ApplyPanel();
    void ShowRows();

    CGameLibrary* library;
    wxNotebook* tabs;
    CSearchPanel* panel;
    CResultListPage* resultPage;
    int queryCount = 0;
};

// Export to block: asks for a text file and writes the list's game ids in display order; says so
// when the file could not be written. The game lists of the statistics dialogs export alike.
void ExportGameList(const CGoFileRows& rows);

// The room's library search: the dialog over `parent` with the values in and, on OK, out.
bool RunLibrarySearch(wxWindow* parent, LibrarySearchValues& values);
