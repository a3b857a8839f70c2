/*
 * Implements the administrator tool windows on CAdminToolDlg, which opens a CAdminSession over the
 * program folder when constructed and keeps the error when that fails. Long jobs (maintenance
 * starts, the FTP mirror and upload, the progress calculation) run on a CAdminJobThread. The
 * window hands it a job closure, starts it, and polls it from a one-second wxTimer on the UI
 * thread, reading atomic progress counts and taking the result once the thread has gone. Short
 * tools run inline under a busy cursor, and every outcome is reported as a summary text, through
 * the message port or in the window's edits.
 */
#include "study/shell/admin_tools.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "desktop/data_exchange.h"
#include "desktop/ui_port.h"
#include "study/data/admin/dictionary_tools.h"
#include "study/data/admin/ftp_mirror.h"
#include "study/data/admin/ftp_upload.h"
#include "study/data/admin/library_tools.h"
#include "study/data/admin/position_tools.h"
#include "study/data/app/helper_strings.h"
#include "study/data/app/message_by_id.h"
#include "study/data/base/log_file.h"
#include "study/shell/logic/admin_dialog_rules.h"
#include "study/shell/logic/admin_dialog_texts.h"
#include "study/shell/setup_dialog_support.h"

// Items counted by the progress calculation over its finished passes; the worker adds to it and
// the timer reads it, hence atomic. StartCalculation resets it.
std::atomic<int> theCalcCount{0};

namespace {

using LibraryFile = CPositionLibraryBuilder::LibraryFile;

wxString Label(int templateId, int controlId)
{
    return wxString(AdminDialogText(templateId, controlId));
}

wxButton* NewButton(wxWindow* parent, int templateId, int id)
{
    return new wxButton(parent, id, Label(templateId, id));
}

// Maintenance: start buttons and their modes.
constexpr std::pair<int, int> kStartButtons[] = {{1001, 0}, {1002, 1}, {1006, 2}, {1007, 3},
                                                 {1008, 4}, {1009, 5}, {1010, 6}};
// These run inline, not on the worker; OnTool maps each id to its tool.
constexpr int kToolButtons[] = {1031, 1032, 1033, 1034, 1035, 1036, 1037};
constexpr int kFileEdit = 1012, kBrowse = 1000, kAppType = 1024, kStopUpdate = 1004, kStatus = 1003, kGauge = 1005;
constexpr int kMirrorButton = 1015, kUploadButton = 1017, kStatusEdit = 1016, kErrorEdit = 1018;

// Library file rebuilt by maintenance modes 1 to 4 and by the calculation passes; mode 4 and any
// other value fall to GlpStat.
LibraryFile FileOfMode(int mode)
{
    switch (mode) {
    case 1: return LibraryFile::Gfp;
    case 2: return LibraryFile::GfpStat;
    case 3: return LibraryFile::Glp;
    default: return LibraryFile::GlpStat;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------

int CAdminJobThread::Run()
{
    progress.run = &state;
    std::string summary;
    // A thread with no job reports failure with an empty summary.
    const bool ok = job_ ? job_(progress, summary) : false;
    // Summary, outcome and finished flag are published together under the lock, so TakeResult
    // never sees one without the others.
    lock_.Enter();
    summary_ = summary;
    ok_ = ok;
    finished_ = true;
    lock_.Leave();
    return 0;
}

bool CAdminJobThread::TakeResult(std::string& summary, bool& ok)
{
    lock_.Enter();
    const bool finished = finished_;
    summary = summary_;
    ok = ok_;
    // Clearing the flag lets a result be reported once: a second call returns false, though it
    // hands back the same summary and outcome.
    finished_ = false;
    lock_.Leave();
    return finished;
}

void ShowToolSummary(const std::string& summary)
{
    // Without a message port the summary is dropped; with one, the UTF-8 summary is widened and
    // shown under the application title.
    if (IStudyMessagePort* port = GetStudyMessagePort())
        port->ShowMessageBox(wxString::FromUTF8(summary).ToStdWstring(), HelperStrings().Get(kIdsAppTitle));
}

CAdminToolDlg::CAdminToolDlg(wxWindow* parent, int templateId, const std::string& programFolder)
    : wxDialog(parent, wxID_ANY, Label(templateId, 0), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      templateId_(templateId)
{
    // A failed open with no error text still gets one, so showing sessionError_ never shows an
    // empty message.
    if (!session_.Open(programFolder, sessionError_) && sessionError_.empty())
        sessionError_ = "the library of " + programFolder + " does not open";
}

// ---------------------------------------------------------------------------------------------
// Maintenance

CMaintenanceDlg::CMaintenanceDlg(wxWindow* parent, const std::string& programFolder)
    : CAdminToolDlg(parent, kTemplateId, programFolder), timer_(this)
{
    const int gap = FromDIP(8);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    fileRow->Add(new wxStaticText(this, wxID_ANY, Label(kTemplateId, kFileEdit)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                 gap);
    fileRow->Add(new wxTextCtrl(this, kFileEdit, wxString(), wxDefaultPosition, FromDIP(wxSize(280, -1))), 1, wxRIGHT,
                 gap);
    fileRow->Add(NewButton(this, kTemplateId, kBrowse), 0, wxRIGHT, gap);
    auto* appType = new wxChoice(this, kAppType);
    for (const std::wstring& row : AppTypeRows())
        appType->Append(wxString(row));
    // Row 1 is preselected; OnStart treats no selection as row 0.
    appType->SetSelection(1);
    fileRow->Add(appType);
    column->Add(fileRow, 0, wxEXPAND | wxALL, gap);

    auto* starts = new wxGridSizer(4, wxSize(gap, gap));
    for (const auto& [id, mode] : kStartButtons)
        starts->Add(NewButton(this, kTemplateId, id), 0, wxEXPAND);
    starts->Add(NewButton(this, kTemplateId, kStopUpdate), 0, wxEXPAND);
    column->Add(starts, 0, wxEXPAND | wxLEFT | wxRIGHT, gap);
    column->Add(new wxStaticText(this, kStatus, Label(kTemplateId, kStatus)), 0, wxEXPAND | wxALL, gap);
    column->Add(new wxGauge(this, kGauge, 100), 0, wxEXPAND | wxLEFT | wxRIGHT, gap);

    auto* tools = new wxStaticBoxSizer(wxVERTICAL, this, Label(kTemplateId, 9001));
    auto* toolGrid = new wxGridSizer(4, wxSize(gap, gap));
    for (int id : kToolButtons)
        toolGrid->Add(NewButton(tools->GetStaticBox(), kTemplateId, id), 0, wxEXPAND);
    tools->Add(toolGrid, 0, wxEXPAND | wxALL, gap);
    column->Add(tools, 0, wxEXPAND | wxALL, gap);
    SetSizerAndFit(column);
    // Stop stays disabled until a job starts; EnableStartButtons keeps it opposite to the start
    // buttons.
    FindWindow(kStopUpdate)->Disable();

    for (const auto& [id, mode] : kStartButtons)
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent& e) { OnStart(e.GetId()); }, id);
    for (int id : kToolButtons)
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent& e) { OnTool(e.GetId()); }, id);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); }, kBrowse);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnStopUpdate(); }, kStopUpdate);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTimer(); });
    SkinDialog(*this);
    // The window still opens without a session, but each start is then ignored and each tool
    // repeats the error.
    if (!SessionOpen())
        ShowToolSummary(sessionError_);
}

CMaintenanceDlg::~CMaintenanceDlg()
{
    // The timer stops first so no tick reads the worker while it is being stopped.
    timer_.Stop();
    worker_.Stop(-1);
}

void CMaintenanceDlg::EnableStartButtons(bool enable)
{
    for (const auto& [id, mode] : kStartButtons)
        FindWindow(id)->Enable(enable);
    FindWindow(kStopUpdate)->Enable(!enable);
}

void CMaintenanceDlg::ClearDisplay()
{
    FindWindow(kStatus)->SetLabel(wxString());
    static_cast<wxGauge*>(FindWindow(kGauge))->SetValue(0);
    // -1 makes the next tick with a known total set the gauge range again.
    shownRange_ = -1;
}

void CMaintenanceDlg::OnStart(int buttonId)
{
    // One job at a time, and none without a session.
    if (worker_.HasThread() || !SessionOpen())
        return;
    int mode = -1;
    for (const auto& [id, buttonMode] : kStartButtons)
        if (id == buttonId)
            mode = buttonMode;
    const std::string file = static_cast<wxTextCtrl*>(FindWindow(kFileEdit))->GetValue().utf8_string();
    // An unknown button, or an import (mode 0) with no file, starts nothing.
    if (mode < 0 || (mode == 0 && file.empty()))
        return;
    const int appType = std::max(0, static_cast<wxChoice*>(FindWindow(kAppType))->GetSelection());
    mode_ = mode;
    // Counts start at -1, so the gauge stays untouched until the job reports real numbers.
    SetProgress(&worker_.progress, -1, -1);
    CAdminSession* session = &session_;
    // The job gets copies of the mode, file and app type read here on the UI thread, plus the
    // session pointer; the destructor stops the worker while the session still exists.
    worker_.SetJob([session, mode, file, appType](AdminProgress& progress, std::string& summary) {
        switch (mode) {
        case 0: {
            std::vector<std::string> failed;
            return ImportRecords(*session, {file}, appType, &progress, failed, summary);
        }
        case 5: return CompactPositionFile(*session, "GFP2.dat", summary);
        case 6: return RebuildKnowledgeStore(*session, &progress, summary);
        default: return RebuildLibraryFile(*session, FileOfMode(mode), &progress, summary);
        }
    });
    // If the thread does not start, the buttons stay enabled and no timer runs.
    if (!worker_.Start())
        return;
    EnableStartButtons(false);
    timer_.Start(1000);
}

void CMaintenanceDlg::OnBrowse()
{
    FilePrompt prompt;
    prompt.filter = L"All go Files (*.sgf)|*.sgf|All Files (*.*)|*.*||";
    const std::vector<std::wstring> chosen = UiPort().PromptOpen(prompt);
    // Only the first chosen file is used.
    if (!chosen.empty())
        static_cast<wxTextCtrl*>(FindWindow(kFileEdit))->SetValue(wxString(chosen.front()));
}

void CMaintenanceDlg::OnStopUpdate()
{
    worker_.Stop(-1);
    std::string summary;
    bool ok = false;
    worker_.TakeResult(summary, ok); // stopped by the user: nothing to report
    EnableStartButtons(true);
    ClearDisplay();
    timer_.Stop();
}

void CMaintenanceDlg::OnTimer()
{
    // The thread has gone, so the job ended by itself: the display is reset and its result taken
    // once and shown.
    if (!worker_.HasThread()) {
        worker_.Stop(0);
        timer_.Stop();
        EnableStartButtons(true);
        ClearDisplay();
        std::string summary;
        bool ok = false;
        if (worker_.TakeResult(summary, ok))
            ShowToolSummary(summary);
        return;
    }
    const int current = worker_.progress.current.load();
    const int total = worker_.progress.total.load();
    const int mode = mode_.load();
    FindWindow(kStatus)->SetLabel(wxString(MaintenanceStatus(mode, current, total)));
    // Only library rebuilds (modes 1 to 4) drive the gauge, and only once both counts are known;
    // other modes show only the status text.
    if (mode >= 1 && mode <= 4 && current >= 0 && total >= 0) {
        auto* gauge = static_cast<wxGauge*>(FindWindow(kGauge));
        if (total != shownRange_) {
            // The range is reset only when the total changes and is at least 1; total 0 gives
            // range 1, and current is clamped to it, so a count past the total just fills the bar.
            gauge->SetRange(std::max(total, 1));
            shownRange_ = total;
        }
        gauge->SetValue(std::min(current, std::max(total, 1)));
    }
}

void CMaintenanceDlg::OnTool(int buttonId)
{
    if (!SessionOpen()) {
        ShowToolSummary(sessionError_);
        return;
    }
    std::string summary;
    {
        // Runs on the UI thread; the busy cursor ends before the summary box opens. Each tool's
        // return value is ignored and its summary is shown either way.
        wxBusyCursor busy;
        switch (buttonId) {
        case 1031: CompactPositionFile(session_, "GFP.dat", summary); break;
        case 1032: CompactPositionFile(session_, "GLP.dat", summary); break;
        case 1033: FixGameFiles(session_, nullptr, summary); break;
        case 1034: FillStatAnly(session_, false, nullptr, summary); break;
        case 1035: FillStatAnly(session_, true, nullptr, summary); break;
        case 1036: {
            std::vector<int> unread;
            CreateGamePackages(session_, nullptr, unread, summary);
            break;
        }
        case 1037: CheckCommentaryLevels(session_, nullptr, summary); break;
        // An unknown id shows nothing.
        default: return;
        }
    }
    ShowToolSummary(summary);
}

// ---------------------------------------------------------------------------------------------
// Dictionary and patch

CDictionaryToolDlg::CDictionaryToolDlg(wxWindow* parent, const std::string& programFolder)
    : CAdminToolDlg(parent, kTemplateId, programFolder)
{
    const int gap = FromDIP(8);
    auto* column = new wxBoxSizer(wxVERTICAL);
    for (int id : {1040, 1041, 1042}) {
        column->Add(NewButton(this, kTemplateId, id), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent& e) { OnTool(e.GetId()); }, id);
    }
    // wxID_CANCEL, which the admin menu binds to destroy the window.
    column->Add(new wxButton(this, wxID_CANCEL, Label(kTemplateId, 2)), 0, wxALIGN_RIGHT | wxALL, gap);
    SetSizerAndFit(column);
    SkinDialog(*this);
}

void CDictionaryToolDlg::OnTool(int buttonId)
{
    if (!SessionOpen()) {
        ShowToolSummary(sessionError_);
        return;
    }
    std::string summary;
    {
        wxBusyCursor busy;
        // 1040 updates the dictionary; 1041 and 1042 both write the translated library, with the
        // flag set only for 1042.
        if (buttonId == 1040)
            UpdateDictionary(session_, nullptr, summary);
        else
            WriteTranslatedLibrary(session_, buttonId == 1042, nullptr, summary);
    }
    ShowToolSummary(summary);
}

CPatchToolDlg::CPatchToolDlg(wxWindow* parent, const std::string& programFolder)
    : CAdminToolDlg(parent, kTemplateId, programFolder)
{
    const int gap = FromDIP(8);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, Label(kTemplateId, 1031)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    row->Add(new wxTextCtrl(this, 1031, "0"), 1, wxRIGHT, gap);
    row->Add(NewButton(this, kTemplateId, 1032));
    column->Add(row, 0, wxEXPAND | wxALL, gap);
    column->Add(new wxStaticText(this, wxID_ANY, Label(kTemplateId, 9001)), 0, wxLEFT | wxRIGHT, gap);
    column->Add(new wxButton(this, wxID_CANCEL, Label(kTemplateId, 2)), 0, wxALIGN_RIGHT | wxALL, gap);
    SetSizerAndFit(column);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCreatePatch(); }, 1032);
    SkinDialog(*this);
}

void CPatchToolDlg::OnCreatePatch()
{
    DataExchange dx(*this, true);
    int n = 0;
    // The patch number must be a non-negative int; on a bad entry nothing runs and the session is
    // not checked.
    dx.Int(1031, n, 0, std::numeric_limits<int>::max());
    if (dx.Failed())
        return;
    if (!SessionOpen()) {
        ShowToolSummary(sessionError_);
        return;
    }
    std::string summary;
    {
        wxBusyCursor busy;
        BuildDatabasePatch(session_, n, summary);
    }
    ShowToolSummary(summary);
}

// ---------------------------------------------------------------------------------------------
// FTP mirror

CFtpMirrorDlg::CFtpMirrorDlg(wxWindow* parent, const std::string& programFolder)
    : CAdminToolDlg(parent, kTemplateId, programFolder), timer_(this)
{
    const int gap = FromDIP(8);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(NewButton(this, kTemplateId, kMirrorButton), 0, wxRIGHT, gap);
    buttons->Add(NewButton(this, kTemplateId, kUploadButton));
    column->Add(buttons, 0, wxALL, gap);
    column->Add(new wxTextCtrl(this, kStatusEdit, wxString(), wxDefaultPosition, FromDIP(wxSize(420, 60)),
                               wxTE_MULTILINE | wxTE_READONLY),
                1, wxEXPAND | wxLEFT | wxRIGHT, gap);
    column->Add(new wxStaticText(this, wxID_ANY, Label(kTemplateId, 9001)), 0, wxLEFT | wxTOP, gap);
    column->Add(new wxTextCtrl(this, kErrorEdit, wxString(), wxDefaultPosition, FromDIP(wxSize(420, 60)),
                               wxTE_MULTILINE | wxTE_READONLY),
                1, wxEXPAND | wxALL, gap);
    SetSizerAndFit(column);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnJobButton(0); }, kMirrorButton);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnJobButton(1); }, kUploadButton);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTimer(); });
    SkinDialog(*this);
}

CFtpMirrorDlg::~CFtpMirrorDlg()
{
    timer_.Stop();
    worker_.Stop(-1);
}

// Called from the worker: each text is kept under the lock with its own changed flag, and only the
// timer copies it into the edit on the UI thread. A null pointer leaves that text as it was.
void CFtpMirrorDlg::SetTexts(const std::string* status, const std::string* error)
{
    lock_.Enter();
    if (status) {
        status_ = *status;
        statusChanged_ = true;
    }
    if (error) {
        error_ = *error;
        errorChanged_ = true;
    }
    lock_.Leave();
}

void CFtpMirrorDlg::OnJobButton(int job)
{
    // While a job runs, its own button acts as Stop and a click on the other is ignored.
    if (timer_.IsRunning() || worker_.HasThread()) {
        if (job == job_)
            Stop();
        return;
    }
    if (!SessionOpen()) {
        // A missing session is shown in the error edit rather than a message box.
        static_cast<wxTextCtrl*>(FindWindow(kErrorEdit))->ChangeValue(wxString::FromUTF8(sessionError_));
        return;
    }
    job_ = job;
    const std::string empty;
    // Pending texts and both edits are cleared so the new job's output is not mixed with the last.
    SetTexts(&empty, &empty);
    static_cast<wxTextCtrl*>(FindWindow(kStatusEdit))->ChangeValue(wxString());
    static_cast<wxTextCtrl*>(FindWindow(kErrorEdit))->ChangeValue(wxString());
    CAdminSession* session = &session_;
    // The job captures `this` to post its texts; the destructor stops the worker before the dialog
    // goes.
    worker_.SetJob([this, session, job](AdminProgress& progress, std::string& summary) {
        bool ok = false;
        if (job == 0) {
            ok = BuildFtpMirror(*session, MirrorFolderSetting(*session), &progress, summary);
        } else {
            UploadSettings settings;
            std::string error;
            // Unreadable upload settings fail the job before anything is sent, with the reason as
            // summary.
            if (!ReadUploadSettings(*session, settings, error))
                summary = "upload: " + error + "; nothing was sent";
            else
                ok = UploadMirror(MirrorFolderSetting(*session), settings, &progress, &theLogFile, summary);
        }
        // Success puts the summary in the status edit, failure in the error edit.
        SetTexts(ok ? &summary : nullptr, ok ? nullptr : &summary);
        return ok;
    });
    if (!worker_.Start())
        return;
    // The running job's button is relabelled with text 9002 and becomes its stop button; the other
    // is disabled.
    FindWindow(job == 0 ? kMirrorButton : kUploadButton)->SetLabel(Label(kTemplateId, 9002));
    FindWindow(job == 0 ? kUploadButton : kMirrorButton)->Disable();
    timer_.Start(1000);
}

void CFtpMirrorDlg::Stop()
{
    worker_.Stop(-1);
    timer_.Stop();
    FindWindow(kMirrorButton)->SetLabel(Label(kTemplateId, kMirrorButton));
    FindWindow(kUploadButton)->SetLabel(Label(kTemplateId, kUploadButton));
    FindWindow(kMirrorButton)->Enable();
    FindWindow(kUploadButton)->Enable();
    // The texts the job left stay in the edits, so its result can be read after the reset.
    lock_.Enter();
    status_.clear();
    error_.clear();
    statusChanged_ = errorChanged_ = false;
    lock_.Leave();
    std::string summary;
    bool ok = false;
    // The result is discarded; the outcome stays readable in the edits.
    worker_.TakeResult(summary, ok);
}

void CFtpMirrorDlg::OnTimer()
{
    // Ended before the texts are taken: a job sets its texts before it ends.
    const bool ended = !worker_.HasThread();
    lock_.Enter();
    if (statusChanged_)
        static_cast<wxTextCtrl*>(FindWindow(kStatusEdit))->ChangeValue(wxString::FromUTF8(status_));
    if (errorChanged_)
        static_cast<wxTextCtrl*>(FindWindow(kErrorEdit))->ChangeValue(wxString::FromUTF8(error_));
    statusChanged_ = errorChanged_ = false;
    lock_.Leave();
    // Texts the ended job left are written above before Stop resets the buttons.
    if (ended)
        Stop();
}

// ---------------------------------------------------------------------------------------------
// Progress window

CCalcProgressDlg::CCalcProgressDlg(wxWindow* parent, const std::string& programFolder, Clock clock)
    : CAdminToolDlg(parent, kCalcProgressDialog, programFolder), clock_(std::move(clock)), timer_(this)
{
    // The default clock counts whole seconds of the steady clock; a caller can pass its own.
    if (!clock_)
        clock_ = [] {
            return static_cast<long long>(
                std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
                    .count());
        };
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, kTextId, wxString(CalcProgressText(0, 0))), 0, wxEXPAND | wxALL, FromDIP(16));
    SetSizerAndFit(column);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTimer(); });
    SkinDialog(*this);
}

CCalcProgressDlg::~CCalcProgressDlg()
{
    timer_.Stop();
    worker_.Stop(-1);
}

void CCalcProgressDlg::StartCalculation()
{
    if (worker_.HasThread() || !SessionOpen())
        return;
    // The count restarts with each calculation.
    theCalcCount = 0;
    start_ = clock_();
    CAdminSession* session = &session_;
    worker_.SetJob([session](AdminProgress& progress, std::string& summary) {
        // Rebuilds the four library files in turn (modes 1 to 4), each pass starting from counts
        // of -1.
        for (int mode = 1; mode <= 4; ++mode) {
            SetProgress(&progress, -1, -1);
            std::string pass;
            const bool ok = RebuildLibraryFile(*session, FileOfMode(mode), &progress, pass);
            // Pass summaries are joined one per line.
            summary += (summary.empty() ? "" : "\n") + pass;
            // The pass's final count, with a negative count taken as 0, joins the total: passes
            // ending at 100 and 250 leave 350.
            theCalcCount += std::max(progress.current.load(), 0);
            // A failed pass or a stop request ends the run before the next file.
            if (!ok || progress.StopRequested())
                return false;
        }
        return true;
    });
    // If the thread does not start, no timer runs and the window stays until closed.
    if (worker_.Start())
        timer_.Start(1000);
}

void CCalcProgressDlg::OnTimer()
{
    // Read once so the count and the end handling below agree.
    const bool ended = !worker_.HasThread();
    // A running pass adds its live count to the finished passes, so 100 finished plus 40 so far
    // shows 140. Once ended, every pass is already in theCalcCount, so the live count is left out
    // to avoid counting it twice.
    const int count = theCalcCount.load() + (ended ? 0 : std::max(worker_.progress.current.load(), 0));
    static_cast<wxStaticText*>(FindWindow(kTextId))->SetLabel(wxString(CalcProgressText(count, clock_() - start_)));
    if (!ended)
        return;
    timer_.Stop();
    worker_.Stop(0);
    std::string summary;
    bool ok = false;
    // Only a failure is reported; a successful run just closes.
    if (worker_.TakeResult(summary, ok) && !ok)
        ShowToolSummary(summary);
    // EndModal waits until the timer handler returns; IsModal skips it when the window was not
    // shown modally.
    CallAfter([this] {
        if (IsModal())
            EndModal(wxID_OK);
    });
}
