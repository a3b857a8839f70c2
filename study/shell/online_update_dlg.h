#pragma once
// The online update dialog (153): starts the update engine on its worker, shows the engine's
// status once a second and stops it. Closing the dialog always stops a running update.
#include <memory>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "study/data/app/online_update.h"

class COnlineUpdateDlg : public wxDialog {
public:
    static constexpr int kStart = 1028;
    static constexpr int kStop = 1004;
    static constexpr int kClose = 1;
    static constexpr int kProgress = 1005;
    static constexpr int kStatus = 1018;
    static constexpr int kDatabase = 1033;
    static constexpr int kGameFiles = 1034;
    static constexpr int kOtherFiles = 1035;

    explicit COnlineUpdateDlg(wxWindow* parent);
    ~COnlineUpdateDlg() override;

    void OnStart();
    void OnStop();
    void OnTimer();

    COnlineUpdate& Engine() { return *engine_; }
    wxTextCtrl* StatusText() const { return status_; }
    wxGauge* Progress() const { return progress_; }
    bool TimerRunning() const { return timer_.IsRunning(); }

private:
    std::unique_ptr<StudyDataUpdateHost> host_;
    std::unique_ptr<COnlineUpdate> engine_;
    wxButton* start_;
    wxButton* stop_;
    wxGauge* progress_;
    wxTextCtrl* status_;
    wxCheckBox* checks_[3];
    wxTimer timer_;
    bool stopping_ = false;
};
