/*
 * Lays out the batch dialog's controls and drives a BatchConversion from them. DoDataExchange
 * moves the control values into job.settings. OnStart checks the two paths, may create the
 * destination, saves the settings to the profile and calls job.Begin. OnIdle then calls job.Step
 * once per idle event until it returns false, and Finish restores the dialog. The job reports back
 * through onProgress and onLogLine, which set the gauge and prepend to the log, while running_
 * decides whether Start acts as Stop and closeWhenDone_ lets Close wait for the current step
 * before ending the dialog.
 */
#include "viewer/tools/dlg_batch.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "desktop/ui_port.h"
#include "platform/file_system.h"
#include "platform/utf_convert.h"
#include "viewer/model/options.h"
#include "viewer/model/reg_key.h"
#include "viewer/tools/dialog_texts.h"
#include "viewer/ui/sdi_framework.h"

namespace {

constexpr int kIdsStart = 60181;
constexpr int kIdsStop = 60182;
constexpr int kIdsSelectFolders = 60189;
constexpr int kIdsCreateFolder = 60190;
constexpr int kIdsCreateFailed = 60191;

// The nine controls that are turned off during a run; Start, which is relabelled Stop, and Close
// are left out so they keep responding while the job steps.
constexpr int kInputIds[] = {
    CDlgBatch::kSourceId,   CDlgBatch::kBrowseSourceId, CDlgBatch::kDestinationId, CDlgBatch::kBrowseDestinationId,
    CDlgBatch::kTypeId,     CDlgBatch::kTrimTagsId,     CDlgBatch::kKeepDirId,     CDlgBatch::kRecursiveId,
    CDlgBatch::kOverwriteId};

const MessageTexts& Texts()
{
    return Options::Global().messageTexts;
}

platform::AppProfile Profile()
{
    return platform::AppProfile(kValdrinCompany, kValdrinApplication);
}

// Looks up the text the dialog template gives for controlId; the labels and button captions below
// all come from here.
wxString Text(int controlId)
{
    return wxString(DialogText(CDlgBatch::kTemplateId, controlId));
}

// wx keeps line ends as "\n" on every platform.
wxString ShownLine(const std::wstring& line)
{
    wxString shown(line);
    shown.Replace("\r\n", "\n");
    return shown;
}

} // namespace

CDlgBatch::CDlgBatch(wxWindow* parent)
    : CDialog(parent, kTemplateId, Text(0), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER), job(Texts())
{
    const wxSize pathSize = FromDIP(wxSize(440, -1));
    const wxSize browseSize = FromDIP(wxSize(36, -1));
    auto* source = new wxTextCtrl(this, kSourceId, wxString(), wxDefaultPosition, pathSize);
    auto* browseSource = new wxButton(this, kBrowseSourceId, Text(kBrowseSourceId), wxDefaultPosition, browseSize);
    auto* destination = new wxTextCtrl(this, kDestinationId, wxString(), wxDefaultPosition, pathSize);
    auto* browseDestination =
        new wxButton(this, kBrowseDestinationId, Text(kBrowseDestinationId), wxDefaultPosition, browseSize);
    type_ = new wxChoice(this, kTypeId, wxDefaultPosition, FromDIP(wxSize(90, -1)));
    auto* trimTags = new wxTextCtrl(this, kTrimTagsId);
    auto* keepDir = new wxCheckBox(this, kKeepDirId, Text(kKeepDirId));
    auto* recursive = new wxCheckBox(this, kRecursiveId, Text(kRecursiveId));
    auto* overwrite = new wxCheckBox(this, kOverwriteId, Text(kOverwriteId));
    progress_ = new wxGauge(this, kProgressId, 100);
    log_ = new wxTextCtrl(this, kLogId, wxString(), wxDefaultPosition, FromDIP(wxSize(-1, 240)),
                          wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    start_ = new wxButton(this, kStartId, Text(kStartId));
    auto* close = new wxButton(this, wxID_CANCEL, Text(2));

    // Three columns per row (label, field, browse button); column 1 grows, so the path fields take
    // the extra width when the dialog is resized.
    auto* grid = new wxFlexGridSizer(3, FromDIP(wxSize(6, 6)));
    grid->AddGrowableCol(1);
    auto addPathRow = [&](int fieldId, wxTextCtrl* field, wxButton* browse) {
        grid->Add(new wxStaticText(this, wxID_ANY, Text(fieldId)), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(field, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
        grid->Add(browse, 0, wxALIGN_CENTER_VERTICAL);
    };
    addPathRow(kSourceId, source, browseSource);
    addPathRow(kDestinationId, destination, browseDestination);
    // The type row has no button, so a zero spacer fills its third cell and keeps the rows
    // aligned.
    grid->Add(new wxStaticText(this, wxID_ANY, Text(kTypeId)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(type_, 0);
    grid->AddSpacer(0);

    auto* switches = new wxBoxSizer(wxHORIZONTAL);
    switches->Add(keepDir, 0, wxRIGHT, 12);
    switches->Add(recursive, 0, wxRIGHT, 12);
    switches->Add(overwrite, 0);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(start_, 0, wxRIGHT, 6);
    buttons->Add(close, 0);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxALL | wxEXPAND, 10);
    sizer->Add(new wxStaticText(this, wxID_ANY, Text(kTrimTagsId)), 0, wxLEFT | wxRIGHT, 10);
    sizer->Add(trimTags, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, 10);
    sizer->Add(switches, 0, wxALL, 10);
    sizer->Add(progress_, 0, wxLEFT | wxRIGHT | wxEXPAND, 10);
    sizer->Add(log_, 1, wxALL | wxEXPAND, 10);
    sizer->Add(buttons, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 10);
    SetSizerAndFit(sizer);

    // The job calls these from inside Step, so the gauge and log change as each file is handled;
    // the gauge's range of 100 matches a percent.
    job.onProgress = [this](int percent) { progress_->SetValue(percent); };
    job.onLogLine = [this](const std::wstring& line) { AddLog(line); };

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnStart(); }, kStartId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(kSourceId); }, kBrowseSourceId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(kDestinationId); }, kBrowseDestinationId);
    // Idle events are what advance a run; see OnIdle.
    Bind(wxEVT_IDLE, &CDlgBatch::OnIdle, this);
}

void CDlgBatch::DoDataExchange(DataExchange& dx)
{
    // Runs in both directions on job.settings, so after UpdateData(true) the job holds exactly
    // what the controls show.
    BatchSettings& values = job.settings;
    dx.Text(kDestinationId, values.dstPath);
    if (dx.IsSaving()) {
        // The index is stored in the settings, and the item's text becomes the extension of
        // written files; with nothing selected the index is wxNOT_FOUND and the text is empty.
        values.dstType = type_->GetSelection();
        job.targetExtension = type_->GetStringSelection().ToStdWstring();
    } else {
        // A stored index outside the offered items, such as 1 when only "sgf" is listed, selects
        // nothing instead of an item that is not there.
        const bool offered = values.dstType >= 0 && values.dstType < static_cast<int>(type_->GetCount());
        type_->SetSelection(offered ? values.dstType : wxNOT_FOUND);
    }
    dx.Text(kSourceId, values.srcPath);
    dx.Text(kTrimTagsId, values.trimTags);
    dx.Check(kKeepDirId, values.keepDir);
    dx.Check(kRecursiveId, values.recursive);
    dx.Check(kOverwriteId, values.overwrite);
}

void CDlgBatch::OnInitDialog()
{
    const platform::AppProfile profile = Profile();
    // Settings are loaded and the choice filled before the base call, so that when the values
    // reach the controls dstType can be checked against the items it may select.
    job.settings.Load(profile);
    type_->Clear();
    type_->Append("sgf");
    if (BatchGibEnabled(profile))
        type_->Append("gib");
    CDialog::OnInitDialog();
    progress_->SetRange(100);
}

void CDlgBatch::OnStart()
{
    if (running_) {
        job.stop = true; // the run ends before the next file
        return;
    }
    wxBusyCursor wait;
    // Reads the controls into job.settings so the checks below see what was typed.
    UpdateData(true);
    const BatchSettings& values = job.settings;
    // Either path empty ends here with an error box; nothing has reached the profile yet, since
    // Save comes only after every check has passed.
    if (values.dstPath.empty() || values.srcPath.empty()) {
        AppMessageBox(Texts().Text(kIdsSelectFolders), MB_OK | MB_ICONERROR, kIdsSelectFolders);
        return;
    }
    // A missing destination is created, with any missing parent levels, only after a yes; a no or
    // a failed creation returns with the dialog unchanged and no run started.
    if (!platform::FolderExists(platform::utf::WideToUtf8(values.dstPath))) {
        if (AppMessageBox(Texts().Format(kIdsCreateFolder, {values.dstPath}), MB_YESNO | MB_ICONQUESTION,
                          kIdsCreateFolder) != IDYES)
            return;
        if (!CreateFolderLevels(values.dstPath)) {
            AppMessageBox(Texts().Format(kIdsCreateFailed, {values.dstPath}), MB_OK | MB_ICONERROR, kIdsCreateFailed);
            return;
        }
    }
    start_->SetLabel(wxString(Texts().Text(kIdsStop)));
    platform::AppProfile profile = Profile();
    // Saved only now, so a refused start leaves the profile as it was.
    values.Save(profile);

    job.autoDetectBig5 = Options::Global().autoDetectBig5;
    log_->Clear();
    job.Begin();
    // Set after Begin so the first idle event finds a prepared job; the inputs are disabled so
    // nothing changes the settings mid-run.
    running_ = true;
    EnableInputs(false);
    // Makes sure an idle event comes even if no other event is pending, so the first Step runs
    // without waiting for user input.
    wxWakeUpIdle();
}

void CDlgBatch::OnIdle(wxIdleEvent& event)
{
    // Skip lets other idle handlers still see the event. RequestMore keeps idle events coming
    // while Step reports more work; when it returns false, because the files ran out or stop was
    // set, Finish ends the run.
    event.Skip();
    if (!running_)
        return;
    if (job.Step())
        event.RequestMore();
    else
        Finish();
}

void CDlgBatch::Finish()
{
    running_ = false;
    start_->SetLabel(wxString(Texts().Text(kIdsStart)));
    AddLog(job.DoneLine());
    progress_->SetValue(100);
    EnableInputs(true);
    // Set by OnCancel during a run, so the dialog ends only now, after the current file and the
    // done line are logged.
    if (closeWhenDone_)
        EndDialog(wxID_CANCEL);
}

void CDlgBatch::OnCancel()
{
    if (!running_) {
        CDialog::OnCancel();
        return;
    }
    // Closing during a run only asks the job to stop; the wake-up makes the next idle Step see the
    // flag and reach Finish, which then closes the dialog.
    job.stop = true;
    closeWhenDone_ = true;
    wxWakeUpIdle();
}

void CDlgBatch::OnBrowse(int fieldId)
{
    // Reads the fields first, so the prompt opens at the folder currently typed rather than the
    // last one stored.
    UpdateData(true);
    FilePrompt prompt;
    prompt.initialFolder = fieldId == kSourceId ? job.settings.srcPath : job.settings.dstPath;
    const std::optional<std::wstring> chosen = UiPort().PromptFolder(prompt);
    // A cancelled prompt or an empty answer leaves the field as it was.
    if (!chosen || chosen->empty())
        return;
    // fieldId is the source or destination id here, and both were created as wxTextCtrl in the
    // constructor.
    static_cast<wxTextCtrl*>(FindWindow(fieldId))->SetValue(wxString(*chosen));
}

std::wstring CDlgBatch::LogText() const
{
    return log_->GetValue().ToStdWstring();
}

void CDlgBatch::AddLog(const std::wstring& line)
{
    // Inserting at 0 puts each line above the earlier ones, so the log reads newest first;
    // ShowPosition(0) scrolls back to that top line.
    log_->SetInsertionPoint(0);
    log_->WriteText(ShownLine(line));
    log_->ShowPosition(0);
}

void CDlgBatch::EnableInputs(bool enable)
{
    // An id with no window is skipped.
    for (int id : kInputIds)
        if (wxWindow* input = FindWindow(id))
            input->Enable(enable);
}
