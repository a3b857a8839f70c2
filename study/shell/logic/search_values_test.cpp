/*
 * Tests the search values: date and player records built from page inputs, the byte-wise record
 * comparison, player statements, and their results against both a small built database and the
 * staged go.mdb. It also runs the SQL sample in each language and checks the id export. The
 * fixture builds go.mdb from the schema with five players, two of them with quotes in a name or
 * nation, and opens it through MdbOpen. The staged tests need scripts/stage to have run.
 */
#include "study/shell/logic/search_values.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "study/data/app/staged_tree_test_support.h"
#include "study/data/base/log_file.h"
#include "study/data/base/test_folder.h"
#include "study/data/base/text_utils.h"
#include "study/data/library/database_fixture.h"
#include "study/data/library/odbc_database.h"

namespace fs = std::filesystem;

namespace {

// The list display settings shared by every list in these tests.
const ListDisplay kGb{1, false};

// Gives the names in display order: RowAt maps each display position to a row index, and Row reads
// that row.
std::vector<std::string> Names(const CPlayerRows& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.RowCount(); ++i)
        names.emplace_back(list.Row(list.RowAt(i)).Name);
    return names;
}

// The staged tree's go.mdb (the CTest fixture runs scripts/stage before these tests).
std::string StagedGoMdb()
{
    return (study_test::StagedBin() / "go.mdb").string();
}

} // namespace

TEST(SearchValues, DateRangesWithoutAnEndAndModesThatKeepTheDates)
{
    // The earlier date-range record that the page's edits are compared against.
    const GameQuery record = GameQuery::ByDate(1, 20040101, 20061231);
    struct Case {
        const wchar_t* from;
        const wchar_t* to;
        int storedFrom;
        int storedTo;
    };
    // Range-mode cases: an empty, 0 or negative to-date gives kOpenEndDate; a from-date with a
    // leading space still reads as its number; an empty from-date gives 0.
    const Case cases[] = {
        {L"20070101", L"", 20070101, kOpenEndDate},
        {L"20070101", L"0", 20070101, kOpenEndDate},
        {L"20070101", L"-3", 20070101, kOpenEndDate},
        {L" 19990101", L"20071231", 19990101, 20071231},
        {L"", L"20071231", 0, 20071231},
    };
    for (const Case& c : cases) {
        const GameQuery query = DateQueryValues(record, 1, c.from, c.to);
        EXPECT_TRUE(SameQuery(query, GameQuery::ByDate(1, c.storedFrom, c.storedTo))) << c.to;
    }

    // Unchanged values give the same record: no new query. Only the mode changed: a new one.
    EXPECT_TRUE(SameQuery(DateQueryValues(record, 1, L"20040101", L"20061231"), record));
    // Mode 0 ignores the edits, so invalid text changes nothing; the new record has 0 at offset 0
    // and keeps the dates at 4 and 8.
    const GameQuery newest = DateQueryValues(record, 0, L"garbage", L"");
    EXPECT_FALSE(SameQuery(newest, record));
    EXPECT_EQ(newest.IntAt(0), 0);
    EXPECT_EQ(newest.IntAt(4), 20040101);
    EXPECT_EQ(newest.IntAt(8), 20061231);
    // Running mode 0 again from the new record gives the same record, so no new query follows.
    EXPECT_TRUE(SameQuery(DateQueryValues(newest, 0, L"1", L"2"), newest));

    // From another kind, the dates are not carried over from the other layout.
    const GameQuery fromPlayer = DateQueryValues(GameQuery::ByPlayer(1, 3, "Cho"), 2, L"", L"");
    // The player record's bytes at 4 and 8 are not read as dates; the result holds 0 and 0.
    EXPECT_TRUE(SameQuery(fromPlayer, GameQuery::ByDate(2, 0, 0)));
}

TEST(SearchValues, ComparisonSeesEveryByteOfTheTextFields)
{
    GameQuery a = GameQuery::ByEvent("Kisei");
    GameQuery b = a;
    EXPECT_TRUE(SameQuery(a, b));
    b.Body[GameQuery::kBodySize - 1] = 1; // past the text's zero
    EXPECT_FALSE(SameQuery(a, b));
    b = a;
    // A different Kind alone also makes two records differ.
    b.Kind = 5;
    EXPECT_FALSE(SameQuery(a, b));
}

TEST(SearchValues, PlayerPageKeepsTheRecordsNameWithoutAChoice)
{
    PlayerRecord chosen;
    CopyTextBounded(chosen.Name, sizeof chosen.Name, "Go Seigen");
    const GameQuery record = GameQuery::ByPlayer(0, 0, "Cho Chikun");
    // A chosen player replaces the record's name, while side and result filter always come from
    // the arguments. With nullptr the record's name stays, and an SQL record gives an empty name.
    EXPECT_TRUE(SameQuery(PlayerQueryValues(record, &chosen, 1, 3), GameQuery::ByPlayer(1, 3, "Go Seigen")));
    EXPECT_TRUE(SameQuery(PlayerQueryValues(record, nullptr, 2, 1), GameQuery::ByPlayer(2, 1, "Cho Chikun")));
    EXPECT_TRUE(SameQuery(PlayerQueryValues(GameQuery::BySql("x"), nullptr, 0, 0), GameQuery::ByPlayer(0, 0, "")));
}

TEST(PlayerQuery, StatementsBySexAndNation)
{
    struct Case {
        int sex;
        const char* nation;
        const char* sql;
    };
    // The cases are: both filters with a quote doubled; "all" and empty nations; a sex alone; a
    // nation of non-ASCII bytes whose quote is still doubled; and sex row 9, which falls back to
    // no sex filter.
    const Case cases[] = {
        {1, "O'X", "SELECT * FROM Player WHERE Sex='Man' and Nation='O''X' ORDER BY Name"},
        {0, "all", "SELECT * FROM Player ORDER BY Name"},
        {0, "", "SELECT * FROM Player ORDER BY Name"},
        {3, "all", "SELECT * FROM Player WHERE Sex='Computer' ORDER BY Name"},
        {2, "", "SELECT * FROM Player WHERE Sex='Woman' ORDER BY Name"},
        {0, "\xD6\xD0'", "SELECT * FROM Player WHERE Nation='\xD6\xD0''' ORDER BY Name"},
        {9, "Japan", "SELECT * FROM Player WHERE Nation='Japan' ORDER BY Name"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerQuerySql(c.sex, c.nation), c.sql) << c.sex << " " << c.nation;
}

class PlayerQueryLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        theLogFile.SetPath(folder / "log.txt");
        // Each test gets a fresh go.mdb in its own folder, made from the schema and filled through
        // RunSqlite before MdbOpen opens it.
        ASSERT_TRUE(CreateDatabaseFromSchema(folder / "go.mdb", "go_mdb.sql"));
        // Quotes are doubled inside the SQL literals, so one name and two nations hold a single
        // quote; one name is all lower case, to test how the letter bar matches case.
        ASSERT_TRUE(RunSqlite(folder / "go.mdb", "INSERT INTO Player(ID, Name, Sex, Nation) VALUES"
                                                 "(1,'Cho Chikun','Man','Korea'),"
                                                 "(2,'O''Meien','Man','O''X'),"
                                                 "(3,'Rui Naiwei','Woman','China'),"
                                                 "(4,'cho hunhyun','Man','Korea'),"
                                                 "(5,'Chen Yaoye','Man','O''X');"));
        ASSERT_EQ(MdbOpen(folder / "go.mdb", db), 1) << db.GetLastError();
        library.SetDatabase(&db);
    }
    // Clears the log path that SetUp pointed into the test folder.
    void TearDown() override { theLogFile.SetPath(std::string()); }

    TestFolder folder;
    CDatabase db;
    CGameLibrary library;
};

TEST_F(PlayerQueryLibrary, QuotesSexAndLetterPickTheRowsInNameOrder)
{
    CPlayerRows list(kGb);
    // The list's order is set once, before any query, and every RunPlayerQuery call below keeps
    // it.
    list.ColumnClick(1); // the list's own order wins over the statement's
    list.ColumnClick(1);
    struct Case {
        int sex;
        const char* nation;
        char letter;
        std::vector<std::string> names;
    };
    // Names are expected in the list's order, where the upper-case names sort before the
    // lower-case one. Letter 'C' also picks the lower-case name, and sex row 3 finds nobody.
    const Case cases[] = {
        {1, "O'X", 0, {"Chen Yaoye", "O'Meien"}},
        {0, "all", 'C', {"Chen Yaoye", "Cho Chikun", "cho hunhyun"}},
        {2, "", 0, {"Rui Naiwei"}},
        {0, "", 0, {"Chen Yaoye", "Cho Chikun", "O'Meien", "Rui Naiwei", "cho hunhyun"}},
        {3, "", 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunPlayerQuery(library, c.sex, c.nation, c.letter, list), static_cast<int>(c.names.size()));
        EXPECT_EQ(Names(list), c.names) << c.sex << " " << c.nation << " " << c.letter;
    }
    // None of the queries left an error on the connection.
    EXPECT_EQ(db.GetLastError(), "");
}

TEST(PlayerQueryStaged, EveryPlayerOrThoseOfOneInitial)
{
    ASSERT_TRUE(fs::exists(StagedGoMdb())) << "run scripts/stage first";
    CDatabase db;
    ASSERT_EQ(MdbOpenReadOnly(StagedGoMdb(), db), 1) << db.GetLastError();
    CGameLibrary library;
    library.SetDatabase(&db);
    CPlayerRows list(kGb);
    // With no filters and no letter, the list holds every Player row, counted by SQLite on the
    // same file.
    EXPECT_EQ(RunPlayerQuery(library, 0, "all", 0, list),
              std::stoi(SqliteValue(StagedGoMdb(), "SELECT count(*) FROM Player")));
    RunPlayerQuery(library, 0, "", 'C', list);
    ASSERT_GT(list.RowCount(), 0);
    // Letter 'C' must pick exactly the rows whose first character is C in either case, as the
    // upper(substr(...)) count finds them; NameInitial then checks each listed name.
    EXPECT_EQ(list.RowCount(),
              std::stoi(SqliteValue(StagedGoMdb(), "SELECT count(*) FROM Player WHERE upper(substr(Name,1,1))='C'")));
    for (const std::string& name : Names(list))
        EXPECT_EQ(NameInitial(name), 'C') << name;
}

TEST(SampleSql, FindsGamesInEveryLanguage)
{
    ASSERT_TRUE(fs::exists(StagedGoMdb())) << "run scripts/stage first";
    // The wide sample is narrowed to single bytes, with every character from 0x80 up replaced by
    // '?', before SQLite runs it inside a count.
    for (int language : {0, 1, 2}) {
        const std::wstring sql = SampleSql(language);
        std::string bytes;
        for (wchar_t c : sql)
            bytes += c < 0x80 ? static_cast<char>(c) : '?';
        // The Chinese names find nothing here; the English ones must.
        EXPECT_NE(SqliteValue(StagedGoMdb(), "SELECT count(*) FROM (" + bytes + ")"), "0") << language;
    }
    // The wide samples for languages 1 and 2 still hold the name in their own script.
    EXPECT_NE(SampleSql(1).find(L"赵治勋"), std::wstring::npos);
    EXPECT_NE(SampleSql(2).find(L"趙治勳"), std::wstring::npos);
}

TEST(Export, IdsInDisplayOrderOrAnEmptyFileAndNothingOverAFolder)
{
    TestFolder folder;
    CGoFileRowList rows;
    // Events come from id % 3, so 5 gets 'c', 6 gets 'a' and 4 gets 'b'; sorting by event shows
    // the ids as 6, 4, 5.
    for (int id : {5, 6, 4}) {
        auto row = std::make_unique<CGoFileRow>();
        row->ID = id;
        row->Event = std::string(1, static_cast<char>('a' + id % 3));
        rows.Add(std::move(row));
    }
    CGameRows list(kGb);
    list.SetRows(rows);
    list.ColumnClick(1); // events: 5 "c", 6 "a", 4 "b"
    ASSERT_TRUE(ExportGameIds(list, folder / "ids.txt"));
    EXPECT_EQ(folder.Get("ids.txt"), "6\n4\n5\n");

    // An empty list still writes, replacing the old file with an empty one.
    CGameRows empty(kGb);
    folder.Put("empty.txt", "old");
    ASSERT_TRUE(ExportGameIds(empty, folder / "empty.txt"));
    EXPECT_TRUE(fs::exists(folder / "empty.txt"));
    EXPECT_EQ(fs::file_size(folder / "empty.txt"), 0u);

    // A path that names a folder cannot be written: the export returns false and leaves the folder
    // and its file as they were.
    fs::create_directory(folder / "a folder");
    folder.Put("a folder/kept.txt", "kept");
    EXPECT_FALSE(ExportGameIds(list, folder / "a folder"));
    EXPECT_TRUE(fs::is_directory(folder / "a folder"));
    EXPECT_EQ(folder.Get("a folder/kept.txt"), "kept");
}
