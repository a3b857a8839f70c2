/*
 * Builds and runs five small dialogs: choosing a training set, going to a move number, entering a
 * board label's text, editing an SQL text, and a notice shown during a download. Each CDialog lays
 * out its controls in the constructor, with labels taken from its template id. DoDataExchange
 * copies values between the controls and the public fields, and OnInitDialog skins the dialog and
 * pushes those fields into the controls. A caller therefore sets the fields before showing the
 * dialog and reads them back after OK. The download notice is a plain wxDialog, and ShowNow makes
 * sure it is painted before the caller starts work that blocks.
 */
#include "study/shell/small_dialogs.h"

#include <utility>

#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/codepage.h"
#include "study/data/app/message_by_id.h"
#include "study/data/app/settings_files.h"
#include "study/shell/logic/small_dialog_rules.h"
#include "study/shell/setup_dialog_support.h"

// ---------------------------------------------------------------------------------------------
// CTrainingSetDlg

CTrainingSetDlg::CTrainingSetDlg(wxWindow* parent, std::string listPath)
    : CDialog(parent, kTemplateId, DialogLabel(kTemplateId, 0), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      listPath_(std::move(listPath))
{
    // Device-independent spacing, so the gap scales with the screen's DPI.
    const int gap = FromDIP(12);
    // The list starts empty, because the list file is read only in OnInitDialog.
    auto* listBox = new wxListBox(this, kListId, wxDefaultPosition, FromDIP(wxSize(320, 240)), 0, nullptr, wxLB_SINGLE);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(listBox, 1, wxEXPAND | wxALL, gap);
    column->Add(CreateOkCancel(*this, kTemplateId), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    SetSizerAndFit(column);
    // A double-click acts as OK; the test expects wxID_OK and the clicked row in `selected`.
    listBox->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnOK(); });
}

void CTrainingSetDlg::DoDataExchange(DataExchange& dx)
{
    auto* listBox = static_cast<wxListBox*>(FindWindow(kListId));
    if (dx.IsSaving()) {
        // GetSelection gives wxNOT_FOUND (-1) when no row is chosen, so an empty list returns -1.
        selected = listBox->GetSelection();
        return;
    }
    // A -1 index, or one past the rows, leaves the list unselected instead of passing an
    // out-of-range index to SetSelection.
    if (selected >= 0 && selected < static_cast<int>(listBox->GetCount()))
        listBox->SetSelection(selected);
}

void CTrainingSetDlg::OnInitDialog()
{
    SkinDialog(*this);
    // The file must be loaded before the rows are built. A missing or empty file gives no rows and
    // no message, as the tests show.
    list.Load(listPath_, UiLanguage);
    // Titles are in the code page of the language they were loaded for.
    const int codePage = UiLanguage == kUiTraditionalChinese ? 950 : 936;
    auto* listBox = static_cast<wxListBox*>(FindWindow(kListId));
    // Clearing first keeps a second initialisation from appending the titles twice.
    listBox->Clear();
    for (const auto& set : list.blocks)
        listBox->Append(wxString(platform::BytesToWide(set->title, codePage)));
    // In the tests, DEFAULT=2 selects row 2, DEFAULT=7 with three sets falls back to row 0, and no
    // sets gives -1.
    selected = TrainingSetSelection(list);
    // Pushes `selected` into the list box through DoDataExchange's loading branch.
    UpdateData(false);
}

// ---------------------------------------------------------------------------------------------
// CGotoMoveDlg

CGotoMoveDlg::CGotoMoveDlg(wxWindow* parent) : CDialog(parent, kTemplateId, DialogLabel(kTemplateId, 0))
{
    const int gap = FromDIP(6);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_STATIC, DialogLabel(kTemplateId, kMoveId)), 0, wxALIGN_CENTER_VERTICAL);
    row->Add(new wxTextCtrl(this, kMoveId, wxString(), wxDefaultPosition, wxSize(FromDIP(90), -1)), 0,
             wxLEFT | wxALIGN_CENTER_VERTICAL, gap);
    auto* quick = new wxBoxSizer(wxHORIZONTAL);
    // One exact-fit button for each id from kFirstQuickId to kLastQuickId. The lambda captures the
    // id, so each button reports its own.
    for (int id = kFirstQuickId; id <= kLastQuickId; ++id) {
        auto* button =
            new wxButton(this, id, DialogLabel(kTemplateId, id), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        button->Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) { OnQuickButton(id); });
        // With gap at 6 dip, the buttons sit 3 dip apart.
        quick->Add(button, 0, wxRIGHT, gap / 2);
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 0, wxALL, gap * 2);
    column->Add(quick, 0, wxLEFT | wxRIGHT, gap * 2);
    column->Add(CreateOkCancel(*this, kTemplateId), 0, wxEXPAND | wxALL, gap * 2);
    SetSizerAndFit(column);
}

void CGotoMoveDlg::DoDataExchange(DataExchange& dx)
{
    // Only 0 to kMaxGotoMove is accepted. The test takes 1000000, while 1000001, -1 and an empty
    // field each raise one message box and keep the dialog open.
    dx.Int(kMoveId, moveNumber, 0, kMaxGotoMove);
}

void CGotoMoveDlg::OnInitDialog()
{
    SkinDialog(*this);
    UpdateData(false);
}

void CGotoMoveDlg::OnQuickButton(int id)
{
    // The test shows the seven buttons giving 1, 50, 100, 150, 200, 250 and 300. A negative result
    // means the id has no number, and the field is left as typed.
    const int number = QuickMoveNumber(id);
    if (number < 0)
        return;
    moveNumber = number;
    // Writes the chosen number into the text field, so a following OK reads it back.
    UpdateData(false);
}

// ---------------------------------------------------------------------------------------------
// CMarkTextDlg

CMarkTextDlg::CMarkTextDlg(wxWindow* parent) : CDialog(parent, kTemplateId, DialogLabel(kTemplateId, 0))
{
    const int gap = FromDIP(12);
    auto* column = new wxBoxSizer(wxVERTICAL);
    // Two lines of label text from the template, under ids 9001 and 9002.
    column->Add(new wxStaticText(this, wxID_STATIC, DialogLabel(kTemplateId, 9001)), 0, wxLEFT | wxRIGHT | wxTOP, gap);
    column->Add(new wxStaticText(this, wxID_STATIC, DialogLabel(kTemplateId, 9002)), 0, wxLEFT | wxRIGHT, gap);
    column->Add(new wxTextCtrl(this, kTextId), 0, wxEXPAND | wxALL, gap);
    column->Add(CreateOkCancel(*this, kTemplateId), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    SetSizerAndFit(column);
}

void CMarkTextDlg::DoDataExchange(DataExchange& dx)
{
    // No character limit on the field: the limit is in bytes of GB text and checked on OK.
    dx.Text(kTextId, text);
    // The length check runs only when saving and only after the text exchange succeeded, so one
    // bad OK shows one message. In the test, four single-byte characters or two Chinese characters
    // (two GB bytes each) pass, and five or three fail.
    if (dx.IsSaving() && !dx.Failed() && !LabelTextFits(text)) {
        ShowMessageById(kIdsTextTooLong);
        // Failing the field keeps the dialog open; the test expects the focus back in the text
        // field.
        dx.FailField(kTextId);
    }
}

void CMarkTextDlg::OnInitDialog()
{
    SkinDialog(*this);
    UpdateData(false);
}

// ---------------------------------------------------------------------------------------------
// CSqlTextDlg

CSqlTextDlg::CSqlTextDlg(wxWindow* parent)
    : CDialog(parent, kTemplateId, DialogLabel(kTemplateId, 0), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    const int gap = FromDIP(12);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_STATIC, DialogLabel(kTemplateId, kSqlId)), 0, wxLEFT | wxRIGHT | wxTOP,
                gap);
    // Proportion 1 together with the resize border lets the multi-line field grow with the dialog.
    column->Add(new wxTextCtrl(this, kSqlId, wxString(), wxDefaultPosition, FromDIP(wxSize(420, 160)), wxTE_MULTILINE),
                1, wxEXPAND | wxALL, gap);
    column->Add(CreateOkCancel(*this, kTemplateId), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    SetSizerAndFit(column);
}

void CSqlTextDlg::DoDataExchange(DataExchange& dx)
{
    dx.Text(kSqlId, sql);
}

void CSqlTextDlg::OnInitDialog()
{
    SkinDialog(*this);
    UpdateData(false);
}

// ---------------------------------------------------------------------------------------------
// CDownloadWaitDlg

CDownloadWaitDlg::CDownloadWaitDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxBORDER_RAISED)
{
    // The dialog has no title and a raised border, giving a bare notice. It is skinned here
    // because a plain wxDialog gets no OnInitDialog call.
    const int gap = FromDIP(16);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, kTextId, DialogLabel(kTemplateId, kTextId)), 0, wxALL, gap);
    SetSizerAndFit(column);
    SkinDialog(*this);
}

void CDownloadWaitDlg::ShowNow()
{
    // The download blocks this thread: the notice must be painted before it starts. The window
    // reaches the screen through the display server, so its first paint is waited for (a second
    // at most); only window events run meanwhile, never the user's input.
    bool painted = false;
    // `painted` is captured by reference. Skip lets the dialog's normal painting still run.
    auto onPaint = [&painted](wxPaintEvent& event) {
        painted = true;
        event.Skip();
    };
    Bind(wxEVT_PAINT, onPaint);
    CentreOnParent();
    Show();
    // Waits at most one second, so a window that never gets painted cannot hang the caller.
    const wxLongLong end = wxGetLocalTimeMillis() + 1000;
    // Provides an active event loop even when none is running yet, so GetActive() below has a loop
    // to yield on.
    wxEventLoopGuarantor loop;
    while (!painted && wxGetLocalTimeMillis() < end) {
        // Asks for any pending repaint to be done now rather than later.
        Update();
        // Only UI-category events, such as paint and size, are handled; mouse and key input waits.
        wxEventLoopBase::GetActive()->YieldFor(wxEVT_CATEGORY_UI);
        // Sleeps only while unpainted, so the method returns right after the first paint.
        if (!painted)
            wxMilliSleep(5);
    }
    // Unbinding is needed because the handler refers to the local `painted`, which ends when this
    // method returns.
    Unbind(wxEVT_PAINT, onPaint);
}
