/*
 * Tests for the game library: where game files and packages live and how games are read from them,
 * how GoFile rows load into a table indexed by ID, every query kind, the confinement of user SQL
 * and block files to a read-only connection, row and player writes, statistics under a comma
 * locale, and two helpers for name initials and commentary levels. The fixture builds a fresh
 * database from the schema in a temporary folder and opens a writable and a read-only connection
 * on it. It points the library at both connections and at the folder as data root. Each test fills
 * tables with RunSqlite and checks the file directly with SqliteValue, apart from the library.
 */
#include "study/data/library/game_library.h"

#include "study/data/base/log_file.h"
#include "study/data/base/program_paths.h"
#include "study/data/base/test_folder.h"
#include "study/data/base/text_utils.h"
#include "study/data/base/training_list.h"
#include "study/data/library/custom_marks.h"
#include "study/data/library/database_fixture.h"
#include "study/data/library/odbc_database.h"
#include "study/data/positions/game_package.h"
#include "study/data/record/game_record.h"
#include "tests/support/comma_locale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Builds the smallest saveable game: a root node and one move node whose ParentId 0 points at the
// root. Only the event text varies, so each reader can tell which file or slot it got.
CGameRecord SmallGame(const std::string& event)
{
    CGameRecord record;
    record.Info.Event = event;
    auto root = std::make_unique<CGameNode>();
    record.Nodes.Add(root);
    auto move = std::make_unique<CGameNode>();
    move->ParentId = 0;
    move->Move = CMove(1, 72);
    record.Nodes.Add(move);
    return record;
}

// Collects row IDs in the list's own order, so expected vectors also check the order a query
// returns.
std::vector<int> Ids(const CGoFileRowList& rows)
{
    std::vector<int> ids;
    for (const auto& row : rows.Rows())
        ids.push_back(row->ID);
    return ids;
}

// A go.mdb from the shipped schema, a library over it with its read-only connection, and the data
// root in a temporary folder.
class GameLibraryTest : public ::testing::Test {
protected:
    // The log goes into the test folder, so library messages from one test stay out of the others.
    void SetUp() override
    {
        theLogFile.SetPath(folder / "log.txt");
        path = folder / "go.mdb";
        ASSERT_TRUE(CreateDatabaseFromSchema(path, "go_mdb.sql"));
        Open();
    }
    // Clears the log path set in SetUp before the folder that held the log file goes away.
    void TearDown() override { theLogFile.SetPath(std::string()); }

    void Open()
    {
        // The library is given raw pointers to these connections. It is declared after them, so it
        // is destroyed first and never outlives what it points at.
        ASSERT_EQ(MdbOpen(path, db), 1) << db.GetLastError();
        ASSERT_EQ(MdbOpenReadOnly(path, readOnly), 1) << readOnly.GetLastError();
        library.SetDatabase(&db);
        library.SetReadOnlyDatabase(&readOnly);
        library.SetDataRoot(folder.Path());
    }

    // Eight games: Cho Chikun on both sides with every result, a player with a quote in the name.
    void FillPlayerGames()
    {
        // In ResultType, 1 is read as a black win, 2 as a white win, 0 as a draw and -1 as
        // unknown; the query cases below are built on this. Game 4 has an empty date and games 7
        // and 8 an empty event. The doubled quote stores one apostrophe.
        ASSERT_TRUE(RunSqlite(path, "INSERT INTO GoFile(ID, AppType, Black, White, Event, GameDate, ResultType) VALUES"
                                    "(1,1,'Cho Chikun','Kobayashi Koichi','Kisei','1985-01-10',1),"
                                    "(2,1,'Takemiya Masaki','Cho Chikun','Honinbo','1985-12-31',2),"
                                    "(3,1,'Cho Chikun','Otake Hideo','Meijin','1986-01-01',0),"
                                    "(4,1,'O''Meien','Cho Chikun','Kisei','',-1),"
                                    "(5,1,'Cho Chikun','Rin Kaiho','Judan','1984-12-31',2),"
                                    "(6,2,'Kobayashi Koichi','Cho Chikun','Meijin','2007-01-01',1),"
                                    "(7,1,'Cho Chikun','Sakata Eio','','2007-12-31',-1),"
                                    "(8,3,'Rin Kaiho','O''Meien','','2008-01-01',0);"));
    }

    // The statement ran: no driver message is left on either connection.
    void ExpectNoSqlError(const std::string& what)
    {
        // Both connections are checked, because queries may run on either one.
        EXPECT_EQ(db.GetLastError(), "") << what;
        EXPECT_EQ(readOnly.GetLastError(), "") << what;
    }

    TestFolder folder;
    std::string path;
    CDatabase db;
    CDatabase readOnly;
    CGameLibrary library;
};

// The expected paths put each game in folder id/1000 with the id padded to eight digits: 999 goes
// to folder 0, 1000 to folder 1 and 1234567 to folder 1234.
TEST_F(GameLibraryTest, GameFilesAndPackagePaths)
{
    const struct {
        int id;
        const char* file;
    } cases[] = {
        {999, "GoFile/0/00000999.sgg"},
        {1000, "GoFile/1/00001000.sgg"},
        {1234567, "GoFile/1234/01234567.sgg"},
    };
    // Each path is first computed, then created and written, so the second loop reads games back
    // only through files the library itself named.
    for (const auto& c : cases) {
        std::string file;
        EXPECT_EQ(library.GameFilePath(c.id, file), 1);
        std::string expected = folder.Path() + c.file;
        // Separators are made forward slashes before comparing, so the check does not depend on
        // the platform's separator.
        ToForwardSlashes(file);
        EXPECT_EQ(file, expected);
        ASSERT_EQ(CreateDirTree(file), 1);
        ASSERT_TRUE(SmallGame("game " + std::to_string(c.id)).SaveSgg(file));
    }
    for (const auto& c : cases) {
        CGameRecord record;
        EXPECT_EQ(library.GetGame(c.id, record), 1) << c.id;
        EXPECT_EQ(record.Info.Event, "game " + std::to_string(c.id));
    }
    CGameRecord missing;
    // No file was written for 1001, and -1 names no file at all; both reads fail with 0.
    EXPECT_EQ(library.ReadGame(1001, missing), 0);
    EXPECT_EQ(library.ReadGame(-1, missing), 0);

    std::string package;
    EXPECT_EQ(library.PackagePath(12, package), 1);
    ToForwardSlashes(package);
    EXPECT_EQ(package, folder.Path() + "GoFile/12.pkg");
    int number = -1;
    int slot = -1;
    // Shown split: 2000005 gives package 2, slot 5. A negative id gives 0 and no split.
    EXPECT_EQ(CGameLibrary::SplitPackageId(2000005, number, slot), 1);
    EXPECT_EQ(number, 2);
    EXPECT_EQ(slot, 5);
    EXPECT_EQ(CGameLibrary::SplitPackageId(-3, number, slot), 0);

    // Under mode 7, game 999, whose file was readable just above, is no longer found.
    library.SetMode(7);
    EXPECT_EQ(library.ReadGame(999, missing), 0);
}

// Writes package 2 with slots 5 and 6 and package 0 with slot 3. Renaming files between reads
// shows when the library opens a package again and when it reuses the one it already has.
TEST_F(GameLibraryTest, PackageModeKeepsOnePackageOpen)
{
    const std::string goFile = folder / "GoFile/";
    ASSERT_TRUE(std::filesystem::create_directories(goFile));
    {
        CGamePackage two;
        RecordSlot slot;
        ASSERT_EQ(two.Create(goFile + "2.pkg", 10), 1);
        ASSERT_EQ(two.WriteRecord(5, SmallGame("p2 s5"), slot), 1);
        ASSERT_EQ(two.WriteRecord(6, SmallGame("p2 s6"), slot), 1);
        CGamePackage zero;
        ASSERT_EQ(zero.Create(goFile + "0.pkg", 10), 1);
        ASSERT_EQ(zero.WriteRecord(3, SmallGame("p0 s3"), slot), 1);
    }
    library.SetMode(1);
    CGameRecord record;
    // In this mode the id selects a package and a slot: 2000005 reads slot 5 of 2.pkg.
    ASSERT_EQ(library.ReadGame(2000005, record), 1);
    EXPECT_EQ(record.Info.Event, "p2 s5");

    // Slot 6 comes from the package already open: its file is no longer needed by name.
    std::filesystem::rename(goFile + "2.pkg", goFile + "2.away");
    ASSERT_EQ(library.ReadGame(2000006, record), 1);
    EXPECT_EQ(record.Info.Event, "p2 s6");

    // Package 0 replaces it; package 2 must then be opened again, and its file is gone.
    ASSERT_EQ(library.ReadGame(3, record), 1);
    EXPECT_EQ(record.Info.Event, "p0 s3");
    // Package 2 is asked for again while its file is renamed away, so the read fails. The earlier
    // success after the rename came from the package that was still open.
    EXPECT_EQ(library.ReadGame(2000005, record), 0);
    EXPECT_EQ(library.ReadGame(4, record), 0); // an empty slot of the open package
    EXPECT_EQ(library.ReadGame(-5, record), 0);
    std::filesystem::rename(goFile + "2.away", goFile + "2.pkg");
    ASSERT_EQ(library.ReadGame(2000006, record), 1);
    EXPECT_EQ(record.Info.Event, "p2 s6");
}

// Inserts four rows: one dated before 1980, one on 1980-01-01, one with AppType 2 dated 2001, and
// one undated. Only the 1980 row keeps its texts in the table, while every row keeps its numbers.
// ReadGoFileRow still returns every text.
TEST_F(GameLibraryTest, LoadAllRowsKeepsTextsOnlyOfDatedGamesFrom1980)
{
    ASSERT_TRUE(RunSqlite(path,
                          "INSERT INTO GoFile(ID, AppType, LangType, Event, Name, GameDate, Site, Black, BlackRank,"
                          " White, WhiteRank, Result, ResultType, TotalCount, LastBoardKey, GameMediaType, ExpositType)"
                          " VALUES (3,1,1,'e','n','1979-05-01','s','b','9d','w','8d','B+R',1,200,-7,2,1),"
                          "(5,1,1,'e','n','1980-01-01','s','b','9d','w','8d','B+R',1,201,12,2,3),"
                          "(9,2,0,'tutorial','n','2001-01-01','s','b','','w','','',-1,12,-1,0,0),"
                          "(4,1,0,'undated','n','','s','b','','w','','',-1,0,-1,0,0);"));
    CGoCustom marks;
    // Gives game 5 the custom value 2, which must appear in its loaded row and nowhere else.
    marks.SetValue({5, 2});
    library.SetCustomTable(&marks);

    CGoFileRowList table;
    EXPECT_EQ(library.LoadAllRows(table), 1);
    ExpectNoSqlError("load");
    // The table is indexed by ID, not packed: the highest ID is 9, so its size is 10, while only
    // four slots hold rows.
    EXPECT_EQ(table.GetSize(), 10);
    EXPECT_EQ(Ids(table), (std::vector<int>{3, 4, 5, 9}));

    // Game 3 is dated 1979. Its texts come back empty, but its numbers, including the negative
    // LastBoardKey, are kept.
    const CGoFileRow* old = table.GetAt(3);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->GameDate, "");
    EXPECT_EQ(old->Event, "");
    EXPECT_EQ(old->Black, "");
    EXPECT_EQ(old->Result, "");
    EXPECT_EQ(old->TotalCount, 200);
    EXPECT_EQ(old->LastBoardKey, -7);
    EXPECT_EQ(old->ResultType, 1);
    EXPECT_EQ(old->LangType, 1);

    // Every field of the 1980 row survives, and CustomValue comes from the custom table rather
    // than the database.
    const CGoFileRow* dated = table.GetAt(5);
    ASSERT_NE(dated, nullptr);
    CGoFileRow expected;
    expected.ID = 5;
    expected.LangType = 1;
    expected.AppType = 1;
    expected.Event = "e";
    expected.Name = "n";
    expected.GameDate = "1980-01-01";
    expected.Site = "s";
    expected.Black = "b";
    expected.BlackRank = "9d";
    expected.White = "w";
    expected.WhiteRank = "8d";
    expected.Result = "B+R";
    expected.ResultType = 1;
    expected.TotalCount = 201;
    expected.LastBoardKey = 12;
    expected.GameMediaType = 2;
    expected.ExpositType = 3;
    expected.CustomValue = 2;
    EXPECT_EQ(*dated, expected);

    // Game 9 is dated 2001 but still loses its texts, so the date alone does not decide what is
    // kept.
    const CGoFileRow* tutorial = table.GetAt(9);
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->Event, "");
    EXPECT_EQ(tutorial->GameDate, "");
    EXPECT_EQ(tutorial->TotalCount, 12);
    EXPECT_EQ(table.GetAt(4)->Event, "");

    // The full reader keeps everything.
    CGoFileRow full;
    // ReadGoFileRow reads one row by ID with all texts. An ID with no row returns 0.
    ASSERT_EQ(library.ReadGoFileRow(3, full), 1);
    EXPECT_EQ(full.GameDate, "1979-05-01");
    EXPECT_EQ(full.WhiteRank, "8d");
    EXPECT_EQ(library.ReadGoFileRow(77, full), 0);
}

// Checks the edges of the ID-indexed table: ID 0, an emptied library and a library with no
// database.
TEST_F(GameLibraryTest, RowTableOfOddIds)
{
    // A library whose only game has ID 0.
    ASSERT_TRUE(RunSqlite(path, "INSERT INTO GoFile(ID, AppType, Event, GameDate) VALUES (0,1,'zero','1990-01-01');"));
    CGoFileRowList table;
    library.LoadAllRows(table);
    ASSERT_NE(table.GetAt(0), nullptr);
    EXPECT_EQ(table.GetAt(0)->Event, "zero");
    // A lone ID 0 gives size 1, because the size is the highest ID plus one.
    EXPECT_EQ(table.GetSize(), 1);

    // An empty library gives an empty table.
    ASSERT_TRUE(RunSqlite(path, "DELETE FROM GoFile;"));
    library.LoadAllRows(table);
    EXPECT_EQ(table.GetSize(), 0);
    EXPECT_EQ(table.GetCount(), 0);

    // A closed database finds nothing and says nothing.
    CGameLibrary closed;
    // With no database, LoadAllRows still reports 1 and leaves an empty table, while the query,
    // list and write calls report 0.
    EXPECT_EQ(closed.LoadAllRows(table), 1);
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(closed.QueryRows(GameQuery::ByEvent("x"), table), 0);
    std::vector<int> ids;
    EXPECT_EQ(closed.ListGameIds(-1, ids), 0);
    EXPECT_EQ(closed.WriteGoFileRow(CGoFileRow()), 0);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true; // their shadow memory alone passes any small address-space limit
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
// Clang reports sanitizers through __has_feature instead of the GCC macros above.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
// Compilers without __has_feature and without the GCC macros are treated as unsanitized.
constexpr bool kSanitized = false;
#endif

// Loads rows with IDs up to 2147483647 in a child process capped at 1 GiB of address space. A
// table that held one pointer for every ID up to 2e9 would need far more than that cap.
TEST_F(GameLibraryTest, HugeIdLoadsInOneGigabyteOfAddressSpace)
{
    if (kSanitized)
        GTEST_SKIP() << "sanitizers reserve more address space than the limit";
    ASSERT_TRUE(RunSqlite(
        path, "INSERT INTO GoFile(ID, AppType, Event, GameDate) VALUES"
              " (2000000000,1,'far','1990-01-01'), (2147483647,1,'last','1990-01-01'), (17,1,'near','1990-01-01');"));
    // Both fixture connections are closed before the fork, so the child opens its own and no
    // connection is shared across the fork.
    db.Close();
    readOnly.Close();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Soft and hard limits are both set to 1 GiB, so the child cannot raise its limit again.
        rlimit cap{1ull << 30, 1ull << 30};
        setrlimit(RLIMIT_AS, &cap);
        CDatabase own;
        if (MdbOpen(path, own) != 1)
            _exit(2);
        CGameLibrary lib(&own);
        CGoFileRowList table;
        lib.LoadAllRows(table);
        const CGoFileRow* far = table.GetAt(2000000000);
        // Three rows were inserted, but exactly two counted rows are expected, ID 2000000000 and
        // ID 17.
        const bool ok = far && far->Event == "far" && table.GetAt(17) && table.GetCount() == 2;
        // _exit ends the child without running the test framework's exit handlers, which belong to
        // the parent. Exit code 2 means the open failed and 1 means a check failed.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A crash or an allocation abort under the cap shows up as a signal, not as an exit.
    ASSERT_TRUE(WIFEXITED(status)) << "the loading process died";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Runs each query kind over the eight player games and checks the IDs, their order, the return
// value and the custom value of every row.
TEST_F(GameLibraryTest, EveryQueryKindFindsItsGames)
{
    FillPlayerGames();
    CGoCustom marks;
    // Only game 3 gets custom value 1, so every other row returned must carry 0.
    marks.SetValue({3, 1});
    library.SetCustomTable(&marks);
    const std::string cho = "Cho Chikun";
    // In ByPlayer, side 1 is black, 2 is white, and 0 or 3 is either side. Result 1 is won, 2
    // draw, 3 lost and 4 unknown; 0 and 9 both give every result. For example, "either lost" gives
    // 5, where the player is black and ResultType is 2, and 6, where the player is white and
    // ResultType is 1. Date ranges come back newest first. Quotes in names and events are matched
    // as text, so the SQL-looking tails match nothing.
    const struct {
        const char* name;
        GameQuery query;
        std::vector<int> ids;
    } cases[] = {
        {"black all", GameQuery::ByPlayer(1, 0, cho), {1, 3, 5, 7}},
        {"black won", GameQuery::ByPlayer(1, 1, cho), {1}},
        {"black draw", GameQuery::ByPlayer(1, 2, cho), {3}},
        {"black lost", GameQuery::ByPlayer(1, 3, cho), {5}},
        {"black unknown", GameQuery::ByPlayer(1, 4, cho), {7}},
        {"white all", GameQuery::ByPlayer(2, 9, cho), {2, 4, 6}},
        {"white won", GameQuery::ByPlayer(2, 1, cho), {2}},
        {"white draw", GameQuery::ByPlayer(2, 2, cho), {}},
        {"white lost", GameQuery::ByPlayer(2, 3, cho), {6}},
        {"white unknown", GameQuery::ByPlayer(2, 4, cho), {4}},
        {"either all", GameQuery::ByPlayer(0, 0, cho), {1, 2, 3, 4, 5, 6, 7}},
        {"either won", GameQuery::ByPlayer(0, 1, cho), {1, 2}},
        {"either draw", GameQuery::ByPlayer(3, 2, cho), {3}},
        {"either lost", GameQuery::ByPlayer(0, 3, cho), {5, 6}},
        {"either unknown", GameQuery::ByPlayer(0, 4, cho), {4, 7}},
        {"any case", GameQuery::ByPlayer(0, 0, "cho chikun"), {1, 2, 3, 4, 5, 6, 7}},
        {"quote in the name", GameQuery::ByPlayer(0, 0, "O'Meien"), {4, 8}},
        {"quote that would end the text", GameQuery::ByPlayer(0, 0, "x' OR '1'='1"), {}},
        {"date range of a year", GameQuery::ByDate(1, 20070101, 20071231), {7, 6}},
        {"date range across years", GameQuery::ByDate(1, 19850101, 19851231), {2, 1}},
        {"undated", GameQuery::ByDate(2, 0, 0), {4}},
        {"unknown date mode", GameQuery::ByDate(3, 0, 0), {}},
        {"event", GameQuery::ByEvent("Kisei"), {1, 4}},
        {"event in any case", GameQuery::ByEvent("kisei"), {1, 4}},
        {"event with a quote", GameQuery::ByEvent("Kisei' OR ''='"), {}},
        {"sql", GameQuery::BySql("SELECT * FROM GoFile WHERE ID>6 ORDER BY ID DESC"), {8, 7}},
    };
    for (const auto& c : cases) {
        CGoFileRowList rows;
        // The list starts with three entries, so the ID check also shows that QueryRows clears it
        // first.
        rows.ResetSize(3); // emptied first
        // QueryRows returns 1 only when some row is found; an empty result gives 0.
        EXPECT_EQ(library.QueryRows(c.query, rows), c.ids.empty() ? 0 : 1) << c.name;
        EXPECT_EQ(Ids(rows), c.ids) << c.name;
        ExpectNoSqlError(c.name);
        for (const auto& row : rows.Rows())
            EXPECT_EQ(row->CustomValue, row->ID == 3 ? 1 : 0) << c.name;
    }

    // Full rows carry every text.
    CGoFileRowList rows;
    library.QueryRows(GameQuery::ByEvent("Judan"), rows);
    ASSERT_EQ(rows.GetCount(), 1);
    EXPECT_EQ(rows.GetAt(0)->White, "Rin Kaiho");
    EXPECT_EQ(rows.GetAt(0)->GameDate, "1984-12-31");

    // A Kind outside the known kinds finds nothing and returns 0.
    GameQuery unknown;
    unknown.Kind = 6;
    EXPECT_EQ(library.QueryRows(unknown, rows), 0);
}

// User SQL runs on the read-only connection. Write statements fail there, and the counts read
// straight from the file show nothing changed.
TEST_F(GameLibraryTest, UserSqlRunsWhereItCannotWrite)
{
    FillPlayerGames();
    CGoFileRowList rows;
    EXPECT_EQ(library.QueryRows(GameQuery::BySql("DELETE FROM GoFile"), rows), 0);
    EXPECT_EQ(library.QueryRows(GameQuery::BySql("DROP TABLE Player"), rows), 0);
    EXPECT_EQ(SqliteValue(path, "SELECT count(*) FROM GoFile"), "8");
    EXPECT_EQ(SqliteValue(path, "SELECT count(*) FROM Player"), "0");

    // Without a read-only connection nothing of the user's runs.
    library.SetReadOnlyDatabase(nullptr);
    // With the read-only connection removed, even a plain SELECT is refused rather than run on the
    // writable one.
    EXPECT_EQ(library.QueryRows(GameQuery::BySql("SELECT * FROM GoFile"), rows), 0);
}

// Statements that load code, write files or change anything are refused before they reach the
// driver, however they are dressed; typed or read from a block file alike.
TEST_F(GameLibraryTest, UserSqlOnlyReads)
{
    // Each refused statement would leave a visible trace if it ran: a marker file written by the
    // probe extension, a copied or attached database, or a changed row count.
    FillPlayerGames();
    const std::string marker = folder / "extension-ran";
    const std::string copy = folder / "copy.db";
    const std::string other = folder / "other.db";
    // The probe extension named by SQL_PROBE_EXTENSION writes to the path in this variable if it
    // is ever loaded.
    ASSERT_EQ(::setenv("SQL_PROBE_MARKER", marker.c_str(), 1), 0);
    const std::string probe = SQL_PROBE_EXTENSION;
    // The length 44 keeps the NUL and what follows it. Built from a plain char pointer, the string
    // would stop at the NUL byte.
    const std::string refused[] = {
        "SELECT load_extension('" + probe + "')",
        "SELECT * FROM GoFile WHERE ID=load_extension('" + probe + "')",
        "SELECT LOAD_EXTENSION /* any case */ ('" + probe + "')",
        "VACUUM INTO '" + copy + "'",
        "ATTACH '" + other + "' AS o",
        "PRAGMA writable_schema=1",
        "PRAGMA journal_mode=DELETE",
        "CREATE TEMP TABLE t(x)",
        "CREATE TEMP VIEW v AS SELECT * FROM GoFile",
        "SELECT blob_export(x'00', '" + copy + "')",
        "SELECT * FROM GoFile; CREATE TEMP TABLE t(x)",
        "SELECT * FROM GoFile;VACUUM INTO '" + copy + "'",
        "SELECT * FROM GoFile -- nothing more\n; ATTACH '" + other + "' AS o",
        "SELECT * FROM GoFile /* ; */ ; /* hidden */ VACUUM INTO '" + copy + "'",
        "/* SELECT */ VACUUM INTO '" + copy + "'",
        "-- SELECT\nPRAGMA writable_schema=1",
        "DELETE FROM GoFile",
        "BEGIN",
        " ",
        // A block file holds what follows a NUL byte too (a typed query ends there).
        std::string("SELECT * FROM GoFile WHERE 0\0; VACUUM INTO '", 44) + copy + "'",
    };
    ASSERT_TRUE(std::filesystem::create_directories(folder / "block/grp"));
    for (const auto& sql : refused) {
        folder.Put("block/grp/probe.sql", sql);
        std::vector<GameQuery> queries = {GameQuery::ByBlock("grp", "probe.sql")};
        // A typed query ends at the NUL, so only the block file can carry text past it.
        if (sql.find('\0') == std::string::npos)
            queries.push_back(GameQuery::BySql(sql));
        for (const auto& query : queries) {
            // The error is cleared first, so the prefix check below sees the message of this query
            // alone.
            readOnly.SetLastError({});
            CGoFileRowList rows;
            EXPECT_EQ(library.QueryRows(query, rows), 0) << sql;
            EXPECT_EQ(rows.GetCount(), 0) << sql;
            // rfind with position 0 only matches at the start, so the message must begin with the
            // refusal text.
            EXPECT_EQ(readOnly.GetLastError().rfind("Refused on the read-only connection: ", 0), 0)
                << sql << "\n"
                << readOnly.GetLastError();
        }
    }
    EXPECT_FALSE(std::filesystem::exists(marker)) << "the extension was loaded";
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_FALSE(std::filesystem::exists(other));
    EXPECT_EQ(SqliteValue(path, "SELECT count(*) FROM GoFile"), "8");

    // Ordinary searches still run, comments included.
    const struct {
        std::string sql;
        std::vector<int> ids;
    } reading[] = {
        {"SELECT * FROM GoFile WHERE Black LIKE 'cho%' ORDER BY GameDate DESC", {7, 3, 1, 5}},
        {"SELECT * FROM GoFile WHERE White LIKE '*Meien' ORDER BY ID", {8}},
        {"/* mine */ SELECT * FROM GoFile WHERE ID IN (SELECT ID FROM GoFile WHERE AppType=2) -- done", {6}},
        {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3) "
         "SELECT * FROM GoFile WHERE ID IN n ORDER BY upper(Black), ID",
         {1, 3, 2}},
    };
    // The LIKE case matches both cases of the name and returns 7, 3, 1, 5 by date newest first.
    // The expected {8} for '*Meien' means a '*' acts as a wildcard here. The recursive query
    // yields 1 to 3, ordered by upper-cased black name and then ID, giving 1, 3, 2.
    for (const auto& c : reading) {
        CGoFileRowList rows;
        EXPECT_EQ(library.QueryRows(GameQuery::BySql(c.sql), rows), 1) << c.sql;
        EXPECT_EQ(Ids(rows), c.ids) << c.sql;
        ExpectNoSqlError(c.sql);
    }
    ::unsetenv("SQL_PROBE_MARKER");
}

// Whatever reaches a read-only SQLite connection of this process, the driver's included, it loads
// no code there and attaches no file, even with extension loading switched on.
TEST(ReadOnlyConnectionGuard, RefusesCodeAndFilesOnAnyReadOnlyConnection)
{
    // Works without the fixture: a plain database with one table, opened directly through the
    // SQLite library.
    TestFolder folder;
    const std::string path = folder / "plain.db";
    ASSERT_TRUE(RunSqlite(path, "CREATE TABLE a(x); INSERT INTO a VALUES(1);"));
    const std::string marker = folder / "extension-ran";
    ASSERT_EQ(::setenv("SQL_PROBE_MARKER", marker.c_str(), 1), 0);
    CDatabase readOnly;
    // Only this open puts the guard in place; the raw connection below is opened afterwards and
    // must be covered by it as well.
    ASSERT_EQ(MdbOpenReadOnly(path, readOnly), 1) << readOnly.GetLastError(); // puts the guard in place

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Extension loading is switched on for this connection, so a refused load_extension cannot be
    // put down to the SQLite default.
    sqlite3_enable_load_extension(db, 1);
    const std::string statements[] = {
        std::string("SELECT load_extension('") + SQL_PROBE_EXTENSION + "')",
        "ATTACH '" + folder / "other.db" + "' AS o",
        "VACUUM INTO '" + folder / "copy.db" + "'",
        "CREATE TEMP TABLE t(x)",
    };
    for (const auto& sql : statements)
        EXPECT_NE(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    // Reading is still allowed, so the refusals above come from the guard and not from a broken
    // connection.
    EXPECT_EQ(sqlite3_exec(db, "SELECT * FROM a", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_FALSE(std::filesystem::exists(folder / "other.db"));
    EXPECT_FALSE(std::filesystem::exists(folder / "copy.db"));
    ::unsetenv("SQL_PROBE_MARKER");
}

// Block files live under block/<group>/. An .sql file runs as user SQL on the read-only
// connection, and a .txt file lists game IDs, one per line, in their own order.
TEST_F(GameLibraryTest, CategoryBlocksStayInTheBlockFolder)
{
    FillPlayerGames();
    // An empty x.SQL at the data root sits outside the block folder; a group of ".." would reach
    // it.
    folder.Put("x.SQL", "");
    ASSERT_TRUE(std::filesystem::create_directories(folder / "block/grp"));
    folder.Put("block/grp/x.SQL", "SELECT * FROM GoFile WHERE Event='Kisei' ORDER BY ID\n");
    folder.Put("block/grp/wipe.sql", "DELETE FROM GoFile");
    folder.Put("block/grp/list.txt", "4\n999\n1\n");
    folder.Put("block/grp/unknown.txt", "777\n778\n");
    folder.Put("block/grp/empty.txt", "");
    // secret.txt sits just above every group and lists game 1, so any path that escaped to it
    // would return {1}.
    folder.Put("block/secret.txt", "1\n");
    // Results: x.SQL matches the extension in any case; wipe.sql is refused; list.txt keeps file
    // order and skips 999; unknown.txt returns 1 although none of its IDs exists; empty.txt and
    // missing files return 0. Each group or block that climbs out with "..", through a slash or a
    // backslash, or that has an empty group, returns 0.
    const struct {
        const char* group;
        const char* block;
        int result;
        std::vector<int> ids;
    } cases[] = {
        {"grp", "x.SQL", 1, {1, 4}},     {"grp", "wipe.sql", 0, {}},       {"grp", "list.txt", 1, {4, 1}},
        {"grp", "unknown.txt", 1, {}},   {"grp", "empty.txt", 0, {}},      {"grp", "missing.sql", 0, {}},
        {"grp", "missing.txt", 0, {}},   {"..", "x.SQL", 0, {}},           {"grp", "../secret.txt", 0, {}},
        {"grp/..", "secret.txt", 0, {}}, {"grp\\..", "secret.txt", 0, {}}, {"", "secret.txt", 0, {}},
    };
    for (const auto& c : cases) {
        CGoFileRowList rows;
        EXPECT_EQ(library.QueryRows(GameQuery::ByBlock(c.group, c.block), rows), c.result) << c.group << " " << c.block;
        EXPECT_EQ(Ids(rows), c.ids) << c.group << " " << c.block;
    }
    // The wipe block was refused, so all eight games are still in the file.
    EXPECT_EQ(SqliteValue(path, "SELECT count(*) FROM GoFile"), "8");
}

// Group and block names reach the library in a legacy code page and must be turned into the UTF-8
// names that are on disk. The code page set on the library decides how the bytes are read; the
// same bytes read under the other code page find nothing.
TEST_F(GameLibraryTest, CategoryNamesInGbOrBig5FindTheirUtf8FoldersAndFiles)
{
    FillPlayerGames();
    // On disk in UTF-8: block/围棋/死活嘰.txt and block/圍棋/許功.sql (嘰 in GBK and 許, 功 in BIG5
    // have the byte of "\" as second byte).
    const std::string gbGroup = "\xE5\x9B\xB4\xE6\xA3\x8B";
    const std::string big5Group = "\xE5\x9C\x8D\xE6\xA3\x8B";
    ASSERT_TRUE(std::filesystem::create_directories(folder / ("block/" + gbGroup)));
    ASSERT_TRUE(std::filesystem::create_directories(folder / ("block/" + big5Group)));
    folder.Put("block/" + gbGroup + "/\xE6\xAD\xBB\xE6\xB4\xBB\xE5\x98\xB0.txt", "3\n2\n");
    folder.Put("block/" + big5Group + "/\xE8\xA8\xB1\xE5\x8A\x9F.sql", "SELECT * FROM GoFile WHERE ID>6 ORDER BY ID");
    // The training list names its sets in GB.
    folder.Put("TPBs.ini",
               "[TPBS]\nTOTAL=1\n[TPB_0]\nTITLE1=t\nGROUP=\xCE\xA7\xC6\xE5\nBLOCK=\xCB\xC0\xBB\xEE\x87\x5C.txt\n");
    CTrainingBlockList sets;
    // The training list supplies the group and block names exactly as stored in its file, without
    // any conversion.
    ASSERT_EQ(sets.Load(folder / "TPBs.ini", 1), 1);
    ASSERT_EQ(sets.blocks.size(), 1u);

    const struct {
        const char* what;
        int codePage;
        GameQuery query;
        std::vector<int> ids;
    } cases[] = {
        {"GB from the training list", 936, GameQuery::ByBlock(sets.blocks[0]->group, sets.blocks[0]->block), {3, 2}},
        {"BIG5", 950, GameQuery::ByBlock("\xB3\xF2\xB4\xD1", "\xB3\x5C\xA5\x5C.sql"), {7, 8}},
        {"BIG5 names read as GB", 936, GameQuery::ByBlock("\xB3\xF2\xB4\xD1", "\xB3\x5C\xA5\x5C.sql"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The code page is set before each query, so a case's result depends only on its own
        // setting.
        library.SetTextCodePage(c.codePage);
        CGoFileRowList rows;
        EXPECT_EQ(library.QueryRows(c.query, rows), c.ids.empty() ? 0 : 1);
        EXPECT_EQ(Ids(rows), c.ids);
    }
}

// Inserts 400 games spread over this year and last year, and two outside those years. It expects
// the 300 newest in descending date order.
TEST_F(GameLibraryTest, RecentGamesAreTheNewest300OfTwoYears)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int year = local.tm_year + 1900;
    std::string sql = "INSERT INTO GoFile(ID, AppType, GameDate) VALUES ";
    std::vector<std::string> dates;
    for (int i = 0; i < 400; ++i) {
        char date[32];
        const int y = i % 2 == 0 ? year : year - 1;
        // Each date is unique within its year. For example, i=0 gives this year's 01-01 and i=3
        // gives last year's 02-01; the day only reaches 17, so no month overflows.
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", y, (i / 2) % 12 + 1, (i / 2) / 12 + 1);
        dates.push_back(date);
        sql += (i ? ",(" : "(") + std::to_string(i + 1) + ",1,'" + date + "')";
    }
    // Games outside the two years never show.
    sql += ",(1001,1,'" + std::to_string(year + 1) + "-01-01'),(1002,1,'" + std::to_string(year - 2) + "-12-31');";
    // The games dated next year and two years back must not appear among the 300.
    ASSERT_TRUE(RunSqlite(path, sql));

    CGoFileRowList rows;
    EXPECT_EQ(library.QueryRows(GameQuery::ByDate(0, 0, 0), rows), 1);
    ExpectNoSqlError("recent");
    ASSERT_EQ(rows.GetCount(), 300);
    // The dates are zero-padded ISO text, so a reverse string sort gives newest first, which
    // matches the order the query is expected to return.
    std::sort(dates.rbegin(), dates.rend());
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(rows.GetAt(i)->GameDate, dates[static_cast<std::size_t>(i)]) << i;
}

// Writing a row with an ID already present replaces it. A failed write leaves the old row and no
// open transaction; inside a caller's transaction it joins that transaction.
TEST_F(GameLibraryTest, RowWritesReplaceWholeRowsOrNothing)
{
    CGoFileRow row;
    row.ID = 42;
    row.LangType = 1;
    row.AppType = 1;
    row.Event = "\xB5\xDA"
                "1"
                "\xBD\xEC";
    row.Name = "it's";
    row.GameDate = "2001-02-03";
    row.Site = "Seoul";
    row.GameMediaType = 2;
    row.Black = "O'Meien";
    row.BlackRank = "9d";
    row.White = "\xD6\xD8";
    row.WhiteRank = "8d";
    row.Result = "W+0.5";
    row.ResultType = 2;
    row.TotalCount = 250;
    row.LastBoardKey = -2;
    row.ExpositType = 3;
    row.CustomValue = 1; // never stored
    // Event and White hold non-ASCII bytes and Name and Black hold quotes, so the write must bind
    // text rather than splice it.
    EXPECT_EQ(library.WriteGoFileRow(row), 1);
    row.Result = "W+1.5";
    EXPECT_EQ(library.WriteGoFileRow(row), 1);
    // Two writes of ID 42 leave one row with the second Result.
    EXPECT_EQ(SqliteValue(path, "SELECT count(*) FROM GoFile WHERE ID=42"), "1");
    EXPECT_EQ(SqliteValue(path, "SELECT Result FROM GoFile WHERE ID=42"), "W+1.5");

    CGoCustom marks;
    marks.SetValue({42, 1});
    library.SetCustomTable(&marks);
    CGoFileRow back;
    ASSERT_EQ(library.ReadGoFileRow(42, back), 1);
    // Equality holds only because the custom table supplies the CustomValue of 1 that was never
    // stored.
    EXPECT_EQ(back, row);

    // A refused insert keeps the old row, and leaves no transaction open behind it.
    ASSERT_TRUE(RunSqlite(path, "CREATE TRIGGER RefuseBad BEFORE INSERT ON GoFile WHEN NEW.Event='bad'"
                                " BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    CGoFileRow bad = row;
    bad.Event = "bad";
    // The trigger aborts the insert. The old Result stays, and the trigger's message is left on
    // the writable connection.
    EXPECT_EQ(library.WriteGoFileRow(bad), 0);
    EXPECT_NE(db.GetLastError().find("refused"), std::string::npos) << db.GetLastError();
    EXPECT_EQ(SqliteValue(path, "SELECT Result FROM GoFile WHERE ID=42"), "W+1.5");
    row.Result = "W+2.5";
    // A later write succeeds, which shows the failed one left no transaction behind.
    EXPECT_EQ(library.WriteGoFileRow(row), 1);
    EXPECT_EQ(SqliteValue(path, "SELECT Result FROM GoFile WHERE ID=42"), "W+2.5");

    // Inside a transaction a caller began, the row joins it.
    ASSERT_EQ(SqlExecute(db, "BEGIN"), 1);
    row.Result = "W+3.5";
    EXPECT_EQ(library.WriteGoFileRow(row), 1);
    // The failing write inside the caller's transaction must not end that transaction, or the
    // COMMIT below would fail.
    EXPECT_EQ(library.WriteGoFileRow(bad), 0);
    ASSERT_EQ(SqlExecute(db, "COMMIT"), 1);
    EXPECT_EQ(SqliteValue(path, "SELECT Result FROM GoFile WHERE ID=42"), "W+3.5");

    std::vector<int> ids;
    // ListGameIds returns the count of IDs it filled; -1 takes every game.
    EXPECT_EQ(library.ListGameIds(-1, ids), 1);
    EXPECT_EQ(ids, (std::vector<int>{42}));
}

TEST_F(GameLibraryTest, ListsAndPlayers)
{
    FillPlayerGames();
    std::vector<int> ids;
    // The filter is on AppType: 1 gives the six type-1 games, 3 gives only game 8, and -1 gives
    // all 8.
    EXPECT_EQ(library.ListGameIds(-1, ids), 8);
    EXPECT_EQ(library.ListGameIds(1, ids), 6);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 7}));
    EXPECT_EQ(library.ListGameIds(3, ids), 1);
    std::vector<std::string> events;
    // Events are distinct and sorted, and the empty event counts as one of them.
    EXPECT_EQ(library.ListEvents(events), 5);
    EXPECT_EQ(events, (std::vector<std::string>{"", "Honinbo", "Judan", "Kisei", "Meijin"}));

    // PlayerRecord holds fixed-size character arrays; CopyTextBounded fills each one within its
    // size.
    auto player = [](int id, const char* name, const char* sex, const char* nation) {
        PlayerRecord p;
        p.ID = id;
        CopyTextBounded(p.Name, sizeof p.Name, name);
        CopyTextBounded(p.Sex, sizeof p.Sex, sex);
        CopyTextBounded(p.Nation, sizeof p.Nation, nation);
        CopyTextBounded(p.Rank, sizeof p.Rank, "9d");
        CopyTextBounded(p.Birthday, sizeof p.Birthday, "1956-06-20");
        return p;
    };
    const PlayerRecord players[] = {
        player(1, "Cho Chikun", "Man", "Korea"),         player(2, "O'Meien", "Man", "Japan"),
        player(3, "\xD6\xD8\xC7\xEC", "Woman", "China"), // starts with an exception character
        player(4, "cho hunhyun", "Man", "Korea"),        player(5, "9dan", "Computer", ""),
    };
    for (const auto& p : players)
        EXPECT_EQ(library.WritePlayerRow(p), 1);
    // Writing ID 2 again with a new rank replaces the row, so the count stays 5.
    PlayerRecord changed = players[1];
    CopyTextBounded(changed.Rank, sizeof changed.Rank, "7d");
    EXPECT_EQ(library.WritePlayerRow(changed), 1);
    EXPECT_EQ(SqliteValue(path, "SELECT count(*) FROM Player"), "5");
    EXPECT_EQ(SqliteValue(path, "SELECT Information FROM Player WHERE ID=2"), "");

    PlayerRecord read;
    ASSERT_EQ(library.ReadPlayerRow(2, read), 1);
    // The whole record is compared byte for byte, so reading fills every field exactly as it was
    // written.
    EXPECT_EQ(std::memcmp(&read, &changed, sizeof read), 0);
    EXPECT_EQ(library.ReadPlayerRow(9, read), 0);

    // A record from a file need not end its texts in zeros.
    PlayerRecord unterminated = player(6, "", "Man", "Japan");
    // Name is filled to its full size with no terminating zero.
    std::memset(unterminated.Name, 'z', sizeof unterminated.Name);
    EXPECT_EQ(library.WritePlayerRow(unterminated), 1);
    // All 255 bytes are stored, so the write reads the field by its size and not up to a zero.
    EXPECT_EQ(SqliteValue(path, "SELECT length(Name) FROM Player WHERE ID=6"), "255");
    ASSERT_EQ(library.ReadPlayerRow(6, read), 1);
    EXPECT_EQ(std::string(read.Name), std::string(254, 'z')); // cut to the field less one

    std::vector<PlayerRecord> found;
    // The letter filter compares name initials in any case. Player 3's initial is read as C, and
    // player 5 has no initial, so only letter 0, which means no filter, returns it.
    const struct {
        char letter;
        std::vector<int> ids;
    } cases[] = {{'c', {1, 3, 4}}, {'C', {1, 3, 4}}, {0, {1, 2, 3, 4, 5, 6}}, {'O', {2}}, {'Q', {}}};
    for (const auto& c : cases) {
        EXPECT_EQ(library.QueryPlayers("SELECT * FROM Player ORDER BY ID", c.letter, found), 1) << c.letter;
        std::vector<int> foundIds;
        for (const auto& p : found)
            foundIds.push_back(std::int32_t{p.ID}); // a copy: the packed field may be misaligned
        EXPECT_EQ(foundIds, c.ids) << c.letter;
    }
    // A query that matches nobody returns 0 and leaves the vector empty.
    EXPECT_EQ(library.QueryPlayers("SELECT * FROM Player WHERE ID>100", 0, found), 0);
    EXPECT_TRUE(found.empty());

    std::vector<std::string> nations;
    // Nations are distinct and sorted, with the empty nation first.
    EXPECT_EQ(library.ListNations(nations), 4);
    EXPECT_EQ(nations, (std::vector<std::string>{"", "China", "Japan", "Korea"}));
    ExpectNoSqlError("lists");
}

// Under a locale whose decimal point is a comma, stored statistics must still use '.'.
TEST_F(GameLibraryTest, StatisticsKeepTheirDecimalPointUnderACommaLocale)
{
    test_support::CommaLocale locale;
    if (!locale.Missing().empty())
        GTEST_SKIP() << locale.Missing();
    ASSERT_TRUE(locale.Active());
    char printed[16];
    // A printed 55,5 proves that formatting really follows the comma locale before the library is
    // tested under it.
    std::snprintf(printed, sizeof printed, "%.1f", 55.5);
    ASSERT_STREQ(printed, "55,5") << "the locale is not in effect";

    ASSERT_TRUE(
        RunSqlite(path, "INSERT INTO GFPStatAnly VALUES (1,1,1,1,1); INSERT INTO GLPStatAnly VALUES (1,1,1,1,1);"));
    // Both tables held one row inserted directly, which the clear calls must remove.
    EXPECT_EQ(library.ClearGfpStatAnly(), 1);
    EXPECT_EQ(library.ClearGlpStatAnly(), 1);
    EXPECT_EQ(SqliteValue(path, "SELECT count(*) FROM GFPStatAnly"), "0");
    EXPECT_EQ(SqliteValue(path, "SELECT count(*) FROM GLPStatAnly"), "0");
    StatAnlyRecord record;
    record.ID = 11;
    record.PlayerType = 2;
    record.StonesSize = 30;
    record.TotalCount = 8;
    record.Winper = 55.5f;
    EXPECT_EQ(library.InsertGfpStatAnly(record), 1);
    record.Winper = 100.0f / 3.0f;
    EXPECT_EQ(library.InsertGlpStatAnly(record), 1);
    // 55.5 is stored as 55.5, and 100/3 reads back as 33.33 with two decimals; the other fields
    // are joined with '/' to check them all in one value.
    EXPECT_EQ(SqliteValue(path, "SELECT Winper FROM GFPStatAnly WHERE ID=11"), "55.5");
    EXPECT_EQ(
        SqliteValue(path,
                    "SELECT Winper || '/' || PlayerType || '/' || StonesSize || '/' || TotalCount FROM GLPStatAnly"),
        "33.33/2/30/8");
}

// ASCII letters give their capital, and other first bytes give 0. Two-byte names give a letter by
// range, with the exceptions marked in the cases.
TEST(NameInitialTest, LettersOfNames)
{
    const struct {
        const char* name;
        char letter;
    } cases[] = {
        {"cho", 'C'},
        {"Cho", 'C'},
        {"9dan", 0},
        {"", 0},
        {" Cho", 0},
        {"\xB0", 0},
        {"\xD6\xD8\xC7\xEC", 'C'}, // in the range of Z, read C
        {"\xB2\xD8", 'Z'},         // in the range of C, read Z
        {"\xD9\xA1", 'T'},
        {"\xB0\xA0", 0},
        {"\xB0\xA1", 'A'},
        {"\xB0\xC4", 'A'},
        {"\xF7\xFE", 'Z'},
        {"\x81\x40", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameInitial(c.name), c.letter) << c.name;

    // boundaries[i] is the first code of letters[i]. For i=0, the code 0xB0A1 followed by "x"
    // gives 'A', and 0xB0A0 just below it gives 0. For every later i, the code just below the
    // boundary gives the previous letter.
    const unsigned boundaries[] = {0xB0A1, 0xB0C5, 0xB2C1, 0xB4EE, 0xB6EA, 0xB7A2, 0xB8C1, 0xB9FE,
                                   0xBBF7, 0xBFA6, 0xC0AC, 0xC2E8, 0xC4C3, 0xC5B6, 0xC5BE, 0xC6DA,
                                   0xC8BB, 0xC8F6, 0xCBFA, 0xCDDA, 0xCEF4, 0xD1B9, 0xD4D1};
    const std::string letters = "ABCDEFGHJKLMNOPQRSTWXYZ";
    // The two arrays pair by index and both have 23 entries.
    for (std::size_t i = 0; i < std::size(boundaries); ++i) {
        const std::string at{static_cast<char>(boundaries[i] >> 8), static_cast<char>(boundaries[i] & 0xFF)};
        EXPECT_EQ(NameInitial(at + "x"), letters[i]) << std::hex << boundaries[i];
        const unsigned below = boundaries[i] - 1;
        const std::string before{static_cast<char>(below >> 8), static_cast<char>(below & 0xFF)};
        EXPECT_EQ(NameInitial(before), i == 0 ? 0 : letters[i - 1]) << std::hex << below;
    }
}

TEST(CommentaryLevelTest, CountsCommentedNodes)
{
    const struct {
        int commented;
        int level;
    } cases[] = {{0, 1}, {4, 1}, {5, 2}, {10, 2}, {11, 3}, {40, 3}};
    // Builds a chain of 50 nodes in which the first `commented` nodes carry one comment each. The
    // levels change between 4 and 5 commented nodes and between 10 and 11.
    for (const auto& c : cases) {
        CNodeTable nodes;
        for (int i = 0; i < 50; ++i) {
            auto node = std::make_unique<CGameNode>();
            // Each node's parent is the one before it, so the root has ParentId -1 and the nodes
            // form a single line.
            node->ParentId = i - 1;
            if (i < c.commented)
                node->Comments.push_back({"", "note"});
            nodes.Add(node);
        }
        EXPECT_EQ(CommentaryLevel(nodes), c.level) << c.commented;
    }
}

} // namespace
