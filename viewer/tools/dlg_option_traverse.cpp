/*
 * Backs the Traverse options page in the same way as the Edit page. The constructor copies the
 * options into members and builds the controls, DoDataExchange moves and validates them, and Apply
 * writes them back. The interval and the fast step must be whole numbers from kMin to kMax. The
 * sound file is checked for readability only while "Play sound" is ticked.
 */
#include "viewer/tools/dlg_option_traverse.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "viewer/model/options.h"

namespace {

// Passed to ChooseFileFor for the sound prompt, whose filter lists wav files and all files.
constexpr int kSoundFilterText = 60177;

} // namespace

CDlgOptionTraverse::CDlgOptionTraverse(wxWindow* parent) : CDlgOptionBase(kTemplateId, parent)
{
    const Options& options = Options::Global();
    playSound = options.playSound;
    moveSoundFile = options.MoveSoundFile;
    singleExpand = options.singleExpand;
    variantBranchFirst = options.variantBranchFirst;
    autoPlayInterval = options.AutoPlayInterval;
    fastTraverseStep = options.fastTraverseStep;
    canGoSibling = options.canGoSibling;

    const int gap = FromDIP(6);
    auto* sound = MakeGroup(kSoundBox);
    wxWindow* box = sound->GetStaticBox();
    sound->Add(MakeCheck(box, kPlaySoundId), 0, wxALL, gap);
    auto* soundRow = new wxBoxSizer(wxHORIZONTAL);
    soundRow->Add(MakeLabel(box, kSoundFileId), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    soundRow->Add(MakeEdit(box, kSoundFileId, 200), 1, wxALIGN_CENTER_VERTICAL);
    soundRow->Add(MakeBrowseButton(box, kBrowseSoundId), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap / 2);
    sound->Add(soundRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);

    auto* traverse = MakeGroup(kTraverseBox);
    box = traverse->GetStaticBox();
    traverse->Add(MakeCheck(box, kSingleExpandId), 0, wxALL, gap);
    traverse->Add(MakeCheck(box, kVariantFirstId), 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    // Two columns pair each number's label with its edit.
    auto* numbers = new wxFlexGridSizer(2, wxSize(gap, gap));
    for (int id : {kAutoPlayIntervalId, kFastStepId}) {
        numbers->Add(MakeLabel(box, id), 0, wxALIGN_CENTER_VERTICAL);
        numbers->Add(MakeEdit(box, id, 60), 0, wxALIGN_CENTER_VERTICAL);
    }
    traverse->Add(numbers, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    traverse->Add(MakeCheck(box, kGoSiblingId), 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(sound, 0, wxEXPAND | wxALL, gap);
    sizer->Add(traverse, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    SetSizerAndFit(sizer);

    // Ticking "Play sound" re-runs EnableFields, so the path and its button follow at once.
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { EnableFields(); }, kPlaySoundId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseFileFor(kSoundFileId, kSoundFilterText); }, kBrowseSoundId);
}

void CDlgOptionTraverse::DoDataExchange(DataExchange& dx)
{
    // Text such as 0, 1001 or 2.5 fails the exchange with a range message and keeps the dialog
    // open, focused on the field.
    dx.Int(kAutoPlayIntervalId, autoPlayInterval, kMin, kMax);
    dx.Check(kPlaySoundId, playSound);
    dx.Check(kSingleExpandId, singleExpand);
    dx.Text(kSoundFileId, moveSoundFile);
    dx.Check(kVariantFirstId, variantBranchFirst);
    dx.Int(kFastStepId, fastTraverseStep, kMin, kMax);
    dx.Check(kGoSiblingId, canGoSibling);
    if (!dx.IsSaving())
        EnableFields();
    // Runs after every value is read. With sound off, even a missing file is accepted unchanged.
    CheckReadableFile(dx, kSoundFileId, moveSoundFile, playSound);
}

void CDlgOptionTraverse::Apply()
{
    Options& options = Options::Global();
    options.playSound = playSound;
    options.MoveSoundFile = moveSoundFile;
    options.singleExpand = singleExpand;
    options.variantBranchFirst = variantBranchFirst;
    options.AutoPlayInterval = autoPlayInterval;
    options.fastTraverseStep = fastTraverseStep;
    options.canGoSibling = canGoSibling;
}

void CDlgOptionTraverse::EnableFields()
{
    // Reads the checkbox rather than the member, so a click takes effect before any exchange.
    const bool sound = static_cast<wxCheckBox*>(FindWindow(kPlaySoundId))->GetValue();
    FindWindow(kSoundFileId)->Enable(sound);
    FindWindow(kBrowseSoundId)->Enable(sound);
}
