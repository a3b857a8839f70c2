/*
 * Provides the shared behaviour of the options dialog's pages. OK and Cancel raised inside a page
 * are passed on to the dialog two windows up. The load exchange is wrapped in a filling flag, so
 * live apply stays off while controls are being set. Factories make controls captioned from the
 * page's template, and helpers exchange colour pickers and radio pairs, prompt for file paths and
 * check that required files can be read. ApplyNow reads the page back, calls the page's Apply, and
 * then notifies the editor.
 */
#include "viewer/tools/dlg_option_base.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "desktop/ui_port.h"
#include "platform/file_system.h"
#include "platform/win32_types.h"
#include "viewer/model/go_editor.h"
#include "viewer/model/options.h"
#include "viewer/model/wide_string_utils.h"
#include "viewer/tools/dialog_texts.h"
#include "viewer/ui/shell_globals.h"

namespace {

constexpr int kFailedToLoadText = 60170;

} // namespace

CDlgOptionBase::CDlgOptionBase(int templateId, wxWindow* parent) : CDlgBase(templateId, parent) {}

bool CDlgOptionBase::OnCommand(int id)
{
    // Every command other than OK and Cancel goes to CDlgBase unchanged.
    if (id != IDOK && id != IDCANCEL)
        return CDlgBase::OnCommand(id);
    wxWindow* dialog = GetGrandParent();
    // With no grandparent, OK and Cancel still count as handled and nothing else happens.
    if (!dialog)
        return true;
    // The command is sent as a button event with wx's own OK or Cancel id, so the options dialog
    // handles it as a click on its own button.
    wxCommandEvent command(wxEVT_BUTTON, id == IDOK ? wxID_OK : wxID_CANCEL);
    command.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(command);
    return true;
}

bool CDlgOptionBase::ApplyNow()
{
    // Filling the fields raises their change notifications; half-filled, the page must not apply.
    if (filling_)
        return false;
    // A failed read-back stops here, before Apply, so the global options stay as they were.
    if (!UpdateData(true))
        return false;
    Apply();
    // The options are applied even when no editor is open; only the notification is skipped.
    if (theEditor)
        theEditor->OnOptionsChanged();
    return true;
}

bool CDlgOptionBase::TransferDataToWindow()
{
    DataExchange exchange(*this, false);
    // The flag is raised only for the load exchange; the saving exchange never needs it.
    filling_ = true;
    DoDataExchange(exchange);
    filling_ = false;
    return !exchange.Failed();
}

bool CDlgOptionBase::TransferDataFromWindow()
{
    DataExchange exchange(*this, true);
    DoDataExchange(exchange);
    return !exchange.Failed();
}

void CDlgOptionBase::ChooseFileFor(int fieldId, int filterTextId)
{
    // An id that is not a text edit does nothing.
    auto* field = dynamic_cast<wxTextCtrl*>(FindWindow(fieldId));
    if (!field)
        return;
    FilePrompt prompt;
    // The prompt opens in the parent folder of whatever path the field holds now.
    prompt.initialFolder = ParentFolder(field->GetValue().ToStdWstring());
    prompt.filter = Options::Global().messageTexts.Text(filterTextId);
    const std::vector<std::wstring> chosen = UiPort().PromptOpen(prompt);
    // A cancelled prompt returns no paths and leaves the field unchanged.
    if (!chosen.empty())
        field->SetValue(wxString(chosen.front()));
}

void CDlgOptionBase::CheckReadableFile(DataExchange& dx, int fieldId, const std::wstring& path, bool required)
{
    // The check runs only when saving, only while the exchange has not already failed, and only
    // for a required field.
    if (!dx.IsSaving() || dx.Failed() || !required)
        return;
    // An empty path fails as well, so a required field left blank shows the message with an empty
    // path.
    if (!path.empty() && platform::CanReadFile(platform::NativePath(path).string()))
        return;
    UiPort().MessageBox(Options::Global().messageTexts.Format(kFailedToLoadText, {path}), MB_OK | MB_ICONERROR, 0);
    dx.FailField(fieldId);
}

wxStaticBoxSizer* CDlgOptionBase::MakeGroup(int boxId)
{
    return new wxStaticBoxSizer(wxVERTICAL, this, wxString(DialogText(GetTemplateId(), boxId)));
}

wxCheckBox* CDlgOptionBase::MakeCheck(wxWindow* parent, int id)
{
    return new wxCheckBox(parent, id, wxString(DialogText(GetTemplateId(), id)));
}

wxStaticText* CDlgOptionBase::MakeLabel(wxWindow* parent, int fieldId)
{
    return new wxStaticText(parent, wxID_ANY, wxString(DialogText(GetTemplateId(), fieldId)));
}

wxTextCtrl* CDlgOptionBase::MakeEdit(wxWindow* parent, int id, int width)
{
    // wxTE_PROCESS_ENTER makes Enter raise an event in the page instead of being used by the
    // dialog's default button.
    return new wxTextCtrl(parent, id, wxString(), wxDefaultPosition, FromDIP(wxSize(width, -1)), wxTE_PROCESS_ENTER);
}

wxButton* CDlgOptionBase::MakeBrowseButton(wxWindow* parent, int id)
{
    return new wxButton(parent, id, wxString(DialogText(GetTemplateId(), id)), wxDefaultPosition, wxDefaultSize,
                        wxBU_EXACTFIT);
}

wxColourPickerCtrl* CDlgOptionBase::MakeColour(wxWindow* parent, int id)
{
    auto* picker = new wxColourPickerCtrl(parent, id);
    // The page applies when a colour is chosen and also when the popup is cancelled; ApplyNow
    // still checks the whole page first.
    const auto apply = [this](wxColourPickerEvent&) { ApplyNow(); };
    picker->Bind(wxEVT_COLOURPICKER_CHANGED, apply);
    picker->Bind(wxEVT_COLOURPICKER_DIALOG_CANCELLED, apply);
    return picker;
}

wxRadioButton* CDlgOptionBase::MakeRadio(wxWindow* parent, int id, bool first)
{
    return new wxRadioButton(parent, id, wxString(DialogText(GetTemplateId(), id)), wxDefaultPosition, wxDefaultSize,
                             first ? wxRB_GROUP : 0);
}

void CDlgOptionBase::ExchangeColour(DataExchange& dx, int id, COLORREF& colour)
{
    auto* picker = dynamic_cast<wxColourPickerCtrl*>(FindWindow(id));
    // Once the exchange has failed, the remaining colours are left alone in both directions.
    if (!picker || dx.Failed())
        return;
    if (!dx.IsSaving()) {
        // The COLORREF is split into its red, green and blue parts for the picker.
        picker->SetColour(wxColour(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
        return;
    }
    const wxColour chosen = picker->GetColour();
    // RGB packs the chosen channels back into a COLORREF.
    colour = RGB(chosen.Red(), chosen.Green(), chosen.Blue());
}

void CDlgOptionBase::ExchangeRadio(DataExchange& dx, int firstId, int secondId, int& index)
{
    auto* first = dynamic_cast<wxRadioButton*>(FindWindow(firstId));
    auto* second = dynamic_cast<wxRadioButton*>(FindWindow(secondId));
    if (!first || !second || dx.Failed())
        return;
    if (!dx.IsSaving()) {
        (index == 0 ? first : second)->SetValue(true);
        return;
    }
    // If neither radio button is checked, the index becomes -1.
    index = first->GetValue() ? 0 : (second->GetValue() ? 1 : -1);
}
