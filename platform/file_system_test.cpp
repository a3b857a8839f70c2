/*
 * Runs the platform file-system layer against a fresh temporary folder for each test: path
 * conversion, the program and temp folders, existence and permission probes, capped whole-file
 * reads that accept only regular files, stamps and mappings, folder listings, and the atomic
 * saves. The FileSystemTest fixture keeps the folder in dir_, which ends in "/" so that names can
 * be appended directly. Put writes raw bytes there, and Get and Names read them back through the
 * functions under test. Some tests fork or drop privileges. The PrivateTempFolder tests replace
 * TMPDIR and restore it in TearDown, so later tests see the original environment.
 */
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/fifo_guard.h"
#include "tests/support/run_as_nobody.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

class FileSystemTest : public ::testing::Test {
protected:
    void Put(const std::string& name, const std::string& bytes)
    {
        // The ofstream is a temporary, so it is flushed and closed at the end of this statement
        // and the file is complete when Put returns.
        std::ofstream(dir_ + name, std::ios::binary) << bytes;
    }
    // Any read failure, including a file over 1 << 20 bytes, shows as "<missing>", so a test can
    // compare the result with a plain EXPECT_EQ.
    std::string Get(const std::string& name) { return ReadWholeFile(dir_ + name, 1 << 20).value_or("<missing>"); }
    // ListFolder sorts by name, so expected vectors are written in byte order: "." before letters,
    // and uppercase before lowercase.
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const auto& e : ListFolder(dir_))
            names.push_back(e.name);
        return names;
    }
    // Members are built in the order they are declared, so folder_ exists before dir_ reads its
    // path.
    test_support::TempFolder folder_{"fs_test"};
    std::string dir_ = folder_.Path().string() + "/"; // with a trailing "/"
};

TEST(NativePathTest, BackslashesAndWideTextBecomeUtf8SlashPaths)
{
    // Each backslash becomes a slash. A doubled leading backslash stays as two slashes, a drive
    // letter and a trailing separator are kept, and empty input stays empty.
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"a\\b/c", "a/b/c"}, {"\\\\server\\x", "//server/x"}, {"C:\\dir\\", "C:/dir/"}, {"plain", "plain"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NativePath(c.in).string(), c.out) << c.in;

    // The expected narrow bytes are the UTF-8 form of the wide text, with the backslashes turned
    // into slashes.
    EXPECT_EQ(NativePath(std::wstring_view(L"d\\\u00e9\\\u68cb\U0001F600.sgf")).string(),
              "d/\xC3\xA9/\xE6\xA3\x8B\xF0\x9F\x98\x80.sgf");
    // A lone surrogate cannot be encoded: it becomes U+FFFD instead of invalid UTF-8.
    EXPECT_EQ(NativePath(std::wstring(1, static_cast<wchar_t>(0xD800))).string(), "\xEF\xBF\xBD");
}

TEST(ProgramFolderTest, ExecutableFolderAndItsParent)
{
    std::string program = ProgramFolder();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program.back(), '/');
    // This expects the test binary itself to be named platform_test and to sit in the program
    // folder.
    EXPECT_TRUE(FileExists(program + "platform_test"));

    std::string root = DataRoot();
    EXPECT_EQ(root.back(), '/');
    EXPECT_EQ(program.rfind(root, 0), 0u) << root << " is not a prefix of " << program;
    // The program folder must lie exactly one level below the data root. For example,
    // "/opt/stage/bin/" with root "/opt/stage/" (11 bytes) has its first '/' after index 11 at
    // index 14, which is its size minus one.
    EXPECT_EQ(program.find('/', root.size()), program.size() - 1);

    // The override accepts backslashes and a missing trailing slash, and both results come back
    // normalised.
    OverrideProgramFolder("\\opt\\stage\\bin");
    EXPECT_EQ(ProgramFolder(), "/opt/stage/bin/");
    EXPECT_EQ(DataRoot(), "/opt/stage/");
    OverrideProgramFolder("/bin/");
    EXPECT_EQ(DataRoot(), "/");
    // The empty string restores the executable's folder, so later tests are not left pointing at
    // the staged path.
    OverrideProgramFolder("");
    EXPECT_EQ(ProgramFolder(), program);
}

TEST_F(FileSystemTest, ExistsSizeCreateRenameDelete)
{
    Put("a.txt", "12345");
    EXPECT_TRUE(FileExists(dir_ + "a.txt"));
    EXPECT_FALSE(FolderExists(dir_ + "a.txt"));
    // A folder is neither a file for FileExists nor a sized file for FileSize.
    EXPECT_FALSE(FileExists(dir_));
    EXPECT_TRUE(FolderExists(dir_));
    EXPECT_EQ(FileSize(dir_ + "a.txt"), 5u);
    EXPECT_EQ(FileSize(dir_ + "none"), std::nullopt);
    EXPECT_EQ(FileSize(dir_), std::nullopt);

    EXPECT_TRUE(CreateFolders(dir_ + "x\\y\\z"));
    EXPECT_TRUE(FolderExists(dir_ + "x/y/z"));
    EXPECT_TRUE(CreateFolders(dir_ + "x/y/z"));      // already there
    // A regular file in the middle of the path makes the whole creation fail.
    EXPECT_FALSE(CreateFolders(dir_ + "a.txt/sub")); // a file is in the way

    Put("b.txt", "old");
    // RenameFile replaces an existing target, and b.txt now holds a.txt's bytes.
    EXPECT_TRUE(RenameFile(dir_ + "a.txt", dir_ + "b.txt"));
    EXPECT_EQ(Get("b.txt"), "12345");
    EXPECT_FALSE(FileExists(dir_ + "a.txt"));
    EXPECT_FALSE(RenameFile(dir_ + "a.txt", dir_ + "c.txt"));

    EXPECT_FALSE(DeleteFile(dir_ + "x")); // folders are not files
    EXPECT_TRUE(DeleteFile(dir_ + "b.txt"));
    EXPECT_FALSE(DeleteFile(dir_ + "b.txt"));
}

TEST_F(FileSystemTest, WriteProbeAndLinkTestCreateNothing)
{
    Put("w.txt", "data");
    EXPECT_TRUE(CanWriteFile(dir_ + "w.txt"));
    EXPECT_TRUE(CanReadFile(dir_ + "w.txt"));
    EXPECT_FALSE(CanWriteFile(dir_ + "gone.txt"));
    EXPECT_FALSE(CanReadFile(dir_ + "gone.txt"));
    EXPECT_FALSE(FileExists(dir_ + "gone.txt")); // the probe made no file
    EXPECT_FALSE(CanWriteFile(dir_));            // a folder is not a writable file
    EXPECT_FALSE(CanReadFile(dir_));             // nor a readable one
    // Root passes access() checks whatever the mode bits say, so the permission cases only run for
    // other users.
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod((dir_ + "w.txt").c_str(), 0444), 0);
        EXPECT_FALSE(CanWriteFile(dir_ + "w.txt"));
        // Mode 0222 leaves the file writable but not readable.
        ASSERT_EQ(::chmod((dir_ + "w.txt").c_str(), 0222), 0);
        EXPECT_FALSE(CanReadFile(dir_ + "w.txt"));
    }

    ASSERT_EQ(::symlink((dir_ + "w.txt").c_str(), (dir_ + "link").c_str()), 0);
    // The dangling link still counts as a link, because IsSymbolicLink looks at the path itself
    // and does not follow it.
    ASSERT_EQ(::symlink((dir_ + "none").c_str(), (dir_ + "dangling").c_str()), 0);
    EXPECT_TRUE(IsSymbolicLink(dir_ + "link"));
    EXPECT_TRUE(IsSymbolicLink(dir_ + "dangling"));
    EXPECT_FALSE(IsSymbolicLink(dir_ + "w.txt"));
    EXPECT_FALSE(IsSymbolicLink(dir_ + "none"));
}

TEST_F(FileSystemTest, ReadWholeFileHonoursTheCap)
{
    // The embedded NUL shows that the read is byte-exact and does not stop at a terminator.
    Put("data", std::string("ab\0cd", 5));
    EXPECT_EQ(ReadWholeFile(dir_ + "data", 5), std::string("ab\0cd", 5));
    // The cap is inclusive: the 5-byte file is read with maxBytes 5 and refused with 4.
    EXPECT_EQ(ReadWholeFile(dir_ + "data", 4), std::nullopt);
    EXPECT_EQ(ReadWholeFile(dir_ + "missing", 100), std::nullopt);
    EXPECT_EQ(ReadWholeFile(dir_, 100), std::nullopt);
    Put("empty", "");
    // An empty file read with a cap of 0 gives an empty string, not nothing.
    EXPECT_EQ(ReadWholeFile(dir_ + "empty", 0), "");
}

// A FIFO or a device named where a file is expected never blocks the reader: it is refused at once.
TEST_F(FileSystemTest, OnlyRegularFilesAreRead)
{
    Put("data", "abc");
    ASSERT_TRUE(test_support::MakeFifo(dir_ + "fifo"));
    ASSERT_EQ(::symlink((dir_ + "fifo").c_str(), (dir_ + "link-to-fifo").c_str()), 0);
    ASSERT_EQ(::symlink((dir_ + "data").c_str(), (dir_ + "link-to-data").c_str()), 0);
    const struct {
        std::string path;
        std::uint64_t cap;
        std::optional<std::string> bytes;
        ReadError error;
    } cases[] = {
        {dir_ + "data", 3, "abc", ReadError::None},
        {dir_ + "link-to-data", 3, "abc", ReadError::None},
        {dir_ + "data", 2, std::nullopt, ReadError::TooLarge},
        {dir_ + "fifo", 100, std::nullopt, ReadError::NotAFile},
        {dir_ + "link-to-fifo", 100, std::nullopt, ReadError::NotAFile},
        {"/dev/zero", 100, std::nullopt, ReadError::NotAFile},
        {"/dev/null", 100, std::nullopt, ReadError::NotAFile},
        {dir_, 100, std::nullopt, ReadError::NotAFile},
        {dir_ + "missing", 100, std::nullopt, ReadError::Missing},
        {dir_ + "data/below", 100, std::nullopt, ReadError::Missing},
    };
    EXPECT_TRUE(test_support::ReturnsWithoutAWriter(dir_ + "fifo", [&] {
        for (const auto& c : cases) {
            // Unreadable is a value that no case expects, so a call that never set error fails the
            // comparison.
            ReadError error = ReadError::Unreadable;
            EXPECT_EQ(ReadWholeFile(c.path, c.cap, &error), c.bytes) << c.path;
            EXPECT_EQ(error, c.error) << c.path;
        }
    }));

    // Opening for writing refuses them too, and a regular file comes back blocking.
    EXPECT_EQ(OpenRegularFile(dir_ + "fifo", O_RDWR), -1);
    // Per the header, ENXIO marks a path that exists but is not a regular file.
    EXPECT_EQ(errno, ENXIO);
    const int fd = OpenRegularFile(dir_ + "data", O_RDWR);
    ASSERT_GE(fd, 0);
    // The descriptor that comes back has O_NONBLOCK cleared, so later reads on it block normally.
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    ::close(fd);
}

TEST_F(FileSystemTest, StampsChangeWithTheFileAndMappingsShowItsBytes)
{
    Put("data", std::string("ab\0cd", 5));
    const auto stamp = GetFileStamp(dir_ + "data");
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->size, 5u);
    // Stamping an unchanged file twice gives equal stamps.
    EXPECT_EQ(GetFileStamp(dir_ + "data"), stamp);
    EXPECT_EQ(GetFileStamp(dir_ + "missing"), std::nullopt);
    EXPECT_EQ(GetFileStamp(dir_), std::nullopt);
    // A file written again with as many bytes gets a new time.
    struct timespec times[2] = {{0, UTIME_OMIT}, {1000, 5}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir_ + "data").c_str(), times, 0), 0);
    const auto touched = GetFileStamp(dir_ + "data");
    ASSERT_TRUE(touched);
    // The size is still 5, so only the new modification time makes the stamps differ.
    EXPECT_NE(*touched, *stamp);
    EXPECT_EQ(touched->modified, 1000000000005);

    MappedFile mapped;
    ASSERT_TRUE(mapped.Open(dir_ + "data"));
    ASSERT_EQ(mapped.Size(), 5u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped.Data()), 5), std::string("ab\0cd", 5));
    Put("empty", "");
    // A failed Open on an already-open MappedFile leaves it empty, with Data null, rather than
    // still showing the earlier mapping.
    EXPECT_FALSE(mapped.Open(dir_ + "empty"));
    EXPECT_EQ(mapped.Data(), nullptr);
    EXPECT_FALSE(mapped.Open(dir_ + "missing"));
    EXPECT_FALSE(mapped.Open(dir_));
}

TEST_F(FileSystemTest, ListFolderIsSortedAndMarksFolders)
{
    Put("b", "");
    Put("A", "");
    Put("c.txt", "");
    ASSERT_TRUE(CreateFolders(dir_ + "sub"));
    // ListFolder follows links, so the link to sub is marked as a folder.
    ASSERT_EQ(::symlink((dir_ + "sub").c_str(), (dir_ + "link").c_str()), 0);

    auto entries = ListFolder(dir_);
    std::vector<std::pair<std::string, bool>> got;
    for (const auto& e : entries)
        got.emplace_back(e.name, e.isFolder);
    std::vector<std::pair<std::string, bool>> want = {
        {"A", false}, {"b", false}, {"c.txt", false}, {"link", true}, {"sub", true}};
    EXPECT_EQ(got, want);
    // An unreadable or missing folder gives an empty list, the same as an empty folder.
    EXPECT_TRUE(ListFolder(dir_ + "nothing").empty());
}

TEST_F(FileSystemTest, ReadFolderGivesEveryEntryWithTheStatusOfWhatItLeadsTo)
{
    Put("a.sgf", "12345");
    ASSERT_TRUE(CreateFolders(dir_ + "sub"));
    ASSERT_EQ(::symlink((dir_ + "sub").c_str(), (dir_ + "link").c_str()), 0);
    ASSERT_EQ(::symlink((dir_ + "gone").c_str(), (dir_ + "dangling").c_str()), 0);

    const std::optional<std::vector<FolderItem>> items = ReadFolder(dir_);
    ASSERT_TRUE(items);
    std::map<std::string, FileStatus> byName;
    for (const FolderItem& item : *items)
        byName[item.name] = item.status;
    // All four entries appear, including the dangling link, which ReadFolder reports as an empty
    // file.
    ASSERT_EQ(byName.size(), 4u);
    EXPECT_FALSE(byName["a.sgf"].isFolder);
    EXPECT_EQ(byName["a.sgf"].size, 5u);
    EXPECT_GT(byName["a.sgf"].writeTime, 0);
    EXPECT_TRUE(byName["sub"].isFolder);
    EXPECT_TRUE(byName["link"].isFolder);
    // A link is the folder it leads to, by device and inode; another folder is not.
    EXPECT_TRUE(byName["link"].SameFileAs(byName["sub"]));
    EXPECT_TRUE(GetFileStatus(dir_ + "link")->SameFileAs(*GetFileStatus(dir_ + "sub")));
    EXPECT_FALSE(GetFileStatus(dir_)->SameFileAs(byName["sub"]));
    EXPECT_FALSE(byName["dangling"].isFolder);
    // GetFileStatus, unlike ReadFolder, gives nothing for a link that leads nowhere.
    EXPECT_FALSE(GetFileStatus(dir_ + "dangling"));

    EXPECT_FALSE(ReadFolder(dir_ + "nothing"));
    EXPECT_FALSE(ReadFolder(dir_ + "a.sgf"));
    // An empty folder gives an engaged empty vector, which tells it apart from a folder that
    // cannot be read.
    EXPECT_TRUE(ReadFolder(dir_ + "sub")->empty());
}

TEST_F(FileSystemTest, CreateFolderMakesOneLevelOnly)
{
    // The parent x does not exist yet, and CreateFolder makes only one level.
    EXPECT_FALSE(CreateFolder(dir_ + "x/y"));
    EXPECT_TRUE(CreateFolder(dir_ + "x"));
    // Unlike CreateFolders, an existing folder counts as failure here.
    EXPECT_FALSE(CreateFolder(dir_ + "x")); // already there
    EXPECT_TRUE(CreateFolder(dir_ + "x\\y"));
    EXPECT_TRUE(FolderExists(dir_ + "x/y"));
    Put("file", "");
    EXPECT_FALSE(CreateFolder(dir_ + "file"));
    // An empty path names no folder to make.
    EXPECT_FALSE(CreateFolder(""));
}

TEST_F(FileSystemTest, AtomicWriteCreatesAndReplacesLeavingNoTemporaryFiles)
{
    EXPECT_TRUE(WriteFileAtomically(dir_ + "new.txt", "first"));
    EXPECT_EQ(Get("new.txt"), "first");

    // The mode is set to 0640 before the rewrite, and the check at 431 shows the replacement keeps
    // the old file's permission bits.
    ASSERT_EQ(::chmod((dir_ + "new.txt").c_str(), 0640), 0);
    std::string big(3 << 20, 'x'); // more than one write call
    big[12345] = '\0';
    EXPECT_TRUE(WriteFileAtomically(dir_ + "new.txt", big));
    // A cap of exactly big.size() must be enough, which shows no extra byte was written.
    EXPECT_EQ(ReadWholeFile(dir_ + "new.txt", big.size()), big);
    struct stat st {};
    ASSERT_EQ(::stat((dir_ + "new.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A backslash path names the same file.
    std::string winPath = dir_ + "sub\\w.txt";
    ASSERT_TRUE(CreateFolders(dir_ + "sub"));
    EXPECT_TRUE(WriteFileAtomically(winPath, ""));
    EXPECT_TRUE(FileExists(dir_ + "sub/w.txt"));

    // The longest name a folder can hold.
    const std::string longName(255, 'n');
    EXPECT_TRUE(WriteFileAtomically(dir_ + longName, "long"));
    EXPECT_EQ(Get(longName), "long");

    // Three names only, sorted ("new.txt" comes before the 'n' run because 'e' < 'n'), so none of
    // the four saves left a temporary file.
    EXPECT_EQ(Names(), (std::vector<std::string>{"new.txt", longName, "sub"}));
}

// A save killed half-way leaves its temporary file under a name the program knows again: the next
// save of the same target removes it once it is a minute old, start-up removes any in its folders.
TEST_F(FileSystemTest, TemporaryFilesOfKilledSavesAreRemovedLater)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Past this size the write kills the process (SIGXFSZ), as a kill half-way through would.
        rlimit cap{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &cap);
        // No core dump is written when the child is killed.
        rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        WriteFileAtomically(dir_ + "game.sgf", std::string(1 << 20, 'x'));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not killed";
    const std::vector<std::string> left = Names();
    // The target was never created, so the one remaining name must be the temporary file.
    ASSERT_EQ(left.size(), 1u);
    const std::string killed = left[0];
    EXPECT_EQ(killed.rfind(".brisvane-save.game.sgf.", 0), 0u) << killed;
    // The six characters after the target's name complete the temporary name.
    EXPECT_EQ(killed.size(), std::string(".brisvane-save.game.sgf.").size() + 6);

    auto age = [&](const std::string& name, int seconds) {
        const timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
        // AT_SYMLINK_NOFOLLOW ages the link itself rather than the file it leads to.
        ASSERT_EQ(::utimensat(AT_FDCWD, (dir_ + name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << name;
    };
    const std::string fresh = ".brisvane-save.game.sgf.Fresh1";
    // This shares game.sgf's prefix, but more than six characters follow it, so it belongs to
    // target "game.sgf.b" and a save of game.sgf must leave it alone.
    const std::string otherTarget = ".brisvane-save.game.sgf.b.Other1";
    const std::string otherFile = ".brisvane-save.notes.txt.Notes1";
    // Without kTemporaryFilePrefix this file is never touched, however old it is.
    const std::string notOurs = ".game.sgf.Plain1";
    for (const auto& name : {fresh, otherTarget, otherFile, notOurs})
        Put(name, "partial");
    // A folder and a link that carry the prefix check that only regular files are swept.
    ASSERT_TRUE(CreateFolders(dir_ + ".brisvane-save.folder.Dir123"));
    ASSERT_EQ(::symlink((dir_ + notOurs).c_str(), (dir_ + ".brisvane-save.link.Link12").c_str()), 0);
    for (const auto& name : {killed, otherTarget, otherFile, notOurs, std::string(".brisvane-save.folder.Dir123"),
                             std::string(".brisvane-save.link.Link12")})
        age(name, 120);

    // A younger one may be a save still running: it stays, as do those of other targets.
    age(killed, 30);
    ASSERT_TRUE(WriteFileAtomically(dir_ + "game.sgf", "first"));
    EXPECT_TRUE(FileExists(dir_ + killed));
    age(killed, 61);
    ASSERT_TRUE(WriteFileAtomically(dir_ + "game.sgf", "second"));
    EXPECT_FALSE(FileExists(dir_ + killed));
    EXPECT_EQ(Get("game.sgf"), "second");
    for (const auto& name : {fresh, otherTarget, otherFile, notOurs})
        EXPECT_TRUE(FileExists(dir_ + name)) << name;

    // Start-up's sweep of a folder: every old one of ours, whatever its target; files only.
    EXPECT_EQ(RemoveLeftoverTemporaryFiles(dir_), 2);
    EXPECT_EQ(Names(), (std::vector<std::string>{".brisvane-save.folder.Dir123", ".brisvane-save.game.sgf.Fresh1",
                                                 ".brisvane-save.link.Link12", ".game.sgf.Plain1", "game.sgf"}));
    // A folder that cannot be read removes nothing and reports 0.
    EXPECT_EQ(RemoveLeftoverTemporaryFiles(dir_ + "missing"), 0);
}

TEST_F(FileSystemTest, AtomicWriteThroughALinkUpdatesTheLinkedFile)
{
    Put("real.txt", "old");
    // The link's target is relative, so it resolves inside dir_.
    ASSERT_EQ(::symlink("real.txt", (dir_ + "link.txt").c_str()), 0);
    EXPECT_TRUE(WriteFileAtomically(dir_ + "link.txt", "new"));
    struct stat st {};
    ASSERT_EQ(::lstat((dir_ + "link.txt").c_str(), &st), 0);
    // Saving through the link replaces the file it leads to and leaves the link as a link.
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Get("real.txt"), "new");
}

TEST_F(FileSystemTest, FailedAtomicWriteLeavesTheOldFileAndNoTemporaryFile)
{
    // The target is a folder holding a file: the rename must fail, for root too.
    ASSERT_TRUE(CreateFolders(dir_ + "target"));
    Put("target/keep", "content");
    EXPECT_FALSE(WriteFileAtomically(dir_ + "target", "new"));
    EXPECT_EQ(Get("target/keep"), "content");
    // Only target remains, so the temporary file from the failed save was removed.
    EXPECT_EQ(Names(), (std::vector<std::string>{"target"}));

    // The folder does not exist.
    EXPECT_FALSE(WriteFileAtomically(dir_ + "nofolder/file", "x"));
    // The save does not create missing parent folders.
    EXPECT_FALSE(FolderExists(dir_ + "nofolder"));
    // A path naming a folder, not a file.
    EXPECT_FALSE(WriteFileAtomically(dir_ + "target/", "x"));
}

TEST_F(FileSystemTest, PiecewiseAtomicWriteReplacesOnlyOnCommit)
{
    Put("target", "old");
    // Pieces smaller and larger than the writer's buffer, in one file.
    std::string expected;
    {
        AtomicFileWriter writer;
        ASSERT_TRUE(writer.Open(dir_ + "target"));
        // With a 64 KiB buffer, the pieces cover less than the buffer, more than it (100000) and
        // exactly it (65536). Each piece uses one letter, for example 512 % 26 = 18, which gives
        // 's'.
        for (std::size_t size : {512u, 100000u, 1u, 65536u, 3u}) {
            const std::string piece(size, static_cast<char>('a' + size % 26));
            EXPECT_TRUE(writer.Write(piece));
            expected += piece;
        }
        EXPECT_EQ(Get("target"), "old");
        // The temporary file exists from Open onward, before any Commit.
        EXPECT_EQ(Names().size(), 2u); // the target and the temporary file
        EXPECT_TRUE(writer.Commit());
    }
    EXPECT_EQ(ReadWholeFile(dir_ + "target", 1 << 20), expected);

    // Dropped or abandoned without Commit: the old file stays and nothing else is left.
    {
        AtomicFileWriter writer;
        ASSERT_TRUE(writer.Open(dir_ + "target"));
        // The writer is destroyed here without Commit, which must remove its temporary file.
        EXPECT_TRUE(writer.Write("new"));
    }
    {
        AtomicFileWriter writer;
        ASSERT_TRUE(writer.Open(dir_ + "target"));
        EXPECT_TRUE(writer.Write(std::string(200000, 'z')));
        writer.Abandon();
        // After Abandon there is nothing left to commit.
        EXPECT_FALSE(writer.Commit());
    }
    EXPECT_EQ(ReadWholeFile(dir_ + "target", 1 << 20), expected);
    EXPECT_EQ(Names(), (std::vector<std::string>{"target"}));

    AtomicFileWriter missing;
    EXPECT_FALSE(missing.Open(dir_ + "nofolder/file"));
    // After a failed Open, Write and Commit also fail.
    EXPECT_FALSE(missing.Write("x"));
    EXPECT_FALSE(missing.Commit());
}

TEST_F(FileSystemTest, AtomicWriteIntoReadOnlyFolderKeepsTheOldFile)
{
    const std::string old("old\0bytes\r\n", 11);
    ASSERT_TRUE(CreateFolders(dir_ + "ro"));
    Put("ro/file", old);
    // The file itself is writable, but folder mode 0555 forbids creating the temporary file beside
    // it, so the save must fail.
    ASSERT_EQ(::chmod((dir_ + "ro/file").c_str(), 0666), 0);
    ASSERT_EQ(::chmod((dir_ + "ro").c_str(), 0555), 0);
    // The ordinary user needs to pass through dir_ to reach ro.
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);

    // Root ignores folder permissions: the write is tried as an ordinary user.
    const std::optional<bool> written =
        test_support::RunAsOrdinaryUser([&] { return WriteFileAtomically(dir_ + "ro/file", "replacement"); });
    // An empty optional means the test could not switch users, so the check cannot run.
    if (!written)
        GTEST_SKIP() << "cannot drop root privileges here";
    EXPECT_FALSE(*written);
    ASSERT_EQ(::chmod((dir_ + "ro").c_str(), 0755), 0);
    // The old bytes, including the NUL and the CRLF, are unchanged, and ro holds nothing besides
    // the file.
    EXPECT_EQ(Get("ro/file"), old);
    EXPECT_EQ(ListFolder(dir_ + "ro").size(), 1u);
}

class PrivateTempFolderTest : public FileSystemTest {
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        const char* old = std::getenv("TMPDIR");
        // hadTmp_ separates an unset TMPDIR from an empty one, so TearDown can restore either case
        // exactly.
        hadTmp_ = old != nullptr;
        if (old)
            oldTmp_ = old;
        ::setenv("TMPDIR", dir_.c_str(), 1);
        // The private folder's name is a fixed prefix plus the effective user id, placed directly
        // in TMPDIR.
        expected_ = dir_ + "brisvane-" + std::to_string(::geteuid());
    }
    void TearDown() override
    {
        if (hadTmp_)
            ::setenv("TMPDIR", oldTmp_.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        FileSystemTest::TearDown();
    }
    bool hadTmp_ = false;
    std::string oldTmp_;
    std::string expected_;
};

TEST_F(PrivateTempFolderTest, CreatedWithOwnerOnlyAccess)
{
    EXPECT_EQ(TempFolder(), dir_);
    ::umask(022);
    EXPECT_EQ(PrivateTempFolder(), expected_ + "/");
    struct stat st {};
    ASSERT_EQ(::lstat(expected_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());

    // An existing folder of ours that others could enter is closed again.
    ASSERT_EQ(::chmod(expected_.c_str(), 0777), 0);
    EXPECT_EQ(PrivateTempFolder(), expected_ + "/");
    ASSERT_EQ(::lstat(expected_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

TEST_F(PrivateTempFolderTest, RefusesALinkOrAFileInItsPlace)
{
    ASSERT_TRUE(CreateFolders(dir_ + "elsewhere"));
    ASSERT_EQ(::chmod((dir_ + "elsewhere").c_str(), 0755), 0);
    ASSERT_EQ(::symlink((dir_ + "elsewhere").c_str(), expected_.c_str()), 0);
    // A link in the folder's place is refused with an empty result, and 644 shows its target's
    // mode was not changed through it.
    EXPECT_EQ(PrivateTempFolder(), "");
    struct stat st {};
    ASSERT_EQ(::stat((dir_ + "elsewhere").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u); // nothing was done through the link

    ASSERT_EQ(::unlink(expected_.c_str()), 0);
    Put("brisvane-" + std::to_string(::geteuid()), "file");
    // A regular file in the folder's place is refused as well.
    EXPECT_EQ(PrivateTempFolder(), "");
}

TEST_F(PrivateTempFolderTest, FallsBackToTmpWhenTmpdirIsMissing)
{
    ::setenv("TMPDIR", (dir_ + "gone").c_str(), 1);
    // A TMPDIR that names a missing folder falls back to /tmp/, the same as an unset TMPDIR.
    EXPECT_EQ(TempFolder(), "/tmp/");
    ::unsetenv("TMPDIR");
    EXPECT_EQ(TempFolder(), "/tmp/");
}

} // namespace
} // namespace platform
