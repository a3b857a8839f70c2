/*
 * Builds a mirror from the staged tree after adding a history file, one patch, and three block
 * files that must stay unpublished. It then checks each index entry's CRC, size and archive size
 * against its source, and that each archive unzips to the source bytes. It also checks two games,
 * go.mdb and the patch, and that a second run raises the version to 2 in both ftpindex.ini copies.
 */
#include "study/data/admin/ftp_mirror.h"

#include <gtest/gtest.h>

#include "study/data/admin/admin_session.h"
#include "study/data/admin/admin_test_tree.h"
#include "study/data/base/program_paths.h"
#include "study/data/library/ftp_index.h"
#include "study/data/library/unzip_file.h"
#include "tests/support/file_bytes.h"

namespace {

using namespace admin_test;

// Every call unzips into the same scratch path and returns that file's bytes.
std::string Unzipped(const std::string& archive, const std::string& scratch)
{
    std::string error;
    EXPECT_EQ(UnzipFile(error, archive, scratch), 1) << archive << ": " << error;
    return test_support::ReadFileBytes(scratch);
}

TEST(FtpMirrorTest, TheTreeHoldsEveryDataFileGameAndPatchAsTheUpdateReadsThem)
{
    ASSERT_TRUE(HaveStagedTree()) << "scripts/stage makes the staged tree first";
    AdminTree tree;
    const std::string patches = tree.Root() + "patch/GoMDB/";
    fs::create_directories(patches);
    test_support::WriteFileBytes(patches + "GoMDBHisPatch.INI", "[patch0]\r\nPublicDate=20240101\r\n");
    test_support::WriteFileBytes(patches + "patch0_GoMDB.dat", "patch bytes");
    // A program, a database and a log among the blocks stay unpublished.
    for (const char* name : {"block/pros/run", "block/pros/copy.mdb", "block/pros/work.log"})
        test_support::WriteFileBytes(tree.Root() + name, "not data");
    // The executable bit is what excludes "run", while copy.mdb and work.log are excluded by their
    // extensions.
    fs::permissions(tree.Root() + "block/pros/run", fs::perms::owner_exec, fs::perm_options::add);
    CAdminSession session;
    std::string error;
    ASSERT_TRUE(session.Open(tree.Program(), error)) << error;
    const std::string mirror = MirrorFolderSetting(session);
    // With no MirrorFolder setting, the default folder below the root is expected.
    EXPECT_EQ(mirror, tree.Root() + "upload/");
    std::string summary;
    ASSERT_TRUE(BuildFtpMirror(session, mirror, nullptr, summary)) << summary;
    const std::string scratch = tree.Root() + "scratch";

    CFtpIndex index;
    ASSERT_EQ(index.Load(mirror + "ftpindex.dat"), 1);
    bool sawTrainingList = false;
    bool sawBlock = false;
    for (int i = 0; i < index.CountEntries(); ++i) {
        const CFtpIndexEntry& entry = index.GetAt(i);
        SCOPED_TRACE(entry.Name);
        std::string name = entry.Name;
        ToForwardSlashes(name);
        // Index names are relative to the root, so turning "\" into "/" and prefixing the root
        // gives the source file.
        const std::string source = tree.Root() + name;
        std::uint32_t crc = 0;
        ASSERT_EQ(FileCrc32(source, crc), 0);
        EXPECT_EQ(entry.Crc, crc);
        EXPECT_EQ(static_cast<std::uintmax_t>(entry.FileSize), fs::file_size(source));
        EXPECT_EQ(static_cast<std::uintmax_t>(entry.ZipSize), fs::file_size(mirror + name + ".zip"));
        EXPECT_TRUE(Unzipped(mirror + name + ".zip", scratch) == test_support::ReadFileBytes(source));
        // Never the user's knowledge, a database or a log.
        for (const char* kept : {"GFP2.dat", "GFPKnow.dat", "GPP.dat", "GPPKnow.dat", ".mdb", "log.txt"})
            EXPECT_EQ(entry.Name.find(kept), std::string::npos);
        sawTrainingList = sawTrainingList || entry.Name == "bin\\TPBs.ini";
        sawBlock = sawBlock || entry.Name == "block\\translate.ini";
    }
    EXPECT_TRUE(index.Find("bin\\GFPStat.dat"));
    for (const char* name : {"block\\pros\\run", "block\\pros\\copy.mdb", "block\\pros\\work.log"})
        EXPECT_FALSE(index.Find(name)) << name;
    EXPECT_TRUE(index.Find("block\\pros\\rin_kaiho.txt"));
    EXPECT_TRUE(sawTrainingList);
    EXPECT_TRUE(sawBlock);

    // Both IDs are below 1000, so their files sit in folder 0.
    for (const int id : {1, 596}) {
        char name[64];
        std::snprintf(name, sizeof name, "GoFile/0/%08d.sgg", id);
        EXPECT_TRUE(Unzipped(mirror + name + ".zip", scratch) == test_support::ReadFileBytes(tree.Root() + name)) << id;
    }
    EXPECT_TRUE(Unzipped(mirror + "bin/go.mdb.zip", scratch) == test_support::ReadFileBytes(tree.GoMdb()));
    EXPECT_TRUE(test_support::ReadFileBytes(mirror + "Patch/GoMDB/GoMDBHisPatch.INI") ==
                test_support::ReadFileBytes(patches + "GoMDBHisPatch.INI"));
    EXPECT_EQ(Unzipped(mirror + "Patch/GoMDB/patch0_GoMDB.dat.zip", scratch), "patch bytes");

    // The maintainer's own copy counts as current; each run raises the version.
    EXPECT_EQ(FtpIndexVersion(mirror + "ftpindex.ini"), 1);
    EXPECT_TRUE(test_support::ReadFileBytes(tree.Root() + "FtpMirror/ftpindex.dat") ==
                test_support::ReadFileBytes(mirror + "ftpindex.dat"));
    ASSERT_TRUE(BuildFtpMirror(session, mirror, nullptr, summary)) << summary;
    EXPECT_EQ(FtpIndexVersion(mirror + "ftpindex.ini"), 2);
    EXPECT_EQ(FtpIndexVersion(tree.Root() + "FtpMirror/ftpindex.ini"), 2);
}

} // namespace
