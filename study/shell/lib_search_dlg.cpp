/*
 * Runs the game library search dialog: a notebook holding a result list and a search panel whose
 * five pages (date, player, event, category, SQL) each fill a GameQuery of their own kind.
 * RunLibrarySearch copies the caller's query, chosen id and rows into the dialog. On init the
 * panel starts every page from that query and the given rows are shown, and a query runs only when
 * there are no rows. Returning to the result tab or pressing OK takes the current page's values
 * and re-runs the query only when they changed. OK records the chosen row's ID, and TakeResult
 * hands query, id and rows back.
 */
#include "study/shell/lib_search_dlg.h"

#include <cstring>
#include <ctime>
#include <utility>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>
#include <wx/wrapsizer.h>

#include "desktop/ui_port.h"
#include "platform/codepage.h"
#include "platform/text_format.h"
#include "platform/utf_convert.h"
#include "study/data/app/helper_strings.h"
#include "study/data/app/settings_files.h"
#include "study/data/app/study_objects.h"
#include "study/data/base/program_paths.h"
#include "study/data/base/text_utils.h"
#include "study/shell/logic/search_values.h"
#include "study/shell/skin.h"

namespace {

// A label beside control C of a page has the id C + 1000 in the language files.
constexpr int kLabelOffset = 1000;

// A dialog's text from the language file, else the built-in Simplified Chinese one.
wxString DialogText(int dialog, int control, const wchar_t* builtIn)
{
    // The language file's text is looked up by dialog and control id, and the built-in text is
    // used when it has none.
    return wxString(HelperStrings()
                        .DialogText(static_cast<std::uint32_t>(dialog), static_cast<std::uint32_t>(control))
                        .value_or(builtIn));
}

// Texts the tables give in the three languages: English, GB, BIG5.
struct Texts {
    const wchar_t* english;
    const wchar_t* gb;
    const wchar_t* big5;
    wxString Get() const
    {
        // Any interface language other than English and Traditional Chinese gets the GB text.
        return UiLanguage == kUiEnglish ? english : UiLanguage == kUiTraditionalChinese ? big5 : gb;
    }
};

// Row order is the mode number stored in the query: row 1 is the date range, the only mode that
// enables the date fields.
constexpr Texts kDateModes[] = {
    {L"New manual", L"最新棋谱", L"最新棋譜"},
    {L"Date range manual", L"查询某个时段的棋谱", L"查詢某個時段的棋譜"},
    {L"No date manual", L"无日期的棋谱", L"無日期的棋譜"},
};
constexpr Texts kSexes[] = {
    {L"All", L"所有", L"所有"},
    {L"Man", L"男", L"男"},
    {L"Woman", L"女", L"女"},
    {L"Computer", L"计算机", L"計算機"},
};
constexpr Texts kSides[] = {{L"All", L"任意", L"任意"}, {L"Black", L"黑方", L"黑方"}, {L"White", L"白方", L"白方"}};
constexpr Texts kResults[] = {
    {L"All", L"任意", L"任意"},
    {L"Win", L"赢", L"贏"},
    {L"Draw", L"平", L"平"},
    {L"Loose", L"输", L"輸"},
    {L"Not Know Result", L"结果不详", L"結果不詳"},
};
constexpr Texts kTabs[] = {{L"Current Subset", L"当前子集", L"當前子集"},
                           {L"Subset Classify", L"子集分类", L"子集分類"}};
// Our own: the export could not write its file.
constexpr Texts kExportFailed = {L"The file %s could not be written.", L"无法写入文件 %s。", L"無法寫入文件 %s。"};

// Rows are appended in table order and the first is selected, so a selection index is the same as
// the table row.
template <std::size_t N>
wxChoice* MakeChoice(wxWindow* parent, int id, const Texts (&rows)[N])
{
    auto* choice = new wxChoice(parent, id);
    for (const Texts& row : rows)
        choice->Append(row.Get());
    choice->SetSelection(0);
    return choice;
}

wxStaticText* Label(wxWindow* parent, int dialog, int control, const wchar_t* builtIn)
{
    // The label's window id and its text key are both the control id plus 1000; control 1013 gives
    // label 2013.
    return new wxStaticText(parent, control + kLabelOffset, DialogText(dialog, control + kLabelOffset, builtIn));
}

bool Big5Display()
{
    // Library texts are stored as GB, and are shown as BIG5 or GB according to the current list
    // display.
    return CurrentListDisplay().big5;
}

wxString LibraryText(const std::string& gb)
{
    return wxString(ShowLibraryText(gb, Big5Display()));
}

std::string Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so these adjustments give an eight-digit
    // YYYYMMDD, the same form as the default start date.
    return platform::FormatText<char>("%04d%02d%02d", {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
}

std::string DataRoot()
{
    // The data root is the parent of the program folder.
    std::string program;
    GetProgramDir(program);
    std::string root;
    ParentOfDirPath(program, root);
    return root;
}

} // namespace

CSearchPage::CSearchPage(wxWindow* parent, int templateId, CLibSearchDlg* owner)
    : wxPanel(parent, templateId), owner(owner)
{
}

// ---------------------------------------------------------------------------------------------
// Date page (188)

CDateRangePage::CDateRangePage(wxWindow* parent, CLibSearchDlg* owner) : CSearchPage(parent, IDD_DATE_PAGE, owner)
{
    mode = MakeChoice(this, 1013, kDateModes);
    fromDate = new wxTextCtrl(this, 1015);
    toDate = new wxTextCtrl(this, 1016);
    // Two columns: each label is followed by its control.
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 8));
    grid->Add(Label(this, IDD_DATE_PAGE, 1013, L"查询:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(mode, 0, wxEXPAND);
    grid->Add(Label(this, IDD_DATE_PAGE, 1015, L"开始日期: \n(YYYYMMDD)"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(fromDate, 0, wxEXPAND);
    grid->Add(Label(this, IDD_DATE_PAGE, 1016, L"结束日期: \n(YYYYMMDD)"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(toDate, 0, wxEXPAND);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxALL, 10);
    SetSizer(sizer);
    mode->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { EnableDates(); });
}

void CDateRangePage::Start(const GameQuery& query)
{
    // Defaults come first; Restore then overrides them only for a date query.
    fromDate->ChangeValue("20040101");
    toDate->ChangeValue(Today());
    mode->SetSelection(0);
    EnableDates();
    Restore(query);
}

void CDateRangePage::EnableDates()
{
    // Only mode row 1 (a date range) needs the dates; any other mode, or no selection, disables
    // both fields.
    const bool range = mode->GetSelection() == 1;
    fromDate->Enable(range);
    toDate->Enable(range);
}

void CDateRangePage::Restore(const GameQuery& query)
{
    // Only a kind 1 query carries date values; any other kind keeps the defaults.
    if (query.Kind != 1)
        return;
    const int recordMode = query.IntAt(0);
    // A stored mode outside 0 to 2 leaves the choice with no selection.
    mode->SetSelection(recordMode >= 0 && recordMode < 3 ? recordMode : wxNOT_FOUND);
    if (recordMode == 1) {
        // The two dates are read from the query at 4 and 8 and shown as plain decimal numbers.
        fromDate->ChangeValue(platform::FormatText<char>("%d", {query.IntAt(4)}));
        toDate->ChangeValue(platform::FormatText<char>("%d", {query.IntAt(8)}));
    }
    EnableDates();
}

void CDateRangePage::TakeValues(GameQuery& query)
{
    // DateQueryValues turns the mode and the two typed texts into the new query.
    query = DateQueryValues(query, mode->GetSelection(), fromDate->GetValue().ToStdWstring(),
                            toDate->GetValue().ToStdWstring());
}

// ---------------------------------------------------------------------------------------------
// Letter bar (190)

CLetterBar::CLetterBar(wxWindow* parent, std::function<void()> picked) : wxPanel(parent, IDD_LETTER_BAR)
{
    auto* sizer = new wxWrapSizer(wxHORIZONTAL);
    // Each button remembers the value it sets in letter: 0 for the "all" button, or the letter
    // itself.
    auto add = [&](int id, const wxString& text, char value) {
        auto* button = new wxButton(this, id, text, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        button->Bind(wxEVT_BUTTON, [this, value, picked](wxCommandEvent&) {
            letter = value;
            // The player page hears of it once this click is over.
            CallAfter(picked);
        });
        sizer->Add(button, 0, wxRIGHT | wxBOTTOM, 2);
    };
    add(IDC_LETTER_ALL, DialogText(IDD_LETTER_BAR, IDC_LETTER_ALL, L"所有"), 0);
    for (char c = 'A'; c <= 'Z'; ++c)
        add(c == 'A' ? IDC_LETTER_A : IDC_LETTER_B + (c - 'B'), wxString(c), c);
    SetSizer(sizer);
}

// ---------------------------------------------------------------------------------------------
// Player page (184)

CPlayerSearchPage::CPlayerSearchPage(wxWindow* parent, CLibSearchDlg* owner)
    : CSearchPage(parent, IDD_PLAYER_PAGE, owner)
{
    nation = new wxChoice(this, 1013);
    sex = MakeChoice(this, 1014, kSexes);
    // Picking a letter re-runs the player query through the callback.
    letters = new CLetterBar(this, [this] { RunPlayerQuery(); });
    players = new CPlayerList(this, 1000);
    side = MakeChoice(this, 1015, kSides);
    result = MakeChoice(this, 1016, kResults);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(Label(this, IDD_PLAYER_PAGE, 1013, L"国家/地区:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    top->Add(nation, 1, wxRIGHT, 12);
    top->Add(Label(this, IDD_PLAYER_PAGE, 1014, L"性别:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    top->Add(sex, 1);
    auto* name = new wxBoxSizer(wxHORIZONTAL);
    name->Add(Label(this, IDD_PLAYER_PAGE, 1011, L"名称:"), 0, wxTOP | wxRIGHT, 4);
    name->Add(letters, 1, wxEXPAND);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(Label(this, IDD_PLAYER_PAGE, 1015, L"角色:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    bottom->Add(side, 1, wxRIGHT, 12);
    bottom->Add(Label(this, IDD_PLAYER_PAGE, 1016, L"结果:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    bottom->Add(result, 1);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 0, wxEXPAND | wxALL, 4);
    sizer->Add(name, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
    sizer->Add(players, 1, wxEXPAND | wxALL, 4);
    sizer->Add(bottom, 0, wxEXPAND | wxALL, 4);
    SetSizer(sizer);

    // Nation and sex filter the player list at once; side and result are read only by TakeValues.
    nation->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { RunPlayerQuery(); });
    sex->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { RunPlayerQuery(); });
}

void CPlayerSearchPage::Start(const GameQuery& query)
{
    // nations runs parallel to the choice rows, shifted by one because row 0 is "all".
    nations.clear();
    owner->Library().ListNations(nations);
    nation->Clear();
    nation->Append("all");
    for (const std::string& text : nations)
        nation->Append(LibraryText(text));
    for (wxChoice* choice : {nation, sex, side, result})
        choice->SetSelection(0);
    // The query runs before Restore so that the list already holds the rows Restore searches for
    // the saved name.
    RunPlayerQuery();
    Restore(query);
}

void CPlayerSearchPage::RunPlayerQuery()
{
    const int row = nation->GetSelection();
    // Row 0, no selection, or an out-of-range row means "all"; row 3 picks nations[2].
    const std::string chosenNation = row >= 1 && row <= static_cast<int>(nations.size())
                                         ? nations[static_cast<std::size_t>(row - 1)]
                                         : std::string("all");
    ::RunPlayerQuery(owner->Library(), sex->GetSelection(), chosenNation, letters->Letter(), players->Rows());
    players->PostSetCount();
    players->Refresh();
}

void CPlayerSearchPage::Restore(const GameQuery& query)
{
    if (query.Kind != 2)
        return;
    side->SetSelection(query.IntAt(0) >= 0 && query.IntAt(0) < 3 ? query.IntAt(0) : wxNOT_FOUND);
    result->SetSelection(query.IntAt(4) >= 0 && query.IntAt(4) < 5 ? query.IntAt(4) : wxNOT_FOUND);
    // The saved player name is the text field at 8.
    const std::string name = query.TextAt(8, GameQuery::kTextField);
    const CPlayerRows& rows = players->Rows();
    for (int i = 0; i < rows.RowCount(); ++i) {
        // RowAt maps a display position to the row index in the row set.
        if (name == rows.Row(rows.RowAt(i)).Name) {
            // The item count is set at once so that item i exists in the list before it is
            // selected and scrolled into view.
            players->SetItemCount(rows.RowCount());
            players->SetItemState(i, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED,
                                  wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
            players->EnsureVisible(i);
            break;
        }
    }
}

void CPlayerSearchPage::TakeValues(GameQuery& query)
{
    const long position = GetFirstSelectedItem(*players);
    const int row = players->RowAt(position);
    // When the position maps to a negative row, no player is passed and the query is built without
    // one.
    const PlayerRecord* chosen = row >= 0 ? &players->Rows().Row(row) : nullptr;
    query = PlayerQueryValues(query, chosen, side->GetSelection(), result->GetSelection());
}

// ---------------------------------------------------------------------------------------------
// Event page (185)

CEventPage::CEventPage(wxWindow* parent, CLibSearchDlg* owner) : CSearchPage(parent, IDD_EVENT_PAGE, owner)
{
    list = new wxListBox(this, 1000);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list, 1, wxEXPAND | wxALL, 4);
    SetSizer(sizer);
}

void CEventPage::Start(const GameQuery& query)
{
    events.clear();
    // events runs parallel to the list box rows, so a selection index picks its stored name
    // directly.
    owner->Library().ListEvents(events);
    wxArrayString shown;
    for (const std::string& event : events)
        shown.Add(LibraryText(event));
    list->Set(shown);
    Restore(query);
}

void CEventPage::Restore(const GameQuery& query)
{
    if (query.Kind != 3)
        return;
    const std::string event = query.TextAt(0, GameQuery::kTextField);
    // The first event with the saved name is selected; when none matches, the list keeps no
    // selection.
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i] == event) {
            list->SetSelection(static_cast<int>(i));
            break;
        }
    }
}

void CEventPage::TakeValues(GameQuery& query)
{
    // No event chosen: an empty name, which finds the games without an event.
    const int row = list->GetSelection();
    query = GameQuery::ByEvent(row >= 0 && row < static_cast<int>(events.size()) ? events[static_cast<std::size_t>(row)]
                                                                                 : std::string());
}

// ---------------------------------------------------------------------------------------------
// Category page (186)

CCategoryPage::CCategoryPage(wxWindow* parent, CLibSearchDlg* owner) : CSearchPage(parent, IDD_CATEGORY_PAGE, owner)
{
    groups = new wxListBox(this, 1000);
    blocks = new wxListBox(this, 1001);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(Label(this, IDD_CATEGORY_PAGE, 1000, L"组别:"), 0, wxBOTTOM, 4);
    left->Add(groups, 1, wxEXPAND);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(Label(this, IDD_CATEGORY_PAGE, 1001, L"板块:"), 0, wxBOTTOM, 4);
    right->Add(blocks, 1, wxEXPAND);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(left, 1, wxEXPAND | wxALL, 4);
    sizer->Add(right, 1, wxEXPAND | wxALL, 4);
    SetSizer(sizer);
    groups->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { FillBlocks(); });
}

void CCategoryPage::Start(const GameQuery& query)
{
    dataRoot = DataRoot();
    const ListDisplay display = CurrentListDisplay();
    // Display names depend on the language and on BIG5 versus GB; NameOf later maps a shown name
    // back to the stored one.
    names.Load(dataRoot, display.language, display.big5);
    wxArrayString shown;
    for (const std::string& group : ListCategoryGroups(dataRoot))
        shown.Add(wxString(names.DisplayName(group)));
    groups->Set(shown);
    // The first group is selected so that FillBlocks has a group to list.
    if (!shown.empty())
        groups->SetSelection(0);
    FillBlocks();
    Restore(query);
}

void CCategoryPage::FillBlocks()
{
    wxArrayString shown;
    const int row = groups->GetSelection();
    if (row >= 0) {
        // The shown group name is mapped back to its stored name before its blocks are listed.
        const std::string group = names.NameOf(groups->GetString(static_cast<unsigned>(row)).ToStdWstring());
        for (const std::string& block : ListCategoryBlocks(dataRoot, group))
            shown.Add(wxString(names.DisplayName(block)));
    }
    blocks->Set(shown);
    if (!shown.empty())
        blocks->SetSelection(0);
}

void CCategoryPage::Restore(const GameQuery& query)
{
    if (query.Kind != 4)
        return;
    auto select = [this](wxListBox* list, const std::string& name) {
        for (unsigned i = 0; i < list->GetCount(); ++i) {
            if (names.NameOf(list->GetString(i).ToStdWstring()) == name) {
                list->SetSelection(static_cast<int>(i));
                return true;
            }
        }
        return false;
    };
    // The group is chosen first and the blocks are refilled for it, so the saved block is searched
    // in that group's list.
    if (select(groups, query.TextAt(0, GameQuery::kTextField)))
        FillBlocks();
    select(blocks, query.TextAt(GameQuery::kTextField, GameQuery::kTextField));
}

void CCategoryPage::TakeValues(GameQuery& query)
{
    const int group = groups->GetSelection();
    const int block = blocks->GetSelection();
    // With either list empty or unselected, the query gets empty group and block names.
    if (group < 0 || block < 0) {
        query = GameQuery::ByBlock("", "");
        return;
    }
    query = GameQuery::ByBlock(names.NameOf(groups->GetString(static_cast<unsigned>(group)).ToStdWstring()),
                               names.NameOf(blocks->GetString(static_cast<unsigned>(block)).ToStdWstring()));
}

// ---------------------------------------------------------------------------------------------
// SQL page (191)

CSqlPage::CSqlPage(wxWindow* parent, CLibSearchDlg* owner) : CSearchPage(parent, IDD_SQL_PAGE, owner)
{
    combo = new wxComboBox(this, 1013);
    text = new wxTextCtrl(this, 1005, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(Label(this, IDD_SQL_PAGE, 1013, L"SQL:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    top->Add(combo, 1);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 0, wxEXPAND | wxALL, 2);
    sizer->Add(text, 1, wxEXPAND | wxALL, 2);
    SetSizer(sizer);
}

void CSqlPage::Start(const GameQuery& query)
{
    text->ChangeValue(wxString(SampleSql(UiLanguage)));
    Restore(query);
}

void CSqlPage::Restore(const GameQuery& query)
{
    // The stored SQL is GB bytes and is converted to wide text for the control.
    if (query.Kind == 5)
        text->ChangeValue(wxString(platform::BytesToWide(query.TextAt(0, GameQuery::kBodySize), kGbCodePage)));
}

void CSqlPage::TakeValues(GameQuery& query)
{
    // The library's texts are GB: the typed text is run in that code page.
    query = GameQuery::BySql(platform::WideToBytes(text->GetValue().ToStdWstring(), kGbCodePage));
}

// ---------------------------------------------------------------------------------------------
// Search panel (189)

CSearchPanel::CSearchPanel(wxWindow* parent, CLibSearchDlg* owner) : wxPanel(parent, IDD_SEARCH_PANEL)
{
    // Built-in captions, one per kind: index i serves kind i + 1.
    static constexpr const wchar_t* kButtonTexts[] = {L"日期检索", L"棋手检索", L"赛事检索", L"分类检索", L"SQL检索"};
    auto* column = new wxBoxSizer(wxVERTICAL);
    for (int i = 0; i < 5; ++i) {
        const int id = kKindButtonIds[static_cast<std::size_t>(i)];
        auto* button = new wxToggleButton(this, id, DialogText(IDD_SEARCH_PANEL, id, kButtonTexts[i]));
        // Toggling any button selects its kind, and SelectKind sets every button's state so that
        // only that one stays down.
        button->Bind(wxEVT_TOGGLEBUTTON, [this, i](wxCommandEvent&) { SelectKind(i + 1); });
        buttons[static_cast<std::size_t>(i)] = button;
        column->Add(button, 0, wxEXPAND | wxBOTTOM, 4);
    }
    book = new wxSimplebook(this, 1011);
    pages = {new CDateRangePage(book, owner), new CPlayerSearchPage(book, owner), new CEventPage(book, owner),
             new CCategoryPage(book, owner), new CSqlPage(book, owner)};
    // Pages are added in kind order, so page index is kind - 1.
    for (CSearchPage* page : pages)
        book->AddPage(page, wxEmptyString);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(column, 0, wxALL, 4);
    sizer->Add(new wxStaticLine(this, IDC_KIND_SEPARATOR, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0,
               wxEXPAND | wxTOP | wxBOTTOM, 3);
    sizer->Add(book, 1, wxEXPAND | wxALL, 4);
    SetSizer(sizer);
}

void CSearchPanel::Start(const GameQuery& query)
{
    SkinWindow(this, "Dialog");
    // The order in which the pages are made.
    for (int pageKind : {4, 1, 3, 2, 5})
        Page(pageKind).Start(query);
    // A saved kind of 2 to 5 opens its page; 1 or any other value opens the date page.
    SelectKind(query.Kind >= 2 && query.Kind <= 5 ? query.Kind : 1);
}

void CSearchPanel::SelectKind(int newKind)
{
    // Kinds outside 1 to 5 are ignored and the current page stays.
    if (newKind < 1 || newKind > 5)
        return;
    kind = newKind;
    for (int i = 0; i < 5; ++i)
        buttons[static_cast<std::size_t>(i)]->SetValue(i + 1 == kind);
    // ChangeSelection raises no page-changed event.
    book->ChangeSelection(static_cast<std::size_t>(kind - 1));
}

void CSearchPanel::TakeValues(GameQuery& query)
{
    // The kind is set first, then the matching page writes its values.
    query.Kind = kind;
    Page(kind).TakeValues(query);
}

// ---------------------------------------------------------------------------------------------
// Result page (187)

CResultListPage::CResultListPage(wxWindow* parent, CLibSearchDlg* owner) : wxPanel(parent, IDD_RESULT_PAGE)
{
    list = new CGameList(this, 1000);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* exportButton =
        new wxButton(this, IDC_EXPORT_BLOCK, DialogText(IDD_RESULT_PAGE, IDC_EXPORT_BLOCK, L"导出到板块"));
    buttons->Add(exportButton, 0, wxRIGHT, 4);
    // Import and delete do nothing.
    buttons->Add(new wxButton(this, IDC_IMPORT_BLOCK, DialogText(IDD_RESULT_PAGE, IDC_IMPORT_BLOCK, L"从板块中导入")),
                 0, wxRIGHT, 4);
    buttons->Add(new wxButton(this, IDC_DELETE_ROW, DialogText(IDD_RESULT_PAGE, IDC_DELETE_ROW, L"删除当前行")));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list, 1, wxEXPAND | wxALL, 2);
    sizer->Add(buttons, 0, wxALL, 2);
    SetSizer(sizer);
    exportButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnExport(); });
    // A double-click on a game is OK; it reaches the dialog once the click is over.
    list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [owner](wxListEvent&) {
        owner->CallAfter([owner] {
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            owner->GetEventHandler()->ProcessEvent(ok);
        });
    });
}

void ExportGameList(const CGoFileRows& rows)
{
    FilePrompt prompt;
    prompt.filter = L"text Files (*.txt)|*.txt||";
    prompt.overwritePrompt = true;
    // Nothing is chosen when the prompt is cancelled, and then nothing is written.
    const std::optional<std::wstring> chosen = UiPort().PromptSave(prompt);
    if (!chosen)
        return;
    std::wstring path = *chosen;
    // .txt is added only when the file name part has no dot: "/a.b/games" becomes
    // "/a.b/games.txt", while "games.old" stays as it is.
    const std::size_t name = path.find_last_of(L"/\\");
    if (path.find(L'.', name == std::wstring::npos ? 0 : name + 1) == std::wstring::npos)
        path += L".txt";
    // When writing fails, the message names the full path that was tried.
    if (!ExportGameIds(rows, platform::utf::WideToUtf8(path)))
        UiPort().MessageBox(platform::FormatWide(kExportFailed.Get().ToStdWstring(), {std::wstring_view(path)}),
                            MB_OK | MB_ICONERROR, 0);
}

void CResultListPage::OnExport()
{
    ExportGameList(list->Rows());
}

// ---------------------------------------------------------------------------------------------
// The dialog (145)

CLibSearchDlg::CLibSearchDlg(wxWindow* parent, CGameLibrary* library)
    : wxDialog(parent, IDD_LIB_SEARCH, DialogText(IDD_LIB_SEARCH, 0, L"检索棋谱库:"), wxDefaultPosition,
               wxSize(820, 560), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      library(library ? library : &theGameLibrary)
{
    tabs = new wxNotebook(this, IDC_SEARCH_TABS);
    resultPage = new CResultListPage(tabs, this);
    panel = new CSearchPanel(tabs, this);
    // Tab 0 is the result list and tab 1 the search panel; ShowTab and the page-change handler
    // rely on this order.
    tabs->AddPage(resultPage, kTabs[0].Get());
    tabs->AddPage(panel, kTabs[1].Get());
    auto* buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(new wxButton(this, wxID_OK, DialogText(IDD_LIB_SEARCH, IDOK, L"确定")));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, DialogText(IDD_LIB_SEARCH, IDCANCEL, L"取消")));
    buttons->Realize();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(tabs, 1, wxEXPAND | wxALL, 6);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizer(sizer);

    Bind(wxEVT_INIT_DIALOG, &CLibSearchDlg::OnInitDialog, this);
    Bind(wxEVT_BUTTON, &CLibSearchDlg::OnOK, this, wxID_OK);
    // Only a change to the result tab applies the panel; ChangeSelection calls raise no such
    // event.
    tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        if (event.GetEventObject() == tabs && event.GetSelection() == 0)
            ApplyPanel();
    });
}

CGameList& CLibSearchDlg::ResultList() const
{
    return resultPage->List();
}

void CLibSearchDlg::OnInitDialog(wxInitDialogEvent&)
{
    SkinWindow(this, "Dialog");
    // The busy cursor stays while every page loads its lists and any query runs.
    wxBusyCursor wait;
    panel->Start(query);
    ResultList().Rows().SetRows(rows);
    ShowRows();
    tabs->ChangeSelection(0);
    // Rows handed in by the caller are kept as they are; only an empty list runs the query.
    if (ResultList().Rows().RowCount() == 0)
        RunQuery();
}

void CLibSearchDlg::ShowRows()
{
    CGameList& list = ResultList();
    // The rows are sorted before the item count is set, so the list shows them in display order.
    list.Rows().Sort();
    list.SetItemCount(list.Rows().RowCount());
    list.Refresh();
}

void CLibSearchDlg::RunQuery()
{
    ++queryCount;
    library->QueryRows(query, rows);
    CGameList& list = ResultList();
    list.Rows().SetRows(rows);
    ShowRows();
    if (list.Rows().RowCount() > 0) {
        // The first row gets focus but is not selected.
        list.SetItemState(0, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
        list.SetFocus();
    }
}

void CLibSearchDlg::ShowTab(int tab)
{
    // Tab 1 only shows the panel; tab 0 or any other value shows the results and applies the
    // panel.
    if (tab == 1) {
        tabs->ChangeSelection(1);
        return;
    }
    tabs->ChangeSelection(0);
    ApplyPanel();
}

bool CLibSearchDlg::ApplyPanel()
{
    const GameQuery before = query;
    panel->TakeValues(query);
    // An unchanged query returns false without querying again, so the rows and any selection stay.
    if (SameQuery(before, query))
        return false;
    RunQuery();
    return true;
}

void CLibSearchDlg::OnOK(wxCommandEvent&)
{
    // Picks up panel edits made while OK is pressed from the search tab.
    ApplyPanel();
    const CGameList& list = ResultList();
    long position = GetFirstSelectedItem(list);
    // With nothing selected the first displayed row is taken; an empty list leaves chosenId as it
    // was.
    if (position < 0 && list.Rows().RowCount() > 0)
        position = 0;
    if (const int row = list.RowAt(position); row >= 0)
        chosenId = list.Rows().Row(row).ID;
    EndModal(wxID_OK);
}

void CLibSearchDlg::TakeResult(LibrarySearchValues& values)
{
    values.query = query;
    values.chosenId = chosenId;
    // The rows go out in display order, and the count is then zeroed so the list shows no rows it
    // no longer holds.
    ResultList().Rows().TakeRowsInDisplayOrder(values.rows);
    ResultList().SetItemCount(0);
}

bool RunLibrarySearch(wxWindow* parent, LibrarySearchValues& values)
{
    CLibSearchDlg dialog(parent);
    dialog.query = values.query;
    dialog.chosenId = values.chosenId;
    CopyGoFileRowList(dialog.rows, values.rows);
    // On cancel the caller's values are left untouched.
    if (dialog.ShowModal() != wxID_OK)
        return false;
    dialog.TakeResult(values);
    return true;
}
