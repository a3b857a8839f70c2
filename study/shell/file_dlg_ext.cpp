/*
 * Opens one existing file through wxFileDialog, with the filter string converted to wx form. The
 * extra-control hook adds a panel holding an encoding list. After OK, DoModal copies the selected
 * row into encoding.
 */
#include "study/shell/file_dlg_ext.h"

#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "desktop/ui_port.h"
#include "study/data/app/settings_files.h"
#include "study/shell/logic/setup_dialog_texts.h"
#include "study/shell/setup_dialog_support.h"

namespace {

// The part below the file chooser: "语言: " and the encodings, English first.
wxWindow* CreateEncodingChoice(wxWindow* parent)
{
    auto* panel = new wxPanel(parent);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(panel, wxID_STATIC, DialogLabel(CFileDlgExt::kTemplateId, CFileDlgExt::kEncodingId)), 0,
             wxALIGN_CENTER_VERTICAL);
    auto* choice = new wxChoice(panel, CFileDlgExt::kEncodingId);
    for (const std::wstring& text : EncodingRows(UiLanguage))
        choice->Append(wxString(text));
    // The first row is preselected, so a plain OK gives row 0.
    choice->SetSelection(0);
    row->Add(choice, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, panel->FromDIP(6));
    panel->SetSizerAndFit(row);
    return panel;
}

} // namespace

CFileDlgExt::CFileDlgExt(wxWindow* parent, const std::wstring& filter)
    : wxFileDialog(parent, wxFileSelectorPromptStr, wxString(), wxString(), wxString(ToWxFileFilter(filter)),
                   wxFD_OPEN | wxFD_FILE_MUST_EXIST)
{
}

int CFileDlgExt::DoModal()
{
    // The creator is set just before every ShowModal, because the panel is built when the dialog
    // is shown.
    SetExtraControlCreator(&CreateEncodingChoice);
    const int result = ShowModal();
    if (result != wxID_OK)
        return result;
    wxWindow* extra = GetExtraControl();
    auto* choice = extra ? dynamic_cast<wxChoice*>(extra->FindWindow(kEncodingId)) : nullptr;
    // A missing panel or no selection falls back to row 0.
    encoding = choice && choice->GetSelection() >= 0 ? choice->GetSelection() : 0;
    return result;
}
