/*
 * Runs the Save As Picture dialog. The constructor copies the file name, size and two switches
 * from the global options and lays out the controls. DoDataExchange moves them between the members
 * and the controls, and OnInitDialog selects the format from the stored option by case-insensitive
 * prefix. OnOK writes only that format back to the options. OnBrowse saves the fields, then asks
 * for a file name through the UI port's save prompt.
 */
#include "viewer/tools/dlg_save_bmp.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "desktop/ui_port.h"
#include "platform/text_toolkit.h"
#include "viewer/model/options.h"
#include "viewer/tools/dialog_texts.h"

namespace {

// Item order sets the choice indexes: 0 png, 1 jpg, 2 bmp.
constexpr const wchar_t* kFormats[] = {L"png", L"jpg", L"bmp"};
// Description and pattern pairs split by "|" and closed by "||", in the same order as kFormats.
constexpr wchar_t kPictureFilter[] = L"PNG (*.png)|*.png|JPG (*.jpg)|*.jpg|BMP (*.bmp)|*.bmp||";

wxStaticText* Label(wxWindow* parent, int controlId)
{
    return new wxStaticText(parent, wxID_ANY, wxString(DialogText(CDlgSaveBmp::kTemplateId, controlId)));
}

} // namespace

CDlgSaveBmp::CDlgSaveBmp(wxWindow* parent) : CDialog(parent, kTemplateId, wxString(DialogText(kTemplateId, 0)))
{
    const Options& options = Options::Global();
    fileName = options.SaveBmpFileName;
    size = options.SaveBmpSize;
    showDeadStones = options.SaveBmpShowDeadStones;
    bestFit = options.saveBmpBestFit;

    auto* name = new wxTextCtrl(this, kFileNameId, wxString(), wxDefaultPosition, FromDIP(wxSize(300, -1)));
    auto* browse = new wxButton(this, kBrowseId, wxString(DialogText(kTemplateId, kBrowseId)), wxDefaultPosition,
                                FromDIP(wxSize(36, -1)));
    formatChoice_ = new wxChoice(this, kFormatId);
    for (const wchar_t* item : kFormats)
        formatChoice_->Append(wxString(item));
    auto* sizeEdit = new wxTextCtrl(this, kSizeId, wxString(), wxDefaultPosition, FromDIP(wxSize(80, -1)));
    auto* spin = new wxSpinButton(this, kSpinId, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
    // The spin stops at kSpinMax (10000) while the field accepts up to kSizeMax (100000); typing
    // 50000 leaves the spin at 10000.
    PairSpinWithEdit(spin, sizeEdit, kSizeMin, kSpinMax);
    auto* showDead = new wxCheckBox(this, kShowDeadStonesId, wxString(DialogText(kTemplateId, kShowDeadStonesId)));
    auto* fit = new wxCheckBox(this, kBestFitId, wxString(DialogText(kTemplateId, kBestFitId)));

    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(name, 1, wxALIGN_CENTER_VERTICAL);
    nameRow->Add(browse, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 5);
    auto* sizeRow = new wxBoxSizer(wxHORIZONTAL);
    sizeRow->Add(sizeEdit, 0, wxALIGN_CENTER_VERTICAL);
    sizeRow->Add(spin, 0, wxALIGN_CENTER_VERTICAL);

    // Only the control column grows, so the name field widens with the dialog.
    auto* grid = new wxFlexGridSizer(2, FromDIP(wxSize(8, 8)));
    grid->AddGrowableCol(1);
    grid->Add(Label(this, kFileNameId), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(nameRow, 1, wxEXPAND);
    grid->Add(Label(this, kFormatId), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(formatChoice_, 0);
    grid->Add(Label(this, kSizeId), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(sizeRow, 0);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxALL | wxEXPAND, 10);
    sizer->Add(showDead, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    sizer->Add(fit, 0, wxLEFT | wxRIGHT, 10);
    sizer->Add(CreateOkCancelButtons(this, kTemplateId), 0, wxALL | wxEXPAND, 10);
    SetSizerAndFit(sizer);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); }, kBrowseId);
}

void CDlgSaveBmp::DoDataExchange(DataExchange& dx)
{
    // Read only when saving; on loading the selection comes from the stored option in
    // OnInitDialog. GetStringSelection gives an empty string when nothing is selected, which
    // leaves format empty.
    if (dx.IsSaving())
        format = formatChoice_->GetStringSelection().ToStdWstring();
    dx.Text(kFileNameId, fileName);
    // For example 0, 100001, -5 or non-numbers are refused with the 1 to 100000 message.
    dx.Int(kSizeId, size, kSizeMin, kSizeMax);
    dx.Check(kShowDeadStonesId, showDeadStones);
    dx.Check(kBestFitId, bestFit);
}

void CDlgSaveBmp::OnInitDialog()
{
    CDialog::OnInitDialog();
    const std::wstring& stored = Options::Global().saveBmpFormat;
    // Starts with no selection, so a stored text that matches no item leaves none.
    formatChoice_->SetSelection(wxNOT_FOUND);
    // The empty check stops an empty stored format from matching the first item through a
    // zero-length prefix.
    for (unsigned i = 0; i < formatChoice_->GetCount() && !stored.empty(); ++i) {
        const std::wstring item = formatChoice_->GetString(i).ToStdWstring();
        // substr clamps to the item's length, so stored text longer than an item never matches.
        // "B" matches "bmp" at 2 and "JPG" matches "jpg", but "jpgx" compares "jpg" with "jpgx"
        // and selects nothing.
        if (platform::EqualsNoCase(std::wstring_view(item).substr(0, stored.size()), stored)) {
            formatChoice_->SetSelection(static_cast<int>(i));
            break;
        }
    }
    // Keeps format equal to the shown selection from the start.
    format = formatChoice_->GetStringSelection().ToStdWstring();
}

void CDlgSaveBmp::OnOK()
{
    // Both must pass, or the dialog stays open and the options are untouched.
    if (!Validate() || !UpdateData(true))
        return;
    // Only the format goes into the options; the caller reads the rest from the members.
    Options::Global().saveBmpFormat = format;
    EndDialog(wxID_OK);
}

void CDlgSaveBmp::OnBrowse()
{
    // Saving first stops the browse on a refused size and makes a typed name the prompt's starting
    // name.
    if (!UpdateData(true))
        return;
    FilePrompt prompt;
    prompt.fileName = fileName;
    prompt.filter = kPictureFilter;
    const std::optional<std::wstring> chosen = UiPort().PromptSave(prompt);
    // No value means the prompt was cancelled, and the name stays as it was.
    if (!chosen)
        return;
    fileName = *chosen;
    // Set directly so the field matches fileName; the format is not stored here, only on OK.
    static_cast<wxTextCtrl*>(FindWindow(kFileNameId))->SetValue(wxString(fileName));
}
