#include "study/data/admin/ftp_upload.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <curl/curl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_system.h"
#include "platform/text_toolkit.h"
#include "study/data/admin/admin_session.h"
#include "study/data/base/log_file.h"

namespace {

std::atomic<int> connectTimeoutMs{15000};
std::atomic<int> stallTimeoutSeconds{30};

struct UploadFile {
    std::string path; // on disk
    std::string name; // below the mirror folder, "/" between folders
};

void ListTree(const std::string& folder, const std::string& prefix, std::vector<UploadFile>& files, int depth)
{
    if (depth > 16)
        return;
    for (const auto& entry : platform::ListFolder(folder)) {
        const std::string path = folder + entry.name;
        if (platform::IsSymbolicLink(path) || entry.name.empty() || entry.name[0] == '.')
            continue;
        if (entry.isFolder)
            ListTree(path + "/", prefix + entry.name + "/", files, depth + 1);
        else if (entry.name.size() < 4 || entry.name.compare(entry.name.size() - 4, 4, ".new") != 0)
            files.push_back({path, prefix + entry.name});
    }
}

// Each segment percent-encoded, so names never change the URL's meaning.
std::string EncodePath(const std::string& name)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (platform::IsAsciiLetter(b) || platform::IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '~' ||
            c == '/') {
            out += c;
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

struct Transfer {
    const AdminProgress* progress = nullptr;
};

int OnProgress(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* transfer = static_cast<const Transfer*>(data);
    return StopRequested(transfer->progress) ? 1 : 0;
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The server part of the URL, for messages: scheme, host and port.
std::string ServerOf(const std::string& url)
{
    const std::size_t scheme = url.find("://");
    const std::size_t end = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return url.substr(0, end);
}

} // namespace

void SetUploadTimeouts(int connectMilliseconds, int stallSeconds)
{
    connectTimeoutMs = connectMilliseconds;
    stallTimeoutSeconds = stallSeconds;
}

bool ReadUploadSettings(const CAdminSession& session, UploadSettings& settings, std::string& error)
{
    settings.url = session.AdminSetting("UploadURL", "");
    settings.user = session.AdminSetting("UploadUser", "");
    settings.netrc = session.AdminSetting("UploadNetrc", "");
    if (settings.url.empty()) {
        error = "no server is set: [ADMIN] UploadURL of helper.ini is empty";
        return false;
    }
    const std::string lower = platform::AsciiLower(settings.url);
    if (lower.rfind("ftp://", 0) != 0 && lower.rfind("ftps://", 0) != 0) {
        error = "[ADMIN] UploadURL must begin with ftp:// or ftps://";
        return false;
    }
    const std::size_t hostStart = settings.url.find("://") + 3;
    const std::size_t hostEnd = settings.url.find('/', hostStart);
    if (settings.url.substr(hostStart, hostEnd - hostStart).find('@') != std::string::npos) {
        // Never echo the value: it may hold a password.
        error = "[ADMIN] UploadURL must not carry a user or password; the password belongs in .netrc";
        return false;
    }
    if (settings.url.back() != '/')
        settings.url += '/';
    if (settings.netrc.empty()) {
        const char* home = std::getenv("HOME");
        settings.netrc = std::string(home ? home : "") + "/.netrc";
    }
    return true;
}

bool NetrcIsPrivate(const std::string& path, std::string& error)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        error = path + " is missing";
        return false;
    }
    if (!S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
        error = path + " is not a file of this user";
        return false;
    }
    if ((st.st_mode & 077) != 0) {
        error = path + " may be read by others: allow only its owner (chmod 600)";
        return false;
    }
    return true;
}

bool UploadMirror(const std::string& mirrorFolder, const UploadSettings& settings, AdminProgress* progress,
                  CLogFile* log, std::string& summary)
{
    const std::string server = ServerOf(settings.url);
    auto fail = [&](const std::string& why) {
        summary = "upload to " + server + ": " + why;
        if (log)
            log->WriteLine(summary);
        return false;
    };
    std::string error;
    if (!NetrcIsPrivate(settings.netrc, error))
        return fail(error + "; nothing was sent");
    std::string mirror = mirrorFolder;
    if (mirror.empty() || mirror.back() != '/')
        mirror += '/';
    if (!platform::FileExists(mirror + "ftpindex.ini"))
        return fail(mirror + " holds no mirror (run the mirror job first); nothing was sent");

    std::vector<UploadFile> files;
    ListTree(mirror, "", files, 0);
    // The version file last: a client that sees it finds every file it names.
    std::stable_partition(files.begin(), files.end(), [](const UploadFile& f) { return f.name != "ftpindex.ini"; });

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return fail("libcurl cannot start");
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Transfer transfer{progress};
    CURL* c = curl.get();
    const bool set =
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp,ftps") == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_RETRY)) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_REQUIRED)) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_NETRC_FILE, settings.netrc.c_str()) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutMs.load())) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(stallTimeoutSeconds.load())) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress) == CURLE_OK &&
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer) == CURLE_OK &&
        (platform::AsciiLower(settings.url).rfind("ftps://", 0) != 0 ||
         curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL)) == CURLE_OK);
    if (!set)
        return fail("libcurl refuses the transfer settings");

    // The login goes into the URL (netrc then gives its password); CURLOPT_USERNAME would keep
    // libcurl from reading the password out of netrc.
    std::string folderUrl = settings.url;
    if (!settings.user.empty()) {
        const std::size_t host = folderUrl.find("://") + 3;
        std::string user = EncodePath(settings.user);
        for (std::size_t at = 0; (at = user.find('/', at)) != std::string::npos;)
            user.replace(at, 1, "%2F");
        folderUrl.insert(host, user + "@");
    }
    long long bytes = 0;
    int sent = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (StopRequested(progress))
            return fail("stopped after " + std::to_string(sent) + " files; ftpindex.ini not sent");
        SetProgress(progress, static_cast<int>(i), static_cast<int>(files.size()));
        const UploadFile& file = files[i];
        std::unique_ptr<std::FILE, FileCloser> in(std::fopen(platform::NativePath(file.path).c_str(), "rb"));
        const auto size = platform::FileSize(file.path);
        if (!in || !size)
            return fail(file.path + " cannot be read");
        const std::size_t slash = file.name.rfind('/');
        const std::string base = slash == std::string::npos ? file.name : file.name.substr(slash + 1);
        const std::string temp = base + ".uploading";
        // After the transfer libcurl stands in the file's folder: the rename names it there.
        std::unique_ptr<curl_slist, SlistDeleter> rename(curl_slist_append(nullptr, ("RNFR " + temp).c_str()));
        if (rename)
            curl_slist_append(rename.get(), ("RNTO " + base).c_str());
        const std::string url = folderUrl + EncodePath(file.name) + ".uploading";
        errorBuffer[0] = '\0';
        if (!rename || curl_easy_setopt(c, CURLOPT_URL, url.c_str()) != CURLE_OK ||
            curl_easy_setopt(c, CURLOPT_READDATA, in.get()) != CURLE_OK ||
            curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(*size)) != CURLE_OK ||
            curl_easy_setopt(c, CURLOPT_POSTQUOTE, rename.get()) != CURLE_OK)
            return fail("libcurl refuses the transfer of " + file.name);
        const CURLcode result = curl_easy_perform(c);
        curl_easy_setopt(c, CURLOPT_POSTQUOTE, nullptr);
        if (result != CURLE_OK) {
            if (StopRequested(progress))
                return fail("stopped after " + std::to_string(sent) + " files; ftpindex.ini not sent");
            const std::string why = errorBuffer[0] ? errorBuffer : curl_easy_strerror(result);
            return fail(file.name + " was not sent (" + why + "); ftpindex.ini not sent");
        }
        bytes += static_cast<long long>(*size);
        ++sent;
    }
    SetProgress(progress, static_cast<int>(files.size()), static_cast<int>(files.size()));
    summary = "upload to " + server + ": " + std::to_string(sent) + " files, " + std::to_string(bytes) + " bytes";
    if (log)
        log->WriteLine(summary);
    return true;
}
