/*
 * Builds the one-line input dialog: a wrapped prompt, an entry and OK/Cancel buttons in a vertical
 * sizer. DoDataExchange only loads the prompt into the label, while the answer moves both ways.
 * With numbersOnly set, every text change runs KeepDigits, which strips non-digits and keeps the
 * caret in place.
 */
#include "viewer/tools/dlg_simple_input.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/text_toolkit.h"
#include "viewer/tools/dialog_texts.h"

namespace {
constexpr int kPromptWidth = 360; // pixels a long prompt wraps at
}

CDlgSimpleInput::CDlgSimpleInput(wxWindow* parent) : CDialog(parent, kTemplateId, wxString(DialogText(kTemplateId, 0)))
{
    promptText_ = new wxStaticText(this, kPromptId, wxString());
    entry_ = new wxTextCtrl(this, kAnswerId);
    // Skip lets other handlers see the event too; ChangeValue in KeepDigits sends no text event,
    // so this handler does not call itself again.
    entry_->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        event.Skip();
        if (numbersOnly)
            KeepDigits();
    });

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(promptText_, 0, wxALL, 10);
    sizer->Add(entry_, 0, wxLEFT | wxRIGHT | wxEXPAND, 10);
    sizer->Add(CreateOkCancelButtons(this, kTemplateId), 0, wxALL | wxEXPAND, 10);
    SetSizer(sizer);
}

void CDlgSimpleInput::DoDataExchange(DataExchange& dx)
{
    if (!dx.IsSaving()) {
        promptText_->SetLabel(wxString(prompt));
        promptText_->Wrap(FromDIP(kPromptWidth));
    }
    dx.Text(kAnswerId, answer);
}

void CDlgSimpleInput::OnInitDialog()
{
    if (numbersOnly)
        entry_->SetWindowStyleFlag(entry_->GetWindowStyleFlag() | wxTE_RIGHT);
    CDialog::OnInitDialog();
    // The entry gets the prompt's wrap width, and SetSizeHints comes after it so the dialog is
    // sized to fit.
    entry_->SetMinSize(wxSize(FromDIP(kPromptWidth), -1));
    GetSizer()->SetSizeHints(this);
    CentreOnParent();
    entry_->SetFocus();
}

void CDlgSimpleInput::KeepDigits()
{
    const std::wstring text = entry_->GetValue().ToStdWstring();
    std::wstring digits;
    for (wchar_t c : text)
        if (platform::IsDigit(c))
            digits += c;
    if (digits.size() == text.size())
        return;
    // The caret moves back by the number of characters removed: "12a" with the caret at 3 becomes
    // "12" with it at 2. The clamp keeps it at 0 or more.
    const long at = entry_->GetInsertionPoint() - static_cast<long>(text.size() - digits.size());
    entry_->ChangeValue(wxString(digits));
    entry_->SetInsertionPoint(std::max(0L, at));
}
