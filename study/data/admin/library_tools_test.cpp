/*
 * Tests the library tools against a staged copy of the program tree. SetUp opens a CAdminSession
 * on that tree, each test runs a tool, and the checks read the GoMdb database through SQL and the
 * game files on disk. Records are compared by their whole SGG images rather than field by field.
 * Some tests close the session and run the tool as a separate process through the tree, so that
 * its exit code, its error output or a run killed part way can be checked.
 */
#include "study/data/admin/library_tools.h"

#include <gtest/gtest.h>

#include "study/data/admin/admin_session.h"
#include "study/data/admin/admin_test_tree.h"
#include "study/data/base/bin_stream.h"
#include "study/data/library/database_patch.h"
#include "study/data/positions/game_package.h"
#include "study/data/record/game_record.h"
#include "study/data/record/gib_reader.h"
#include "study/data/record/sgf_game_record.h"
#include "tests/support/file_bytes.h"

namespace {

using namespace admin_test;

std::string TestData(const std::string& name)
{
    // The path is built from __FILE__, so test inputs are found in the testdata folder beside this
    // source file whatever the current directory is.
    return (fs::path(__FILE__).parent_path() / "testdata" / name).string();
}

std::string GamePath(const AdminTree& tree, int id)
{
    // Game files are grouped in folders of 1000 IDs. For example, ID 42 gives
    // GoFile/0/00000042.sgg and ID 1234 gives GoFile/1/00001234.sgg.
    char name[32];
    std::snprintf(name, sizeof name, "GoFile/%d/%08d.sgg", id / 1000, id);
    return tree.Root() + name;
}

// The SGG image: equal images, equal records.
std::string Image(const CGameRecord& record)
{
    // The buffer is sized by GetSggSize and filled from offset 0, so two equal strings mean every
    // written field matches, including fields that no EXPECT names.
    std::string bytes(static_cast<std::size_t>(record.GetSggSize()), '\0');
    CMemWriter writer;
    writer.Attach(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_TRUE(record.WriteSggToMemory(writer, 0));
    return bytes;
}

int Count(const AdminTree& tree, const std::string& sql)
{
    // The query must yield one integer value; std::stoi throws on anything else.
    return std::stoi(SqliteValue(tree.GoMdb(), sql));
}

class LibraryToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tree is made outside the tests by scripts/stage. Without it every test stops here
        // instead of failing later on missing files.
        ASSERT_TRUE(HaveStagedTree()) << "scripts/stage makes the staged tree first";
        std::string error;
        ASSERT_TRUE(session.Open(tree.Program(), error)) << error;
    }

    AdminTree tree;
    CAdminSession session;
};

TEST_F(LibraryToolsTest, ImportAddsOneGameAndItsFileUnderTheNextId)
{
    const struct {
        const char* file;
        int appType;
        const char* black; // a new player the import adds
    } cases[] = {{"commented.sgf", 1, "Test Black"}, {"game.gib", 1, "Gib Black"}, {"commented.sgf", 3, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " as " + std::to_string(c.appType));
        const int before = Count(tree, "SELECT max(ID) FROM GoFile");
        const int rows = Count(tree, "SELECT count(*) FROM GoFile");
        std::vector<std::string> failed;
        std::string summary;
        ASSERT_TRUE(ImportRecords(session, {TestData(c.file)}, c.appType, nullptr, failed, summary)) << summary;
        // The import takes the largest ID + 1. For example, with a largest ID of 596 the new game
        // is 597.
        const int id = before + 1;
        EXPECT_EQ(Count(tree, "SELECT count(*) FROM GoFile"), rows + 1);
        EXPECT_EQ(Count(tree, "SELECT max(ID) FROM GoFile"), id);
        EXPECT_EQ(Count(tree, "SELECT AppType FROM GoFile WHERE ID=" + std::to_string(id)), c.appType);
        EXPECT_EQ(Count(tree, "SELECT LastBoardKey FROM GoFile WHERE ID=" + std::to_string(id)), -1);

        CGameRecord source;
        if (std::string(c.file).ends_with(".gib")) {
            CGibReader reader;
            ASSERT_TRUE(reader.ReadFile(TestData(c.file)));
            reader.FillGameRecord(source);
        } else {
            ASSERT_TRUE(LoadSgfGameRecord(TestData(c.file), source));
        }
        CGameRecord saved;
        ASSERT_TRUE(saved.LoadSgg(GamePath(tree, id)));
        EXPECT_EQ(saved.Info.ID, id);
        EXPECT_EQ(saved.Info.AppType, c.appType);
        // Import sets ID and AppType itself, so both are copied back from the source before
        // comparing. Every other field must come through unchanged.
        saved.Info.ID = source.Info.ID;
        saved.Info.AppType = source.Info.AppType;
        EXPECT_TRUE(Image(saved) == Image(source));
        if (c.black) {
            EXPECT_EQ(Count(tree, std::string("SELECT count(*) FROM Player WHERE Name='") + c.black + "'"), 1);
        }
    }
    // Six commented nodes: level 2. The same names again add no player.
    EXPECT_EQ(Count(tree, "SELECT ExpositType FROM GoFile WHERE Name='Final' ORDER BY ID LIMIT 1"), 2);
    EXPECT_EQ(Count(tree, "SELECT count(*) FROM Player WHERE Name='Test Black'"), 1);
}

TEST_F(LibraryToolsTest, ABrokenFileAddsNothingAndIsNamed)
{
    const int rows = Count(tree, "SELECT count(*) FROM GoFile");
    const int largest = Count(tree, "SELECT max(ID) FROM GoFile");
    // The import runs as its own process through the tree. The session is closed first, so only
    // that process has the library open.
    session.Close();
    const AdminRun run = tree.Run({"import", "--apptype", "1", TestData("broken.sgf")});
    EXPECT_NE(run.exit, 0);
    EXPECT_NE(run.err.find("broken.sgf"), std::string::npos) << run.err;
    EXPECT_EQ(Count(tree, "SELECT count(*) FROM GoFile"), rows);
    EXPECT_FALSE(fs::exists(GamePath(tree, largest + 1)));
    // The failed import must also leave the database file consistent.
    EXPECT_EQ(SqliteValue(tree.GoMdb(), "PRAGMA integrity_check"), "ok");
}

TEST_F(LibraryToolsTest, CheckExpositRaisesAStaleLevelOnce)
{
    std::vector<std::string> failed;
    std::string summary;
    ASSERT_TRUE(ImportRecords(session, {TestData("commented.sgf")}, 1, nullptr, failed, summary));
    const std::string id = SqliteValue(tree.GoMdb(), "SELECT max(ID) FROM GoFile");
    // Lowering the level below the record's makes exactly one stale row for the check to find.
    ASSERT_TRUE(RunSqlite(tree.GoMdb(), "UPDATE GoFile SET ExpositType=1 WHERE ID=" + id));

    ASSERT_TRUE(CheckCommentaryLevels(session, nullptr, summary)) << summary;
    EXPECT_NE(summary.find(", 1 rows updated"), std::string::npos) << summary;
    EXPECT_EQ(SqliteValue(tree.GoMdb(), "SELECT ExpositType FROM GoFile WHERE ID=" + id), "2");
    // A second run finds nothing left to change.
    ASSERT_TRUE(CheckCommentaryLevels(session, nullptr, summary)) << summary;
    EXPECT_NE(summary.find(", 0 rows updated"), std::string::npos) << summary;
    EXPECT_EQ(SqliteValue(tree.GoMdb(), "PRAGMA integrity_check"), "ok");
}

TEST_F(LibraryToolsTest, FixGoFilesRewritesOnlyTheGameWhoseRowChanged)
{
    std::string summary;
    // The staged rows were made from their games: nothing to bring in line.
    ASSERT_TRUE(FixGameFiles(session, nullptr, summary)) << summary;
    EXPECT_NE(summary.find(" 0 game files rewritten"), std::string::npos) << summary;

    std::vector<std::string> before;
    // Snapshots the staged game files, which hold IDs 1 to 596, to show later that only game 42's
    // file changes.
    for (int id = 1; id <= 596; ++id)
        before.push_back(test_support::ReadFileBytes(GamePath(tree, id)));
    // The SQL doubles the quotes, so the Event becomes Renamed 'Cup', which checks that quotes
    // reach the record intact.
    ASSERT_TRUE(RunSqlite(tree.GoMdb(), "UPDATE GoFile SET Event='Renamed ''Cup''' WHERE ID=42"));
    ASSERT_TRUE(FixGameFiles(session, nullptr, summary)) << summary;
    EXPECT_NE(summary.find(" 1 game files rewritten"), std::string::npos) << summary;
    for (int id = 1; id <= 596; ++id) {
        if (id != 42) {
            EXPECT_EQ(test_support::ReadFileBytes(GamePath(tree, id)), before[static_cast<std::size_t>(id - 1)]) << id;
        }
    }
    CGameRecord record;
    ASSERT_TRUE(record.LoadSgg(GamePath(tree, 42)));
    EXPECT_EQ(record.Info.Event, "Renamed 'Cup'");
}

TEST_F(LibraryToolsTest, PackagesHoldEveryGameAsItsFile)
{
    std::vector<int> unread;
    std::string summary;
    ASSERT_TRUE(CreateGamePackages(session, nullptr, unread, summary)) << summary;
    EXPECT_TRUE(unread.empty());
    // With mode 1, ReadGame gives the packed copy that is compared with the game file. Mode 0 is
    // set back after the loop.
    session.Library().SetMode(1);
    const int largest = Count(tree, "SELECT max(ID) FROM GoFile");
    for (int id = 1; id <= largest; ++id) {
        CGameRecord packed;
        CGameRecord file;
        ASSERT_TRUE(session.Library().ReadGame(id, packed)) << id;
        ASSERT_TRUE(file.LoadSgg(GamePath(tree, id))) << id;
        EXPECT_TRUE(Image(packed) == Image(file)) << id;
    }
    session.Library().SetMode(0);

    // A game file that does not load is reported by its ID; the package is still complete.
    fs::remove(GamePath(tree, 7));
    EXPECT_FALSE(CreateGamePackages(session, nullptr, unread, summary));
    EXPECT_EQ(unread, std::vector<int>{7});
    EXPECT_NE(summary.find(": 7"), std::string::npos) << summary;
    // Package 0 covers IDs 0 to 999999, so it holds every staged game.
    EXPECT_TRUE(fs::exists(tree.Root() + "GoFile/0.pkg"));
}

TEST_F(LibraryToolsTest, AKilledPackageRunLeavesTheOldPackage)
{
    std::vector<int> unread;
    std::string summary;
    ASSERT_TRUE(CreateGamePackages(session, nullptr, unread, summary)) << summary;
    session.Close();
    const std::string package = tree.Root() + "GoFile/0.pkg";
    const std::string old = test_support::ReadFileBytes(package);
    // Another game in the new run, so a finished run would change the package.
    ASSERT_TRUE(RunSqlite(tree.GoMdb(), "UPDATE GoFile SET Event='x' WHERE ID=3"));
    ASSERT_EQ(tree.Run({"fix-gofiles"}).exit, 0);

    // The new package exists beside the old one while the run writes it; a run that got past it
    // before it could be frozen is tried again.
    bool halfWay = false;
    // Each attempt restores the old package bytes and then kills create-pkg once package.new
    // appears. A run can finish before the kill lands, so up to 10 attempts are made.
    for (int attempt = 0; attempt < 10 && !halfWay; ++attempt) {
        test_support::WriteFileBytes(package, old);
        halfWay = KillHalfWay({"--root", tree.Root(), "create-pkg"}, package + ".new");
    }
    ASSERT_TRUE(halfWay) << "every run ended before it could be killed";
    // The old bytes survive because the rename over 0.pkg happens only when the package is
    // complete.
    EXPECT_TRUE(test_support::ReadFileBytes(package) == old);
}

TEST_F(LibraryToolsTest, APatchReadsBackWithItsRowsAndPlayers)
{
    const std::string folder = tree.Root() + "patch/GoMDB/";
    fs::create_directories(folder);
    // The lists use CRLF line ends. The GoFile list gives 5 and [8,9], from which rows 5, 8 and 9
    // are expected in that order; the Player list gives players 2 and 4.
    test_support::WriteFileBytes(folder + "patch3_GoFile.txt", "5\r\n[8,9]\r\n");
    test_support::WriteFileBytes(folder + "patch3_Player.txt", "2\r\n4\r\n");
    std::string summary;
    ASSERT_TRUE(BuildDatabasePatch(session, 3, summary)) << summary;
    CGoMdbPatch patch;
    // Load reports success as 1.
    ASSERT_EQ(patch.Load(folder + "patch3_GoMDB.dat"), 1);
    ASSERT_EQ(patch.Rows.GetCount(), 3);
    const int ids[] = {5, 8, 9};
    for (int i = 0; i < 3; ++i) {
        CGoFileRow row;
        ASSERT_TRUE(session.Library().ReadGoFileRow(ids[i], row));
        EXPECT_TRUE(*patch.Rows.GetAt(i) == row) << ids[i];
    }
    ASSERT_EQ(patch.Players.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        PlayerRecord player;
        ASSERT_TRUE(session.Library().ReadPlayerRow(i == 0 ? 2 : 4, player));
        EXPECT_EQ(std::int32_t{patch.Players[i].ID}, std::int32_t{player.ID}); // copies: the field is packed
        EXPECT_STREQ(patch.Players[i].Name, player.Name);
    }
    // A list that is not there builds nothing.
    EXPECT_FALSE(BuildDatabasePatch(session, 4, summary));
    EXPECT_FALSE(fs::exists(folder + "patch4_GoMDB.dat"));
}

} // namespace
