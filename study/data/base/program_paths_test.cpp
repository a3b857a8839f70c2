/*
 * Tests of the path helpers on real files in a temporary folder and on plain strings. Cases mix
 * "\\" and "/", and set double-byte text whose trail byte equals a separator byte against UTF-8
 * text. They check that listings ignore ASCII case, that folder creation leaves the current folder
 * alone, that sizes use 64 bits, and that data text in a code page reaches the same files as their
 * UTF-8 names.
 */
#include "study/data/base/program_paths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <thread>
#include <unistd.h>

#include "platform/file_system.h"
#include "study/data/base/test_folder.h"

namespace {

// GB text whose second character's trail byte is 0x5C, the byte of "\".
const std::string kGbWithBackslashByte = "\xB0\xA1\xD5\x5C";

TEST(ProgramPathsTest, ParentOfDirPath)
{
    struct Case {
        std::string path, parent;
    };
    const std::string longFolder = "/" + std::string(150, 'a') + "/" + std::string(147, 'b') + "/";
    // 1 + 150 + 1 + 147 + 1 bytes make the 300-byte path, whose parent is 152 bytes.
    ASSERT_EQ(longFolder.size(), 300u);
    const Case cases[] = {
        {"/x/bin/", "/x/"},
        {"C:\\X\\bin\\", "C:\\X\\"},
        {"C:\\X\\bin\\Helper.exe", "C:\\X\\"},
        {"/x/bin", "/"},
        {"C:\\", ""},
        {"", ""},
        {"mixed\\a/b\\", "mixed\\a/"},
        {longFolder, "/" + std::string(150, 'a') + "/"},
        // The 0x5C byte inside the double-byte character is no separator.
        {"D:\\" + kGbWithBackslashByte + "\\bin\\", "D:\\" + kGbWithBackslashByte + "\\"},
        {"D:\\data\\" + kGbWithBackslashByte + "\\", "D:\\data\\"},
        // In UTF-8 text every "\" separates, also right after a character of three bytes.
        {"/r/\xE4\xB8\xAD\\bin\\", "/r/\xE4\xB8\xAD\\"},
    };
    for (const Case& c : cases) {
        // "old" must be replaced, also when the parent is empty.
        std::string parent = "old";
        EXPECT_EQ(ParentOfDirPath(c.path, parent), 1);
        EXPECT_EQ(parent, c.parent) << c.path;
    }
}

TEST(ProgramPathsTest, ProgramFolderAndDataRoot)
{
    TestFolder folder;
    const std::string bin = folder / "bin/";
    platform::OverrideProgramFolder(bin);
    std::string programDir;
    EXPECT_EQ(GetProgramDir(programDir), 1);
    // The override is cleared at once, so the second half sees the real program folder.
    platform::OverrideProgramFolder("");
    EXPECT_EQ(programDir, bin);
    std::string root;
    ParentOfDirPath(programDir, root);
    // The data root is the parent of P: the test folder itself, with its trailing separator.
    EXPECT_EQ(root, folder.Path());

    // Without an override: the test binary's own folder, with its separator.
    GetProgramDir(programDir);
    ASSERT_FALSE(programDir.empty());
    EXPECT_EQ(programDir.back(), '/');
    EXPECT_TRUE(platform::FolderExists(programDir));
}

TEST(ProgramPathsTest, SplitPathParts)
{
    struct Case {
        std::string path, drive, folder, name, extension;
    };
    const Case cases[] = {
        {"C:\\Go\\games\\a.b.sgf", "C:", "\\Go\\games\\", "a.b", ".sgf"},
        {"/home/u/GoFile/12/00012345.sgg", "", "/home/u/GoFile/12/", "00012345", ".sgg"},
        {"notes", "", "", "notes", ""},
        {"dir.v2/notes", "", "dir.v2/", "notes", ""},
        {"D:" + kGbWithBackslashByte + ".sgf", "D:", "", kGbWithBackslashByte, ".sgf"},
    };
    for (const Case& c : cases) {
        std::string drive, folder, name, extension;
        SplitPathParts(c.path, &drive, &folder, &name, &extension);
        EXPECT_EQ(drive, c.drive) << c.path;
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_EQ(extension, c.extension) << c.path;
        // Null outs are skipped, and the extension alone still comes out the same.
        SplitPathParts(c.path, nullptr, nullptr, nullptr, &extension); // outs may be left out
        EXPECT_EQ(extension, c.extension);
    }
}

TEST(ProgramPathsTest, CreateDirTreeLeavesTheCurrentFolderAlone)
{
    TestFolder folder;
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);

    std::atomic<bool> done{false};
    std::atomic<bool> changed{false};
    // The watcher polls the current folder during both calls, so a change that is undone before a
    // call returns can still be seen.
    std::thread watcher([&] {
        char now[4096];
        while (!done)
            if (!getcwd(now, sizeof now) || std::string(now) != before)
                changed = true;
    });
    // The first path mixes both separators. The second names the same tree and must succeed even
    // though every level exists.
    const int created = CreateDirTree(folder / "root\\GoFile/12\\00012345.sgg");
    const int again = CreateDirTree(folder / "root/GoFile/12/00012345.sgg");
    done = true;
    watcher.join();

    EXPECT_EQ(created, 1);
    EXPECT_EQ(again, 1);
    EXPECT_FALSE(changed);
    EXPECT_TRUE(platform::FolderExists(folder / "root/GoFile/12"));
    // The last part is a file name, so nothing of that name is made.
    EXPECT_FALSE(platform::FileExists(folder / "root/GoFile/12/00012345.sgg"));
}

TEST(ProgramPathsTest, CreateDirTreeFailsWhereALevelIsAFile)
{
    TestFolder folder;
    folder.Put("root", "not a folder");
    // "root" is a file, so the tree cannot be built, and the file keeps its content.
    EXPECT_EQ(CreateDirTree(folder / "root/GoFile/12/00012345.sgg"), 0);
    EXPECT_EQ(folder.Get("root"), "not a folder");
}

TEST(ProgramPathsTest, WildcardsMatchWithoutRegardToCase)
{
    TestFolder folder;
    folder.Put("b.SGF", "x");
    folder.Put("a.sgf", "x");
    folder.Put("README", "x");
    folder.Put("c.sgf.bak", "x");
    std::filesystem::create_directory(folder / "Games.sgf");
    std::filesystem::create_directory(folder / "block");

    struct Case {
        const char* pattern;
        std::vector<std::string> files, folders;
    };
    // Expected lists are in byte order. "Games.sgf" is a folder, so it appears only among folders.
    // "c.sgf.bak" matches only the catch-all patterns. "*.*" lists "README" through the
    // no-extension rule.
    const Case cases[] = {
        {"*.sgf", {"a.sgf", "b.SGF"}, {"Games.sgf"}},
        {"?.SgF", {"a.sgf", "b.SGF"}, {}},
        {"*.*", {"README", "a.sgf", "b.SGF", "c.sgf.bak"}, {".", "..", "Games.sgf", "block"}},
        {"*", {"README", "a.sgf", "b.SGF", "c.sgf.bak"}, {".", "..", "Games.sgf", "block"}},
        {"readme", {"README"}, {}},
        {"*.gib", {}, {}},
    };
    for (const Case& c : cases) {
        // "stale" must be replaced by the listing, also when the listing is empty.
        std::vector<std::string> names{"stale"};
        EXPECT_EQ(ListFilesMatching(folder / c.pattern, names), c.files.empty() ? 0 : 1) << c.pattern;
        EXPECT_EQ(names, c.files) << c.pattern;
        EXPECT_EQ(ListSubdirsMatching(folder / c.pattern, names), c.folders.empty() ? 0 : 1) << c.pattern;
        EXPECT_EQ(names, c.folders) << c.pattern;
        EXPECT_EQ(FileExistsAt(folder / c.pattern), c.files.empty() && c.folders.empty() ? 0 : 1) << c.pattern;
    }
    EXPECT_EQ(FileExistsAt(folder / "a.sgf"), 1);
    EXPECT_EQ(FileExistsAt(folder / "A.SGF"), 1);
    // The missing folder cannot be listed, so the result is 0.
    EXPECT_EQ(FileExistsAt(folder / "missing\\*.sgf"), 0);
    EXPECT_EQ(FileExistsAt(folder.Path()), 0); // a pattern ending in a separator names nothing
}

TEST(ProgramPathsTest, FileSizeIsSixtyFourBits)
{
    TestFolder folder;
    const std::string path = folder.Put("big.dat", "");
    // The sparse file reaches 5 GiB plus 3 bytes without writing them, a size past 32 bits.
    std::filesystem::resize_file(path, (5ull << 30) + 3); // sparse
    EXPECT_EQ(GetFileSizeOf(path), (5ull << 30) + 3);
    EXPECT_EQ(GetFileSizeOf(folder / "missing.dat"), 0u);
    // A folder counts as size 0, like a missing file.
    EXPECT_EQ(GetFileSizeOf(folder.Path()), 0u);
}

TEST(ProgramPathsTest, ToForwardSlashes)
{
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"GoFile\\12\\00012345.sgg", "GoFile/12/00012345.sgg"},
        {"patch\\" + kGbWithBackslashByte + "\\x", "patch/" + kGbWithBackslashByte + "/x"},
        {"\xE4\xB8\xAD\\a", "\xE4\xB8\xAD/a"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        ToForwardSlashes(text);
        EXPECT_EQ(text, c.out);
    }
    // IsWindowsNt is fixed at 1.
    EXPECT_EQ(IsWindowsNt(), 1);
}

TEST(ProgramPathsTest, LowerCasePathKeyKeepsDoubleByteCharacters)
{
    struct Case {
        std::string in, out;
    };
    // In text that is not UTF-8, a byte in 0x81..0xFE shields the next byte from lowering. In
    // UTF-8 text every ASCII letter is lowered.
    const Case cases[] = {
        {"A\\b.DAT", "a\\b.dat"},
        {"\xA4\x41.dat", "\xA4\x41.dat"}, // BIG5 with an "A" trail byte
        {"X\xA4\x61Y", "x\xA4\x61y"},     // BIG5 with an "a" trail byte
        {"\xE4\xB9\x99"
         "AB",
         "\xE4\xB9\x99"
         "ab"}, // UTF-8: every ASCII letter
        {"\x80"
         "A",
         "\x80"
         "a"}, // 0x80 leads nothing
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LowerCasePathKey(c.in), c.out) << c.in;
}

TEST(ProgramPathsTest, DataTextBecomesAPathInUtf8)
{
    // Folders and files named in UTF-8 on disk, and the same names as GB or BIG5 data text; some
    // of their characters have the byte of "\" or "]" as second byte.
    const struct {
        int codePage;
        const char* folderUtf8;
        const char* fileUtf8;
        std::string folderData;
        std::string fileData;
    } cases[] = {
        {936, "\xE5\x9B\xB4\xE6\xA3\x8B", "\xE6\xAD\xBB\xE6\xB4\xBB\xE5\x98\xB0.txt", "\xCE\xA7\xC6\xE5",
         "\xCB\xC0\xBB\xEE\x87\x5C.txt"}, // 围棋, 死活嘰.txt
        {950, "\xE5\x9C\x8D\xE6\xA3\x8B", "\xE8\xA8\xB1\xE5\x8A\x9F.txt", "\xB3\xF2\xB4\xD1",
         "\xB3\x5C\xA5\x5C.txt"},                              // 圍棋, 許功.txt
        {950, "\xE4\xB9\x9F", "ok.txt", "\xA4\x5D", "ok.txt"}, // 也
    };
    TestFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folderUtf8);
        ASSERT_TRUE(std::filesystem::create_directories(folder / c.folderUtf8));
        // Each file holds "1\n", the 2 bytes that GetFileSizeOf must report below.
        folder.Put(std::string(c.folderUtf8) + "/" + c.fileUtf8, "1\n");

        EXPECT_EQ(PathFromDataText(c.folderData, c.codePage), c.folderUtf8);
        // The converted folder and file are joined with "\\". Both separators and the converted
        // bytes must lead to the file written under its UTF-8 name.
        const std::string path = folder.Path() + PathFromDataText(c.folderData, c.codePage) + "\\" +
                                 PathFromDataText(c.fileData, c.codePage);
        EXPECT_EQ(FileExistsAt(path), 1);
        EXPECT_EQ(GetFileSizeOf(path), 2u);
        std::vector<std::string> names;
        // With no wildcard, the folder's own name is the pattern, so exactly that folder is
        // listed.
        ASSERT_EQ(ListSubdirsMatching(folder.Path() + PathFromDataText(c.folderData, c.codePage), names), 1);
        EXPECT_EQ(names, std::vector<std::string>{c.folderUtf8});
    }
    // ASCII text, backslashes included, passes through unchanged in any code page.
    EXPECT_EQ(PathFromDataText("GoFile\\12\\x.sgg", 936), "GoFile\\12\\x.sgg");
    EXPECT_EQ(PathFromDataText("", 950), "");
}

} // namespace
