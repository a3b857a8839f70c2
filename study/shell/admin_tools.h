#pragma once
// The administrator's tool windows over the tools of study/data/admin: maintenance (137), the
// dictionary tool (176), the patch builder (174), the FTP mirror (152) and the progress window of
// the full rebuild of the position libraries. Each works on its own session of the program folder's
// tree; long jobs run on the window's worker, which is stopped cooperatively and waited for.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "study/data/admin/admin_session.h"
#include "study/data/base/lock.h"
#include "study/data/base/worker_thread.h"

// A job on a worker: its summary and result are kept for the window's timer.
class CAdminJobThread : public CWorkerThread {
public:
    using Job = std::function<bool(AdminProgress& progress, std::string& summary)>;

    void SetJob(Job job) { job_ = std::move(job); }
    bool HasThread() const { return state.load() >= 0; }
    AdminProgress progress;

    // The finished job's summary and result; false while none finished since the last call.
    bool TakeResult(std::string& summary, bool& ok);

protected:
    int Run() override;

private:
    Job job_;
    CLock lock_;
    bool finished_ = false;
    bool ok_ = false;
    std::string summary_;
};

// Shows a tool's summary in a message box with the program's title.
void ShowToolSummary(const std::string& summary);

class CAdminToolDlg : public wxDialog {
public:
    CAdminToolDlg(wxWindow* parent, int templateId, const std::string& programFolder);
    // The session could not be opened: the reason (also shown when the window opened).
    const std::string& SessionError() const { return sessionError_; }
    CAdminSession& Session() { return session_; }

protected:
    bool SessionOpen() const { return sessionError_.empty(); }
    int templateId_;
    CAdminSession session_;
    std::string sessionError_;
};

class CMaintenanceDlg : public CAdminToolDlg {
public:
    static constexpr int kTemplateId = 137;
    CMaintenanceDlg(wxWindow* parent, const std::string& programFolder);
    ~CMaintenanceDlg() override;

    // Buttons 1001, 1002, 1006 to 1010: modes 0 to 6.
    void OnStart(int buttonId);
    void OnBrowse();
    void OnStopUpdate();
    void OnTimer();
    // The direct tools 1031 to 1037, on this thread.
    void OnTool(int buttonId);

    CAdminJobThread& Worker() { return worker_; }
    bool TimerRunning() const { return timer_.IsRunning(); }

private:
    void EnableStartButtons(bool enable);
    void ClearDisplay();

    CAdminJobThread worker_;
    std::atomic<int> mode_{0};
    int shownRange_ = -1;
    wxTimer timer_;
};

class CDictionaryToolDlg : public CAdminToolDlg {
public:
    static constexpr int kTemplateId = 176;
    CDictionaryToolDlg(wxWindow* parent, const std::string& programFolder);
    void OnTool(int buttonId);
};

class CPatchToolDlg : public CAdminToolDlg {
public:
    static constexpr int kTemplateId = 174;
    CPatchToolDlg(wxWindow* parent, const std::string& programFolder);
    void OnCreatePatch();
};

class CFtpMirrorDlg : public CAdminToolDlg {
public:
    static constexpr int kTemplateId = 152;
    CFtpMirrorDlg(wxWindow* parent, const std::string& programFolder);
    ~CFtpMirrorDlg() override;

    // 1015 (job 0, the mirror) and 1017 (job 1, the upload): start, or stop the running job.
    void OnJobButton(int job);
    void OnTimer();

    CAdminJobThread& Worker() { return worker_; }

private:
    void SetTexts(const std::string* status, const std::string* error);
    void Stop();

    CAdminJobThread worker_;
    CLock lock_;
    std::string status_, error_;
    bool statusChanged_ = false, errorChanged_ = false;
    int job_ = 0;
    wxTimer timer_;
};

// Counts the games the full rebuild has read, over all its passes.
extern std::atomic<int> theCalcCount;

class CCalcProgressDlg : public CAdminToolDlg {
public:
    static constexpr int kTextId = 1000;
    // Seconds of a steady clock; tests inject their own.
    using Clock = std::function<long long()>;

    CCalcProgressDlg(wxWindow* parent, const std::string& programFolder, Clock clock = {});
    ~CCalcProgressDlg() override;

    // Starts the rebuild (modes 1 to 4 in turn) and the timer; shown modally by the menu.
    void StartCalculation();
    void OnTimer();

    CAdminJobThread& Worker() { return worker_; }

private:
    CAdminJobThread worker_;
    Clock clock_;
    long long start_ = 0;
    wxTimer timer_;
};
