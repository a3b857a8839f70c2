/*
 * Runs the Helper's online update on a worker thread in three optional steps: database patches (or
 * the whole go.mdb when a patch download fails), game record files for the ids those patches
 * touched, and the other data files listed in the server's index. Downloaded files are unpacked
 * beside their target, checked, and then renamed over it, and every name from the index is vetted
 * to stay inside the data root. The worker shares a status record with the interface under `lock`,
 * which OnTimer reads. Calls that must run on the interface thread go through HandOver, and the
 * worker blocks until each one is done. Each Start must be matched by StopAndWait, which the
 * destructor also calls.
 */
#include "study/data/app/online_update.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/ini_file.h"
#include "platform/text_format.h"
#include "platform/text_toolkit.h"
#include "study/data/app/helper_strings.h"
#include "study/data/app/study_objects.h"
#include "study/data/app/study_start_up.h"
#include "study/data/base/log_file.h"
#include "study/data/base/program_paths.h"
#include "study/data/library/database_patch.h"
#include "study/data/library/ftp_index.h"
#include "study/data/library/game_library.h"
#include "study/data/library/http_download.h"
#include "study/data/library/odbc_database.h"
#include "study/data/library/unzip_file.h"

namespace {

// The code page of the names the server writes into its index.
constexpr int kIndexCodePage = 936;
using Int = long long;
// Longest update base address taken from helper.ini; a longer value is cut to this many
// characters.
constexpr std::size_t kMaxBaseLength = 999;
// Upper bound on the size read from the server's ftpindex.ini before it is copied into the mirror.
constexpr std::uint64_t kMaxVersionFileBytes = 1 << 20;
// A patch run is dropped when the sizes of the newer patches add up to more than this.
constexpr int kPatchSizeLimit = 1024;

// Status texts.
constexpr std::uint32_t kIdsFetchingHistory = 18;
constexpr std::uint32_t kIdsHistoryFailed = 19;
constexpr std::uint32_t kIdsDownloadingPatch = 20; // 20, n, 21
constexpr std::uint32_t kIdsDownloadingPatchEnd = 21;
constexpr std::uint32_t kIdsApplyingPatch = 22; // 22, n, 23
constexpr std::uint32_t kIdsApplyingPatchEnd = 23;
constexpr std::uint32_t kIdsAnalysing = 24;
constexpr std::uint32_t kIdsNoUpdate = 25;
constexpr std::uint32_t kIdsFetchingIndex = 26;
constexpr std::uint32_t kIdsComparing = 27;
constexpr std::uint32_t kIdsDownloadingFiles = 28;
constexpr std::uint32_t kIdsReopening = 29;
constexpr std::uint32_t kIdsFinished = 30;
constexpr std::uint32_t kIdsTimeTaken = 31; // 31 .. 35: the progress text
constexpr std::uint32_t kIdsHours = 32;
constexpr std::uint32_t kIdsMinutes = 33;
constexpr std::uint32_t kIdsDone = 34;
constexpr std::uint32_t kIdsOfUpdate = 35;

std::wstring TextOf(std::uint32_t id)
{
    return HelperStrings().Get(id);
}

// Formats a name pattern with one integer; for example, "patch%d_GoMDB.dat.zip" with 7 gives
// "patch7_GoMDB.dat.zip".
std::string NumberedName(const char* format, int n)
{
    return platform::FormatText<char>(format, {static_cast<long long>(n)});
}

// Real path of an existing path; empty when it cannot be resolved.
std::string RealPath(const std::string& path)
{
    // realpath with a null buffer allocates its result with malloc, hence the free below; a path
    // that does not resolve gives null and so an empty result.
    char* real = ::realpath(platform::NativePath(path).c_str(), nullptr);
    if (!real)
        return {};
    std::string result(real);
    std::free(real);
    return result;
}

bool Inside(const std::string& real, const std::string& realRoot)
{
    // The prefix test appends a slash, so a root of /data does not admit /data2. The root itself
    // counts as inside, and a root of "/" gets no second slash.
    return !real.empty() && (real == realRoot || real.rfind(realRoot == "/" ? realRoot : realRoot + "/", 0) == 0);
}

bool EndsWithAsciiCase(std::string_view text, std::string_view ending)
{
    // A suffix test that ignores ASCII case; for example, "SETUP.EXE" ends with ".exe".
    return text.size() >= ending.size() && platform::EqualsNoCase(text.substr(text.size() - ending.size()), ending);
}

bool HasExecuteBit(const std::string& path)
{
    struct stat info {};
    // 0111 tests the owner, group and other execute bits; a path that cannot be stat'ed counts as
    // having none.
    return ::stat(platform::NativePath(path).c_str(), &info) == 0 && (info.st_mode & 0111) != 0;
}

// Whether the file begins as a program or a script does.
bool LooksLikeProgram(const std::string& path)
{
    std::FILE* file = std::fopen(platform::NativePath(path).c_str(), "rb");
    if (!file)
        return false;
    // Only the first four bytes are read: a leading #! marks a script and the four-byte ELF magic
    // marks a program, while a shorter file is compared on what was read.
    char head[4] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    const std::string_view bytes(head, got);
    return bytes.rfind("#!", 0) == 0 || bytes == std::string_view("\x7f"
                                                                  "ELF",
                                                                  4);
}

// Written files never carry an execute bit.
bool DropExecuteBits(const std::string& path)
{
    const std::string native = platform::NativePath(path).string();
    struct stat info {};
    // Masking with 0666 clears every execute bit, and with them setuid, setgid and sticky, while
    // keeping read and write.
    return ::stat(native.c_str(), &info) == 0 && ::chmod(native.c_str(), info.st_mode & 0666) == 0;
}

// A fresh name beside `target` for its unpacked replacement.
std::string StagingPathBeside(const std::string& target)
{
    // Names take the form .update-<pid>-<counter>.tmp in the target's folder, so the later rename
    // stays within one file system; lstat skips any name that already exists, even as a dangling
    // link.
    static std::atomic<unsigned> counter{0};
    const std::string native = platform::NativePath(target).string();
    const std::size_t slash = native.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : native.substr(0, slash + 1);
    for (;;) {
        const std::string path =
            folder + ".update-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + ".tmp";
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0)
            return path;
    }
}

using StagedCheck = std::function<bool(const std::string& staged, std::string& reason)>;

// Unpacks `zip` beside `target`, checks the result, and only then renames it over the target, so
// the old file stays on any failure. Refuses programs and scripts, never replaces a file with an
// execute bit and never leaves one. Each failure is logged.
bool PlaceUnzipped(const std::string& zip, const std::string& target, const StagedCheck& check)
{
    const std::string staged = StagingPathBeside(target);
    std::string error;
    // UnzipFile reports success as 1; on any other result, whatever was partly staged is deleted.
    if (UnzipFile(error, zip, staged) != 1) {
        platform::DeleteFile(staged);
        LogPrintf(theLogFile, "UnZip file(%s) error!", target.c_str());
        return false;
    }
    // The checks run in order and the first failure sets the reason. First come contents that look
    // like a program, then the caller's check, where a refusal with no reason gets a generic one.
    // Last come an execute bit on the target, and then dropping the execute bits and the rename.
    std::string reason;
    if (LooksLikeProgram(staged))
        reason = "it holds a program or a script";
    else if (check && !check(staged, reason))
        reason = reason.empty() ? "its content was refused" : reason;
    else if (HasExecuteBit(target))
        reason = "the file it would replace has an execute bit";
    else if (!DropExecuteBits(staged) || !platform::RenameFile(staged, target))
        reason = "it cannot be put in place";
    if (!reason.empty()) {
        platform::DeleteFile(staged);
        LogPrintf(theLogFile, "Update file %s refused: %s", target.c_str(), reason.c_str());
        return false;
    }
    return true;
}

} // namespace

// --- the host of the program -------------------------------------------------------------------

void StudyDataUpdateHost::CloseStudyData()
{
    ::CloseStudyData();
}

void StudyDataUpdateHost::OpenStudyData()
{
    ::OpenStudyData();
}

bool StudyDataUpdateHost::CloseGameDatabase()
{
    // Both the writable and the read-only handles are closed; the result tells UpdateWholeDatabase
    // whether to reopen them afterwards.
    const bool wasOpen = theGameDatabase.IsOpen();
    theGameDatabase.Close();
    theGameQueryDatabase.Close();
    return wasOpen;
}

void StudyDataUpdateHost::ReopenGameDatabase()
{
    const std::string path = StudyProgramFolder() + "go.mdb";
    MdbOpen(path, theGameDatabase);
    MdbOpenReadOnly(path, theGameQueryDatabase);
}

// --- names and addresses -----------------------------------------------------------------------

std::string ReadOnlineUpdateBase(const std::string& programFolder)
{
    // Read from OnLineUpdateURL in the SETTING section of helper.ini; a missing key gives an empty
    // base, which turns off every network step below.
    std::string base = platform::GetIniString(programFolder + "helper.ini", "SETTING", "OnLineUpdateURL", "");
    if (base.size() > kMaxBaseLength)
        base.resize(kMaxBaseLength);
    return base;
}

std::string UpdateFileUrl(const std::string& base, const std::string& name)
{
    // The name is given forward slashes and converted from code page 936 to UTF-8, and every byte
    // other than ASCII letters, digits and - . _ ~ / is written as %XX; for example, a space
    // becomes %20.
    std::string slashed = name;
    ToForwardSlashes(slashed);
    const std::string utf8 = PathFromDataText(slashed, kIndexCodePage);
    std::string url = base;
    for (unsigned char c : utf8) {
        if (platform::IsAsciiLetter(static_cast<char>(c)) || platform::IsDigit(static_cast<char>(c)) || c == '-' ||
            c == '.' || c == '_' || c == '~' || c == '/') {
            url += static_cast<char>(c);
        } else {
            static const char kHex[] = "0123456789ABCDEF";
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

bool CheckUpdateFileName(const std::string& dataRoot, const std::string& name, std::string& path, std::string& reason)
{
    // Both outputs are cleared first, so every refusal leaves an empty path and a reason.
    path.clear();
    reason.clear();
    // Control bytes are checked on the raw name, before the code page conversion.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F)
            return reason = "it holds a control character", false;
    std::string slashed = name;
    ToForwardSlashes(slashed);
    const std::string relative = PathFromDataText(slashed, kIndexCodePage);
    if (relative.empty())
        return reason = "it is empty", false;
    if (relative.find(':') != std::string::npos)
        return reason = "it holds a colon", false;
    if (relative.find('\\') != std::string::npos)
        return reason = "it holds a backslash that is no separator", false;
    if (relative.front() == '/')
        return reason = "it is not relative", false;
    // Splits at every slash, so "a//b" or a trailing slash yields an empty part, which the next
    // loop refuses.
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = relative.find('/', start);
        parts.push_back(std::string_view(relative).substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    for (std::string_view part : parts)
        if (part.empty() || part == "." || part == "..")
            return reason = "it has an empty, \".\" or \"..\" component", false;
    // Only the last component's ending is tested, ignoring ASCII case.
    for (std::string_view ending : {".so", ".exe", ".dll", ".sh", ".py", ".pl"})
        if (EndsWithAsciiCase(parts.back(), ending))
            return reason = "it names a program, library or script", false;

    // Every level that exists already, links followed, must lie inside the data root; below the
    // first missing level nothing can lead elsewhere.
    const std::string realRoot = RealPath(dataRoot);
    if (realRoot.empty())
        return reason = "the data root cannot be resolved", false;
    std::string at = dataRoot;
    // Each part is appended directly to dataRoot, so dataRoot must end with a separator; the final
    // path is built the same way.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        at += std::string(parts[i]);
        struct stat info {};
        // lstat also finds a dangling link; RealPath then comes back empty and Inside refuses it.
        if (::lstat(platform::NativePath(at).c_str(), &info) != 0)
            break;
        if (!Inside(RealPath(at), realRoot))
            return reason = "it leads outside the data root", false;
        const bool last = i + 1 == parts.size();
        // An existing last level that has an execute bit, or that is not a file, is refused; a
        // last level that does not exist yet passes.
        if (last && HasExecuteBit(at))
            return reason = "the file there has an execute bit", false;
        if (last && !platform::FileExists(at))
            return reason = "it names a folder", false;
        at += '/';
    }
    path = dataRoot + relative;
    return true;
}

// --- the timer's text --------------------------------------------------------------------------

std::wstring OnlineUpdateProgressText(const OnlineUpdateStatus& status, std::int64_t elapsedSeconds)
{
    // Only the downloading mode gets the time and percentage lines; every other mode shows its
    // text unchanged.
    if (status.Mode != kUpdateDownloading)
        return status.Text;
    if (elapsedSeconds < 0)
        elapsedSeconds = 0;
    // Percentage of bytes done, or 0 when no total is known; for example, 3,000 of 12,000 bytes
    // gives 25.
    const double percent = status.TotalBytes > 0
                               ? static_cast<double>(status.BytesDone) / static_cast<double>(status.TotalBytes) * 100.0
                               : 0.0;
    // Elapsed time is shown as hours modulo 24 and minutes modulo 60, with seconds dropped; for
    // example, 3725 seconds shows 1 hour and 2 minutes.
    return platform::FormatWide(L"%s\r\n%s:%d%s%d%s\r\n%s: %.0f%%%s",
                                {status.Text, TextOf(kIdsTimeTaken), static_cast<long long>(elapsedSeconds / 3600 % 24),
                                 TextOf(kIdsHours), static_cast<long long>(elapsedSeconds / 60 % 60),
                                 TextOf(kIdsMinutes), TextOf(kIdsDone), percent, TextOf(kIdsOfUpdate)});
}

// --- the engine --------------------------------------------------------------------------------

COnlineUpdate::COnlineUpdate(IOnlineUpdateHost& host, CGameLibrary& library, std::string programFolder,
                             std::string dataRoot)
    : host(host), library(library), program(std::move(programFolder)), root(std::move(dataRoot))
{
}

COnlineUpdate::~COnlineUpdate()
{
    StopAndWait();
}

bool COnlineUpdate::Start(bool database, bool gameFiles, bool otherFiles)
{
    // A second Start while a run is held is refused until StopAndWait has reaped the worker.
    if (held)
        return false;
    stepDatabase = database;
    stepGameFiles = gameFiles;
    stepOtherFiles = otherFiles;
    startTime = static_cast<std::int64_t>(std::time(nullptr));
    ResetStatus();
    {
        // runEnded is cleared before the thread starts, so StopAndWait cannot mistake the previous
        // run's end for this one; if the thread fails to start, it is set back so that waiting
        // ends at once.
        std::lock_guard guard(handOver->mutex);
        handOver->runEnded = false;
    }
    if (!worker.Start()) {
        std::lock_guard guard(handOver->mutex);
        handOver->runEnded = true;
        return false;
    }
    held = true;
    return true;
}

void COnlineUpdate::StopAndWait()
{
    // Turns a running state of 1 into 0 to ask the worker to stop; any other state is left as it
    // is.
    int running = 1;
    worker.state.compare_exchange_strong(running, 0);
    // Keeps running the posted calls itself while it waits, because the worker may be blocked in
    // CallOnInterface on a call that this thread must run. It leaves once the run has ended and
    // the queue is empty, checking at least every 50 ms.
    for (;;) {
        handOver->RunAll();
        std::unique_lock guard(handOver->mutex);
        if (handOver->runEnded && handOver->queue.empty())
            break;
        handOver->changed.wait_for(guard, std::chrono::milliseconds(50),
                                   [this] { return handOver->runEnded || !handOver->queue.empty(); });
    }
    worker.Stop(-1); // Run has returned: this only reaps the thread
    held = false;
}

void COnlineUpdate::RunPostedCalls()
{
    handOver->RunAll();
}

void COnlineUpdate::HandOver::RunAll()
{
    // Each call is taken under the mutex but run outside it, so a call can itself post more; done
    // is set under the mutex so that the waiting worker's predicate sees it.
    for (;;) {
        std::shared_ptr<Call> call;
        {
            std::lock_guard guard(mutex);
            if (queue.empty())
                return;
            call = queue.front();
            queue.pop_front();
        }
        call->run();
        {
            std::lock_guard guard(mutex);
            call->done = true;
        }
        changed.notify_all();
    }
}

// Queues the call, asks the host to run the queue on the interface thread, and blocks until that
// call is done. The posted task holds only a weak pointer, so a task that arrives after the
// HandOver is gone does nothing, and StopAndWait may run the call first.
void COnlineUpdate::CallOnInterface(std::function<void()> run)
{
    auto call = std::make_shared<HandOver::Call>();
    call->run = std::move(run);
    {
        std::lock_guard guard(handOver->mutex);
        handOver->queue.push_back(call);
    }
    host.PostToInterface([weak = std::weak_ptr<HandOver>(handOver)] {
        if (const auto shared = weak.lock())
            shared->RunAll();
    });
    std::unique_lock guard(handOver->mutex);
    handOver->changed.wait(guard, [&] { return call->done; });
}

std::optional<std::wstring> COnlineUpdate::OnTimer(std::int64_t now, OnlineUpdateStatus* shown)
{
    // Returns text only when the status has changed since the last call, and clears the flag so
    // each change is drawn once; `shown` receives a copy taken under the same lock.
    lock.Enter();
    if (!status.Changed) {
        lock.Leave();
        return std::nullopt;
    }
    std::wstring text = OnlineUpdateProgressText(status, now - startTime);
    status.Changed = 0;
    if (shown)
        *shown = status;
    lock.Leave();
    return text;
}

OnlineUpdateStatus COnlineUpdate::GetStatus()
{
    lock.Enter();
    OnlineUpdateStatus copy = status;
    lock.Leave();
    return copy;
}

void COnlineUpdate::SetStatus(int mode, const std::wstring& text)
{
    lock.Enter();
    status.Mode = mode;
    status.Text = text;
    status.Changed = 1;
    lock.Leave();
}

void COnlineUpdate::ResetStatus()
{
    lock.Enter();
    status = OnlineUpdateStatus();
    lock.Leave();
}

std::wstring COnlineUpdate::Text(int id) const
{
    return TextOf(static_cast<std::uint32_t>(id));
}

// Runs the update only if the state is still positive, meaning no stop came before the thread got
// going, then marks the run ended and wakes StopAndWait.
int COnlineUpdate::WorkerRun()
{
    if (worker.state.load() > 0)
        RunUpdate();
    {
        std::lock_guard guard(handOver->mutex);
        handOver->runEnded = true;
    }
    handOver->changed.notify_all();
    return 0;
}

void COnlineUpdate::RunUpdate()
{
    // The three steps run in this order, and the ids filled by the database step decide which game
    // files the second step fetches.
    const std::string base = ReadOnlineUpdateBase(program);
    std::vector<int> ids;
    UpdateDatabase(base, ids);
    UpdateGameFiles(base, ids);
    UpdateOtherFiles(base);
}

namespace {

bool Download(const std::string& url, const std::string& target, const std::atomic<int>& runFlag)
{
    DownloadProgress progress;
    progress.RunFlag = &runFlag;
    return HttpDownloadFile(url, target, &progress) == 1;
}

} // namespace

void COnlineUpdate::UpdateDatabase(const std::string& base, std::vector<int>& ids)
{
    // ids is cleared first, so a skipped or failed database step leads to no game file downloads.
    ids.clear();
    if (!stepDatabase)
        return;
    const int language = ReadDatabaseLanguage(program);
    SetStatus(kUpdatePlainText, Text(kIdsFetchingHistory));
    const std::string temp = TempFolder();
    const std::string serverHistory = temp + "GoMDBHisPatch.INI";
    // No server is built in: without a base address nothing is requested.
    if (base.empty() || !CreateDirTree(temp) ||
        !Download(base + "Patch/" + DatabaseFolderName(language) + "/GoMDBHisPatch.INI", serverHistory, worker.state)) {
        SetStatus(kUpdatePlainText, Text(kIdsHistoryFailed));
        return;
    }
    if (StopRequested())
        return;

    CPatchHistory local;
    CPatchHistory server;
    CPatchHistory newer;
    local.Load(PatchFolder(root, language) + "GoMDBHisPatch.INI");
    server.Load(serverHistory);
    NewerPatches(local, server, newer);
    std::int64_t sum = 0;
    // A stop, any patch that asks for old files to be deleted, or a running size above
    // kPatchSizeLimit ends the step before anything is downloaded.
    for (const PatchHistoryEntry& entry : newer.Entries) {
        sum += entry.PatchFileSize;
        if (StopRequested() || entry.DelOldFile == 1 || sum > kPatchSizeLimit)
            return;
    }

    std::vector<std::string> unpacked;
    for (const PatchHistoryEntry& entry : newer.Entries) {
        const int n = entry.Number;
        SetStatus(kUpdatePlainText, Text(kIdsDownloadingPatch) + std::to_wstring(n) + Text(kIdsDownloadingPatchEnd));
        const std::string archive = temp + NumberedName("patch%d_GoMDB.dat.zip", n);
        // On a failed patch download, the patches unpacked so far are deleted and the whole
        // database is fetched instead; no ids have been collected yet, so no game files follow.
        if (!Download(base + NumberedName("Patch/GoMDB/patch%d_GoMDB.dat.zip", n), archive, worker.state)) {
            for (const std::string& file : unpacked)
                platform::DeleteFile(file);
            UpdateWholeDatabase(base);
            return;
        }
        const std::string file = temp + NumberedName("patch%d_GoMDB.dat", n);
        std::string error;
        UnzipFile(error, archive, file); // a file that did not unpack does not load below
        platform::DeleteFile(archive);
        unpacked.push_back(file);
    }
    // unpacked holds one file per entry in the same order, because the loop above either pushes a
    // file for every entry or returns.
    for (std::size_t i = 0; i < newer.Entries.size(); ++i) {
        const int n = newer.Entries[i].Number;
        SetStatus(kUpdatePlainText, Text(kIdsApplyingPatch) + std::to_wstring(n) + Text(kIdsApplyingPatchEnd));
        CGoMdbPatch patch;
        // Ids are taken only from patches that both load and apply; each unpacked file is deleted
        // whatever the outcome.
        if (patch.Load(unpacked[i]) == 1 && patch.Apply(library) == 1)
            for (const auto& row : patch.Rows.Rows())
                ids.push_back(row->ID);
        platform::DeleteFile(unpacked[i]);
    }
}

void COnlineUpdate::UpdateWholeDatabase(const std::string& base)
{
    bool wasOpen = false;
    // Closing and reopening run on the interface thread, and the reopen happens only if the
    // database was open before, even when the download failed.
    CallOnInterface([&] { wasOpen = host.CloseGameDatabase(); });
    const std::string archive = TempFolder() + "temp.tmp";
    if (Download(base + "bin/go.mdb.zip", archive, worker.state)) {
        // Unpacked beside the database and put in place only once it reads as a game library.
        PlaceUnzipped(archive, program + "go.mdb", [](const std::string& staged, std::string& reason) {
            // The check opens the staged file read-only and queries GoFile; both the recordset and
            // the database are closed whatever the result.
            CDatabase db;
            CRecordset rs(&db);
            const bool ok =
                MdbOpenReadOnly(staged, db) == 1 && SqlOpenRecordset(rs, "SELECT count(*) FROM GoFile") == 1;
            if (!ok)
                reason = "it is no game database: " + db.GetLastError();
            rs.Close();
            db.Close();
            return ok;
        });
        platform::DeleteFile(archive);
    }
    if (wasOpen)
        CallOnInterface([&] { host.ReopenGameDatabase(); });
}

void COnlineUpdate::UpdateGameFiles(const std::string& base, const std::vector<int>& ids)
{
    if (!stepGameFiles)
        return;
    const std::string temp = TempFolder();
    for (int id : ids) {
        if (StopRequested())
            return;
        if (id < 0) {
            LogPrintf(theLogFile, "Update game file %d refused: a game ID below 0", id);
            continue;
        }
        // For example, id 12345 is fetched from GoFile/12/00012345.sgg.zip and placed at
        // GoFile\12\00012345.sgg under the data root.
        const std::string archive = temp + NumberedName("%08d.sgg.zip", id);
        const std::string url = base + platform::FormatText<char>("GoFile/%d/%08d.sgg.zip", {Int{id / 1000}, Int{id}});
        if (!Download(url, archive, worker.state))
            continue;
        const std::string target = root + platform::FormatText<char>("GoFile\\%d\\%08d.sgg", {Int{id / 1000}, Int{id}});
        // Game files get no content check beyond the program test in PlaceUnzipped.
        if (CreateDirTree(target))
            PlaceUnzipped(archive, target, nullptr);
        else
            LogPrintf(theLogFile, "UnZip file(%s) error!", target.c_str());
        platform::DeleteFile(archive);
    }
}

void COnlineUpdate::UpdateOtherFiles(const std::string& base)
{
    if (!stepOtherFiles)
        return;
    // Without a base address, the step reports that there is no update and closes nothing.
    if (base.empty()) {
        SetStatus(kUpdatePlainText, Text(kIdsNoUpdate));
        return;
    }
    if (StopRequested())
        return; // a stopped run leaves the data open as they are

    // The study data are closed on the interface thread before any file is compared or replaced,
    // and are reopened below on every path, whether the lambda completed or returned early.
    CallOnInterface([this] { host.CloseStudyData(); });
    SetStatus(kUpdateAnalysing, Text(kIdsAnalysing));
    const bool completed = [&] {
        const std::string temp = TempFolder();
        const std::string mirror = root + "FtpMirror\\";
        const std::string serverVersion = temp + "ftpindex.ini";
        CreateDirTree(temp);
        if (!Download(base + "ftpindex.ini", serverVersion, worker.state) || StopRequested()) {
            SetStatus(kUpdatePlainText, Text(kIdsNoUpdate));
            return false;
        }
        // Equal versions on the server and in the mirror mean there is nothing to fetch; the
        // downloaded copy is deleted and the data are reopened.
        if (FtpIndexVersion(serverVersion) == FtpIndexVersion(mirror + "ftpindex.ini")) {
            platform::DeleteFile(serverVersion);
            SetStatus(kUpdatePlainText, Text(kIdsNoUpdate));
            return false;
        }
        SetStatus(kUpdatePlainText, Text(kIdsFetchingIndex));
        const std::string serverIndexPath = temp + "ftpindex.dat";
        if (!Download(base + "ftpindex.dat", serverIndexPath, worker.state) || StopRequested()) {
            SetStatus(kUpdatePlainText, Text(kIdsNoUpdate));
            return false;
        }
        SetStatus(kUpdatePlainText, Text(kIdsComparing));
        CFtpIndex local;
        CFtpIndex server;
        local.Load(mirror + "ftpindex.dat");
        // An index that does not load is no list of files: taken as empty, it would mark the
        // mirror current for good.
        if (server.Load(serverIndexPath) != 1) {
            LogPrintf(theLogFile, "The server's ftpindex.dat does not load");
            SetStatus(kUpdatePlainText, Text(kIdsNoUpdate));
            return false;
        }
        std::vector<const CFtpIndexEntry*> fetch;
        bool allArrived = true;
        // Returns false only on a stop, which ends the step with no further status text; names
        // refused while listing clear allArrived.
        if (!ListFilesToFetch(local, server, fetch, allArrived))
            return false;

        // The total of the zip sizes becomes the denominator of the timer's percentage, and
        // BytesDone grows by the archive size of each file placed.
        std::int64_t total = 0;
        for (const CFtpIndexEntry* entry : fetch)
            total += entry->ZipSize;
        lock.Enter();
        status.TotalBytes = total;
        status.BytesDone = 0;
        lock.Leave();
        SetStatus(kUpdateDownloading, Text(kIdsDownloadingFiles));
        for (const CFtpIndexEntry* entry : fetch) {
            if (StopRequested()) {
                allArrived = false;
                break;
            }
            SetStatus(kUpdateDownloading,
                      Text(kIdsDownloadingFiles) + L": " + platform::BytesToWide(entry->Name, kIndexCodePage));
            if (!FetchDataFile(base, *entry, local))
                allArrived = false;
        }

        CreateDirTree(mirror);
        // The new version is recorded only when the index that goes with it was saved.
        if (local.Save(mirror + "ftpindex.dat") == 1 && allArrived) {
            // When the server's version file cannot be read, the mirror keeps its old version, so
            // the next run compares again.
            const auto version = platform::ReadWholeFile(serverVersion, kMaxVersionFileBytes);
            if (version)
                platform::WriteFileAtomically(mirror + "ftpindex.ini", *version);
        }
        return true;
    }();
    // The reopening and finished texts appear only after a completed pass; an early return keeps
    // the status text it set.
    if (completed)
        SetStatus(kUpdateReopening, Text(kIdsReopening));
    CallOnInterface([this] { host.OpenStudyData(); });
    if (completed)
        SetStatus(kUpdateFinished, Text(kIdsFinished));
}

bool COnlineUpdate::ListFilesToFetch(CFtpIndex& local, const CFtpIndex& server,
                                     std::vector<const CFtpIndexEntry*>& fetch, bool& allArrived)
{
    // A name already in the local index is fetched when its size or CRC differs. A new name is
    // vetted first, and a file already on disk with a matching size and CRC is recorded without a
    // download; any other file is fetched.
    for (int i = 0; i < server.CountEntries(); ++i) {
        if (StopRequested())
            return false;
        const CFtpIndexEntry& entry = server.GetAt(i);
        if (const CFtpIndexEntry* known = local.Find(entry.Name)) {
            if (known->FileSize != entry.FileSize || known->Crc != entry.Crc)
                fetch.push_back(&entry);
            continue;
        }
        std::string path;
        std::string reason;
        if (!CheckUpdateFileName(root, entry.Name, path, reason)) {
            LogPrintf(theLogFile, "Update file %s refused: %s", entry.Name.c_str(), reason.c_str());
            allArrived = false;
            continue;
        }
        std::uint32_t crc = 0;
        // FileCrc32 returns 0 on success, and a negative FileSize never counts as a match.
        if (FileCrc32(path, crc) == 0 && GetFileSizeOf(path) == static_cast<std::uint64_t>(entry.FileSize) &&
            entry.FileSize >= 0 && crc == entry.Crc)
            local.AddOrReplace(entry);
        else
            fetch.push_back(&entry);
    }
    return true;
}

bool COnlineUpdate::FetchDataFile(const std::string& base, const CFtpIndexEntry& entry, CFtpIndex& local)
{
    // Every data file is fetched as its name plus .zip into the same temp.tmp archive, which is
    // deleted before returning.
    const std::string url = UpdateFileUrl(base, entry.Name) + ".zip";
    const std::string archive = TempFolder() + "temp.tmp";
    if (!Download(url, archive, worker.state)) {
        LogPrintf(theLogFile, "%s download error", url.c_str());
        return false;
    }
    bool placed = false;
    std::string path;
    std::string reason;
    // Checked again once the folders exist, so that nothing created meanwhile leads elsewhere.
    if (!CheckUpdateFileName(root, entry.Name, path, reason) || !CreateDirTree(path) ||
        !CheckUpdateFileName(root, entry.Name, path, reason)) {
        LogPrintf(theLogFile, "Update file %s refused: %s", entry.Name.c_str(),
                  reason.empty() ? "its folder cannot be made" : reason.c_str());
    } else {
        std::uint32_t crc = 0;
        std::uint64_t size = 0;
        // The staged file must match the index's size and CRC before it replaces the target; the
        // values read here then go into the local index together with the archive size.
        placed = PlaceUnzipped(archive, path, [&](const std::string& staged, std::string& why) {
            size = GetFileSizeOf(staged);
            if (FileCrc32(staged, crc) == 0 && entry.FileSize >= 0 &&
                size == static_cast<std::uint64_t>(entry.FileSize) && crc == entry.Crc)
                return true;
            why = "its size or CRC differs from the index";
            return false;
        });
        if (placed) {
            // The zip size is read before the archive is deleted below.
            const std::int64_t zipSize = static_cast<std::int64_t>(GetFileSizeOf(archive));
            CFtpIndexEntry arrived;
            arrived.Name = entry.Name;
            arrived.FileSize = static_cast<std::int32_t>(size);
            arrived.Crc = crc;
            arrived.ZipSize = static_cast<std::int32_t>(zipSize);
            local.AddOrReplace(arrived);
            lock.Enter();
            status.BytesDone += zipSize;
            status.Changed = 1;
            lock.Leave();
        }
    }
    platform::DeleteFile(archive);
    return placed;
}
