/*
 * Fetches one URL into a file with libcurl while a DownloadProgress record, shared with other
 * threads, reports on and controls the run. HttpDownloadFile resets the record, Download checks
 * the scheme and configures an easy handle whose body and progress callbacks share one Transfer,
 * and Perform drives that handle on a multi handle, polling every 100 ms. The body callback checks
 * the status on its first call, writes in 512-byte blocks, and stops on the run flag, the byte cap
 * or the time limit, leaving the outcome in Transfer's failed and capped flags. HttpDownloadFile
 * then applies MinimumSize, commits or abandons the temporary file, and sets State to 2 or -1.
 */
#include "study/data/library/http_download.h"

#include <curl/curl.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/file_system.h"
#include "study/data/base/lock.h"

namespace {

// Within one libcurl chunk, the stop, cap and time checks run every 512 bytes: a 1300-byte chunk
// is handled as 512, 512 and 276.
constexpr std::size_t kBlockSize = 512;
constexpr long kMaxRedirects = 5;
constexpr int kPollMilliseconds = 100;

// These are atomic so that SetDownloadTimeouts may run on another thread; each download reads them
// once while setting options.
std::atomic<int> connectTimeoutMs{15000};
std::atomic<int> stallTimeoutSeconds{30};

void InitialiseCurlOnce()
{
    static std::once_flag once;
    // curl_global_init must not run concurrently with other libcurl calls; call_once runs it a
    // single time for the process, before any handle is made.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsWebUrl(std::string_view url)
{
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() < prefix.size())
            return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i])
                return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

// Runs `change` under the record's lock, when there is a record.
template <typename Change>
void Update(DownloadProgress* progress, Change change)
{
    if (!progress)
        return;
    if (progress->Lock)
        progress->Lock->Enter();
    change(*progress);
    if (progress->Lock)
        progress->Lock->Leave();
}

bool Stopped(const DownloadProgress* progress)
{
    return progress && progress->RunFlag && progress->RunFlag->load() <= 0;
}

bool OverTime(const DownloadProgress* progress)
{
    // The check is strictly over the limit: with a start at 100 and a limit of 10, time 110
    // continues and 111 stops.
    return progress && progress->TimeLimit > 0 &&
           static_cast<std::int64_t>(std::time(nullptr)) - progress->StartTime > progress->TimeLimit;
}

struct Transfer {
    DownloadProgress* progress = nullptr;
    CURL* curl = nullptr;
    platform::AtomicFileWriter file;
    std::int64_t total = 0;
    bool failed = false;
    bool capped = false; // ended by the byte cap, which counts as a success
    // Only the first chunk triggers the status check.
    bool statusChecked = false;
};

bool SuccessStatus(CURL* curl)
{
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status >= 200 && status <= 299;
}

// Returning less than the size given ends the transfer.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user)
{
    Transfer& transfer = *static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    if (!transfer.statusChecked) {
        // An error page is no file.
        transfer.statusChecked = true;
        // Returning 0 makes libcurl end with a write error, and `failed` makes Download report
        // failure whatever code libcurl gives.
        if (!SuccessStatus(transfer.curl)) {
            transfer.failed = true;
            return 0;
        }
    }
    DownloadProgress* progress = transfer.progress;
    for (std::size_t at = 0; at < length; at += kBlockSize) {
        const std::size_t block = std::min(kBlockSize, length - at);
        if (Stopped(progress)) {
            transfer.failed = true;
            return 0;
        }
        // This total is counted per block before the write, and it is what HttpDownloadFile
        // compares with MinimumSize.
        transfer.total += static_cast<std::int64_t>(block);
        bool overCap = false;
        Update(progress, [&](DownloadProgress& p) {
            p.BytesReceived += static_cast<std::int64_t>(block);
            // The cap is read under the same lock as the increment; with ByteCap 1000, the second
            // 512-byte block brings the count to 1024 and ends the download.
            overCap = p.CapSwitch > 0 && p.ByteCap > 0 && p.BytesReceived > p.ByteCap;
        });
        if (!transfer.file.Write(std::string_view(data + at, block))) {
            transfer.failed = true;
            return 0;
        }
        // The crossing block is written before stopping, so the file holds every byte counted.
        if (overCap) {
            transfer.capped = true;
            return 0;
        }
        if (OverTime(progress)) {
            transfer.failed = true;
            return 0;
        }
    }
    return length;
}

// Called while no data arrives too.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    Transfer& transfer = *static_cast<Transfer*>(user);
    if (Stopped(transfer.progress) || OverTime(transfer.progress)) {
        // A nonzero return makes libcurl abort the transfer.
        transfer.failed = true;
        return 1;
    }
    return 0;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// Runs the transfer on a multi handle so that a stop is seen within one poll interval in every
// phase, connecting and waiting for an answer included. The transfer's own result.
CURLcode Perform(CURLM* multi, CURL* curl, Transfer& transfer)
{
    if (curl_multi_add_handle(multi, curl) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode result = CURLE_FAILED_INIT;
    for (int running = 1; running;) {
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            break;
        // Once nothing is running, the finished message for this handle carries the transfer's
        // result code.
        if (!running) {
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left))
                if (message->msg == CURLMSG_DONE && message->easy_handle == curl)
                    result = message->data.result;
            break;
        }
        // A stop here reports CURLE_ABORTED_BY_CALLBACK and marks the transfer failed, so Download
        // returns false.
        if (Stopped(transfer.progress) || OverTime(transfer.progress)) {
            transfer.failed = true;
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // Waits up to 100 ms, or less if a socket has activity.
        if (curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr) != CURLM_OK)
            break;
    }
    // The handle is detached on every path after a successful add, before Download's owners clean
    // up the handles.
    curl_multi_remove_handle(multi, curl);
    return result;
}

bool Download(const std::string& url, const std::string& targetPath, Transfer& transfer)
{
    // Other schemes fail before any handle is made or any file opened.
    if (!IsWebUrl(url))
        return false;
    InitialiseCurlOnce();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    // A failed file open fails the download, and HttpDownloadFile then abandons the file.
    if (!curl || !multi || !transfer.file.Open(targetPath))
        return false;
    transfer.curl = curl.get();
    CURL* c = curl.get();
    // No proxy of our own: libcurl takes the proxy environment variables, the system's access here.
    const bool set =
        curl_easy_setopt(c, CURLOPT_URL, url.c_str()) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_USERAGENT, "Helper") == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutMs.load())) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(stallTimeoutSeconds.load())) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
    if (!set)
        return false;
    const CURLcode result = Perform(multi.get(), c, transfer);
    // A stop, time limit, bad status or write error counts as failure before the libcurl code is
    // read.
    if (transfer.failed)
        return false;
    // A cap end is a success even though libcurl reports a write error for it.
    if (transfer.capped)
        return true;
    // An empty body never reaches OnBody: the status is checked here as well.
    return result == CURLE_OK && SuccessStatus(c);
}

} // namespace

int HttpDownloadFile(const std::string& url, const std::string& targetPath, DownloadProgress* progress)
{
    if (Stopped(progress))
        return 0;
    // The record is reset before the transfer so that StartTime, and with it TimeLimit, counts
    // from now, and a cap set earlier has no effect.
    Update(progress, [](DownloadProgress& p) {
        p.State = 1;
        p.CapSwitch = 0;
        p.BytesReceived = 0;
        p.StartTime = static_cast<std::int64_t>(std::time(nullptr));
    });
    Transfer transfer;
    transfer.progress = progress;
    bool ok = Download(url, targetPath, transfer);
    // With MinimumSize 1000, an 800-byte body fails even with status 200.
    if (ok && progress && progress->MinimumSize > 0 && transfer.total < progress->MinimumSize)
        ok = false;
    // Commit puts the temporary file in the target's place; a failed commit is a failed download.
    if (ok)
        ok = transfer.file.Commit();
    if (!ok) {
        // The temporary file is discarded, and any existing target is left untouched.
        transfer.file.Abandon();
        Update(progress, [](DownloadProgress& p) { p.State = -1; });
        return 0;
    }
    Update(progress, [](DownloadProgress& p) { p.State = 2; });
    return 1;
}

void SetDownloadTimeouts(int connectMilliseconds, int stallSeconds)
{
    // The new values affect downloads that set their options after this call; a running download
    // keeps its values.
    connectTimeoutMs = connectMilliseconds;
    stallTimeoutSeconds = stallSeconds;
}
