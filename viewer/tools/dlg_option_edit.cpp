/*
 * Backs the Edit options page. The constructor copies the global options into plain members and
 * builds the controls. DoDataExchange moves the members to and from the controls and validates
 * them. Apply writes them back. Komi is a double here but is stored in hundredths, and the start
 * character is a one-character string taken from the low byte of the stored number. The "use
 * template" and "automatic label" checkboxes drive EnableFields, both when clicked and whenever
 * values are loaded.
 */
#include "viewer/tools/dlg_option_edit.h"

#include <climits>
#include <cmath>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "viewer/model/options.h"

namespace {

// Passed to ChooseFileFor for the template prompt, whose filter lists SGF files and all files.
constexpr int kTemplateFilterText = 60178;
// Start character applied when the field is left empty.
constexpr wchar_t kDefaultStartChar = L'a';

// The id must name an existing wxCheckBox on the page, since the found window is cast and used
// directly.
bool IsChecked(wxWindow* page, int id)
{
    return static_cast<wxCheckBox*>(page->FindWindow(id))->GetValue();
}

// Komi x 100, half away from zero, held within int.
int KomiTimesHundred(double komi)
{
    // std::round rounds halves away from zero: -0.125 gives -12.5, then -13, and 0.125 gives 13.
    const double scaled = std::round(komi * 100);
    // The negated comparison sends NaN here too, since NaN compares false both ways, so NaN yields
    // INT_MIN along with anything at or below it.
    if (!(scaled > INT_MIN))
        return INT_MIN;
    // Anything at or above INT_MAX, such as 1e12 scaled to 1e14, clamps here so the cast stays
    // defined.
    if (!(scaled < INT_MAX))
        return INT_MAX;
    return static_cast<int>(scaled);
}

} // namespace

CDlgOptionEdit::CDlgOptionEdit(wxWindow* parent) : CDlgOptionBase(kTemplateId, parent)
{
    const Options& options = Options::Global();
    autoDetectBig5 = options.autoDetectBig5;
    useTemplate = options.useTemplate;
    templatePath = options.templatePath;
    openReadOnly = options.openReadOnly;
    autoLabel = options.autoLabel;
    // Only the low byte is shown, so 'x' + 0x100 shows "x". A zero low byte leaves the field
    // empty.
    if (const wchar_t shown = static_cast<wchar_t>(options.autoLabelStartFrom & 0xFF))
        startChar.assign(1, shown);
    whiteFirst = options.whiteFirst;
    mergeIfOnlyOneChild = options.mergeIfOnlyOneChild;
    autoBranch = options.autoBranch;
    rightClickUndoMove = options.rightClickUndoMove;
    // Stored hundredths become a decimal komi: 650 becomes 6.5.
    komi = options.defaultKomi / 100.0;

    const int gap = FromDIP(6);
    auto* document = MakeGroup(kDocumentBox);
    wxWindow* box = document->GetStaticBox();
    document->Add(MakeCheck(box, kAutoDetectBig5Id), 0, wxALL, gap);
    document->Add(MakeCheck(box, kUseTemplateId), 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    auto* templateRow = new wxBoxSizer(wxHORIZONTAL);
    templateRow->Add(MakeLabel(box, kTemplatePathId), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    templateRow->Add(MakeEdit(box, kTemplatePathId, 200), 1, wxALIGN_CENTER_VERTICAL);
    templateRow->Add(MakeBrowseButton(box, kBrowseTemplateId), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap / 2);
    document->Add(templateRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    document->Add(MakeCheck(box, kOpenReadOnlyId), 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);

    auto* edit = MakeGroup(kEditBox);
    box = edit->GetStaticBox();
    auto* labelRow = new wxBoxSizer(wxHORIZONTAL);
    labelRow->Add(MakeCheck(box, kAutoLabelId), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3 * gap);
    labelRow->Add(MakeLabel(box, kStartCharId), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    labelRow->Add(MakeEdit(box, kStartCharId, 30), 0, wxALIGN_CENTER_VERTICAL);
    edit->Add(labelRow, 0, wxALL, gap);
    for (int id : {kWhiteFirstId, kMergeId, kAutoBranchId, kRightClickUndoId})
        edit->Add(MakeCheck(box, id), 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    auto* komiRow = new wxBoxSizer(wxHORIZONTAL);
    komiRow->Add(MakeLabel(box, kKomiId), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    komiRow->Add(MakeEdit(box, kKomiId, 60), 0, wxALIGN_CENTER_VERTICAL);
    edit->Add(komiRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(document, 0, wxEXPAND | wxALL, gap);
    sizer->Add(edit, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    SetSizerAndFit(sizer);

    // Either click re-runs EnableFields, so the dependent fields follow at once.
    for (int id : {kUseTemplateId, kAutoLabelId})
        Bind(
            wxEVT_CHECKBOX, [this](wxCommandEvent&) { EnableFields(); }, id);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseFileFor(kTemplatePathId, kTemplateFilterText); },
        kBrowseTemplateId);
}

void CDlgOptionEdit::DoDataExchange(DataExchange& dx)
{
    dx.Check(kAutoDetectBig5Id, autoDetectBig5);
    dx.Check(kAutoLabelId, autoLabel);
    // The 1 limits the field to one character, so typing "xy" leaves "x".
    dx.Text(kStartCharId, startChar, 1);
    dx.Check(kMergeId, mergeIfOnlyOneChild);
    dx.Text(kTemplatePathId, templatePath);
    dx.Check(kUseTemplateId, useTemplate);
    dx.Check(kWhiteFirstId, whiteFirst);
    dx.Check(kAutoBranchId, autoBranch);
    dx.Real(kKomiId, komi);
    dx.Check(kOpenReadOnlyId, openReadOnly);
    dx.Check(kRightClickUndoId, rightClickUndoMove);
    // Enabling follows the values just loaded. While saving, the controls are only read.
    if (!dx.IsSaving())
        EnableFields();
    // Runs after every value is read. It refuses the path only while useTemplate is set, and then
    // an empty path, a missing file or a folder fails with an error box.
    CheckReadableFile(dx, kTemplatePathId, templatePath, useTemplate);
}

void CDlgOptionEdit::Apply()
{
    Options& options = Options::Global();
    options.autoDetectBig5 = autoDetectBig5;
    options.useTemplate = useTemplate;
    options.templatePath = templatePath;
    options.openReadOnly = openReadOnly;
    options.autoLabel = autoLabel;
    // An empty field maps to 'a'. Otherwise only the first character is kept.
    options.autoLabelStartFrom = startChar.empty() ? kDefaultStartChar : startChar.front();
    options.whiteFirst = whiteFirst;
    options.mergeIfOnlyOneChild = mergeIfOnlyOneChild;
    options.autoBranch = autoBranch;
    options.rightClickUndoMove = rightClickUndoMove;
    // Back to hundredths: 0.75 becomes 75 and -0.5 becomes -50.
    options.defaultKomi = KomiTimesHundred(komi);
}

void CDlgOptionEdit::EnableFields()
{
    // Reads the checkbox rather than the member, so a click takes effect before any exchange.
    const bool withTemplate = IsChecked(this, kUseTemplateId);
    FindWindow(kTemplatePathId)->Enable(withTemplate);
    FindWindow(kBrowseTemplateId)->Enable(withTemplate);
    FindWindow(kStartCharId)->Enable(IsChecked(this, kAutoLabelId));
}
