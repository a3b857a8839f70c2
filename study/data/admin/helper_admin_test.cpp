// helper-admin from outside, on copies of the staged tree, and the first-start data staging made.
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "study/data/admin/admin_test_tree.h"
#include "study/data/base/training_list.h"
#include "study/data/library/game_library.h"
#include "study/data/library/odbc_database.h"
#include "study/data/record/game_record.h"
#include "tests/support/file_bytes.h"

namespace {

using namespace admin_test;

// Every file below a folder with its bytes, for "nothing changed".
std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[entry.path().string()] = test_support::ReadFileBytes(entry.path());
    }
    return files;
}

TEST(AdminCommandTest, EveryToolPrintsItsSummaryAndLeavesASoundLibrary)
{
    ASSERT_TRUE(HaveStagedTree()) << "scripts/stage makes the staged tree first";
    AdminTree tree;
    ASSERT_TRUE(CreateDatabaseFromSchema(tree.Program() + "go_english.mdb", "go_mdb.sql"));
    ASSERT_TRUE(CreateDatabaseFromSchema(tree.Program() + "go_big5.mdb", "go_mdb.sql"));
    fs::create_directories(tree.Root() + "patch/GoMDB");
    test_support::WriteFileBytes(tree.Root() + "patch/GoMDB/patch3_GoFile.txt", "1\n2\n3\n");
    test_support::WriteFileBytes(tree.Root() + "patch/GoMDB/patch3_Player.txt", "1\n2\n");
    const std::string sgf = (fs::path(__FILE__).parent_path() / "testdata" / "commented.sgf").string();
    const struct {
        std::vector<std::string> args;
        const char* summary;
    } cases[] = {
        {{"import", sgf, "--apptype", "1"}, "import: 1 games added (IDs "},
        {{"gfp-index"}, "GFP.dat: "},
        {{"gfp-stat"}, "GFPStat.dat: "},
        {{"glp-index"}, "GLP.dat: "},
        {{"glp-stat"}, "GLPStat.dat: "},
        {{"gfpknow-index"}, "compact: GFP2.dat from "},
        {{"gfp-know"}, "gfp-know: 0 entries copied"},
        {{"compact-gfp"}, "compact: GFP.dat from "},
        {{"compact-glp"}, "compact: GLP.dat from "},
        {{"fix-gofiles"}, "fix-gofiles: "},
        {{"gfp-statanly"}, "gfp-statanly: "},
        {{"glp-statanly"}, "glp-statanly: "},
        {{"create-pkg"}, "create-pkg: 1 packages"},
        {{"check-exposit"}, "check-exposit: "},
        {{"dic-update"}, "dic-update: "},
        {{"english-db"}, "english-db: "},
        {{"big5-db"}, "big5-db: "},
        {{"patch", "3"}, "patch: "},
        {{"mirror"}, "mirror: version 1 in "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        std::vector<std::string> args{"--root", tree.Root()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const AdminRun run = RunAdmin(args);
        EXPECT_EQ(run.exit, 0) << run.err;
        EXPECT_EQ(run.out.rfind(c.summary, 0), 0u) << run.out;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
        EXPECT_EQ(SqliteValue(tree.GoMdb(), "PRAGMA integrity_check"), "ok");
    }
    // No server set: a message, and nothing is contacted.
    const AdminRun upload = tree.Run({"upload"});
    EXPECT_EQ(upload.exit, 1);
    EXPECT_NE(upload.err.find("UploadURL"), std::string::npos) << upload.err;
}

TEST(AdminCommandTest, ABadCommandLineOrLibraryChangesNothing)
{
    ASSERT_TRUE(HaveStagedTree()) << "scripts/stage makes the staged tree first";
    AdminTree tree;
    const auto before = Snapshot(tree.Root());

    AdminRun run = RunAdmin({"--root", tree.Root() + "missing", "fix-gofiles"});
    EXPECT_EQ(run.exit, 1);
    EXPECT_NE(run.err.find("not a folder"), std::string::npos) << run.err;
    run = tree.Run({"rebuild-everything"});
    EXPECT_EQ(run.exit, 2);
    EXPECT_NE(run.err.find("unknown tool rebuild-everything"), std::string::npos) << run.err;
    run = tree.Run({"patch"});
    EXPECT_EQ(run.exit, 1);
    EXPECT_NE(run.err.find("patch number"), std::string::npos) << run.err;
    EXPECT_TRUE(Snapshot(tree.Root()) == before);

    // A damaged library: its pages overwritten past the header.
    std::string bytes = test_support::ReadFileBytes(tree.GoMdb());
    for (std::size_t i = 4096; i < bytes.size() && i < 4096 * 8; ++i)
        bytes[i] = static_cast<char>(0xA5);
    test_support::WriteFileBytes(tree.GoMdb(), bytes);
    const auto damaged = Snapshot(tree.Root());
    for (const char* tool : {"check-exposit", "gfp-statanly", "import"}) {
        run = tool == std::string("import") ? tree.Run({"import", "--apptype", "1", "x.sgf"}) : tree.Run({tool});
        EXPECT_EQ(run.exit, 1) << tool;
        EXPECT_NE(run.err.find("go.mdb"), std::string::npos) << run.err;
    }
    EXPECT_TRUE(Snapshot(tree.Root()) == damaged);
}

TEST(AdminCommandTest, StagingLeavesATrainingSetAndCategoryBlocks)
{
    ASSERT_TRUE(HaveStagedTree()) << "scripts/stage makes the staged tree first";
    const std::string root = StagedTree().string() + "/";
    CTrainingBlockList sets;
    for (const int language : {0, 1, 2}) {
        sets.Load(root + "bin/TPBs.ini", language);
        ASSERT_EQ(sets.blocks.size(), 1u) << language;
        EXPECT_FALSE(sets.blocks[0]->title.empty());
    }
    EXPECT_EQ(sets.blocks[0]->group, "problems");
    EXPECT_EQ(sets.blocks[0]->block, "life_and_death.txt");
    EXPECT_EQ(sets.current, 0);

    CDatabase db;
    ASSERT_EQ(MdbOpen(root + "bin/go.mdb", db), 1);
    CDatabase readOnly;
    ASSERT_EQ(MdbOpenReadOnly(root + "bin/go.mdb", readOnly), 1);
    CGameLibrary library(&db);
    library.SetReadOnlyDatabase(&readOnly);
    library.SetDataRoot(root);
    const struct {
        const char* group;
        const char* block;
        std::string expected; // the same rows by SQL
    } cases[] = {
        {"problems", "life_and_death.txt", "SELECT count(*) FROM GoFile WHERE AppType=3"},
        {"pros", "rin_kaiho.txt", "SELECT count(*) FROM GoFile WHERE Black='Rin Kaiho' OR White='Rin Kaiho'"},
        {"pros", "meijin_1962_league.sql", "SELECT count(*) FROM GoFile WHERE Event='1st Meijin 1962 league'"},
    };
    for (const auto& c : cases) {
        CGoFileRowList rows;
        ASSERT_EQ(library.QueryRows(GameQuery::ByBlock(c.group, c.block), rows), 1) << c.block;
        EXPECT_GT(rows.GetCount(), 0) << c.block;
        EXPECT_EQ(std::to_string(rows.GetCount()), SqliteValue(root + "bin/go.mdb", c.expected)) << c.block;
    }
    CGoFileRowList problems;
    library.QueryRows(GameQuery::ByBlock("problems", "life_and_death.txt"), problems);
    EXPECT_EQ(problems.GetCount(), 3);
    for (const auto& row : problems.Rows()) {
        CGameRecord record;
        EXPECT_EQ(row->AppType, 3);
        ASSERT_TRUE(library.ReadGame(row->ID, record));
        EXPECT_EQ(record.Info.AppType, 3);
    }
    // Names for the category page, in both languages.
    const std::string translate = test_support::ReadFileBytes(root + "block/translate.ini");
    for (const char* key : {"key=problems", "key=pros", "key=rin_kaiho.txt", "English=Life and death", "GB="})
        EXPECT_NE(translate.find(key), std::string::npos) << key;
}

TEST(AdminCommandTest, StagingTheFirstStartDataAgainChangesNothing)
{
    ASSERT_TRUE(HaveStagedTree()) << "scripts/stage makes the staged tree first";
    AdminTree tree;
    const auto before = Snapshot(tree.Root());
    platform::ChildProcess child;
    ASSERT_TRUE(child.Start({std::string(SOURCE_ROOT) + "/scripts/stage_first_start", tree.Root(), BUILD_ROOT}));
    while (child.Read(platform::ChildProcess::Stream::Output, 4096, std::chrono::seconds(120)))
        ;
    ASSERT_EQ(child.Wait(std::chrono::seconds(120)).value_or(-1), 0);
    EXPECT_TRUE(Snapshot(tree.Root()) == before);
}

} // namespace
