#pragma once
// The upload job: sends a mirror tree (see ftp_mirror.h) to an FTP server over libcurl.
//
// The server and user come from [ADMIN] UploadURL (ftp:// or ftps://, a folder) and UploadUser of
// the user's helper.ini; the password only from the user's .netrc ([ADMIN] UploadNetrc, else the
// home folder's), which is refused unless only its owner may read it. Each file goes up under a
// temporary name and is renamed when complete; ftpindex.ini goes last, so no client sees a version
// before its files. No password ever reaches a summary, an error text or the log.
#include <atomic>
#include <string>

class CAdminSession;
class CLogFile;
struct AdminProgress;

struct UploadSettings {
    std::string url; // ends with "/"
    std::string user;
    std::string netrc;
};

// From helper.ini; false with a message when UploadURL is empty or not an ftp:// or ftps:// folder
// without a password in it.
bool ReadUploadSettings(const CAdminSession& session, UploadSettings& settings, std::string& error);
// Only its owner may read or write the file (and it is a regular file of the user's).
bool NetrcIsPrivate(const std::string& path, std::string& error);
// The connection limits: connect time-out and how long a transfer may stall (tests lower them).
void SetUploadTimeouts(int connectMilliseconds, int stallSeconds);

// Sends every file of the mirror folder; failures go to `log` too.
bool UploadMirror(const std::string& mirrorFolder, const UploadSettings& settings, AdminProgress* progress,
                  CLogFile* log, std::string& summary);
