/*
 * Tests the patch file, the patch history and the language paths, working on go.mdb copies and on
 * files written into a test folder. A fixture stages five packaged games once per suite into a
 * database built from the schema. Each test copies that database, opens the copy, and points the
 * library and the log at its own folder. Damaged patch files are made from a saved good file by
 * cutting or rewriting bytes at offsets taken from the header layout. Database effects are checked
 * through the sqlite3 shell, by comparing full dumps and by single queries.
 */
#include "study/data/library/database_patch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/child_process.h"
#include "platform/file_system.h"
#include "study/data/base/log_file.h"
#include "study/data/base/test_folder.h"
#include "study/data/base/text_utils.h"
#include "study/data/library/database_fixture.h"
#include "study/data/library/game_library_staging.h"
#include "study/data/library/odbc_database.h"
#include "tests/support/packaged_records.h"

namespace {

// Four bytes, least significant first, as the patch file stores an int32; Le32(500) gives F4 01 00
// 00.
std::string Le32(std::uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// The 28 bytes before the row count: the 13-letter magic padded with 7 zeros to 20 bytes, then 8
// zero bytes, which read as the double 0.0.
const std::string kHeader = std::string("GoMDBPatchDat") + std::string(7, '\0') + std::string(8, '\0');

// A player record with the given ID, name and nation. Sex, Rank and Birthday are fixed, and
// CopyTextBounded keeps each text within its field.
PlayerRecord Player(int id, const std::string& name, const std::string& nation)
{
    PlayerRecord player;
    player.ID = id;
    CopyTextBounded(player.Name, sizeof player.Name, name);
    CopyTextBounded(player.Sex, sizeof player.Sex, "Man");
    CopyTextBounded(player.Nation, sizeof player.Nation, nation);
    CopyTextBounded(player.Rank, sizeof player.Rank, "9p");
    CopyTextBounded(player.Birthday, sizeof player.Birthday, "1956-06-20");
    return player;
}

bool SamePlayers(const std::vector<PlayerRecord>& a, const std::vector<PlayerRecord>& b)
{
    // Compares the raw bytes of all records, so even the bytes after each text's zero must match.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(PlayerRecord)) == 0;
}

// The whole database as the sqlite3 shell dumps it; empty when the shell is missing.
std::string Dump(const std::string& path)
{
    const std::string shell = platform::FindExecutable("sqlite3");
    platform::ChildProcess child;
    if (shell.empty() || !child.Start({shell, path, ".dump"}))
        return {};
    child.CloseInput();
    std::string dump;
    // Collects standard output in chunks of up to 64 KiB. The read ends at an empty chunk or when
    // no chunk comes within 20 seconds.
    while (const auto chunk = child.Read(platform::ChildProcess::Stream::Output, 65536, std::chrono::seconds(20))) {
        if (chunk->empty())
            break;
        dump += *chunk;
    }
    // The exit status is not looked at; the dump is whatever the shell printed.
    child.Wait(std::chrono::seconds(20));
    return dump;
}

// Five of the Debian professional games staged once, as staging does it; each test works on a copy.
class DatabasePatchTest : public ::testing::Test {
protected:
    // Runs once for the suite. Any early return leaves stagedGames at -1, which makes every
    // fixture test skip in SetUp.
    static void SetUpTestSuite()
    {
        const std::vector<std::string> files = test_support::PackagedRecords();
        if (files.size() < 5)
            return;
        staged = new TestFolder();
        std::filesystem::create_directories(*staged / "bin");
        if (!CreateDatabaseFromSchema(*staged / "bin/go.mdb", "go_mdb.sql"))
            return;
        CDatabase db;
        if (MdbOpen(*staged / "bin/go.mdb", db) != 1)
            return;
        CGameLibrary library(&db);
        library.SetDataRoot(staged->Path());
        std::string error;
        // The count of games staged; SetUp requires exactly 5.
        stagedGames = StageGameLibrary(library, db, {files.begin(), files.begin() + 5}, error);
    }
    static void TearDownTestSuite()
    {
        delete staged;
        staged = nullptr;
    }

    void SetUp() override
    {
        if (stagedGames != 5)
            GTEST_SKIP() << "the games of goban-original-games are not installed";
        // Each test gets its own copy, so the writes of Apply never reach the staged database or
        // another test.
        ASSERT_TRUE(std::filesystem::copy_file(*staged / "bin/go.mdb", GoMdb()));
        // Log lines go to this test's folder, where the failing-row test reads them back.
        theLogFile.SetPath(folder / "log.txt");
    }
    void TearDown() override
    {
        // The database is closed and the log detached before the folder member is destroyed.
        db.Close();
        theLogFile.SetPath(std::string());
    }
    void Open()
    {
        // Opens this test's copy and points the library at it, with this folder as the data root.
        ASSERT_EQ(MdbOpen(GoMdb(), db), 1) << db.GetLastError();
        library.SetDatabase(&db);
        library.SetDataRoot(folder.Path());
    }
    std::string GoMdb() const { return folder / "go.mdb"; }

    static inline TestFolder* staged = nullptr;
    static inline int stagedGames = -1;
    TestFolder folder;
    CDatabase db;
    CGameLibrary library;
};

TEST_F(DatabasePatchTest, BuiltPatchesSaveAndLoadEveryField)
{
    Open();
    CGoMdbPatch patch;
    // 999999 is not in the staged database, so only IDs 1 and 2 of each list give rows. The player
    // list shows that list order is kept around the gap.
    EXPECT_EQ(patch.Build(library, {1, 2, 999999}, {1, 999999, 2}), 1);
    ASSERT_EQ(patch.Rows.GetCount(), 2);
    EXPECT_EQ(patch.Rows.GetAt(0)->ID, 1);
    EXPECT_EQ(patch.Rows.GetAt(1)->ID, 2);
    EXPECT_FALSE(patch.Rows.GetAt(0)->Black.empty());
    ASSERT_EQ(patch.Players.size(), 2u);
    EXPECT_EQ(std::int32_t{patch.Players[1].ID}, 2); // a copy: the packed field may be misaligned

    EXPECT_EQ(patch.Save(folder / "patch.dat"), 1);
    CGoMdbPatch loaded;
    // A record already present must be gone after Load, because Load replaces the lists rather
    // than appending to them.
    loaded.Players.push_back(Player(77, "left over", ""));
    EXPECT_EQ(loaded.Load(folder / "patch.dat"), 1);
    ASSERT_EQ(loaded.Rows.GetCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(*loaded.Rows.GetAt(i) == *patch.Rows.GetAt(i)) << i;
    EXPECT_TRUE(SamePlayers(loaded.Players, patch.Players));
    // Built again from nothing, the patch is empty.
    EXPECT_EQ(patch.Build(library, {999999}, {}), 1);
    EXPECT_EQ(patch.Rows.GetCount(), 0);
    EXPECT_TRUE(patch.Players.empty());
}

TEST_F(DatabasePatchTest, PlayerTextsAlwaysEndInAZero)
{
    // A name of 255 bytes in the database is stored as its first 254 bytes and a zero.
    ASSERT_TRUE(RunSqlite(GoMdb(), "INSERT INTO Player (ID, Name) VALUES (500, '" + std::string(255, 'N') + "')"));
    Open();
    CGoMdbPatch patch;
    patch.Build(library, {}, {500});
    ASSERT_EQ(patch.Save(folder / "long.dat"), 1);
    const std::string bytes = folder.Get("long.dat");
    // 36 header bytes (magic, double, row count 0, player count 1) plus one 714-byte record.
    ASSERT_EQ(bytes.size(), 36u + 714u);
    EXPECT_EQ(bytes.substr(36, 4), Le32(500));
    // Name follows the 4-byte ID and fills 255 bytes: the first 254 of the 255 letters, then the
    // terminating zero.
    EXPECT_EQ(bytes.substr(40, 255), std::string(254, 'N') + std::string(1, '\0'));

    // Texts that fill their fields without a zero, as a damaged download may hold them.
    std::string record = Le32(9) + std::string(710, 'T');
    // The header, a row count of 0 and a player count of 1.
    folder.Put("open.dat", kHeader + Le32(0) + Le32(1) + record);
    ASSERT_EQ(patch.Load(folder / "open.dat"), 1);
    ASSERT_EQ(patch.Players.size(), 1u);
    const PlayerRecord& player = patch.Players[0];
    EXPECT_EQ(player.ID, 9);
    // Load puts a zero in the last byte of each field, so every text comes back one byte shorter
    // than its field.
    EXPECT_EQ(std::string(player.Name), std::string(254, 'T'));
    EXPECT_EQ(std::string(player.Sex), std::string(49, 'T'));
    EXPECT_EQ(std::string(player.Nation), std::string(254, 'T'));
    EXPECT_EQ(std::string(player.Rank), std::string(99, 'T'));
    EXPECT_EQ(std::string(player.Birthday), std::string(49, 'T'));
}

TEST(DatabasePatchFileTest, EmptyAndDamagedPatchFiles)
{
    TestFolder folder;
    CGoMdbPatch empty;
    ASSERT_EQ(empty.Save(folder / "empty.dat"), 1);
    EXPECT_EQ(folder.Get("empty.dat"), kHeader + Le32(0) + Le32(0)); // 36 bytes
    // An empty file written by Save loads back successfully.
    EXPECT_EQ(empty.Load(folder / "empty.dat"), 1);

    CGoMdbPatch patch;
    auto row = std::make_unique<CGoFileRow>();
    row->ID = 12;
    row->Event = "event";
    patch.Rows.Add(std::move(row));
    patch.Players = {Player(1, "one", "Japan"), Player(2, "two", "Korea")};
    ASSERT_EQ(patch.Save(folder / "patch.dat"), 1);
    const std::string good = folder.Get("patch.dat");
    // The offset of the player count: it is the 4 bytes right before the two 714-byte records.
    const std::size_t playersAt = good.size() - 2 * 714 - 4;
    // Each case must fail to load. They cover cuts inside a record, inside the player count and
    // inside the first row. They also cover counts too large for the bytes that follow, a negative
    // count, and a player count above the records present. The rest change one letter of the
    // magic, set a nonzero top byte of the double (offset 27), or leave a header with no counts.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut inside the last record", good.substr(0, good.size() - 100)},
        {"cut inside the player count", good.substr(0, playersAt + 2)},
        {"cut inside a row", good.substr(0, 40)},
        {"row count 0x7FFFFFFF", kHeader + Le32(0x7FFFFFFF) + good.substr(32)},
        {"player count 0x7FFFFFFF", good.substr(0, playersAt) + Le32(0x7FFFFFFF) + good.substr(playersAt + 4)},
        {"negative row count", kHeader + Le32(0xFFFFFFFF) + good.substr(32)},
        {"player count 3, two records", good.substr(0, playersAt) + Le32(3) + good.substr(playersAt + 4)},
        {"other magic", "GoMDBPatchDaT" + good.substr(13)},
        {"double not 0.0", good.substr(0, 27) + "\x3F" + good.substr(28)},
        {"header only", kHeader},
    };
    for (const auto& c : cases) {
        folder.Put("damaged.dat", c.bytes);
        CGoMdbPatch loaded;
        // Loading the good file first fills the rows and players, so the checks below show that
        // the failed Load cleared them.
        ASSERT_EQ(loaded.Load(folder / "patch.dat"), 1);
        EXPECT_EQ(loaded.Load(folder / "damaged.dat"), 0) << c.what;
        EXPECT_EQ(loaded.Rows.GetCount(), 0) << c.what;
        EXPECT_TRUE(loaded.Players.empty()) << c.what;
    }
    CGoMdbPatch loaded;
    EXPECT_EQ(loaded.Load(folder / "missing.dat"), 0);
    // Save gives 0 when the target folder does not exist.
    EXPECT_EQ(patch.Save(folder / "missing folder/patch.dat"), 0);
}

TEST_F(DatabasePatchTest, ApplyingTwiceLeavesWhatApplyingOnceLeft)
{
    // A dump of the unchanged copy, compared against the dumps after each Apply.
    const std::string before = Dump(GoMdb());
    if (before.empty())
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    Open();
    CGoMdbPatch patch;
    patch.Build(library, {1, 2}, {1});
    // The apostrophe must come through Apply's writes and read back unchanged.
    patch.Rows.GetAt(0)->Event = "It's a patched event";
    // A copy of game 2 under a new ID turns the replace into an insert; the 5 staged games plus
    // this one give the count of 6 below.
    auto added = std::make_unique<CGoFileRow>(*patch.Rows.GetAt(1));
    added->ID = 1000;
    patch.Rows.Add(std::move(added));
    // Player 1 changes and player 900 is new, so Player rows are both replaced and added.
    CopyTextBounded(patch.Players[0].Nation, sizeof patch.Players[0].Nation, "China");
    patch.Players.push_back(Player(900, "A New Player", "Korea"));

    EXPECT_EQ(patch.Apply(library), 1);
    const std::string once = Dump(GoMdb());
    EXPECT_NE(once, before);
    EXPECT_EQ(SqliteValue(GoMdb(), "SELECT Event FROM GoFile WHERE ID=1"), "It's a patched event");
    EXPECT_EQ(SqliteValue(GoMdb(), "SELECT count(*) FROM GoFile"), "6");
    EXPECT_EQ(SqliteValue(GoMdb(), "SELECT Nation FROM Player WHERE ID=1"), "China");
    EXPECT_EQ(SqliteValue(GoMdb(), "SELECT Name FROM Player WHERE ID=900"), "A New Player");

    EXPECT_EQ(patch.Apply(library), 1);
    // A second Apply of the same rows writes the same values, so the whole dump stays the same.
    EXPECT_EQ(Dump(GoMdb()), once);
}

TEST_F(DatabasePatchTest, AFailingRowLeavesTheDatabaseAsItWas)
{
    // The third INSERT into GoFile is refused.
    ASSERT_TRUE(RunSqlite(GoMdb(),
                          "CREATE TABLE Inserts (n INTEGER); INSERT INTO Inserts VALUES (0);"
                          "CREATE TRIGGER RefuseThird BEFORE INSERT ON GoFile BEGIN "
                          "UPDATE Inserts SET n = n + 1; "
                          "SELECT RAISE(ABORT, 'third insert refused') WHERE (SELECT n FROM Inserts) = 3; END;"));
    // Taken after the trigger exists, so the comparison also covers the Inserts counter, whose
    // increments must be rolled back with the rest.
    const std::string before = Dump(GoMdb());
    if (before.empty())
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    Open();
    CGoMdbPatch patch;
    // Four GoFile rows are written in order, and the trigger refuses the third, the row at index
    // 2.
    patch.Build(library, {1, 2, 3, 4}, {1});
    for (const auto& row : patch.Rows.Rows())
        row->Event = "changed";
    // Gives the refused row a distinct ID, so the log line can be matched to it.
    patch.Rows.GetAt(2)->ID = 30;

    EXPECT_EQ(patch.Apply(library), 0);
    // Neither the first two GoFile rows nor the Player row stay written.
    EXPECT_EQ(Dump(GoMdb()), before);
    const std::string log = folder.Get("log.txt");
    EXPECT_NE(log.find("GoFile row 30 cannot be written"), std::string::npos) << log;
    // The log carries the database's own error text as well.
    EXPECT_NE(log.find("third insert refused"), std::string::npos) << log;

    // The library writes rows as before once the patch is gone.
    CGoFileRow row;
    // The database is still usable: reading goes on, and game 1 keeps its old Event.
    ASSERT_EQ(library.ReadGoFileRow(1, row), 1);
    EXPECT_NE(row.Event, "changed");
    // A database that was never opened makes Apply give 0.
    CDatabase closed;
    library.SetDatabase(&closed);
    EXPECT_EQ(patch.Apply(library), 0);
}

// The sections "patch0", "patch1" ... with the given numbers, dated in order.
std::string History(const std::vector<int>& numbers)
{
    // Each section gets a PublicDate of 20050101 + n, which is never 0, so Load keeps reading
    // until a number is missing. Lines end in CRLF.
    std::string text;
    for (int n : numbers)
        text += "[patch" + std::to_string(n) + "]\r\nPublicDate=" + std::to_string(20050101 + n) +
                "\r\nTable_GoFile_AddCount=" + std::to_string(10 * n) + "\r\n";
    return text;
}

std::string Numbers(const CPatchHistory& history)
{
    // The entry numbers joined by commas; empty when there are no entries.
    std::string text;
    for (const PatchHistoryEntry& entry : history.Entries)
        text += (text.empty() ? "" : ",") + std::to_string(entry.Number);
    return text;
}

TEST(DatabasePatchHistoryTest, HistoryAndLanguage)
{
    TestFolder root;
    std::filesystem::create_directories(root / "bin");
    // ReadDatabaseLanguage() without arguments now reads bin/GoMDB.ini under this root.
    platform::OverrideProgramFolder(root / "bin/");
    auto history = [&](const std::string& text) {
        root.Put("history.ini", text);
        CPatchHistory list;
        // The count that Load returns is ignored; only the entries are used.
        list.Load(root / "history.ini");
        return list;
    };
    auto newer = [&](const std::vector<int>& local, const std::vector<int>& remote) {
        CPatchHistory localList = history(History(local));
        CPatchHistory remoteList = history(History(remote));
        CPatchHistory out;
        // A leftover entry in the output; the expected results show that NewerPatches drops it.
        out.Entries.push_back(PatchHistoryEntry());
        EXPECT_EQ(NewerPatches(localList, remoteList, out), 1);
        return Numbers(out);
    };
    auto language = [&](const char* goMdbIni) {
        // Removed first, so each case starts with no GoMDB.ini unless it writes one.
        std::filesystem::remove(root / "bin/GoMDB.ini");
        if (goMdbIni)
            root.Put("bin/GoMDB.ini", goMdbIni);
        const int code = ReadDatabaseLanguage();
        return DatabaseFolderName(code) + " " + PatchFolder(code) + " " + PatchHistoryPath(code) + " " +
               PatchGoFileTextPath(code, 3) + " " + PatchPlayerTextPath(code, 3) + " " + PatchDataPath(code, 3);
    };
    auto paths = [&](const std::string& folder) {
        // The expected paths lie under the root, with backslashes between folders.
        const std::string at = root.Path() + "patch\\" + folder + "\\";
        return folder + " " + at + " " + at + "GoMDBHisPatch.INI " + at + "patch3_GoFile.txt " + at +
               "patch3_Player.txt " + at + "patch3_GoMDB.dat";
    };

    const struct {
        const char* what;
        std::function<std::string()> run;
        std::string expected;
    } cases[] = {
        {"sections 0, 1 and 3",
         [&] {
             // With no section patch2 the list stops after patch1, so patch3 is never reached.
             return Numbers(history(History({0, 1, 3})));
         },
         "0,1"},
        {"keys of a section",
         [&] {
             // A section name in capitals is still found, and every key is read.
             const PatchHistoryEntry e = history("[PATCH0]\nPublicDate=20071231\nDelOldFile=1\n"
                                                 "Table_GoFile_AddCount=250\nTable_Player_AddCount=4\n"
                                                 "PatchFileSize=300\n[patch1]\nPublicDate=20080101\n")
                                             .Entries.at(0);
             return std::to_string(e.PublicDate) + " " + std::to_string(e.DelOldFile) + " " +
                    std::to_string(e.Table_GoFile_AddCount) + " " + std::to_string(e.Table_Player_AddCount) + " " +
                    std::to_string(e.PatchFileSize);
         },
         "20071231 1 250 4 300"},
        {"a date of 0 ends the list", [&] { return Numbers(history(History({0}) + "[patch1]\nPublicDate=0\n")); }, "0"},
        {"no history file",
         [&] {
             CPatchHistory list;
             list.Entries.push_back(PatchHistoryEntry());
             list.Load(root / "missing.ini");
             return Numbers(list);
         },
         ""},
        {"local up to 7, remote 0 to 9",
         [&] {
             // Only the remote numbers above the last local one, 7, count as newer.
             return newer({0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
         },
         "8,9"},
        {"no local patch",
         [&] {
             // With no local entry the bound is -1, so patch0 counts as newer.
             return newer({}, {0, 1, 2});
         },
         "0,1,2"},
        {"nothing newer",
         [&] {
             return newer({0, 1, 2}, {0, 1, 2});
         },
         ""},
        {"LangType 10002", [&] { return language("[OPTION]\r\nLangType=10002\r\n"); }, paths("GoMDB_Big5")},
        {"LangType 10001", [&] { return language("[OPTION]\r\nLangType=10001\r\n"); }, paths("GoMDB")},
        {"LangType 10003", [&] { return language("[Option]\r\nLangType=10003\r\n"); }, paths("GoMDB_English")},
        {"no LangType", [&] { return language("[OPTION]\r\nOther=1\r\n"); }, paths("GoMDB")},
        {"no GoMDB.ini", [&] { return language(nullptr); }, paths("GoMDB")},
    };
    // The cases run in order while the folder override stays set.
    for (const auto& c : cases)
        EXPECT_EQ(c.run(), c.expected) << c.what;
    // Removes the override, so later tests read the real program folder.
    platform::OverrideProgramFolder(std::string());
}

} // namespace
