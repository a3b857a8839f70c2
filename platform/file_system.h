#pragma once
// Files and folders. Every path given here may use "\" or "/" as separator: both are one on Linux.
// Narrow paths are UTF-8; wide paths are converted to UTF-8.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::filesystem::path NativePath(std::string_view path);
std::filesystem::path NativePath(std::wstring_view path);

// The executable's folder with a trailing "/", and its parent with a trailing "/" (the data root).
std::string ProgramFolder();
std::string DataRoot();
// Tests and staging may point the program folder elsewhere; empty restores the executable's.
void OverrideProgramFolder(const std::string& folder);

// The user's temporary folder (TMPDIR or /tmp), trailing "/".
std::string TempFolder();
// A private per-user folder (mode 0700) for hand-over files, created without following links; trailing "/".
// Empty when it cannot be made safely.
std::string PrivateTempFolder();

bool FileExists(std::string_view path);
// Whether the user may write the existing file (access W_OK); creates nothing, follows links.
bool CanWriteFile(std::string_view path);
// Whether the existing file (not a folder) may be read (access R_OK); opens nothing, follows links.
bool CanReadFile(std::string_view path);
// Whether the path itself is a symbolic link (the link is not followed).
bool IsSymbolicLink(std::string_view path);
bool FolderExists(std::string_view path);
std::optional<std::uint64_t> FileSize(std::string_view path);
// A file's size and modification time (nanoseconds): a file that is written again gets a new stamp.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
std::optional<FileStamp> GetFileStamp(std::string_view path);
bool CreateFolders(std::string_view path); // with parents; true when it exists afterwards
bool DeleteFile(std::string_view path);
bool RenameFile(std::string_view from, std::string_view to); // replaces `to`
// Why a file could not be read.
enum class ReadError { None, Missing, NotAFile, TooLarge, Unreadable };
// The whole file, or nothing when it is missing, not a regular file (a FIFO or a device would
// block or never end), unreadable or larger than maxBytes; `error` (when given) says which.
std::optional<std::string> ReadWholeFile(std::string_view path, std::uint64_t maxBytes, ReadError* error = nullptr);
// Opens a regular file (open's flags, O_CLOEXEC added) without ever blocking on a FIFO or a
// device: anything but a regular file is refused. The descriptor, or -1 with errno set (ENXIO
// for a file that is not regular).
int OpenRegularFile(std::string_view path, int flags, unsigned mode = 0);

struct FolderEntry {
    std::string name;
    bool isFolder = false;
};
// The entries of a folder ("." and ".." left out), sorted by name; empty when it cannot be read.
std::vector<FolderEntry> ListFolder(std::string_view path);

// What stat says of a path, links followed. The device and inode name the file: two paths with the
// same pair are one file (or one folder), whatever links lead there.
struct FileStatus {
    bool isFolder = false;
    bool readOnly = false; // the user may not write it
    std::uint64_t size = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t accessTime = 0; // seconds since 1970
    std::int64_t writeTime = 0;
    std::int64_t changeTime = 0; // of the status: Linux keeps no creation time

    bool SameFileAs(const FileStatus& other) const { return device == other.device && inode == other.inode; }
};
// Nothing when the path does not exist (a link to nothing does not either).
std::optional<FileStatus> GetFileStatus(std::string_view path);

struct FolderItem {
    std::string name;
    FileStatus status; // a link to nothing counts as an empty file
};
// The entries of a folder in the order the file system gives them ("." and ".." left out), each
// with its status; nothing when the folder cannot be read.
std::optional<std::vector<FolderItem>> ReadFolder(std::string_view path);
// Makes one folder whose parent exists; true when it made it.
bool CreateFolder(std::string_view path);

// Writes `bytes` to a temporary file in the target's folder, flushes it and renames it over the target.
// On any failure the old file is untouched and the result is false. The temporary file is named
// kTemporaryFilePrefix + the target's name + "." + six characters; the temporary files a killed
// save of the same target left behind, older than a minute, are removed first.
bool WriteFileAtomically(std::string_view path, std::string_view bytes);
inline constexpr std::string_view kTemporaryFilePrefix = ".brisvane-save.";
// Removes the temporary files of killed saves (any target) older than a minute from a folder that
// belongs to the program; the number removed. Newer ones may belong to a save still running.
int RemoveLeftoverTemporaryFiles(std::string_view folder);

// The same for a file written piece by piece: Commit renames the temporary file over the target;
// without Commit (or when any step fails) the temporary file is removed and the target untouched.
class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False when the temporary file cannot be made (a missing folder, no rights).
    bool Open(std::string_view path);
    // Buffered; false once any write has failed.
    bool Write(std::string_view bytes);
    bool Commit();
    void Abandon();
    bool IsOpen() const { return fd_ >= 0; }

private:
    static constexpr std::size_t kBufferSize = 64 * 1024;
    int fd_ = -1;
    bool ok_ = false;
    std::string target_;
    std::string temp_;
    std::string folder_;
    std::string buffer_;
};

// A whole file mapped read-only; empty (no data) when it cannot be opened or mapped, or is empty.
class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool Open(std::string_view path);
    void Close();
    const std::uint8_t* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace platform
