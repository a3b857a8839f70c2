/*
 * Runs the dialog that collects the settings for a game against GNU Go. The constructor copies the
 * global options into the public members and lays out the controls. OnInitDialog fills the colour
 * list, and DoDataExchange moves values between the members and the controls, with range checks
 * and the handicap rule. OnBrowse saves the fields first, then writes the picked program into both
 * the member and the field. The options are only read here; storing the choice is left to the
 * caller.
 */
#include "viewer/tools/dlg_play_gnu.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "desktop/ui_port.h"
#include "viewer/layout/gmp_rules.h"
#include "viewer/model/options.h"
#include "viewer/tools/dialog_texts.h"
#include "viewer/ui/app_strings.h"
#include "viewer/ui/sdi_framework.h"

namespace {

// String id of the description that starts the browse filter; with "|*||" appended, the tests show
// it reads "All Files (*.*)|*||".
constexpr int kAllFilesText = 61442;

// The caption text is looked up in this dialog's template under the id of the control it labels.
wxStaticText* Label(wxWindow* parent, int controlId)
{
    return new wxStaticText(parent, wxID_ANY, wxString(DialogText(CDlgPlayGnu::kTemplateId, controlId)));
}

} // namespace

CDlgPlayGnu::CDlgPlayGnu(wxWindow* parent) : CDialog(parent, kTemplateId, wxString(DialogText(kTemplateId, 0)))
{
    const Options& options = Options::Global();
    exePath = options.gnuExePath;
    // Index 0 means the user plays Black, so gnuIsBlack gives 0 and anything else gives 1.
    colorIndex = options.gnuIsBlack ? 0 : 1;
    handicap = options.gnuHandicap;
    boardSize = options.gnuBoardSize;
    level = options.gnuLevel;

    auto* path = new wxTextCtrl(this, kPathId, wxString(), wxDefaultPosition, FromDIP(wxSize(260, -1)));
    auto* browse = new wxButton(this, kBrowseId, wxString(DialogText(kTemplateId, kBrowseId)), wxDefaultPosition,
                                FromDIP(wxSize(36, -1)));
    colorChoice_ = new wxChoice(this, kColorId);
    // Two columns, caption and control; only the control column grows, so the path field widens
    // with the dialog.
    auto* grid = new wxFlexGridSizer(2, FromDIP(wxSize(8, 8)));
    grid->AddGrowableCol(1);
    auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
    pathRow->Add(path, 1, wxALIGN_CENTER_VERTICAL);
    pathRow->Add(browse, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 5);
    grid->Add(Label(this, kPathId), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(pathRow, 1, wxEXPAND);
    grid->Add(Label(this, kColorId), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(colorChoice_, 0);
    // The number fields, each with its up-down button over the field's own range.
    const struct {
        int edit, spin, min, max;
    } numbers[] = {
        {kHandicapId, kHandicapSpinId, 0, 9},
        {kBoardSizeId, kBoardSizeSpinId, 5, 19},
        {kLevelId, kLevelSpinId, 1, 10},
    };
    for (const auto& n : numbers) {
        auto* edit = new wxTextCtrl(this, n.edit, wxString(), wxDefaultPosition, FromDIP(wxSize(60, -1)));
        auto* spin = new wxSpinButton(this, n.spin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
        // Each spin's limits equal the range DoDataExchange enforces for its field, e.g. board
        // size 5 to 19.
        PairSpinWithEdit(spin, edit, n.min, n.max);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
        row->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(Label(this, n.edit), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(row, 0);
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxALL | wxEXPAND, 10);
    sizer->Add(CreateOkCancelButtons(this, kTemplateId), 0, wxALL | wxEXPAND, 10);
    SetSizerAndFit(sizer);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); }, kBrowseId);
}

void CDlgPlayGnu::DoDataExchange(DataExchange& dx)
{
    // When the board size exchange fails, the method returns before touching the other fields, so
    // the handicap rule is never checked against a bad size.
    dx.Int(kBoardSizeId, boardSize, 5, 19);
    if (dx.Failed())
        return;
    // Saving maps any selection other than 1, including none, to 0; loading selects 1 only for
    // colorIndex 1.
    if (dx.IsSaving())
        colorIndex = colorChoice_->GetSelection() == 1 ? 1 : 0;
    else
        colorChoice_->SetSelection(colorIndex == 1 ? 1 : 0);
    dx.Text(kPathId, exePath);
    dx.Int(kLevelId, level, 1, 10);
    dx.Int(kHandicapId, handicap, 0, 9);
    // A refused level or handicap returns here, so the handicap rule sees only values that passed
    // their ranges.
    if (dx.Failed())
        return;
    // This runs on loading as well as saving. Loading never refuses, but NeedsOddBoard still shows
    // its message, which is how stored handicap 4 on board 18 is pointed out as the dialog opens.
    // In the tests, handicap 1 is refused silently, 9 on board 18 needs an odd board, and 9 on 19
    // or 0 on 6 is accepted.
    switch (CheckGnuHandicap(handicap, boardSize)) {
    case GnuHandicapCheck::Accepted: break;
    case GnuHandicapCheck::RefusedSilently:
        if (dx.IsSaving())
            dx.FailField(kHandicapId);
        break;
    case GnuHandicapCheck::NeedsOddBoard:
        AppMessageBox(LoadAppString(kOddBoardText), MB_ICONERROR, kOddBoardText);
        if (dx.IsSaving())
            dx.FailField(kHandicapId);
        break;
    }
}

void CDlgPlayGnu::OnInitDialog()
{
    const MessageTexts& texts = Options::Global().messageTexts;
    // Clearing first keeps a repeated init from listing the colours twice.
    colorChoice_->Clear();
    // Appended in the index order colorIndex relies on.
    colorChoice_->Append(wxString(texts.Text(60130)));
    colorChoice_->Append(wxString(texts.Text(60131)));
    CDialog::OnInitDialog();
    colorChoice_->SetFocus();
}

void CDlgPlayGnu::OnBrowse()
{
    // Saving first puts a typed path into exePath for the prompt and stops the browse on any
    // refused field; handicap 10 gives the range box and no prompt.
    if (!UpdateData(true))
        return;
    FilePrompt prompt;
    prompt.fileName = exePath;
    prompt.filter = LoadAppString(kAllFilesText) + L"|*||";
    const std::vector<std::wstring> chosen = UiPort().PromptOpen(prompt);
    // An empty result means the prompt was cancelled, and path and field stay as they were.
    if (chosen.empty())
        return;
    exePath = chosen.front();
    // Setting the field directly keeps it equal to exePath without another exchange.
    static_cast<wxTextCtrl*>(FindWindow(kPathId))->SetValue(wxString(exePath));
}
