/*
 * Tests staging. A table of SGF date texts checks GoFileDateOfDt, and a hand-made record checks
 * the one-line GoFile fields. StagedLibraryTest stages the packaged professional records once per
 * suite into a test folder. Its tests check each game file and row against its source, every
 * library query against lists made by an independent script, every library statement for errors,
 * and that staging again leaves files and tables byte for byte as they were. The suite is skipped
 * when the 596 records are not installed.
 */
#include "study/data/library/game_library_staging.h"

#include "study/data/base/log_file.h"
#include "study/data/base/test_folder.h"
#include "study/data/base/text_utils.h"
#include "study/data/library/custom_marks.h"
#include "study/data/library/database_fixture.h"
#include "study/data/library/game_library.h"
#include "study/data/library/odbc_database.h"
#include "study/data/record/game_record.h"
#include "study/data/record/sgf_game_record.h"
#include "tests/support/packaged_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

namespace {

// The list's order decides the IDs: the n-th path becomes game n.
std::vector<std::string> GobanFiles()
{
    return test_support::PackagedRecords();
}

// IDs in the list's order, so comparing against expected IDs also checks the order of the rows.
std::vector<int> Ids(const CGoFileRowList& rows)
{
    std::vector<int> ids;
    for (const auto& row : rows.Rows())
        ids.push_back(row->ID);
    return ids;
}

// Comma-separated IDs; an empty text gives an empty list, which stands for a query that finds no
// game.
std::vector<int> ParseIds(const std::string& text)
{
    std::vector<int> ids;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        ids.push_back(std::stoi(item));
    return ids;
}

// Empty fields are kept: "a\t\tb" gives three fields, and a line with no tab gives one.
std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

// The script's escapes undone: \\ \t \r \n.
std::string Unescaped(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash that ends the text is kept as it is. An unknown escape yields its second
        // character, so "\\\\" gives one backslash.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 't' ? '\t' : c == 'r' ? '\r' : c == 'n' ? '\n' : c;
    }
    return out;
}

// The SGG bytes of a record in memory, sized by GetSggSize, so two records can be compared byte
// for byte.
std::string Image(const CGameRecord& record)
{
    std::string bytes(static_cast<std::size_t>(record.GetSggSize()), '\0');
    CMemWriter writer;
    writer.Attach(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_TRUE(record.WriteSggToMemory(writer, 0));
    return bytes;
}

// Paths are sorted, so directory iteration order does not matter. Each path is listed before its
// contents, so a file that is added, renamed or changed alters the result.
std::string FolderBytes(const std::string& folder)
{
    std::string all;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        all += file.string() + "\n";
        if (std::filesystem::is_regular_file(file)) {
            std::ifstream in(file, std::ios::binary);
            all.append(std::istreambuf_iterator<char>(in), {});
        }
    }
    return all;
}

// Every value of both tables, read straight through SQLite.
std::string TableDump(const std::string& path)
{
    const std::pair<const char*, std::vector<const char*>> tables[] = {
        {"GoFile",
         {"ID", "LangType", "AppType", "Event", "Name", "GameDate", "Site", "Black", "BlackRank", "White", "WhiteRank",
          "Result", "ResultType", "TotalCount", "LastBoardKey", "GameMediaType", "ExpositType"}},
        {"Player", {"ID", "Name", "Sex", "Nation", "Rank", "Birthday", "Information"}},
    };
    std::string dump;
    for (const auto& [table, columns] : tables) {
        std::string row;
        for (const char* column : columns)
            row += std::string(row.empty() ? "" : " || ',' || ") + "quote(" + column + ")";
        dump += SqliteValue(path, "SELECT group_concat(r, char(10)) FROM (SELECT " + row + " AS r FROM " + table +
                                      " ORDER BY ID)");
        dump += "\n";
    }
    return dump;
}

// The Debian professional games staged once for the whole suite, as staging does it.
class StagedLibraryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // When the installed list is not exactly 596 files, folder stays null and every test's
        // SetUp skips.
        files = new std::vector<std::string>(GobanFiles());
        if (files->size() != 596)
            return;
        folder = new TestFolder();
        theLogFile.SetPath(*folder / "log.txt");
        ASSERT_TRUE(std::filesystem::create_directories(*folder / "bin"));
        // go.mdb is created empty from the schema under bin, where GoMdb looks for it.
        ASSERT_TRUE(CreateDatabaseFromSchema(GoMdb(), "go_mdb.sql"));
        // Staging runs once for the whole suite. Its count is checked in each SetUp, so a failed
        // staging fails every test rather than only the first.
        stagedOnce = Stage();
    }
    static void TearDownTestSuite()
    {
        // The log path is reset before the folder holding the log file is deleted.
        theLogFile.SetPath(std::string());
        delete folder;
        delete files;
        folder = nullptr;
        files = nullptr;
    }
    static std::string GoMdb() { return *folder / "bin/go.mdb"; }
    static int Stage()
    {
        // Staging uses its own connection and a library with no read-only connection, as staging
        // writes only.
        CDatabase db;
        EXPECT_EQ(MdbOpen(GoMdb(), db), 1) << db.GetLastError();
        CGameLibrary library(&db);
        library.SetDataRoot(folder->Path());
        std::string error;
        const int count = StageGameLibrary(library, db, *files, error);
        EXPECT_EQ(error, "");
        return count;
    }

    // Each test gets fresh write and read-only connections and a library bound to both, over the
    // shared staged folder.
    void SetUp() override
    {
        if (!folder)
            GTEST_SKIP() << "the 596 games of goban-original-games are not installed";
        ASSERT_EQ(stagedOnce, 596);
        ASSERT_EQ(MdbOpen(GoMdb(), db), 1) << db.GetLastError();
        ASSERT_EQ(MdbOpenReadOnly(GoMdb(), readOnly), 1) << readOnly.GetLastError();
        library.SetDatabase(&db);
        library.SetReadOnlyDatabase(&readOnly);
        library.SetDataRoot(folder->Path());
    }

    static inline TestFolder* folder = nullptr;
    static inline std::vector<std::string>* files = nullptr;
    static inline int stagedOnce = -1;
    CDatabase db;
    CDatabase readOnly;
    CGameLibrary library;
};

TEST(GoFileDateTest, DatesOfSgfDateTexts)
{
    // Well-formed prefixes with trailing text are accepted. Wrong part lengths, a leading blank,
    // other separators or missing parts give empty.
    const struct {
        const char* dt;
        const char* date;
    } cases[] = {
        {"1945-07-23", "1945-07-23"},
        {"1945-07-23..25", "1945-07-23"},
        {"1962-7-3", "1962-07-03"},
        {"1985-12-1,2", "1985-12-01"},
        {"2001-01-01 (Tokyo)", "2001-01-01"},
        {"1985-1-123", ""},
        {"1985-123-1", ""},
        {"19850-01-01", ""},
        {"985-01-01", ""},
        {"1985-01", ""},
        {"1985-01-", ""},
        {"1985", ""},
        {"", ""},
        {" 1985-01-01", ""},
        {"1985/01/01", ""},
        {"Showa 20", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GoFileDateOfDt(c.dt), c.date) << c.dt;
}

TEST(GoFileRowTest, SingleLineFieldsGetOneSpaceForEachRunOfLineBreaksAndBlanks)
{
    // Header texts broken over lines, as some packaged records have them.
    const auto root = CSgfFile().ReadFromBytes("(;EV[Honinbo\r\nleague]GN[Game\n\n 2]PC[Uji. Kyoto \r\nPref.]"
                                               "PB[Hashimoto \r\nUtaro]BR[7 \r\ndan]PW[Iwamoto  Kaoru]WR[ 8\tdan]"
                                               "RE[W+R]C[first\r\nline];B[pd])");
    ASSERT_TRUE(root);
    CGameRecord record;
    ASSERT_TRUE(GameRecordFromSgfTree(*root, record));
    CGoFileRow row;
    GoFileRowOfRecord(record, row);
    const struct {
        const char* name;
        const std::string& row;
        const char* expected;
    } fields[] = {
        {"event", row.Event, "Honinbo league"},  {"name", row.Name, "Game 2"},
        {"site", row.Site, "Uji. Kyoto Pref."},  {"black", row.Black, "Hashimoto Utaro"},
        {"black rank", row.BlackRank, "7 dan"},  {"white", row.White, "Iwamoto Kaoru"},
        {"white rank", row.WhiteRank, " 8 dan"}, {"result", row.Result, "W+R"},
    };
    for (const auto& field : fields)
        EXPECT_EQ(field.row, field.expected) << field.name;
    // "W+R" gives ResultType 2.
    EXPECT_EQ(row.ResultType, 2);
    // The game file keeps the record's own text.
    EXPECT_EQ(record.Info.Black, "Hashimoto \nUtaro");
    EXPECT_EQ(record.Nodes.At(0)->Comments.at(0).Text, "first\nline");
}

TEST_F(StagedLibraryTest, EveryGameEqualsItsSourceRecord)
{
    // 596 games by 47 distinct player names, with IDs 1 to 596 and no gaps.
    EXPECT_EQ(SqliteValue(GoMdb(), "SELECT count(*) FROM GoFile"), "596");
    EXPECT_EQ(SqliteValue(GoMdb(), "SELECT count(*) FROM Player"), "47");
    EXPECT_EQ(SqliteValue(GoMdb(), "SELECT min(ID) || '-' || max(ID) FROM GoFile"), "1-596");
    for (int id = 1; id <= 596; ++id) {
        const std::string& source = (*files)[static_cast<std::size_t>(id - 1)];
        char name[32];
        // Game files sit under GoFile/0 named by the eight-digit zero-padded ID, e.g.
        // 00000007.sgg.
        std::snprintf(name, sizeof name, "GoFile/0/%08d.sgg", id);
        CGameRecord staged;
        ASSERT_TRUE(staged.LoadSgg(*folder / name)) << name;
        CGameRecord original;
        ASSERT_TRUE(LoadSgfGameRecord(source, original)) << source;
        EXPECT_EQ(staged.Info.ID, id);
        // The source gets the staged ID, so the images differ only if the game content does.
        original.Info.ID = id;
        EXPECT_EQ(Image(staged), Image(original)) << source;

        CGoFileRow row;
        ASSERT_EQ(library.ReadGoFileRow(id, row), 1);
        // A name with a line break is changed by SingleLine, so only unbroken names must match
        // exactly.
        if (original.Info.Black.find_first_of("\r\n") == std::string::npos)
            EXPECT_EQ(row.Black, original.Info.Black);
        EXPECT_EQ(row.TotalCount, original.Info.TotalCount);
        EXPECT_EQ(row.ExpositType, CommentaryLevel(original.Nodes));
        EXPECT_EQ(row.LastBoardKey, -1);
        EXPECT_EQ(row.GameDate, GoFileDateOfDt(original.Info.GameDate));
    }
    // No game file exists past the last ID.
    EXPECT_FALSE(std::filesystem::exists(*folder / "GoFile/0/00000597.sgg"));
    // Three records break a player, rank or site over lines; their rows hold one line each.
    std::string broken;
    for (const char* column : {"Event", "Name", "Site", "Black", "BlackRank", "White", "WhiteRank", "Result"})
        broken += std::string(broken.empty() ? "" : " OR ") + "instr(" + column + ", char(10)) OR instr(" + column +
                  ", char(13))";
    EXPECT_EQ(SqliteValue(GoMdb(), "SELECT count(*) FROM GoFile WHERE " + broken), "0");
    EXPECT_EQ(SqliteValue(GoMdb(), "SELECT Black || '/' || WhiteRank FROM GoFile WHERE Site='Uji. Kyoto Pref.'"),
              "Hashimoto Utaro/7 dan");
}

TEST_F(StagedLibraryTest, QueriesAgreeWithTheSgfHeaders)
{
    // The headers as an independent reader sees them.
    const std::string script =
        (std::filesystem::path(__FILE__).parent_path() / "testdata" / "staged_library_lists.py").string();
    // The script writes tab-separated lines: a kind, its query fields, and the expected IDs joined
    // by commas.
    const std::string output = *folder / "lists.txt";
    const std::optional<int> exitCode = test_support::RunScriptOnPackagedRecords(script, output);
    if (!exitCode)
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_EQ(*exitCode, 0);
    std::ifstream in(output);

    int players = 0;
    int events = 0;
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = SplitTabs(line);
        CGoFileRowList rows;
        if (f[0] == "player") {
            ASSERT_EQ(f.size(), 5u) << line;
            const std::vector<int> expected = ParseIds(f[4]);
            // QueryRows gives 1 when rows came back, 0 for an empty expected list.
            EXPECT_EQ(library.QueryRows(GameQuery::ByPlayer(std::stoi(f[1]), std::stoi(f[2]), Unescaped(f[3])), rows),
                      expected.empty() ? 0 : 1);
            EXPECT_EQ(Ids(rows), expected) << line;
            ++players;
        } else if (f[0] == "event") {
            ASSERT_EQ(f.size(), 3u) << line;
            library.QueryRows(GameQuery::ByEvent(Unescaped(f[1])), rows);
            EXPECT_EQ(Ids(rows), ParseIds(f[2])) << line;
            ++events;
        } else if (f[0] == "dated") {
            // "1985-01-02" becomes 19850102, the yyyymmdd form of a date query.
            auto number = [](std::string date) {
                date.erase(std::remove(date.begin(), date.end(), '-'), date.end());
                return std::stoi(date);
            };
            library.QueryRows(GameQuery::ByDate(1, number(f[1]), number(f[2])), rows);
            // Games of one day may come in any order; the days come newest first.
            std::vector<int> ids = Ids(rows);
            std::vector<int> expected = ParseIds(f[3]);
            // GameDate must not increase from row to row. Both ID lists are then sorted, as the
            // order of games within one day is not fixed.
            for (int i = 1; i < rows.GetCount(); ++i)
                EXPECT_GE(rows.GetAt(i - 1)->GameDate, rows.GetAt(i)->GameDate);
            std::sort(ids.begin(), ids.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(ids, expected) << line;
        } else if (f[0] == "undated") {
            library.QueryRows(GameQuery::ByDate(2, 0, 0), rows);
            EXPECT_EQ(Ids(rows), ParseIds(f[1]));
        }
    }
    // 47 players, each with 3 sides times 5 result filters, give 15 lines each.
    EXPECT_EQ(players, 47 * 15);
    std::vector<std::string> eventList;
    // One event line per distinct event listed by the library.
    EXPECT_EQ(events, library.ListEvents(eventList));

    // The figures a player of these games knows.
    const struct {
        GameQuery query;
        std::size_t count;
    } figures[] = {
        {GameQuery::ByPlayer(0, 0, "Cho Chikun"), 125},
        {GameQuery::ByPlayer(1, 0, "Cho Chikun"), 59},
        {GameQuery::ByPlayer(2, 0, "Cho Chikun"), 66},
        {GameQuery::ByPlayer(0, 1, "Cho Chikun"), 79},
        {GameQuery::ByPlayer(0, 3, "Cho Chikun"), 44},
        {GameQuery::ByPlayer(0, 2, "Cho Chikun"), 1},
        {GameQuery::ByPlayer(0, 4, "Cho Chikun"), 1},
        {GameQuery::ByPlayer(0, 0, "cho chikun"), 125},
        {GameQuery::ByEvent("1st Meijin 1962 league"), 10},
        {GameQuery::ByDate(1, 19850101, 19851231), 16},
        {GameQuery::ByDate(2, 0, 0), 195},
    };
    for (const auto& figure : figures) {
        CGoFileRowList rows;
        library.QueryRows(figure.query, rows);
        // For player queries the name begins at offset 8, after the side and result integers.
        EXPECT_EQ(rows.Rows().size(), figure.count) << figure.query.Kind << " " << figure.query.TextAt(8, 255);
    }
}

TEST_F(StagedLibraryTest, EveryStatementRunsWithoutAnError)
{
    // The statements write, so they run on a copy of go.mdb and a scratch data root, leaving the
    // shared staged library to the other tests.
    TestFolder scratch;
    const std::string copy = scratch / "go.mdb";
    ASSERT_TRUE(std::filesystem::copy_file(GoMdb(), copy));
    ASSERT_EQ(MdbOpen(copy, db), 1);
    ASSERT_EQ(MdbOpenReadOnly(copy, readOnly), 1);
    library.SetDataRoot(scratch.Path());
    ASSERT_TRUE(std::filesystem::create_directories(scratch / "block/g"));
    // A block is either an SQL file or a list of IDs, one per line. The SQL file finds IDs 1 to 3
    // (3 rows) and the list names 3 and 2 (2 rows).
    scratch.Put("block/g/b.Sql", "SELECT * FROM GoFile WHERE ID<4 ORDER BY ID");
    scratch.Put("block/g/b.txt", "3\n2\n");
    CGoCustom marks;
    library.SetCustomTable(&marks);

    std::vector<std::pair<std::string, std::function<bool()>>> statements;
    // Cho Chikun's games by side (either, black, white) and result filter (all, won, draw, lost, unknown).
    const int choGames[3][5] = {{125, 79, 1, 44, 1}, {59, 38, 1, 20, 0}, {66, 41, 0, 24, 1}};
    for (int side : {0, 1, 2}) {
        for (int filter = 0; filter <= 4; ++filter) {
            statements.push_back({"player " + std::to_string(side) + "/" + std::to_string(filter), [=, this] {
                                      CGoFileRowList rows;
                                      library.QueryRows(GameQuery::ByPlayer(side, filter, "Cho Chikun"), rows);
                                      return rows.GetCount() == choGames[side][filter];
                                  }});
        }
    }
    auto count = [this](const GameQuery& query) {
        CGoFileRowList rows;
        library.QueryRows(query, rows);
        return rows.GetCount();
    };
    statements.insert(
        statements.end(),
        {
            {"recent", [&] { return count(GameQuery::ByDate(0, 0, 0)) == 0; }},
            {"range", [&] { return count(GameQuery::ByDate(1, 19000101, 20301231)) == 401; }},
            {"undated", [&] { return count(GameQuery::ByDate(2, 0, 0)) == 195; }},
            {"event", [&] { return count(GameQuery::ByEvent("1st Meijin 1962 league")) == 10; }},
            {"block sql", [&] { return count(GameQuery::ByBlock("g", "b.Sql")) == 3; }},
            {"block list", [&] { return count(GameQuery::ByBlock("g", "b.txt")) == 2; }},
            {"user sql", [&] { return count(GameQuery::BySql("SELECT * FROM GoFile WHERE TotalCount>300")) > 0; }},
            {"all rows",
             [&] {
                 CGoFileRowList table;
                 library.LoadAllRows(table);
                 // The table reports 596 rows but a size of 597.
                 return table.GetCount() == 596 && table.GetSize() == 597;
             }},
            {"read row",
             [&] {
                 CGoFileRow row;
                 return library.ReadGoFileRow(596, row) == 1 && row.ID == 596;
             }},
            {"write row",
             [&] {
                 CGoFileRow row;
                 library.ReadGoFileRow(7, row);
                 // The apostrophe checks that the written statement carries a quote intact, and
                 // that the row read back equals the row written.
                 row.Name = "it's";
                 CGoFileRow back;
                 return library.WriteGoFileRow(row) == 1 && library.ReadGoFileRow(7, back) == 1 && back == row;
             }},
            {"ids",
             [&] {
                 std::vector<int> ids;
                 // All 596 games come back for app type -1 and for 1, and none for 2.
                 return library.ListGameIds(-1, ids) == 596 && library.ListGameIds(1, ids) == 596 &&
                        library.ListGameIds(2, ids) == 0;
             }},
            {"events",
             [&] {
                 std::vector<std::string> events;
                 return library.ListEvents(events) > 1;
             }},
            {"nations",
             [&] {
                 std::vector<std::string> nations;
                 // Staging writes no nation for any player, and the list comes back with one
                 // entry.
                 return library.ListNations(nations) == 1;
             }},
            {"read player",
             [&] {
                 PlayerRecord player;
                 return library.ReadPlayerRow(1, player) == 1 && player.Name[0] != 0;
             }},
            {"write player",
             [&] {
                 PlayerRecord player;
                 library.ReadPlayerRow(2, player);
                 CopyTextBounded(player.Nation, sizeof player.Nation, "Japan");
                 PlayerRecord back;
                 return library.WritePlayerRow(player) == 1 && library.ReadPlayerRow(2, back) == 1 &&
                        std::string(back.Nation) == "Japan";
             }},
            {"players",
             [&] {
                 std::vector<PlayerRecord> players;
                 return library.QueryPlayers("SELECT * FROM Player ORDER BY Name", 'C', players) == 1 &&
                        !players.empty();
             }},
            {"statistics",
             [&] {
                 StatAnlyRecord record;
                 record.ID = 3;
                 record.Winper = 12.5f;
                 return library.ClearGfpStatAnly() == 1 && library.ClearGlpStatAnly() == 1 &&
                        library.InsertGfpStatAnly(record) == 1 && library.InsertGlpStatAnly(record) == 1;
             }},
        });
    // Each statement must give its expected result and leave no error on either connection.
    for (const auto& [name, run] : statements) {
        EXPECT_TRUE(run()) << name;
        EXPECT_EQ(db.GetLastError(), "") << name;
        EXPECT_EQ(readOnly.GetLastError(), "") << name;
    }
}

TEST_F(StagedLibraryTest, StagingAgainChangesNothing)
{
    // The game files and both tables are snapshotted before staging again.
    const std::string games = FolderBytes(*folder / "GoFile");
    const std::string tables = TableDump(GoMdb());
    // The test's connections are closed first, so staging's connection is the only one open on
    // go.mdb.
    db.Close();
    readOnly.Close();
    EXPECT_EQ(Stage(), 596);
    EXPECT_EQ(FolderBytes(*folder / "GoFile"), games);
    EXPECT_EQ(TableDump(GoMdb()), tables);
}

} // namespace
