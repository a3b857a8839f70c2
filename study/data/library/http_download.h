#pragma once
// HTTP downloads into files, with a progress record through which another thread follows and stops
// a download. Only http:// and https:// are fetched, redirects included (at most 5); the body is kept
// only when the final status is 2xx. The body goes to a temporary file beside the target, which
// replaces the target once the whole body has arrived; on failure an existing target stays as it was.
#include <atomic>
#include <cstdint>
#include <string>

class CLock;

// Owned by the caller and shared with the downloading thread.
struct DownloadProgress {
    // The download stops as soon as the flag is 0 or below (the update passes its worker's state);
    // null: never stopped this way.
    const std::atomic<int>* RunFlag = nullptr;
    // Guards the fields below while they change; null: no locking.
    CLock* Lock = nullptr;
    std::int32_t State = 0;         // 1 running, 2 finished, -1 failed
    std::int32_t TimeLimit = 0;     // seconds; 0 or below: none
    std::int32_t MinimumSize = 0;   // bytes; fewer fail; 0 or below: none
    std::int32_t ByteCap = 0;       // with CapSwitch set while running: more bytes end the download as a success
    std::int32_t CapSwitch = 0;     // cleared when a download starts
    std::int64_t BytesReceived = 0; // 64 bits, so that large files cannot overflow it
    std::int64_t StartTime = 0;     // seconds since 1970
};

// 1 when the whole body was stored in the target file, 0 otherwise. A run flag already 0 or below
// returns 0 at once and touches neither the record nor any file.
int HttpDownloadFile(const std::string& url, const std::string& targetPath, DownloadProgress* progress);

// The limits in place of the system's own: connecting (15 s) and a transfer slower than 1 byte/s
// (30 s). Tests lower them.
void SetDownloadTimeouts(int connectMilliseconds, int stallSeconds);
