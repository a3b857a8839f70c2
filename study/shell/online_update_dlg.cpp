/*
 * Shows the data update dialog. Three check boxes choose what COnlineUpdate is to update; Start
 * passes those choices to the engine and starts a one-second timer. Each tick asks the engine for
 * new status text and download progress until it reports an end. The engine talks back through
 * StudyDataUpdateHost, whose calls are queued onto the dialog's event loop with CallAfter. The
 * Stop button, the Close button, the close event and the destructor all go through OnStop, which
 * waits for the engine and resets the buttons and timer.
 */
#include "study/shell/online_update_dlg.h"

#include <ctime>

#include <wx/sizer.h>

#include "study/data/app/helper_strings.h"
#include "study/data/app/study_objects.h"
#include "study/data/app/study_start_up.h"
#include "study/shell/skin.h"

namespace {

constexpr int kDialogId = 153;

// Looks the control's text up among dialog 153's strings, falling back to the built-in text when
// none is found. Control 0 gives the title.
wxString Text(int control, const wchar_t* builtIn)
{
    const auto text = HelperStrings().DialogText(kDialogId, static_cast<std::uint32_t>(control));
    return wxString(text ? *text : std::wstring(builtIn));
}

} // namespace

COnlineUpdateDlg::COnlineUpdateDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, Text(0, L"更新数据"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    SetId(kDialogId);
    // Calls from the engine are queued with CallAfter and run later in the dialog's event loop,
    // not inside the engine's own call.
    host_ = std::make_unique<StudyDataUpdateHost>([this](std::function<void()> call) { CallAfter(std::move(call)); });
    engine_ = std::make_unique<COnlineUpdate>(*host_, theGameLibrary, StudyProgramFolder(), StudyDataRoot());

    const struct {
        int id;
        const wchar_t* text;
    } checks[] = {{kDatabase, L"更新棋谱库"}, {kGameFiles, L"更新棋谱文件"}, {kOtherFiles, L"更新其他文件"}};
    auto* checkRow = new wxBoxSizer(wxHORIZONTAL);
    // All three parts start ticked, so a plain Start updates everything.
    for (int i = 0; i < 3; ++i) {
        checks_[i] = new wxCheckBox(this, checks[i].id, Text(checks[i].id, checks[i].text));
        checks_[i]->SetValue(true);
        checkRow->Add(checks_[i], 0, wxALL, 4);
    }
    // The range of 100 stays until a download reports its total size.
    progress_ = new wxGauge(this, kProgress, 100, wxDefaultPosition, wxSize(420, 18));
    status_ =
        new wxTextCtrl(this, kStatus, wxString(), wxDefaultPosition, wxSize(420, 90), wxTE_MULTILINE | wxTE_READONLY);
    start_ = new wxButton(this, kStart, Text(kStart, L"更新"));
    stop_ = new wxButton(this, kStop, Text(kStop, L"停止更新"));
    auto* close = new wxButton(this, kClose, Text(kClose, L"关闭"));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(start_, 0, wxALL, 4);
    buttons->Add(stop_, 0, wxALL, 4);
    buttons->AddStretchSpacer();
    buttons->Add(close, 0, wxALL, 4);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(checkRow, 0, wxALL, 4);
    top->Add(progress_, 0, wxEXPAND | wxALL, 8);
    top->Add(status_, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    top->Add(buttons, 0, wxEXPAND | wxALL, 4);
    SetSizerAndFit(top);

    SkinWindow(this, "Dialog");
    // Until an update runs, only Start is enabled.
    start_->Enable();
    stop_->Disable();
    start_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStart(); });
    stop_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStop(); });
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        OnStop();
        if (IsModal())
            EndModal(kClose);
        else
            Hide();
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        OnStop();
        event.Skip();
    });
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTimer(); });
}

COnlineUpdateDlg::~COnlineUpdateDlg()
{
    // Closing the dialog always stops a running update.
    OnStop();
}

void COnlineUpdateDlg::OnStart()
{
    // While the engine is held, or when Start fails, the buttons and timer stay as they were.
    if (engine_->IsHeld())
        return;
    if (!engine_->Start(checks_[0]->GetValue(), checks_[1]->GetValue(), checks_[2]->GetValue()))
        return;
    start_->Disable();
    stop_->Enable();
    timer_.Start(1000);
}

void COnlineUpdateDlg::OnStop()
{
    // The flag makes a nested call return at once while a stop is in progress.
    if (stopping_)
        return;
    stopping_ = true;
    engine_->StopAndWait();
    timer_.Stop();
    start_->Enable();
    stop_->Disable();
    stopping_ = false;
}

void COnlineUpdateDlg::OnTimer()
{
    OnlineUpdateStatus shown;
    // The engine gets the current time in seconds and returns text only when there is something
    // new to show.
    if (const auto text = engine_->OnTimer(static_cast<std::int64_t>(std::time(nullptr)), &shown)) {
        wxString shownText(*text);
        // The engine's CRLF line ends become plain line feeds for the text control.
        shownText.Replace("\r\n", "\n");
        status_->SetValue(shownText);
        if (shown.Mode == kUpdateDownloading) {
            // The byte total is capped to int: 5,000,000,000 becomes INT32_MAX. The range changes
            // only for a positive total, and BytesDone is clamped to 0..total, so a count past the
            // total shows a full bar.
            const int total = static_cast<int>(std::min<std::int64_t>(shown.TotalBytes, INT32_MAX));
            if (total > 0 && progress_->GetRange() != total)
                progress_->SetRange(total);
            progress_->SetValue(static_cast<int>(std::clamp<std::int64_t>(shown.BytesDone, 0, total)));
        }
    }
    // Once the engine has ended, OnStop stops the timer and enables Start again.
    if (engine_->HasEnded())
        OnStop();
}
