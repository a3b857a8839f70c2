/*
 * Builds the new-game dialog and the rules dialog for an open game. The new-game dialog holds the
 * rule, komi, handicap, board size and one CPlayerPanel per side. Each panel runs its own data
 * exchange over its own fields, separate from the dialog's. CGameSetupDlg fills the panel fields
 * in OnInitDialog, and on OK it checks its own fields, then whether the handicap fits the board,
 * then both panels. A rule change relabels the komi and resets it to the rule's komi. CRulesDlg
 * keeps the loaded komi until the user picks another rule.
 */
#include "study/shell/game_setup_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/text_format.h"
#include "platform/text_toolkit.h"
#include "study/data/app/helper_strings.h"
#include "study/data/app/message_by_id.h"
#include "study/data/app/settings_files.h"
#include "study/shell/logic/setup_dialog_texts.h"
#include "study/shell/logic/setup_rules.h"
#include "study/shell/setup_dialog_support.h"

namespace {

// Reads the text from the helper string table.
wxString StringById(std::uint32_t id)
{
    return wxString(HelperStrings().Get(id));
}

// The width is given in DIPs and scaled for the parent's display.
wxTextCtrl* NumberEdit(wxWindow* parent, int id, int width = 60)
{
    return new wxTextCtrl(parent, id, wxString(), wxDefaultPosition, wxSize(parent->FromDIP(width), -1));
}

// An edit with its up-down button, side by side.
wxSizer* SpinEdit(wxWindow* parent, int editId, int spinId, int min, int max)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* edit = NumberEdit(parent, editId);
    auto* spin = new wxSpinButton(parent, spinId, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
    // The spin button's range is min to max, paired with the edit beside it.
    PairSpinWithEdit(spin, edit, min, max);
    row->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
    return row;
}

wxStaticText* Label(wxWindow* parent, int dialogId, int textId, int id = wxID_STATIC)
{
    return new wxStaticText(parent, id, DialogLabel(dialogId, textId));
}

// The ids are appended in order, so the choice index that RuleChangeFor receives is the position
// in this list.
void FillRules(wxChoice* rules, std::initializer_list<std::uint32_t> ids)
{
    for (const std::uint32_t id : ids)
        rules->Append(StringById(id));
}

// The rule's komi into the komi edit, as the data exchange writes numbers.
void ShowKomi(wxWindow& dialog, int komiId, double komi)
{
    // Loading just this one field prints the komi in the same number format that DoDataExchange
    // uses, and no other control is touched.
    DataExchange dx(dialog, false);
    dx.Real(komiId, komi);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CPlayerPanel

CPlayerPanel::CPlayerPanel(wxWindow* parent, wxWindowID id) : wxPanel(parent, id)
{
    constexpr int T = kTemplateId;
    auto* type = new wxChoice(this, kTypeId);
    // Two columns: a label, then its control.
    auto* top = new wxFlexGridSizer(2, wxSize(FromDIP(6), FromDIP(4)));
    top->Add(Label(this, T, kTypeId), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(type, 0, wxEXPAND);
    top->Add(Label(this, T, kNameLabelId, kNameLabelId), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(new wxTextCtrl(this, kNameId, wxString(), wxDefaultPosition, wxSize(FromDIP(180), -1)), 0, wxEXPAND);

    auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
    pathRow->Add(new wxTextCtrl(this, kPathId), 1, wxALIGN_CENTER_VERTICAL);
    // The program is typed in; the button has nothing to do.
    auto* browse =
        new wxButton(this, kBrowseId, DialogLabel(T, kBrowseId), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    // The handler swallows the click by not calling Skip. The command event therefore never
    // travels up to the dialog, where the board size menu button has the same id.
    browse->Bind(wxEVT_BUTTON, [](wxCommandEvent&) {});
    pathRow->Add(browse, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, FromDIP(4));

    auto* levelRow = new wxBoxSizer(wxHORIZONTAL);
    levelRow->Add(Label(this, T, kLevelLabelId, kLevelLabelId), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    levelRow->Add(SpinEdit(this, kLevelId, kLevelSpinId, kMinEngineLevel, kMaxEngineLevel), 0, wxALIGN_CENTER_VERTICAL);
    levelRow->AddStretchSpacer();
    levelRow->Add(new wxCheckBox(this, kUseBookId, DialogLabel(T, kUseBookId)), 0, wxALIGN_CENTER_VERTICAL | wxLEFT,
                  FromDIP(12));

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(top, 0, wxEXPAND | wxBOTTOM, FromDIP(6));
    column->Add(Label(this, T, kEngineLabelId, kEngineLabelId), 0, wxBOTTOM, FromDIP(4));
    column->Add(pathRow, 0, wxEXPAND | wxBOTTOM, FromDIP(4));
    column->Add(levelRow, 0, wxEXPAND);
    SetSizer(column);

    type->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnTypeChanged(); });
}

void CPlayerPanel::DoDataExchange(DataExchange& dx)
{
    // The name is limited to kMaxPlayerNameChars, and the path has no limit.
    ExchangeChoice(dx, *this, kTypeId, typeIndex);
    dx.Text(kNameId, name, kMaxPlayerNameChars);
    dx.Text(kPathId, path);
    // When saving a human, bad or out-of-range level text leaves level unchanged without a
    // message. For example, 99 above kMaxEngineLevel keeps the old value. Every other case,
    // loading or saving an engine, goes through dx.Int, which enforces the range.
    if (dx.IsSaving() && typeIndex == 0) {
        // A human's level is hidden: it is carried when it reads, never refused.
        auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(kLevelId));
        const auto typed = edit ? platform::ReadWholeInteger(edit->GetValue().ToStdWstring()) : std::nullopt;
        if (typed && *typed >= kMinEngineLevel && *typed <= kMaxEngineLevel)
            level = static_cast<int>(*typed);
    } else {
        dx.Int(kLevelId, level, kMinEngineLevel, kMaxEngineLevel);
    }
    ExchangeFlag(dx, *this, kUseBookId, useBook);
}

// The panel is not a CDialog, so it runs its own exchange. It returns false if any field fails.
bool CPlayerPanel::UpdateData(bool save)
{
    DataExchange dx(*this, save);
    DoDataExchange(dx);
    return !dx.Failed();
}

// Called by the setup dialog, not by wx. The type rows are refilled before the fields load so that
// typeIndex has a row to select.
void CPlayerPanel::OnInitDialog()
{
    SkinDialog(*this);
    auto* type = static_cast<wxChoice*>(FindWindow(kTypeId));
    type->Clear();
    for (const std::wstring& row : PlayerTypeRows(UiLanguage))
        type->Append(wxString(row));
    UpdateData(false);
    ShowEngineControls();
}

void CPlayerPanel::OnTypeChanged()
{
    // Reads only the type choice, so half-typed values elsewhere raise no message.
    typeIndex = static_cast<wxChoice*>(FindWindow(kTypeId))->GetSelection();
    ShowEngineControls();
}

void CPlayerPanel::ShowEngineControls()
{
    // Type index 0 is the human; any other index shows the engine controls.
    const bool engine = typeIndex != 0;
    for (const int id : {kEngineLabelId, kPathId, kBrowseId, kLevelLabelId, kLevelId, kLevelSpinId, kUseBookId})
        if (wxWindow* control = FindWindow(id))
            control->Show(engine);
    // The panel takes the height of what it shows, and the dialog around it follows.
    InvalidateBestSize();
    Layout();
    // SetSizeHints recomputes the dialog's minimum size and fits it around the panel's new height.
    if (wxWindow* top = wxGetTopLevelParent(this); top && top->GetSizer())
        top->GetSizer()->SetSizeHints(top);
}

// ---------------------------------------------------------------------------------------------
// CGameSetupDlg

CGameSetupDlg::CGameSetupDlg(wxWindow* parent) : CDialog(parent, kTemplateId, DialogLabel(kTemplateId, 0))
{
    constexpr int T = kTemplateId;
    const int gap = FromDIP(6);
    auto* rule = new wxChoice(this, kRuleId);
    // Four columns. The rule and komi pairs make the first row, and the handicap with the blind
    // box make the second.
    auto* grid = new wxFlexGridSizer(4, wxSize(gap, gap));
    grid->Add(Label(this, T, kRuleId), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(rule, 0, wxEXPAND);
    // The label keeps its own id so a rule change can relabel it.
    grid->Add(new wxStaticText(this, kKomiLabelId, StringById(kIdsKomiStones)), 0, wxALIGN_CENTER_VERTICAL | wxLEFT,
              gap * 2);
    grid->Add(NumberEdit(this, kKomiId), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(Label(this, T, kHandicapId), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(SpinEdit(this, kHandicapId, kHandicapSpinId, kMinHandicap, kMaxHandicap), 0, wxALIGN_CENTER_VERTICAL);
    // Blind games are in the template but not offered.
    auto* blindBox = new wxCheckBox(this, kBlindId, DialogLabel(T, kBlindId));
    // Still created, so DoDataExchange keeps exchanging blind through kBlindId.
    blindBox->Hide();
    blindBox->Disable();
    grid->Add(blindBox, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap * 2);
    // Fills the fourth cell, so the board size starts a new grid row.
    grid->AddSpacer(0);
    grid->Add(Label(this, T, kBoardSizeId), 0, wxALIGN_CENTER_VERTICAL);
    auto* sizeRow = new wxBoxSizer(wxHORIZONTAL);
    sizeRow->Add(SpinEdit(this, kBoardSizeId, kBoardSizeSpinId, kMinSetupBoardSize, kMaxSetupBoardSize), 0,
                 wxALIGN_CENTER_VERTICAL);
    // Created before the panels, whose browse button has the same id.
    auto* sizeMenu = new wxButton(this, kBoardSizeMenuId, DialogLabel(T, kBoardSizeMenuId), wxDefaultPosition,
                                  wxDefaultSize, wxBU_EXACTFIT);
    sizeRow->Add(sizeMenu, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, gap);
    grid->Add(sizeRow, 0, wxALIGN_CENTER_VERTICAL);

    auto* swap = new wxButton(this, kSwapId, DialogLabel(T, kSwapId));
    // Each panel takes the place (and the id) of its side's frame in the template.
    auto* blackBox = new wxStaticBoxSizer(wxVERTICAL, this, DialogLabel(T, kBlackPanelId));
    // The panel is a child of the static box window and takes the side frame's id.
    black = new CPlayerPanel(blackBox->GetStaticBox(), kBlackPanelId);
    blackBox->Add(black, 1, wxEXPAND | wxALL, gap);
    auto* whiteBox = new wxStaticBoxSizer(wxVERTICAL, this, DialogLabel(T, kWhitePanelId));
    white = new CPlayerPanel(whiteBox->GetStaticBox(), kWhitePanelId);
    whiteBox->Add(white, 1, wxEXPAND | wxALL, gap);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxALL, gap * 2);
    column->Add(blackBox, 0, wxEXPAND | wxLEFT | wxRIGHT, gap * 2);
    column->Add(Label(this, T, 9001), 0, wxALIGN_CENTER | wxALL, gap);
    column->Add(whiteBox, 0, wxEXPAND | wxLEFT | wxRIGHT, gap * 2);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(swap, 0, wxALIGN_CENTER_VERTICAL);
    bottom->AddStretchSpacer();
    bottom->Add(CreateOkCancel(*this, T), 0, wxALIGN_CENTER_VERTICAL);
    column->Add(bottom, 0, wxEXPAND | wxALL, gap * 2);
    SetSizerAndFit(column);

    rule->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnRuleChanged(); });
    swap->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSwapPlayers(); });
    sizeMenu->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBoardSizeMenu(); });
    // Returns the chosen command id, or wxID_NONE when the menu is dismissed.
    popupMenu = [this](wxMenu& menu, const wxPoint& at) { return GetPopupMenuSelectionFromUser(menu, at); };
}

void CGameSetupDlg::DoDataExchange(DataExchange& dx)
{
    ExchangeChoice(dx, *this, kRuleId, ruleIndex);
    dx.Real(kKomiId, komi);
    dx.Int(kHandicapId, handicap, kMinHandicap, kMaxHandicap);
    ExchangeFlag(dx, *this, kBlindId, blind);
    // The label promises 5..19; GNU Go refuses larger boards and the play controller smaller ones.
    dx.Int(kBoardSizeId, boardSize, kMinSetupBoardSize, kMaxSetupBoardSize);
}

void CGameSetupDlg::OnInitDialog()
{
    SkinDialog(*this);
    auto* rule = static_cast<wxChoice*>(FindWindow(kRuleId));
    rule->Clear();
    FillRules(rule, {kIdsChineseRule, kIdsJapaneseRule});
    UpdateData(false);
    // Runs after loading, so the rule's komi replaces any komi set before the dialog was shown.
    OnRuleChanged();

    // Both sides are set up before the panels load them: black as an engine at level 1, white as a
    // human. Both get the default engine path, so white already has a path if switched to an
    // engine.
    const std::wstring enginePath = kDefaultEnginePath;
    black->typeIndex = 1;
    black->name = HelperStrings().Get(kIdsBlackPlayerName);
    black->useBook = 1;
    black->path = enginePath;
    black->level = 1;
    white->typeIndex = 0;
    white->name = HelperStrings().Get(kIdsWhitePlayerName);
    white->useBook = 1;
    white->path = enginePath;
    white->level = 1;
    // Any panel fields the caller set beforehand are overwritten above, and then loaded into the
    // controls.
    black->OnInitDialog();
    white->OnInitDialog();
}

void CGameSetupDlg::OnRuleChanged()
{
    // Only the rule is read: a half-typed number elsewhere is no reason for a message here.
    ruleIndex = static_cast<wxChoice*>(FindWindow(kRuleId))->GetSelection();
    const RuleChange change = RuleChangeFor(ruleIndex);
    FindWindow(kKomiLabelId)->SetLabel(StringById(change.komiLabelId));
    komi = change.komi;
    ShowKomi(*this, kKomiId, komi);
}

void CGameSetupDlg::OnSwapPlayers()
{
    // Both panels are read first. If either fails, for example an engine level out of range,
    // nothing is swapped.
    if (!black->UpdateData(true) || !white->UpdateData(true))
        return;
    std::swap(black->typeIndex, white->typeIndex);
    std::swap(black->name, white->name);
    std::swap(black->useBook, white->useBook);
    std::swap(black->path, white->path);
    std::swap(black->level, white->level);
    // The swapped fields are loaded back, and each panel shows or hides its engine controls for
    // its new type.
    for (CPlayerPanel* panel : {black, white}) {
        panel->UpdateData(false);
        panel->ShowEngineControls();
    }
}

void CGameSetupDlg::OnBoardSizeMenu()
{
    wxMenu menu;
    for (int command = kFirstBoardSizeCommand; command <= kLastBoardSizeCommand; ++command) {
        // The ids lie above wx's check for new items; GTK keeps no id of its own, so the item
        // takes it after construction.
        auto* item = new wxMenuItem(&menu, 0, wxString(BoardSizeMenuText(command)));
        item->SetId(command);
        menu.Append(item);
    }
    // FindWindow returns the first match in creation order. That is this button, not a panel's
    // browse button with the same id.
    const wxWindow* button = FindWindow(kBoardSizeMenuId);
    const wxRect at = button->GetRect();
    // GetRect is relative to the dialog, so the menu opens just under the button's lower left
    // corner.
    const int size = BoardSizeForCommand(popupMenu(menu, wxPoint(at.GetLeft(), at.GetBottom() + 2)));
    // Any result that BoardSizeForCommand maps to 0, such as a dismissed menu, leaves the size as
    // it was.
    if (size == 0)
        return;
    boardSize = size;
    // The field and the edit change together. The size is range-checked again when OK reads it.
    static_cast<wxTextCtrl*>(FindWindow(kBoardSizeId))->SetValue(wxString(platform::FormatWide(L"%d", {size})));
}

void CGameSetupDlg::OnOK()
{
    // The dialog fields come first, because the handicap check needs both the handicap and the
    // board size. Any failure keeps the dialog open.
    if (!Validate() || !UpdateData(true))
        return;
    if (!HandicapFitsBoard(handicap, boardSize)) {
        ShowMessageById(kIdsHandicapBoard);
        return;
    }
    // Panels are read last, and the dialog closes only when every step has passed.
    if (!black->UpdateData(true) || !white->UpdateData(true))
        return;
    EndDialog(wxID_OK);
}

// ---------------------------------------------------------------------------------------------
// CRulesDlg

CRulesDlg::CRulesDlg(wxWindow* parent) : CDialog(parent, kTemplateId, DialogLabel(kTemplateId, 0))
{
    constexpr int T = kTemplateId;
    const int gap = FromDIP(6);
    auto* rule = new wxChoice(this, kRuleId);
    // Two columns: a label, then its control. This dialog has no handicap or board size.
    auto* grid = new wxFlexGridSizer(2, wxSize(gap, gap));
    grid->Add(Label(this, T, kRuleId), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(rule, 0, wxEXPAND);
    grid->Add(new wxStaticText(this, kKomiLabelId, StringById(kIdsKomiStones)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(NumberEdit(this, kKomiId), 0, wxALIGN_CENTER_VERTICAL);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxALL, gap * 2);
    column->Add(new wxCheckBox(this, kSaveAsDefaultId, DialogLabel(T, kSaveAsDefaultId)), 0, wxLEFT | wxRIGHT, gap * 2);
    column->Add(CreateOkCancel(*this, T), 0, wxEXPAND | wxALL, gap * 2);
    SetSizerAndFit(column);
    rule->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnRuleChanged(); });
}

void CRulesDlg::DoDataExchange(DataExchange& dx)
{
    ExchangeChoice(dx, *this, kRuleId, ruleIndex);
    dx.Real(kKomiId, komi);
    ExchangeFlag(dx, *this, kSaveAsDefaultId, saveAsDefault);
}

void CRulesDlg::OnInitDialog()
{
    SkinDialog(*this);
    auto* rule = static_cast<wxChoice*>(FindWindow(kRuleId));
    rule->Clear();
    FillRules(rule, {kIdsChineseRule, kIdsJapaneseRule, kIdsKoreanRule});
    UpdateData(false);
    // The open game's komi stays on show; only the label follows the rule.
    ShowKomiLabel();
}

void CRulesDlg::ShowKomiLabel()
{
    // Relabels only; the komi value itself is left as it is.
    FindWindow(kKomiLabelId)->SetLabel(StringById(RuleChangeFor(ruleIndex).komiLabelId));
}

void CRulesDlg::OnRuleChanged()
{
    ruleIndex = static_cast<wxChoice*>(FindWindow(kRuleId))->GetSelection();
    ShowKomiLabel();
    // Picking a rule replaces any typed komi with that rule's komi.
    komi = RuleChangeFor(ruleIndex).komi;
    ShowKomi(*this, kKomiId, komi);
}
