/*
 * Tests the maintenance tool's position functions against the staged tree, with each fixture
 * opening an admin session on the tree's program folder. The statistics tests fill GFPStatAnly and
 * GLPStatAnly and check them with SQL on go.mdb. Other tests stop or kill a fill and require the
 * old rows to survive. One rebuilds each library file alone and compares it byte for byte with
 * staging's copy, and the last copies a knowledge store that holds holes.
 * GamesOpeningOnTheEmptyBoard gives the expected game count for the empty-board row.
 */
#include "study/data/admin/position_tools.h"

#include <charconv>
#include <chrono>
#include <csignal>
#include <map>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/child_process.h"
#include "study/data/admin/admin_session.h"
#include "study/data/admin/admin_test_tree.h"
#include "study/data/positions/knowledge_store.h"
#include "study/data/positions/packaged_openings_test_support.h"
#include "study/data/positions/position_store.h"
#include "study/data/record/game_node.h"
#include "tests/support/comma_locale.h"
#include "tests/support/file_bytes.h"

namespace {

using namespace admin_test;

class PositionToolsTest : public ::testing::Test {
protected:
    // Assertions here end the test before its body runs, so no test reaches the tools without a
    // staged tree and an open session.
    void SetUp() override
    {
        ASSERT_TRUE(HaveStagedTree()) << "scripts/stage makes the staged tree first";
        std::string error;
        ASSERT_TRUE(session.Open(tree.Program(), error)) << error;
    }

    // Returns the first result of `sql` on the tree's go.mdb as text, which is what every
    // comparison below uses.
    std::string Value(const std::string& sql) const { return SqliteValue(tree.GoMdb(), sql); }

    AdminTree tree;
    CAdminSession session;
};

// The games whose first move is black on an empty 19 x 19 board, by an outside count of the
// records staging read (IDs in the same order).
std::vector<int> GamesOpeningOnTheEmptyBoard()
{
    // Joins the ids of every packaged opening into one list; when python3 is missing, the
    // expectation fails and an empty list comes back, so the caller's size check fails too.
    const auto openings = positions_test::PackagedOpenings();
    EXPECT_TRUE(openings) << "python3 is not installed";
    std::vector<int> ids;
    for (const positions_test::PackagedOpening& opening :
         openings.value_or(std::vector<positions_test::PackagedOpening>()))
        ids.insert(ids.end(), opening.ids.begin(), opening.ids.end());
    return ids;
}

// Runs under a locale whose decimal separator is a comma, and is skipped where none is installed,
// so a Winper written through the locale would fail the parse and rounding checks.
TEST_F(PositionToolsTest, GfpStatAnlyCountsTheEmptyBoardWithoutTheLocale)
{
    test_support::CommaLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << comma.Missing();
    std::string summary;
    ASSERT_TRUE(FillStatAnly(session, false, nullptr, summary)) << summary;
    // A minimum above 4 shows that the GFP fill left out every position of 4 games or fewer.
    EXPECT_EQ(Value("SELECT min(TotalCount) > 4 FROM GFPStatAnly"), "1");

    const std::vector<int> opening = GamesOpeningOnTheEmptyBoard();
    ASSERT_EQ(opening.size(), 596u);
    std::string list;
    for (const int id : opening)
        list += (list.empty() ? "" : ",") + std::to_string(id);
    // Black's wins among the empty-board games, counted as GoFile results that begin with B+.
    const int blackWins =
        std::stoi(Value("SELECT count(*) FROM GoFile WHERE Result LIKE 'B+%' AND ID IN (" + list + ")"));
    char expected[32];
    // Expected empty-board row: the side to move as 1, TotalCount equal to the 596 opening games,
    // and StonesSize 0.
    std::snprintf(expected, sizeof expected, "%d|%d|%d", 1, static_cast<int>(opening.size()), 0);
    EXPECT_EQ(Value("SELECT PlayerType || '|' || TotalCount || '|' || StonesSize FROM GFPStatAnly WHERE StonesSize=0"),
              expected);
    // Two decimals, with a point whatever the locale says.
    const double winper = 100.0 * blackWins / static_cast<double>(opening.size());
    const std::string text = Value("SELECT Winper FROM GFPStatAnly WHERE StonesSize=0");
    double stored = 0;
    std::from_chars(text.data(), text.data() + text.size(), stored);
    // from_chars ignores the locale; a tolerance of 0.006 covers rounding to two decimals, which
    // moves a value by at most 0.005.
    EXPECT_NEAR(stored, winper, 0.006);
    // A Winper equal to itself rounded to two decimals shows that no more than two decimals were
    // stored.
    EXPECT_EQ(Value("SELECT Winper = round(Winper, 2) FROM GFPStatAnly WHERE StonesSize=0"), "1");
    EXPECT_EQ(Value("PRAGMA integrity_check"), "ok");
}

// The first fill records the row count and marks row 1 with Winper -1; a second fill that is
// stopped half way must return false and leave both the count and the mark.
TEST_F(PositionToolsTest, GlpStatAnlyKeepsEveryPositionAndAStopKeepsTheOldRows)
{
    std::string summary;
    ASSERT_TRUE(FillStatAnly(session, true, nullptr, summary)) << summary;
    const std::string rows = Value("SELECT count(*) FROM GLPStatAnly");
    EXPECT_EQ(Value("SELECT min(TotalCount) FROM GLPStatAnly"), "1");
    ASSERT_TRUE(RunSqlite(tree.GoMdb(), "UPDATE GLPStatAnly SET Winper=-1 WHERE rowid=1"));

    // Stopped half-way through the positions: the table is as before.
    std::atomic<int> run{1};
    AdminProgress progress;
    progress.run = &run;
    // The stopper waits until the fill reports 500000 positions done, or the flag has already
    // dropped, and then sets run to 0, which the fill reads as a stop.
    std::thread stopper([&] {
        while (progress.current.load() < 500000 && run.load() > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        run = 0;
    });
    EXPECT_FALSE(FillStatAnly(session, true, &progress, summary));
    stopper.join();
    EXPECT_NE(summary.find("old rows are kept"), std::string::npos) << summary;
    EXPECT_EQ(Value("SELECT count(*) FROM GLPStatAnly"), rows);
    // The marked row still reads -1.0, so the stopped fill changed nothing that stayed behind.
    EXPECT_EQ(Value("SELECT Winper FROM GLPStatAnly WHERE rowid=1"), "-1.0");
}

// Closes the session so that a separate gfp-statanly process can use go.mdb, marks every
// GFPStatAnly row with Winper -1, kills that process part way through its transaction, and
// requires the old rows back.
TEST_F(PositionToolsTest, AKilledStatAnlyRunLeavesTheOldRows)
{
    std::string summary;
    ASSERT_TRUE(FillStatAnly(session, false, nullptr, summary)) << summary;
    session.Close();
    ASSERT_TRUE(RunSqlite(tree.GoMdb(), "UPDATE GFPStatAnly SET Winper=-1"));
    const std::string rows = Value("SELECT count(*) FROM GFPStatAnly");

    // The journal exists from the first change of the transaction until it commits; a run that
    // committed before it could be frozen is tried again on the old library.
    const std::string journal = tree.GoMdb() + "-journal";
    // The library bytes are saved once, after the marks, so each attempt starts from the same
    // go.mdb with no journal left over from an earlier kill.
    const std::string library = test_support::ReadFileBytes(tree.GoMdb());
    bool halfWay = false;
    for (int attempt = 0; attempt < 10 && !halfWay; ++attempt) {
        fs::remove(journal);
        test_support::WriteFileBytes(tree.GoMdb(), library);
        halfWay = KillHalfWay({"--root", tree.Root(), "gfp-statanly"}, journal);
    }
    ASSERT_TRUE(halfWay) << "every run ended before it could be killed";
    // Opening the database after the kill rolls back the hot journal, so the row count and the -1
    // mark on every row must both be restored.
    EXPECT_EQ(Value("SELECT count(*) FROM GFPStatAnly"), rows);
    EXPECT_EQ(Value("SELECT count(*) FROM GFPStatAnly WHERE Winper <> -1"), "0");
    EXPECT_EQ(Value("PRAGMA integrity_check"), "ok");
}

// For each of the four library files, deletes all four, rebuilds only that one, and requires its
// bytes to equal the staged file while the other three stay absent.
TEST_F(PositionToolsTest, EachModeRebuildsItsOwnFileAsStagingMadeIt)
{
    using File = CPositionLibraryBuilder::LibraryFile;
    const std::pair<File, const char*> files[] = {
        {File::Gfp, "GFP.dat"}, {File::GfpStat, "GFPStat.dat"}, {File::Glp, "GLP.dat"}, {File::GlpStat, "GLPStat.dat"}};
    std::map<std::string, std::string> staged;
    // The staged bytes are read before any file is removed, because each later round deletes all
    // four files.
    for (const auto& [file, name] : files)
        staged[name] = test_support::ReadFileBytes(tree.Program() + name);
    for (const auto& [file, name] : files) {
        SCOPED_TRACE(name);
        // Every other file is moved away: the mode writes its own file only.
        for (const auto& [other, otherName] : files)
            fs::remove(tree.Program() + otherName);
        std::string summary;
        ASSERT_TRUE(RebuildLibraryFile(session, file, nullptr, summary)) << summary;
        EXPECT_TRUE(test_support::ReadFileBytes(tree.Program() + name) == staged[name]);
        if (file == File::Gfp) {
            // A running Helper's store moves to the new file.
            ASSERT_TRUE(theGfpStore.Open(tree.Program() + name, 0));
            ASSERT_TRUE(RebuildLibraryFile(session, file, nullptr, summary)) << summary;
            EXPECT_TRUE(theGfpStore.IsOpenOn(tree.Program() + name));
            // Closed here so that later rounds and later tests find no store open.
            theGfpStore.Close();
        }
        for (const auto& [other, otherName] : files) {
            if (other != file) {
                EXPECT_FALSE(fs::exists(tree.Program() + otherName)) << otherName;
            }
        }
    }
}

// Writes entries for ids 5 and 700000, each one twice, then rebuilds. It checks that the file
// shrank and that no .new file is left. It also checks that the slot count is kSlotCount, that
// both texts are back under their ids and that id 6 has no entry.
TEST_F(PositionToolsTest, TheKnowledgeCopyKeepsEachEntryUnderItsId)
{
    const std::string path = tree.Program() + "GFPKnow.dat";
    {
        CKnowledgeStore store;
        ASSERT_TRUE(store.Open(path, 1));
        for (const int id : {5, 700000}) {
            CGameNode node;
            node.Id = id;
            node.Comments.push_back({"", "entry " + std::to_string(id)});
            RecordSlot slot;
            ASSERT_TRUE(store.WriteEntry(node, slot));
            // Written twice: the old block stays behind as a hole the copy leaves out.
            ASSERT_TRUE(store.WriteEntry(node, slot));
        }
    }
    const auto before = fs::file_size(path);
    std::string summary;
    ASSERT_TRUE(RebuildKnowledgeStore(session, nullptr, summary)) << summary;
    // Two entries and not four: the second write of each id replaced the first.
    EXPECT_NE(summary.find("2 entries copied"), std::string::npos) << summary;
    EXPECT_LT(fs::file_size(path), before);
    // With no .new file left over, the finished copy has been moved into place.
    EXPECT_FALSE(fs::exists(path + ".new"));
    CKnowledgeStore store;
    ASSERT_TRUE(store.Open(path, 0));
    EXPECT_EQ(store.SlotCount(), CKnowledgeStore::kSlotCount);
    for (const int id : {5, 700000}) {
        CGameNode node;
        ASSERT_TRUE(store.ReadEntry(id, node)) << id;
        ASSERT_EQ(node.Comments.size(), 1u);
        EXPECT_EQ(node.Comments[0].Text, "entry " + std::to_string(id));
    }
    CGameNode none;
    EXPECT_FALSE(store.ReadEntry(6, none));
}

} // namespace
