/*
 * Runs the batch job on small records in a temporary folder and checks its outputs, log lines and
 * progress calls. The fixture builds a source with three record files in two folders plus a text
 * file, and an empty destination. Its callbacks collect each line and progress value, and Run
 * calls Begin and then the walk. Outputs are compared through Record, which loads a file and
 * writes its tree in a fixed form, so two files match when they hold the same record whatever
 * their format. The last two tests check folder creation and the profile section without a job.
 */
#include "viewer/model/batch_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/settings_store.h"
#include "platform/utf_convert.h"
#include "viewer/model/message_texts.h"
#include "viewer/model/record_test_support.h"
#include "viewer/model/valdrin_strings.h"

namespace {

namespace fs = std::filesystem;
using test_support::ReadFileBytes;
using test_support::WriteFileBytes;

// An SGF source with a root comment and two moves carrying markup, then two variations, so both
// the filter and trees with children are exercised.
const std::string kSgf = "(;GM[1]SZ[19]C[root note];B[pd]C[first]CR[aa][bb];W[dp]TR[cc]LB[dd:x]"
                         "(;B[qp]C[main])(;B[dd]CR[ee]))";
// A GIB source, converted to sub/b.sgf by the fixture's runs.
const std::string kGib = "\\HS\r\n\\[GAMEBLACKNAME=Kuro\\]\r\n\\[GAMEWHITENAME=Shiro\\]\r\n\\HE\r\n"
                         "\\GS\r\n2 1 0\r\nINI 0 1 0 &4\r\nSTO 0 2 1 15 15\r\nSTO 0 3 2 3 3\r\n\\GE\r\n";
// An NGF source, converted to sub/c.sgf.
const std::string kNgf = "Friendly game\r\n19\r\nWhite 3d\r\nBlack 2d\r\nsomeone\r\n0\r\nunused\r\n5\r\n"
                         "2005-01-02\r\nunused\r\nBlack wins\r\nunused\r\nPMABBDDAA\r\nPMACWQQAA\r\n";

std::wstring W(const std::string& path)
{
    return platform::utf::Utf8ToWide(path);
}

MessageTexts EnglishTexts()
{
    platform::StringTable table;
    table.SetBuiltIn(ValdrinBuiltInStrings());
    MessageTexts texts;
    texts.Fill(table);
    return texts;
}

// A variation and its children with the properties of each node in sorted order: the writer
// puts them in table order, the readers in the order of their files.
std::string Canonical(const GameTree& tree)
{
    // Each node is written as ";" and its sorted properties, then each child variation in its own
    // parentheses, recursively.
    std::string out = "(";
    for (const auto& node : tree.nodes) {
        std::vector<std::string> properties;
        for (const auto& property : *node)
            properties.push_back(record_test::Describe(*property));
        // Sorting removes the order difference named above, so only the properties themselves
        // count.
        std::sort(properties.begin(), properties.end());
        out += ";";
        for (const std::string& property : properties)
            out += " " + property;
    }
    for (const auto& child : tree.children)
        out += Canonical(*child);
    return out + ")";
}

// The record of a file as the reader sees it; "<unreadable>" when it does not load.
std::string Record(const std::string& path)
{
    GameTree tree;
    // false for the double-byte detection, the job's default.
    if (!tree.LoadFile(W(path), false))
        return "<unreadable>";
    return Canonical(tree);
}

// Each test gets fresh folders and a fresh job; the destination already exists and is empty, as
// Begin expects.
struct BatchTest : testing::Test {
    test_support::TempFolder temp{"batch_test"};
    std::string src = temp / "src";
    std::string dst = temp / "dst";
    record_test::CodePageScope codePage{65001};
    MessageTexts texts = EnglishTexts();
    BatchConversion job{texts};
    std::vector<std::wstring> lines;
    std::vector<int> progress;

    BatchTest()
    {
        fs::create_directories(src + "/sub");
        fs::create_directories(dst);
        WriteFileBytes(src + "/a.sgf", kSgf);
        WriteFileBytes(src + "/sub/b.gib", kGib);
        WriteFileBytes(src + "/sub/c.ngf", kNgf);
        WriteFileBytes(src + "/x.txt", "not a record");
        job.settings.srcPath = W(src);
        job.settings.dstPath = W(dst);
        job.targetExtension = L"sgf";
        job.onLogLine = [this](const std::wstring& line) { lines.push_back(line); };
        job.onProgress = [this](int percent) { progress.push_back(percent); };
    }

    void Run()
    {
        job.Begin();
        job.Run();
    }
    // How many log lines name the source path.
    int LinesFor(const std::string& path) const
    {
        int count = 0;
        for (const std::wstring& line : lines)
            count += line.find(W(path) + L" -> ") != std::wstring::npos;
        return count;
    }
    // The first line that names the path as a source, or "<no line>" so that a failed search shows
    // in the message.
    std::wstring LineFor(const std::string& path) const
    {
        for (const std::wstring& line : lines)
            if (line.find(W(path) + L" -> ") != std::wstring::npos)
                return line;
        return L"<no line>";
    }
    // Every regular file below the folder, by its path relative to it.
    static std::vector<std::string> Files(const std::string& folder)
    {
        std::vector<std::string> out;
        // Only regular files are listed, so folders and links do not appear; the sort makes the
        // comparison independent of walk order.
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                out.push_back(fs::relative(entry.path(), folder).string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(BatchTest, KeepsTheFolderStructureAndLogsEachRecordFile)
{
    Run();
    EXPECT_EQ(Files(dst), (std::vector<std::string>{"a.sgf", "sub/b.sgf", "sub/c.sgf"}));
    ASSERT_EQ(lines.size(), 3u) << "x.txt gives no line";
    // The paths are built as the source was typed, with "\" between the parts.
    EXPECT_EQ(LineFor(src + "\\a.sgf"), L"Succeeded: " + W(src) + L"\\a.sgf -> " + W(dst) + L"\\a.sgf\r\n");
    EXPECT_EQ(LineFor(src + "\\sub\\b.gib"),
              L"Succeeded: " + W(src) + L"\\sub\\b.gib -> " + W(dst) + L"\\sub\\b.sgf\r\n");
    EXPECT_EQ(LineFor(src + "\\sub\\c.ngf"),
              L"Succeeded: " + W(src) + L"\\sub\\c.ngf -> " + W(dst) + L"\\sub\\c.sgf\r\n");
    // Four progress calls for each record file and none for x.txt: 10, 40, 70, 100, three times.
    EXPECT_EQ(progress, (std::vector<int>{10, 40, 70, 100, 10, 40, 70, 100, 10, 40, 70, 100}));

    // Each output holds the record it was written from.
    EXPECT_EQ(Record(dst + "/a.sgf"), Record(src + "/a.sgf"));
    EXPECT_EQ(Record(dst + "/sub/b.sgf"), Record(src + "/sub/b.gib"));
    EXPECT_EQ(Record(dst + "/sub/c.sgf"), Record(src + "/sub/c.ngf"));
}

TEST_F(BatchTest, SourcesThatAreOneFileOrMissingOrFlat)
{
    // A single file lands directly in the destination, whatever folder it came from.
    job.settings.srcPath = W(src + "/sub/b.gib");
    Run();
    EXPECT_EQ(Files(dst), (std::vector<std::string>{"b.sgf"}));
    // The source path stays as typed, with "/", while the target is joined with "\".
    EXPECT_EQ(lines,
              (std::vector<std::wstring>{L"Succeeded: " + W(src) + L"/sub/b.gib -> " + W(dst) + L"\\b.sgf\r\n"}));

    // A missing source visits nothing.
    lines.clear();
    // A missing source and an empty one both end without any line.
    job.settings.srcPath = W(temp / "nothing");
    Run();
    EXPECT_TRUE(lines.empty());
    job.settings.srcPath.clear();
    Run();
    EXPECT_TRUE(lines.empty());
    // DoneLine does not depend on a run.
    EXPECT_EQ(job.DoneLine(), L"Done.\r\n");

    // Without recursion only the source folder's own files.
    fs::remove_all(dst);
    fs::create_directories(dst);
    job.settings.srcPath = W(src);
    job.settings.recursive = false;
    // Without recursion sub is not entered, so only a.sgf is converted.
    Run();
    EXPECT_EQ(Files(dst), (std::vector<std::string>{"a.sgf"}));
}

TEST_F(BatchTest, FilesOfTheSameNameFromTwoFoldersMeetInAFlatDestination)
{
    // Two files of one name in different folders; with keepDir off, both aim at dst/a.sgf.
    fs::remove_all(src);
    fs::create_directories(src + "/one");
    fs::create_directories(src + "/two");
    WriteFileBytes(src + "/one/a.sgf", "(;SZ[19];B[aa])");
    WriteFileBytes(src + "/two/a.sgf", "(;SZ[19];B[bb])");
    job.settings.keepDir = false;
    for (bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite);
        fs::remove_all(dst);
        fs::create_directories(dst);
        lines.clear();
        job.settings.overwrite = overwrite;
        Run();
        ASSERT_EQ(lines.size(), 2u);
        // Whichever file comes first is written.
        EXPECT_EQ(lines[0].rfind(L"Succeeded: ", 0), 0u) << platform::utf::WideToUtf8(lines[0]);
        const std::wstring second = overwrite ? L"Succeeded: " : L"Failed to save. File already exists: ";
        // Without overwrite the second file is refused; with it, the second replaces the first.
        EXPECT_EQ(lines[1].rfind(second, 0), 0u) << platform::utf::WideToUtf8(lines[1]);
        // The output is the record of the line that last wrote it.
        const std::string written = lines[overwrite ? 1 : 0].find(L"one") != std::wstring::npos ? "one" : "two";
        EXPECT_EQ(Record(dst + "/a.sgf"), Record(src + "/" + written + "/a.sgf"));
    }
}

TEST_F(BatchTest, TrimmedTagsAreGoneFromEveryNode)
{
    // A blank and a comma both separate identifiers, so C, CR and TR are all removed.
    job.settings.trimTags = L"C CR,TR";
    Run();
    for (const char* output : {"/a.sgf", "/sub/b.sgf", "/sub/c.sgf"}) {
        const std::string record = Record(dst + output);
        EXPECT_NE(record, "<unreadable>");
        // In Canonical's output, each property starts after a blank with its identifier and "=".
        for (const char* gone : {"C=", "CR=", "TR="})
            EXPECT_EQ(record.find(std::string(" ") + gone), std::string::npos) << output << ": " << record;
    }
    const std::string a = Record(dst + "/a.sgf");
    // LB was not named, so it stays. "W=3,15" is W[dp], with d and p counted from a as 0, so the
    // moves survive the filter.
    EXPECT_NE(a.find("LB="), std::string::npos) << a;
    EXPECT_NE(a.find("W=3,15"), std::string::npos) << a;
}

TEST_F(BatchTest, TargetTypesTheWriterRefusesAreLoggedAsFailedSaves)
{
    struct Case {
        std::wstring extension;
        std::string output; // the file written from a.sgf, empty for none
    } cases[] = {
        {L"gib", ""}, // the GIB writer refuses records with moves
        {L"", ""},    // no target type chosen
        {L"sgf", "a.sgf"},
    };
    // Each case converts only a.sgf into an emptied destination.
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::utf::WideToUtf8(c.extension));
        fs::remove_all(dst);
        fs::create_directories(dst);
        lines.clear();
        job.targetExtension = c.extension;
        job.settings.srcPath = W(src + "/a.sgf");
        Run();
        ASSERT_EQ(lines.size(), 1u);
        // Both refusals are logged as failed saves, and the target's name keeps the given
        // extension, even an empty one.
        const std::wstring status = c.output.empty() ? L"Failed to save: " : L"Succeeded: ";
        EXPECT_EQ(lines[0], status + W(src) + L"/a.sgf -> " + W(dst) + L"\\a." + c.extension + L"\r\n");
        // A refused save leaves no file behind.
        EXPECT_EQ(Files(dst), c.output.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.output});
    }
    // A record without stones makes a GIB header.
    WriteFileBytes(src + "/empty.sgf", "(;SZ[19]PB[Kuro])");
    job.targetExtension = L"gib";
    job.settings.srcPath = W(src + "/empty.sgf");
    lines.clear();
    Run();
    ASSERT_EQ(lines.size(), 1u);
    // With no stones to write, the GIB target succeeds.
    EXPECT_EQ(lines[0].rfind(L"Succeeded: ", 0), 0u);
    EXPECT_TRUE(fs::exists(dst + "/empty.gib"));
}

TEST_F(BatchTest, UnreadableRecordsAndBlockedFoldersAreLoggedAndTheRunGoesOn)
{
    // A file with the .sgf extension that does not load.
    WriteFileBytes(src + "/broken.sgf", "no tree here");
    // A file at dst/sub blocks the folder the records from sub need.
    WriteFileBytes(dst + "/sub", "a file where the folder belongs");
    Run();
    EXPECT_EQ(LineFor(src + "\\broken.sgf"),
              L"Failed to load: " + W(src) + L"\\broken.sgf -> " + W(dst) + L"\\broken.sgf\r\n");
    // A folder failure's line has nothing after the arrow.
    EXPECT_EQ(LineFor(src + "\\sub\\b.gib"), L"Failed to create directory: " + W(src) + L"\\sub\\b.gib -> \r\n");
    EXPECT_EQ(LineFor(src + "\\sub\\c.ngf"), L"Failed to create directory: " + W(src) + L"\\sub\\c.ngf -> \r\n");
    // a.sgf needs no sub-folder, so it still converts.
    EXPECT_EQ(LineFor(src + "\\a.sgf").rfind(L"Succeeded: ", 0), 0u);
}

TEST_F(BatchTest, ADestinationInsideTheSourceIsNotWalked)
{
    // The destination is a folder inside the source.
    const std::string out = src + "/out";
    fs::create_directories(out);
    job.settings.dstPath = W(out);
    Run();
    // There is no out/out, so the walk did not enter the destination to convert its own outputs.
    EXPECT_FALSE(fs::exists(out + "/out"));
    // Three lines, so no output was converted a second time.
    EXPECT_EQ(lines.size(), 3u);
    for (const char* source : {"\\a.sgf", "\\sub\\b.gib", "\\sub\\c.ngf"})
        EXPECT_EQ(LinesFor(src + source), 1) << source;
    EXPECT_EQ(Files(out), (std::vector<std::string>{"a.sgf", "sub/b.sgf", "sub/c.sgf"}));
}

TEST_F(BatchTest, ALinkToAParentFolderIsNotWalkedAgain)
{
    // A link from sub back to src; following it would loop.
    ASSERT_EQ(::symlink(src.c_str(), (src + "/sub/loop").c_str()), 0);
    // Another folder reached through a link is walked.
    fs::create_directories(temp / "elsewhere");
    WriteFileBytes(temp / "elsewhere/d.sgf", "(;SZ[9];B[aa])");
    ASSERT_EQ(::symlink((temp / "elsewhere").c_str(), (src + "/more").c_str()), 0);
    Run();
    // Four lines: three from the fixture and d.sgf through the link, none through loop.
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_EQ(LinesFor(src + "\\more\\d.sgf"), 1);
    EXPECT_TRUE(fs::exists(dst + "/more/d.sgf"));
    EXPECT_FALSE(fs::exists(dst + "/sub/loop"));
}

TEST_F(BatchTest, ASourceIsNeverRewrittenInPlace)
{
    // Destination and source are one folder, and overwrite is on.
    job.settings.dstPath = W(src);
    job.settings.overwrite = true;
    Run();
    // All three sources keep their bytes.
    EXPECT_EQ(ReadFileBytes(src + "/a.sgf"), kSgf);
    EXPECT_EQ(ReadFileBytes(src + "/sub/b.gib"), kGib);
    EXPECT_EQ(ReadFileBytes(src + "/sub/c.ngf"), kNgf);
    EXPECT_EQ(LineFor(src + "\\a.sgf"),
              L"Failed to save. File already exists: " + W(src) + L"\\a.sgf -> " + W(src) + L"\\a.sgf\r\n");
    // The other formats get their SGF beside them.
    EXPECT_EQ(Record(src + "/sub/b.sgf"), Record(src + "/sub/b.gib"));
}

TEST_F(BatchTest, StopEndsTheWalkAfterTheCurrentFile)
{
    // Setting stop inside the first line's callback ends the walk after that file.
    job.onLogLine = [this](const std::wstring& line) {
        lines.push_back(line);
        job.stop = true;
    };
    Run();
    EXPECT_EQ(lines.size(), 1u);

    // Step by step: one file at a time, then nothing.
    lines.clear();
    job.onLogLine = [this](const std::wstring& line) { lines.push_back(line); };
    // Begin also clears stop, which the run above left set.
    job.Begin();
    int steps = 0;
    while (job.Step())
        ++steps;
    EXPECT_EQ(steps, 4); // x.txt is a file too, though it makes no line
    EXPECT_EQ(lines.size(), 3u);
    // After the last file, Step keeps returning false.
    EXPECT_FALSE(job.Step());
}

TEST(BatchFolders, CreatedOneLevelAtATime)
{
    test_support::TempFolder temp{"batch_folders"};
    const std::string base = temp.Path().string();
    // "\" counts as a separator, just as "/" does.
    EXPECT_TRUE(CreateFolderLevels(W(base + "/x\\y/z")));
    EXPECT_TRUE(fs::is_directory(base + "/x/y/z"));
    // Existing levels are accepted, and so is a trailing separator.
    EXPECT_TRUE(CreateFolderLevels(W(base + "/x/y/z/"))); // it exists
    // Doubled separators are skipped.
    EXPECT_TRUE(CreateFolderLevels(W(base + "//x2//y2")));
    EXPECT_TRUE(fs::is_directory(base + "/x2/y2"));

    WriteFileBytes(base + "/file", "");
    // The path names a file, not a folder, so the last level fails.
    EXPECT_FALSE(CreateFolderLevels(W(base + "/file")));
    // The file blocks the level before "below".
    EXPECT_FALSE(CreateFolderLevels(W(base + "/file/below")));
    // An empty path is refused.
    EXPECT_FALSE(CreateFolderLevels(L""));
}

TEST(BatchSettingsStore, SevenValuesUnderBatchAndEnableGibOnlyRead)
{
    test_support::TempFolder temp{"batch_settings"};
    platform::SettingsStore store(temp / "registry.reg");
    platform::AppProfile profile(L"Brisvane", L"Valdrin", store);

    BatchSettings settings;
    // A fresh store has no section yet, so Load gives the defaults.
    settings.Load(profile);
    EXPECT_EQ(settings.srcPath, L"");
    EXPECT_EQ(settings.dstType, 0);
    EXPECT_TRUE(settings.keepDir);
    EXPECT_TRUE(settings.recursive);
    EXPECT_FALSE(settings.overwrite);
    EXPECT_FALSE(BatchGibEnabled(profile));

    // The values follow the member order: srcPath, dstPath, dstType, trimTags, keepDir, recursive,
    // overwrite.
    settings = {L"/src", L"/dst", 1, L"C,CR", false, false, true};
    EXPECT_TRUE(settings.Save(profile));
    const std::wstring key = L"HKEY_CURRENT_USER\\Software\\Brisvane\\Valdrin\\Batch";
    // Save writes exactly the seven names; enableGIB is not among them.
    std::vector<std::wstring> names = store.ValueNames(key);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"dstPath", L"dstType", L"keepDir", L"overwrite", L"recursive",
                                                L"srcPath", L"trimTags"}));

    // A second store read from the same file shows that the values reached the file.
    platform::SettingsStore reread(temp / "registry.reg");
    platform::AppProfile again(L"Brisvane", L"Valdrin", reread);
    BatchSettings loaded;
    loaded.Load(again);
    EXPECT_EQ(loaded.srcPath, L"/src");
    EXPECT_EQ(loaded.dstPath, L"/dst");
    EXPECT_EQ(loaded.dstType, 1);
    EXPECT_EQ(loaded.trimTags, L"C,CR");
    EXPECT_FALSE(loaded.keepDir);
    EXPECT_FALSE(loaded.recursive);
    EXPECT_TRUE(loaded.overwrite);

    // Only a direct write turns enableGIB on.
    profile.WriteInt(kBatchSection, L"enableGIB", 1);
    EXPECT_TRUE(BatchGibEnabled(profile));
}

} // namespace
