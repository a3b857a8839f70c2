/*
 * Provides POSIX file-system helpers: path queries, folder listing, capped whole-file reads,
 * atomic replacement of files and read-only memory mapping. Every public path is first passed
 * through Normalise, which turns backslashes into slashes and does nothing else. ProgramFolder and
 * DataRoot share an override string guarded by a mutex and fall back to the executable's folder,
 * which is computed once. AtomicFileWriter must be used as Open, then any number of Write calls,
 * then Commit. It writes a temporary file beside the target and renames it over the target, and
 * Abandon or the destructor deletes that temporary. MappedFile maps a whole regular file read-only
 * until Close or destruction.
 */
#include "platform/file_system.h"

#include "platform/text_toolkit.h"
#include "platform/utf_convert.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace platform {
namespace {

// Only separators change, so "a\b\c" becomes "a/b/c"; an empty path stays empty and callers decide
// what that means.
std::string Normalise(std::string_view path)
{
    std::string s(path);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

// An empty string becomes "/", so callers guard against empty input themselves where that would be
// wrong.
std::string WithTrailingSlash(std::string s)
{
    if (s.empty() || s.back() != '/')
        s += '/';
    return s;
}

// Guards g_programFolderOverride, which OverrideProgramFolder writes and ProgramFolder reads from
// any thread.
std::mutex g_folderMutex;
// Empty means no override is set.
std::string g_programFolderOverride;

std::string ExecutableFolder()
{
    std::string buf(PATH_MAX, '\0');
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    // readlink does not add a terminator, and a result that fills the whole buffer may be
    // truncated, so both that case and a failure fall back to "./".
    if (n <= 0 || static_cast<std::size_t>(n) >= buf.size())
        return "./";
    buf.resize(static_cast<std::size_t>(n));
    auto slash = buf.rfind('/');
    if (slash == std::string::npos)
        return "./";
    // Keeps the slash, so "/opt/app/bin/prog" gives "/opt/app/bin/".
    return buf.substr(0, slash + 1);
}

// The process umask without changing it (umask() itself is a set-and-restore race between threads).
mode_t CurrentUmask()
{
    // Reads the "Umask:" line from the process status file; if the file or the line is missing,
    // 022 is assumed.
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            if (std::strncmp(line, "Umask:", 6) == 0) {
                const char* p = line + 6;
                while (IsBlank(*p))
                    ++p;
                unsigned value = 0;
                // The field is octal text, so "0022" parses to 022; the mask keeps only the
                // permission bits.
                auto [end, ec] = std::from_chars(p, p + std::strlen(p), value, 8);
                (void)end;
                std::fclose(f);
                if (ec == std::errc())
                    return static_cast<mode_t>(value & 0777);
                return 022;
            }
        }
        std::fclose(f);
    }
    return 022;
}

// write may accept fewer bytes than offered, so the loop resumes after what was taken and retries
// on EINTR. Any other error returns false and leaves a partial write behind.
bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Temporary files younger than this may belong to a save still running, in this or another process.
constexpr time_t kLeftoverAge = 60;

// Removes the folder's temporary files that are older than a minute and whose names are `prefix`
// and `tail` more characters (at least `tail` when `exact` is false); regular files only, never
// through a link.
int RemoveOldTemporaryFiles(const std::string& folder, std::string_view prefix, std::size_t tail, bool exact)
{
    // An empty folder means the current directory.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return 0;
    const int dfd = ::dirfd(dir);
    const time_t now = ::time(nullptr);
    int removed = 0;
    while (dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        // For example, with prefix "~x." and tail 6 in exact mode, only names of exactly 9
        // characters that start with "~x." qualify.
        if (name.substr(0, prefix.size()) != prefix || name.size() < prefix.size() + tail ||
            (exact && name.size() != prefix.size() + tail))
            continue;
        struct stat st {};
        // AT_SYMLINK_NOFOLLOW stats a link itself, so a link is never regular and is skipped
        // rather than followed.
        if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        // Uses the modification time, so a temporary still being written keeps getting younger and
        // is left alone.
        if (now - st.st_mtime < kLeftoverAge)
            continue;
        // Resolving the name relative to the listed directory's descriptor keeps the unlink in the
        // folder that was scanned; failures are not counted.
        if (::unlinkat(dfd, e->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

} // namespace

std::filesystem::path NativePath(std::string_view path)
{
    return std::filesystem::path(Normalise(path));
}

std::filesystem::path NativePath(std::wstring_view path)
{
    return std::filesystem::path(Normalise(utf::WideToUtf8(path)));
}

// The override wins whenever it is non-empty; the lock is released before the fallback is
// computed.
std::string ProgramFolder()
{
    {
        std::lock_guard lock(g_folderMutex);
        if (!g_programFolderOverride.empty())
            return g_programFolderOverride;
    }
    // A function-local static is initialised once, even with concurrent callers, so the executable
    // folder is read only on the first call.
    static const std::string folder = ExecutableFolder();
    return folder;
}

// Returns the parent of the program folder. For example, "/opt/app/bin/" gives "/opt/app/",
// "/bin/" gives "/", and "./" trims to "." with no slash and gives "../".
std::string DataRoot()
{
    std::string folder = ProgramFolder();
    // Drop the trailing "/" and the last component.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    auto slash = folder.rfind('/');
    if (slash == std::string::npos)
        return "../";
    if (slash == 0)
        return "/";
    return folder.substr(0, slash + 1);
}

void OverrideProgramFolder(const std::string& folder)
{
    std::lock_guard lock(g_folderMutex);
    // An empty argument clears the override; otherwise "data\bin" is stored as "data/bin/".
    g_programFolderOverride = folder.empty() ? std::string() : WithTrailingSlash(Normalise(folder));
}

std::string TempFolder()
{
    // TMPDIR is used only when it is absolute and names an existing folder.
    const char* dir = std::getenv("TMPDIR");
    if (dir && dir[0] == '/' && FolderExists(dir))
        return WithTrailingSlash(dir);
    return "/tmp/";
}

std::string PrivateTempFolder()
{
    // The folder name includes the effective uid, so each user gets a separate folder.
    std::string folder = TempFolder() + "brisvane-" + std::to_string(static_cast<unsigned long>(geteuid()));
    // mkdir never follows a link at the last component: an existing link makes it fail with EEXIST.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st {};
    // lstat is used so that a link planted at this name is rejected rather than followed.
    if (::lstat(folder.c_str(), &st) != 0 || S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode))
        return {};
    if (st.st_uid != geteuid())
        return {};
    // O_NOFOLLOW, together with the device and inode comparison below, ensures the descriptor is
    // the same directory lstat checked, so the fchmod cannot land elsewhere if the name is swapped
    // in between.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat fst {};
    bool ok = ::fstat(fd, &fst) == 0 && fst.st_dev == st.st_dev && fst.st_ino == st.st_ino && fst.st_uid == geteuid();
    // Ours: set the mode exactly (a umask may have taken bits away, or an older run left others in).
    if (ok && (fst.st_mode & 07777) != 0700)
        ok = ::fchmod(fd, 0700) == 0 && ::fstat(fd, &fst) == 0 && (fst.st_mode & 07777) == 0700;
    ::close(fd);
    // An empty string signals any failure; on success the path ends with "/".
    return ok ? folder + "/" : std::string();
}

bool FileExists(std::string_view path)
{
    struct stat st {};
    // Follows links and counts anything that is not a folder, including devices and FIFOs.
    return ::stat(Normalise(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool CanWriteFile(std::string_view path)
{
    // access checks against the real user and group ids.
    return FileExists(path) && ::access(Normalise(path).c_str(), W_OK) == 0;
}

bool CanReadFile(std::string_view path)
{
    return FileExists(path) && ::access(Normalise(path).c_str(), R_OK) == 0;
}

bool IsSymbolicLink(std::string_view path)
{
    struct stat st {};
    // Uses lstat so the link itself is examined, not its target.
    return ::lstat(Normalise(path).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool FolderExists(std::string_view path)
{
    struct stat st {};
    return ::stat(Normalise(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::uint64_t> FileSize(std::string_view path)
{
    struct stat st {};
    // A folder or a missing path gives nullopt.
    if (::stat(Normalise(path).c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

std::optional<FileStamp> GetFileStamp(std::string_view path)
{
    struct stat st {};
    if (::stat(Normalise(path).c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return std::nullopt;
    // The time is in nanoseconds: tv_sec 2 and tv_nsec 5 give 2000000005.
    return FileStamp{static_cast<std::uint64_t>(st.st_size),
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

bool CreateFolders(std::string_view path)
{
    std::error_code ec;
    // Errors are ignored; the result is whether the folder exists afterwards, so a folder that
    // already exists counts as success.
    std::filesystem::create_directories(NativePath(path), ec);
    return FolderExists(path);
}

bool DeleteFile(std::string_view path)
{
    std::string p = Normalise(path);
    struct stat st {};
    // lstat means a link is deleted itself rather than its target; folders are refused.
    if (::lstat(p.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    return ::unlink(p.c_str()) == 0;
}

bool RenameFile(std::string_view from, std::string_view to)
{
    // rename replaces an existing destination in one step.
    return ::rename(Normalise(from).c_str(), Normalise(to).c_str()) == 0;
}

int OpenRegularFile(std::string_view path, int flags, unsigned mode)
{
    // Non-blocking first: opening a FIFO without a writer would wait for one.
    const int fd = ::open(Normalise(path).c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = ENXIO;
        return -1;
    }
    // O_NONBLOCK is cleared again unless the caller asked for it.
    if ((flags & O_NONBLOCK) == 0)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::optional<std::string> ReadWholeFile(std::string_view path, std::uint64_t maxBytes, ReadError* error)
{
    auto fail = [&](ReadError why, int fd) -> std::optional<std::string> {
        if (fd >= 0)
            ::close(fd);
        if (error != nullptr)
            *error = why;
        return std::nullopt;
    };
    const int fd = OpenRegularFile(path, O_RDONLY);
    if (fd < 0)
        return fail(errno == ENOENT || errno == ENOTDIR ? ReadError::Missing
                    : errno == ENXIO || errno == EISDIR ? ReadError::NotAFile
                                                        : ReadError::Unreadable,
                    -1);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail(ReadError::Unreadable, fd);
    // Rejects an oversized file from its stat size before reading anything.
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
        return fail(ReadError::TooLarge, fd);
    std::string data;
    data.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(ReadError::Unreadable, fd);
        }
        if (n == 0)
            break;
        // The file may grow while we read it: the cap holds for what we actually take.
        if (data.size() + static_cast<std::size_t>(n) > maxBytes)
            return fail(ReadError::TooLarge, fd);
        data.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // error is set to None only on success; every failure path sets its own reason.
    if (error != nullptr)
        *error = ReadError::None;
    return data;
}

// Failing to open the folder returns an empty list, the same as an empty folder. Names are sorted
// by byte value.
std::vector<FolderEntry> ListFolder(std::string_view path)
{
    std::vector<FolderEntry> entries;
    std::string folder = Normalise(path);
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return entries;
    int dfd = ::dirfd(dir);
    while (dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        FolderEntry entry;
        entry.name = e->d_name;
        if (e->d_type == DT_DIR) {
            entry.isFolder = true;
        } else if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st {};
            entry.isFolder = ::fstatat(dfd, e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

namespace {

// Times are whole seconds. readOnly is left for callers, which check it with access.
FileStatus StatusOf(const struct stat& st)
{
    FileStatus status;
    status.isFolder = S_ISDIR(st.st_mode);
    status.size = static_cast<std::uint64_t>(st.st_size);
    status.device = static_cast<std::uint64_t>(st.st_dev);
    status.inode = static_cast<std::uint64_t>(st.st_ino);
    status.accessTime = static_cast<std::int64_t>(st.st_atime);
    status.writeTime = static_cast<std::int64_t>(st.st_mtime);
    status.changeTime = static_cast<std::int64_t>(st.st_ctime);
    return status;
}

} // namespace

std::optional<FileStatus> GetFileStatus(std::string_view path)
{
    const std::string p = Normalise(path);
    struct stat st {};
    // Unlike the listing functions, an empty path is rejected here instead of meaning ".".
    if (p.empty() || ::stat(p.c_str(), &st) != 0)
        return std::nullopt;
    FileStatus status = StatusOf(st);
    status.readOnly = ::access(p.c_str(), W_OK) != 0;
    return status;
}

// Returns nullopt when the folder cannot be opened, so callers can tell this apart from an empty
// folder. Items stay in readdir order, and an item whose fstatat fails keeps a default status.
std::optional<std::vector<FolderItem>> ReadFolder(std::string_view path)
{
    const std::string folder = Normalise(path);
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return std::nullopt;
    const int dfd = ::dirfd(dir);
    std::vector<FolderItem> items;
    while (dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        FolderItem item;
        item.name = e->d_name;
        struct stat st {};
        if (::fstatat(dfd, e->d_name, &st, 0) == 0) {
            item.status = StatusOf(st);
            item.status.readOnly = ::faccessat(dfd, e->d_name, W_OK, 0) != 0;
        }
        items.push_back(std::move(item));
    }
    ::closedir(dir);
    return items;
}

bool CreateFolder(std::string_view path)
{
    const std::string p = Normalise(path);
    // The requested mode 0777 is reduced by the umask. This fails if the path already exists or
    // its parent is missing.
    return !p.empty() && ::mkdir(p.c_str(), 0777) == 0;
}

int RemoveLeftoverTemporaryFiles(std::string_view folder)
{
    // A name, the ".", and the six characters mkostemp adds.
    return RemoveOldTemporaryFiles(WithTrailingSlash(Normalise(folder)), kTemporaryFilePrefix, 8, false);
}

AtomicFileWriter::~AtomicFileWriter()
{
    // An uncommitted write is discarded, so the target is never left half-written.
    Abandon();
}

bool AtomicFileWriter::Open(std::string_view path)
{
    // Discards any earlier unfinished write before starting a new one.
    Abandon();
    std::string target = Normalise(path);
    if (target.empty() || target.back() == '/')
        return false;

    // A link is kept: its target gets the new content.
    struct stat lst {};
    if (::lstat(target.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        // If realpath fails, for example on a dangling link, the link itself is what the rename
        // later replaces.
        char* real = ::realpath(target.c_str(), nullptr);
        if (real) {
            target = real;
            std::free(real);
        }
    }

    auto slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    // "/d/f.txt" splits into "/d/" and "f.txt"; a path with no slash uses the current directory.
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // Kept short enough that a long target name still leaves room for the temporary one.
    const std::string tempName = std::string(kTemporaryFilePrefix) + name.substr(0, 200) + ".";
    // Clears stale temporaries for this same target that are older than a minute, matching exactly
    // six extra characters.
    RemoveOldTemporaryFiles(folder, tempName, 6, true); // what mkostemp adds
    // The temporary sits in the target's folder, so the final rename stays on one file system.
    std::string temp = folder + tempName + "XXXXXX";

    // mkostemp replaces the Xs and creates the file exclusively, so an existing name is never
    // reused.
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // Replacing keeps the old file's permission bits; a new file gets the usual ones.
    struct stat st {};
    mode_t mode =
        (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());
    if (::fchmod(fd, mode) != 0) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    // The members are set only after every step has succeeded, so a failed Open leaves the writer
    // closed.
    fd_ = fd;
    ok_ = true;
    target_ = std::move(target);
    temp_ = std::move(temp);
    folder_ = std::move(folder);
    return true;
}

bool AtomicFileWriter::Write(std::string_view bytes)
{
    // Once a write fails, ok_ stays false and every later Write returns false.
    if (fd_ < 0 || !ok_)
        return false;
    if (buffer_.size() + bytes.size() > kBufferSize) {
        // When the data would exceed kBufferSize, the buffer is flushed and the new bytes are
        // written directly instead of being copied.
        ok_ = WriteAll(fd_, buffer_) && WriteAll(fd_, bytes);
        buffer_.clear();
        return ok_;
    }
    buffer_.append(bytes);
    return true;
}

bool AtomicFileWriter::Commit()
{
    if (fd_ < 0)
        return false;
    // fsync runs before the rename, so the new name never points at content that is not yet on
    // disk.
    bool ok = ok_ && WriteAll(fd_, buffer_) && ::fsync(fd_) == 0;
    buffer_.clear();
    const int closeResult = ::close(fd_);
    fd_ = -1;
    // On any failure the temporary is deleted and the target is left as it was.
    ok = ok && closeResult == 0 && ::rename(temp_.c_str(), target_.c_str()) == 0;
    if (!ok) {
        ::unlink(temp_.c_str());
        return false;
    }
    // Make the rename itself durable; best effort.
    int dfd = ::open(folder_.empty() ? "." : folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

void AtomicFileWriter::Abandon()
{
    // Does nothing after a Commit, because Commit has already set fd_ to -1.
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temp_.c_str());
    buffer_.clear();
}

bool WriteFileAtomically(std::string_view path, std::string_view bytes)
{
    AtomicFileWriter writer;
    // If Write or Commit fails, the writer's destructor or Commit itself removes the temporary
    // file.
    return writer.Open(path) && writer.Write(bytes) && writer.Commit();
}

MappedFile::~MappedFile()
{
    Close();
}

bool MappedFile::Open(std::string_view path)
{
    Close();
    const int fd = ::open(Normalise(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    // Only non-empty regular files are mapped; an empty file makes Open return false.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        // The mapping is private and read-only, so the file is never changed through it.
        void* mapped = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            data_ = static_cast<std::uint8_t*>(mapped);
            size_ = static_cast<std::size_t>(st.st_size);
        }
    }
    ::close(fd); // the mapping stays valid without the descriptor
    return data_ != nullptr;
}

void MappedFile::Close()
{
    if (data_)
        ::munmap(data_, size_);
    // Reset so that a repeated Close or the destructor does nothing.
    data_ = nullptr;
    size_ = 0;
}

} // namespace platform
