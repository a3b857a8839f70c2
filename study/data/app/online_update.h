#pragma once
// The online update's engine: on a worker thread it brings the study data up to date from an HTTP
// server in three steps, each chosen by the caller: (1) database patches for go.mdb, or the whole
// database when a patch cannot be fetched, (2) the game files of the games those patches added,
// (3) every other data file the server's download index lists. The dialog only starts it, shows
// its status once a second and stops it.
//
// Closing and opening the data runs on the interface thread: the worker hands each such call over
// through the host and waits for it. The interface thread runs it from the queued call, or from
// StopAndWait, so a stop never deadlocks and the data are always open again when a run ends.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "study/data/base/lock.h"
#include "study/data/base/worker_thread.h"

class CFtpIndex;
class CFtpIndexEntry;
class CGameLibrary;

// What the update needs of the program. Every operation but PostToInterface is called on the
// interface thread only.
class IOnlineUpdateHost {
public:
    virtual ~IOnlineUpdateHost() = default;
    virtual void CloseStudyData() = 0;
    virtual void OpenStudyData() = 0;
    // Closes go.mdb for the whole-database download: true when it had been open.
    virtual bool CloseGameDatabase() = 0;
    virtual void ReopenGameDatabase() = 0;
    // Called on the worker: queues `call` to run on the interface thread (CallAfter in the program).
    // A call still queued when the engine is gone does nothing.
    virtual void PostToInterface(std::function<void()> call) = 0;
};

// The host of the program: the program-wide data objects, and the dialog's way of queueing a call
// on the interface thread (CallAfter).
class StudyDataUpdateHost : public IOnlineUpdateHost {
public:
    using Poster = std::function<void(std::function<void()>)>;
    explicit StudyDataUpdateHost(Poster post) : post(std::move(post)) {}

    void CloseStudyData() override;
    void OpenStudyData() override;
    bool CloseGameDatabase() override;
    void ReopenGameDatabase() override;
    void PostToInterface(std::function<void()> call) override { post(std::move(call)); }

private:
    Poster post;
};

// Status modes.
inline constexpr int kUpdatePlainText = 0;
inline constexpr int kUpdateAnalysing = 1;
inline constexpr int kUpdateDownloading = 2;
inline constexpr int kUpdateReopening = 3;
inline constexpr int kUpdateFinished = 4;

// The status shared between the worker and the dialog's timer.
struct OnlineUpdateStatus {
    int Mode = kUpdatePlainText;
    int Changed = 0;
    std::int64_t TotalBytes = 0;
    std::int64_t BytesDone = 0;
    std::wstring Text;
};

// The dialog's text for a status: in mode 2 the status, the time taken (hours modulo 24 and
// minutes) and the share done; in every other mode the status text alone. Without the locale.
std::wstring OnlineUpdateProgressText(const OnlineUpdateStatus& status, std::int64_t elapsedSeconds);

class COnlineUpdate {
public:
    // P and R with trailing separators; the library is the one patches are applied to.
    COnlineUpdate(IOnlineUpdateHost& host, CGameLibrary& library, std::string programFolder, std::string dataRoot);
    // Stops a run first: call on the interface thread.
    ~COnlineUpdate();
    COnlineUpdate(const COnlineUpdate&) = delete;
    COnlineUpdate& operator=(const COnlineUpdate&) = delete;

    // Notes the start time, resets the status and starts the worker. False while a run is held
    // (not yet reaped by StopAndWait) or when no thread could be made.
    bool Start(bool database, bool gameFiles, bool otherFiles);
    // Asks the run to end and waits for it, running the calls the worker hands over meanwhile;
    // then reaps the thread. Interface thread only.
    void StopAndWait();
    // Interface thread: runs the calls the worker has handed over (the queued call does this).
    void RunPostedCalls();

    // A run was started and not yet reaped.
    bool IsHeld() const { return held; }
    // The held run has ended by itself: the timer reaps it through StopAndWait.
    bool HasEnded() const { return held && worker.state.load() < 0; }

    // The timer: when the status changed since the last look, the text to show, with the status
    // (changed flag cleared).
    std::optional<std::wstring> OnTimer(std::int64_t now, OnlineUpdateStatus* shown = nullptr);
    OnlineUpdateStatus GetStatus();

    // Under the lock: mode, text and the changed flag.
    void SetStatus(int mode, const std::wstring& text);
    void ResetStatus();

private:
    class Worker : public CWorkerThread {
    public:
        explicit Worker(COnlineUpdate& owner) : owner(owner) {}
        ~Worker() override { Stop(-1); }

    protected:
        int Run() override { return owner.WorkerRun(); }

    private:
        COnlineUpdate& owner;
    };

    // The calls handed over to the interface thread; shared with the queued calls, which may
    // outlive the engine.
    struct HandOver {
        struct Call {
            std::function<void()> run;
            bool done = false;
        };
        void RunAll();
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<std::shared_ptr<Call>> queue;
        bool runEnded = true;
    };

    int WorkerRun();
    void RunUpdate();
    void UpdateDatabase(const std::string& base, std::vector<int>& ids);
    void UpdateWholeDatabase(const std::string& base);
    void UpdateGameFiles(const std::string& base, const std::vector<int>& ids);
    void UpdateOtherFiles(const std::string& base);
    // The comparison of step 3: the entries to fetch; false when the step was asked to stop.
    bool ListFilesToFetch(CFtpIndex& local, const CFtpIndex& server, std::vector<const CFtpIndexEntry*>& fetch,
                          bool& allArrived);
    bool FetchDataFile(const std::string& base, const CFtpIndexEntry& entry, CFtpIndex& local);
    void CallOnInterface(std::function<void()> call);
    bool StopRequested() const { return worker.state.load() <= 0; }
    std::wstring Text(int id) const;
    std::string TempFolder() const { return root + "temp\\"; }

    IOnlineUpdateHost& host;
    CGameLibrary& library;
    std::string program;
    std::string root;
    bool stepDatabase = false;
    bool stepGameFiles = false;
    bool stepOtherFiles = false;
    bool held = false;
    std::int64_t startTime = 0;

    CLock lock;
    OnlineUpdateStatus status;

    std::shared_ptr<HandOver> handOver = std::make_shared<HandOver>();
    Worker worker{*this}; // last: its thread ends before the members above go
};

// The base address of the update server: [SETTING] OnLineUpdateURL of P + "helper.ini", at most
// 999 characters. Empty when not set: no server is built in.
std::string ReadOnlineUpdateBase(const std::string& programFolder);

// The URL of a name from the download index below the base: "\" become "/", the name is
// converted from GB to UTF-8 as local paths are, and each path segment is percent-encoded.
std::string UpdateFileUrl(const std::string& base, const std::string& name);

// Whether a name from the download index may be written under the data root R, and its path
// there (UTF-8). Refused, with a reason: absolute names, drive letters, empty, "." or ".."
// components, ":" and control characters; a folder that resolves, links followed, outside R;
// names of programs, libraries and scripts; an existing file with an execute bit.
bool CheckUpdateFileName(const std::string& dataRoot, const std::string& name, std::string& path, std::string& reason);
