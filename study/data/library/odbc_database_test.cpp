/*
 * Tests the ODBC wrapper against a database created from the shipped schema in a per-test folder
 * and opened writable in SetUp. The tests drive the free functions and compare results with values
 * read straight from the file through SqliteValue. They cover opens that must create no file,
 * paths refused for connection-string characters, and every free function on a closed database, a
 * failed query or an empty result. They also cover the dialect step for Access forms, a read-only
 * connection refusing writes, recordsets whose database closes or dies, and number reading and
 * formatting that ignore the locale.
 */
#include "study/data/library/odbc_database.h"

#include "study/data/base/log_file.h"
#include "study/data/base/test_folder.h"
#include "study/data/library/database_fixture.h"
#include "tests/support/comma_locale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

// A go.mdb made from the shipped schema, with three games of Cho Chikun and two others.
class OdbcDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log goes into the test folder so that SelectList's failure line can be read back
        // from log.txt.
        theLogFile.SetPath(folder / "log.txt");
        path = folder / "go.mdb";
        ASSERT_TRUE(CreateDatabaseFromSchema(path, "go_mdb.sql"));
        // GoFile gets IDs 1 to 5. Nums starts empty and has a column, Unset, that no test fills.
        ASSERT_TRUE(RunSqlite(path, "INSERT INTO GoFile(ID, Black, White, Event, ResultType) VALUES"
                                    "(1,'Cho Chikun','Kobayashi Koichi','Kisei',1),"
                                    "(2,'Takemiya Masaki','Cho Chikun','Honinbo',2),"
                                    "(3,'Cho Chikun','Otake Hideo','Meijin',0),"
                                    "(4,'Sakata Eio','Go Seigen','',-1),"
                                    "(5,'Cho Chikun','Rin Kaiho','Judan',1);"
                                    "CREATE TABLE Nums (ID INTEGER, Value INTEGER, Unset INTEGER, Txt TEXT);"));
        // The fixture's connection is writable, and every test starts with it open.
        ASSERT_EQ(MdbOpen(path, db), 1) << db.GetLastError();
    }
    // Clearing the path keeps later tests from writing into this test's folder.
    void TearDown() override { theLogFile.SetPath(std::string()); }

    int Count(const std::string& sql)
    {
        // The first value of the list, or -1 when the list is empty.
        std::vector<int> values;
        EXPECT_EQ(SqlSelectIntList(db, sql, values), 1);
        return values.empty() ? -1 : values[0];
    }

    TestFolder folder;
    std::string path;
    CDatabase db;
};

TEST_F(OdbcDatabaseTest, OpenNeverCreatesADatabase)
{
    const std::string missing = folder / "missing.mdb";
    CDatabase other;
    // The message must be set even though no file exists to report on.
    EXPECT_EQ(MdbOpen(missing, other), 0);
    EXPECT_FALSE(other.IsOpen());
    EXPECT_FALSE(other.GetLastError().empty());
    // After both the writable and the read-only attempt, the file must still not exist.
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(MdbOpenReadOnly(missing, other), 0);
    EXPECT_FALSE(std::filesystem::exists(missing));

    // ";" would cut the connection string at "cut" and the rest would be read as other settings.
    const std::string cut = folder / "cut";
    // Refused by the path check before the driver sees the text.
    EXPECT_EQ(MdbOpen(cut + ";NoCreat=0;x.mdb", other), 0);
    EXPECT_EQ(MdbOpenReadOnly(cut + ";x.mdb", other), 0);
    EXPECT_FALSE(other.IsOpen());
    // go.mdb alone in the folder shows that neither refused path created a file and that nothing
    // has been logged yet.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"go.mdb"}));

    // A failed open leaves an open database closed; backslashes separate folders as the callers write them.
    ASSERT_EQ(MdbOpen(path, other), 1);
    // Opening a missing file closes the database that was open, because OpenWith closes first.
    EXPECT_EQ(MdbOpen(missing, other), 0);
    EXPECT_FALSE(other.IsOpen());
    std::string windowsStyle = path;
    std::replace(windowsStyle.begin(), windowsStyle.end(), '/', '\\');
    // The same path with backslashes must still open.
    EXPECT_EQ(MdbOpen(windowsStyle, other), 1);
}

TEST_F(OdbcDatabaseTest, EdgeCasesOfTheFreeFunctions)
{
    CDatabase closed;
    // Each case runs under SCOPED_TRACE, so a failure names its case. All cases share db, so rows
    // inserted by one case stay for the next.
    const struct {
        const char* name;
        std::function<void()> check;
    } cases[] = {
        {"a long text full of quotes goes in and out unchanged",
         [&] {
             std::string text;
             // The cycle repeats a lone quote, a text with quotes and wildcard characters, and
             // four non-ASCII bytes. At 10000 bytes the value crosses several 4096-byte pieces in
             // FetchRow, and the resize may cut the cycle mid-piece.
             for (int i = 0; text.size() < 10000; ++i) {
                 text += i % 3 == 0 ? "'" : i % 3 == 1 ? "O''Meien ?*%_\\ " : "\xD6\xD8\xC7\xEC";
             }
             text.resize(10000);
             std::string escaped = text;
             SqlEscapeQuotes(escaped);
             ASSERT_EQ(SqlExecute(db, "INSERT INTO Nums(ID, Txt) VALUES(1, '" + escaped + "')"), 1)
                 << db.GetLastError();
             std::vector<std::string> texts;
             EXPECT_EQ(SqlSelectTextList(db, "SELECT Txt FROM Nums WHERE ID=1", texts), 1);
             ASSERT_EQ(texts.size(), 1u);
             EXPECT_EQ(texts[0], text);
             // The unescaped text is passed because SqlSelectIntWhere escapes it itself.
             EXPECT_EQ(SqlSelectIntWhere(db, "Nums", "Txt", text, "ID"), 1);
         }},
        {"escaping doubles quotes only",
         [&] {
             // Empty stays empty, quote-free text stays unchanged, each quote is doubled, and high
             // bytes are left as they are.
             for (const auto& [in, out] :
                  std::vector<std::pair<std::string, std::string>>{{"", ""},
                                                                   {"Cho Chikun", "Cho Chikun"},
                                                                   {"''", "''''"},
                                                                   {"O'Meien", "O''Meien"},
                                                                   {"\xD6\xD8'", "\xD6\xD8''"}}) {
                 std::string text = in;
                 SqlEscapeQuotes(text);
                 EXPECT_EQ(text, out);
             }
         }},
        {"SqlSelectMax: -1 on an empty table, an all-NULL column, a closed database, a failed query",
         [&] {
             // GFPStatAnly has no rows yet.
             EXPECT_EQ(SqlSelectMax(db, "GFPStatAnly", "ID"), -1);
             ASSERT_EQ(SqlExecute(db, "INSERT INTO Nums(ID, Value) VALUES(7, 40)"), 1);
             ASSERT_EQ(SqlExecute(db, "INSERT INTO Nums(ID, Value) VALUES(8, 12)"), 1);
             // Unset is NULL in every row, so max is NULL.
             EXPECT_EQ(SqlSelectMax(db, "Nums", "Unset"), -1);
             EXPECT_EQ(SqlSelectMax(closed, "Nums", "Value"), -1);
             // A query on a table that does not exist fails, giving -1.
             EXPECT_EQ(SqlSelectMax(db, "NoSuchTable", "Value"), -1);
             EXPECT_EQ(SqlSelectMax(db, "Nums", "Value"), 40);
             EXPECT_EQ(SqlSelectMax(db, "GoFile", "ID"), 5);
         }},
        {"SqlSelectIntWhere: 0 for NULL, -1 for no row, quotes in the value",
         [&] {
             ASSERT_EQ(SqlExecute(db, "INSERT INTO Nums(ID, Value, Txt) VALUES(9, NULL, 'null row')"), 1);
             ASSERT_EQ(SqlExecute(db, "INSERT INTO Nums(ID, Value, Txt) VALUES(10, 33, 'O''Meien')"), 1);
             // The NULL value reads as 0, while a Txt that matches no row gives -1.
             EXPECT_EQ(SqlSelectIntWhere(db, "Nums", "Txt", "null row", "Value"), 0);
             EXPECT_EQ(SqlSelectIntWhere(db, "Nums", "Txt", "nobody", "Value"), -1);
             // The quote in the value is escaped inside the call and still matches the stored
             // text.
             EXPECT_EQ(SqlSelectIntWhere(db, "Nums", "Txt", "O'Meien", "Value"), 33);
             EXPECT_EQ(SqlSelectIntWhere(closed, "Nums", "Txt", "O'Meien", "Value"), -1);
         }},
        {"SqlSelectIntList: 0 when closed; a syntax error gives 1, an empty list and the driver's message",
         [&] {
             // Preloaded so the test shows the list is cleared even when the database is closed.
             std::vector<int> values{99};
             EXPECT_EQ(SqlSelectIntList(closed, "SELECT ID FROM GoFile", values), 0);
             EXPECT_TRUE(values.empty());
             values = {99};
             // The misspelt keyword makes the query fail. The call still returns 1, with an empty
             // list, the driver's message and a log line naming the statement.
             EXPECT_EQ(SqlSelectIntList(db, "SELEC ID FROM GoFile", values), 1);
             EXPECT_TRUE(values.empty());
             EXPECT_NE(db.GetLastError().find("syntax"), std::string::npos) << db.GetLastError();
             EXPECT_NE(folder.Get("log.txt").find("SELEC ID FROM GoFile"), std::string::npos);
             EXPECT_EQ(SqlSelectIntList(db, "SELECT ID FROM GoFile ORDER BY ID DESC", values), 1);
             EXPECT_EQ(values, (std::vector<int>{5, 4, 3, 2, 1}));
             // A successful query clears the previous error.
             EXPECT_TRUE(db.GetLastError().empty());
             std::vector<std::string> texts{"x"};
             EXPECT_EQ(SqlSelectTextList(closed, "SELECT Black FROM GoFile", texts), 0);
             EXPECT_TRUE(texts.empty());
         }},
        {"SqlForEachRow: a set cancel flag calls nothing; a stop on the third row makes three calls",
         [&] {
             CRecordset rs(&db);
             ASSERT_EQ(SqlOpenRecordset(rs, "SELECT ID FROM GoFile ORDER BY ID"), 1);
             int calls = 0;
             // The flag is set before the call, so no row is handed to the callback, yet the
             // recordset still ends closed.
             const std::atomic<int> cancel{1};
             SqlForEachRow(
                 rs, [&](CRecordset&, void*) { return ++calls; }, nullptr, &cancel);
             EXPECT_EQ(calls, 0);
             EXPECT_FALSE(rs.IsOpen());

             ASSERT_EQ(SqlOpenRecordset(rs, "SELECT ID FROM GoFile ORDER BY ID"), 1);
             std::vector<std::string> seen;
             int data = 0;
             SqlForEachRow(
                 rs,
                 [&](CRecordset& r, void* p) {
                     EXPECT_EQ(p, &data);
                     seen.push_back(r.FieldText(0));
                     // Returns 0 on the third row, which stops the walk after exactly three calls.
                     return seen.size() == 3 ? 0 : 1;
                 },
                 &data);
             EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3"}));
             EXPECT_FALSE(rs.IsOpen());
         }},
        {"SqlOpenRecordset: 0 and closed for no row, a failed query or a closed database",
         [&] {
             CRecordset rs(&db);
             // A query with no matching row gives 0 and a closed recordset, as a failed query
             // does.
             EXPECT_EQ(SqlOpenRecordset(rs, "SELECT * FROM GoFile WHERE ID=99"), 0);
             EXPECT_FALSE(rs.IsOpen());
             EXPECT_EQ(SqlOpenRecordset(rs, "SELECT * FROM Nowhere"), 0);
             EXPECT_FALSE(rs.IsOpen());
             CRecordset onClosed(&closed);
             EXPECT_EQ(SqlOpenRecordset(onClosed, "SELECT 1"), 0);
             CRecordset noDatabase(nullptr);
             // A recordset with no database also gives 0.
             EXPECT_EQ(SqlOpenRecordset(noDatabase, "SELECT 1"), 0);
         }},
        {"GB bytes are stored and matched byte for byte",
         [&] {
             // Four non-ASCII bytes, stored and compared as bytes.
             const std::string gb = "\xD6\xD8\xC7\xEC"; // 重庆
             std::string value = gb;
             SqlEscapeQuotes(value);
             ASSERT_EQ(SqlExecute(db, "INSERT INTO GoFile(ID, Site) VALUES(20, '" + value + "')"), 1);
             EXPECT_EQ(SqlSelectIntWhere(db, "GoFile", "Site", gb, "ID"), 20);
             // The first two bytes alone match no row, so the comparison is on the whole value.
             EXPECT_EQ(SqlSelectIntWhere(db, "GoFile", "Site", "\xD6\xD8", "ID"), -1);
             // The hex of the stored value shows the bytes unchanged on disk.
             EXPECT_EQ(SqliteValue(path, "SELECT hex(Site) FROM GoFile WHERE ID=20"), "D6D8C7EC");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

TEST_F(OdbcDatabaseTest, ExecuteCountsAStatementThatTouchesNoRowAsDone)
{
    CDatabase closed;
    EXPECT_EQ(SqlExecute(closed, "DELETE FROM GoFile"), 0);
    // A DELETE that matches nothing answers SQL_NO_DATA and still counts as done.
    EXPECT_EQ(SqlExecute(db, "DELETE FROM GoFile WHERE ID=99"), 1) << db.GetLastError();
    EXPECT_EQ(SqlExecute(db, "UPDATE GoFile SET ExpositType=2 WHERE ID=99 "), 1) << db.GetLastError();
    EXPECT_EQ(SqlExecute(db, "UPDATE GoFile SET ExpositType=2 WHERE ID=3 "), 1);
    EXPECT_EQ(SqliteValue(path, "SELECT ExpositType FROM GoFile WHERE ID=3"), "2");
    // The failed INSERT leaves a message that names the missing table.
    EXPECT_EQ(SqlExecute(db, "INSERT INTO Nowhere VALUES(1)"), 0);
    EXPECT_NE(db.GetLastError().find("Nowhere"), std::string::npos) << db.GetLastError();
}

TEST_F(OdbcDatabaseTest, AccessFormsRunThroughTheDialectStep)
{
    std::vector<int> ids;
    // "Top 3" is an Access form that the dialect step rewrites. It yields the three highest IDs.
    EXPECT_EQ(SqlSelectIntList(db, "SELECT Top 3 * FROM GoFile ORDER BY ID DESC", ids), 1);
    EXPECT_EQ(ids, (std::vector<int>{5, 4, 3}));

    // "DELETE *" is the Access form. Only row 5 may go.
    EXPECT_EQ(SqlExecute(db, "DELETE * FROM GoFile WHERE ID=5"), 1) << db.GetLastError();
    EXPECT_EQ(SqliteValue(path, "SELECT count(*) FROM GoFile WHERE ID=5"), "0");
    EXPECT_EQ(SqliteValue(path, "SELECT count(*) FROM GoFile"), "4");

    // The Access wildcard "*", in lower case, matches rows 1 and 3. Row 5 was deleted above.
    EXPECT_EQ(SqlSelectIntList(db, "SELECT ID FROM GoFile WHERE Black LIKE 'cho*' ORDER BY ID", ids), 1);
    EXPECT_EQ(ids, (std::vector<int>{1, 3}));
    // Equality also ignores case here.
    EXPECT_EQ(SqlSelectIntList(db, "SELECT ID FROM GoFile WHERE Black='cho chikun' ORDER BY ID", ids), 1);
    EXPECT_EQ(ids, (std::vector<int>{1, 3}));
    // "?" stands for one character. Only row 4's White value fits the pattern.
    EXPECT_EQ(SqlSelectIntList(db, "SELECT ID FROM GoFile WHERE White LIKE '?o *' ORDER BY ID", ids), 1);
    EXPECT_EQ(ids, (std::vector<int>{4}));
}

TEST_F(OdbcDatabaseTest, UserSqlRunsOnAConnectionThatCannotWrite)
{
    CDatabase readOnly;
    // The fixture's writable connection stays open on the same file.
    ASSERT_EQ(MdbOpenReadOnly(path, readOnly), 1) << readOnly.GetLastError();
    EXPECT_TRUE(readOnly.IsReadOnly());

    // The gate refuses the DELETE, and the message mentions read-only.
    EXPECT_EQ(SqlExecute(readOnly, "DELETE FROM GoFile"), 0);
    EXPECT_NE(readOnly.GetLastError().find("read-only"), std::string::npos) << readOnly.GetLastError();
    CRecordset rs(&readOnly);
    // A recordset on the read-only connection is refused too.
    EXPECT_EQ(SqlOpenRecordset(rs, "DELETE FROM GoFile"), 0);
    EXPECT_FALSE(readOnly.GetLastError().empty());
    // The count read straight from the file shows nothing was deleted.
    EXPECT_EQ(SqliteValue(path, "SELECT count(*) FROM GoFile"), "5");

    // Reading works, and the normal connection still writes.
    std::vector<int> ids;
    // "kisei" matches "Kisei" on the read-only connection as well.
    EXPECT_EQ(SqlSelectIntList(readOnly, "SELECT ID FROM GoFile WHERE Event='kisei'", ids), 1);
    EXPECT_EQ(ids, (std::vector<int>{1}));
    // The writable connection can still delete while the read-only one is open.
    EXPECT_EQ(SqlExecute(db, "DELETE FROM GoFile"), 1);
    EXPECT_EQ(SqliteValue(path, "SELECT count(*) FROM GoFile"), "0");

    // File names with the characters that have a meaning in a file URI or a connection string.
    const std::string braces = folder / "a {b}=c.mdb";
    ASSERT_TRUE(std::filesystem::copy_file(path, braces));
    CDatabase bracesDb;
    EXPECT_EQ(MdbOpenReadOnly(braces, bracesDb), 1) << bracesDb.GetLastError();
    // Opening writable closes the read-only connection on the same object first.
    EXPECT_EQ(MdbOpen(braces, bracesDb), 1) << bracesDb.GetLastError();
    std::vector<int> counts;
    EXPECT_EQ(SqlSelectIntList(bracesDb, "SELECT count(*) FROM GoFile", counts), 1);
    // The copy was made after the DELETE above, so it has no games.
    EXPECT_EQ(counts, (std::vector<int>{0}));
    // "?", "#" and "%" are percent-encoded in the URI. The "%20" must reach the file name
    // literally.
    const std::string odd = folder / "a ?b#c%20.mdb";
    ASSERT_TRUE(std::filesystem::copy_file(path, odd));
    CDatabase oddDb;
    ASSERT_EQ(MdbOpenReadOnly(odd, oddDb), 1) << oddDb.GetLastError();
    // -1 from the empty Nums table shows the file was opened and read.
    EXPECT_EQ(SqlSelectMax(oddDb, "Nums", "ID"), -1);
    // The INSERT is refused because the connection is read-only.
    EXPECT_EQ(SqlExecute(oddDb, "INSERT INTO Nums(ID) VALUES(1)"), 0);
}

TEST_F(OdbcDatabaseTest, RecordsetReadsColumnsByNameAndSurvivesItsDatabase)
{
    ASSERT_EQ(SqlExecute(db, "INSERT INTO GFPStatAnly( ID, PlayerType, StonesSize, TotalCount, Winper ) "
                             "VALUES( 3,2,40,12,55.25) "),
              1);
    CRecordset rs(&db);
    ASSERT_EQ(SqlOpenRecordset(rs, "SELECT * FROM GFPStatAnly"), 1);
    EXPECT_EQ(rs.GetODBCFieldCount(), 5);
    // Names are looked up without regard to case, and the REAL value arrives as its text.
    EXPECT_EQ(rs.FieldText("WinPer"), "55.25");
    EXPECT_EQ(rs.FieldText("stonessize"), "40");
    std::string value = "kept";
    // A failed lookup leaves the out value untouched.
    EXPECT_FALSE(rs.GetFieldValue("NoSuchColumn", value));
    EXPECT_EQ(value, "kept");

    // Going back to the first row after the end runs the query again.
    CRecordset all(&db);
    ASSERT_EQ(SqlOpenRecordset(all, "SELECT ID FROM GoFile ORDER BY ID"), 1);
    // Walks to the end, leaving rowIndex_ above 0, so MoveFirst has to run the query again.
    while (!all.IsEOF()) {
        all.MoveNext();
    }
    ASSERT_TRUE(all.MoveFirst());
    EXPECT_EQ(all.FieldText(0), "1");

    // Closing the database closes what is still open over it; reopened, it serves them again.
    db.Close();
    // Closing the database freed the statements of both recordsets.
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_FALSE(all.IsOpen());
    // MoveNext on a closed recordset is false.
    EXPECT_FALSE(all.MoveNext());
    ASSERT_EQ(MdbOpen(path, db), 1);
    // The same recordset object works again, since it still points at db.
    EXPECT_EQ(SqlOpenRecordset(all, "SELECT ID FROM GoFile WHERE ID=2"), 1);

    // A recordset that outlives its database is left closed and harmless.
    auto shortLived = std::make_unique<CDatabase>();
    ASSERT_EQ(MdbOpen(path, *shortLived), 1);
    CRecordset orphan(shortLived.get());
    ASSERT_EQ(SqlOpenRecordset(orphan, "SELECT ID FROM GoFile"), 1);
    // Destroying the database detaches the open recordset instead of leaving it pointing at freed
    // memory.
    shortLived.reset();
    EXPECT_FALSE(orphan.IsOpen());
    EXPECT_EQ(orphan.GetDatabase(), nullptr);
    // With no database left, opening gives 0.
    EXPECT_EQ(SqlOpenRecordset(orphan, "SELECT ID FROM GoFile"), 0);
}

TEST(SqlText, DecimalReadingOfValues)
{
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"", 0},
        {"42", 42},
        {"-17x", -17},
        {"  +8", 8},
        {"abc", 0},
        {"55.5", 55},
        {"4294967295", -1},
        {"-2147483648", -2147483647 - 1},
        {"2147483647", 2147483647},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SqlTextToInt(c.text), c.value) << c.text;
    }
}

TEST(SqlText, FormatWritesNumbersWithoutTheLocale)
{
    const struct {
        const char* format;
        std::initializer_list<SqlArg> args;
        const char* result;
    } cases[] = {
        {"%04d-%02d-%02d", {2007LL, 1LL, 1LL}, "2007-01-01"},
        {"VALUES( %d,%d,%d,%d,%.2f) ", {7LL, -2LL, 3LL, 40LL, 55.5}, "VALUES( 7,-2,3,40,55.50) "},
        {"%s='%s'", {"Black", "O''Meien"}, "Black='O''Meien'"},
        {"[%-4d|%5s|%05.1f]", {7LL, "ab", 3.14159}, "[7   |   ab|003.1]"},
        {"100%% %d", {}, "100% %d"},
        {"%d %s", {"text", 5LL}, "%d %s"},
        {"%f", {2LL}, "2.000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SqlFormat(c.format, c.args), c.result) << c.format;
    }
}

// Under a locale that writes "55,5", statements and values keep the decimal point.
TEST_F(OdbcDatabaseTest, NumbersKeepTheirPointUnderACommaLocale)
{
    test_support::CommaLocale locale;
    // The test is skipped where the comma locale cannot be installed.
    if (!locale.Missing().empty())
        GTEST_SKIP() << locale.Missing();
    ASSERT_TRUE(locale.Active());
    char printed[16];
    // Checks that the C library really writes a comma, so the later results show that SqlFormat
    // ignores the locale.
    std::snprintf(printed, sizeof printed, "%.1f", 55.5);
    EXPECT_STREQ(printed, "55,5") << "the locale is not in effect";

    // SqlFormat must write "55.50" with a point.
    const std::string insert = SqlFormat(
        "INSERT INTO GFPStatAnly( ID, PlayerType, StonesSize, TotalCount, Winper ) VALUES( %d,%d,%d,%d,%.2f) ",
        {11LL, 2LL, 30LL, 8LL, 55.5});
    EXPECT_EQ(SqlExecute(db, insert), 1) << insert << db.GetLastError();
    std::vector<std::string> texts;
    EXPECT_EQ(SqlSelectTextList(db, "SELECT Winper FROM GFPStatAnly WHERE ID=11", texts), 1);
    // The stored REAL comes back as "55.5", again with a point.
    EXPECT_EQ(texts, (std::vector<std::string>{"55.5"}));
    std::vector<int> ids;
    // WinPer>=55 compares as a number, and only ID 11 qualifies.
    EXPECT_EQ(SqlSelectIntList(
                  db, "SELECT ID FROM GFPStatAnly WHERE PlayerType=2 AND WinPer>=55 ORDER BY TotalCount DESC", ids),
              1);
    EXPECT_EQ(ids, (std::vector<int>{11}));

    // The file itself holds the value with a decimal point.
    EXPECT_EQ(SqliteValue(path, "SELECT Winper FROM GFPStatAnly WHERE ID=11"), "55.5");
}

} // namespace
