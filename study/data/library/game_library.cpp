/*
 * CGameLibrary reads and writes rows of the GoFile, Player and statistics tables through a
 * CDatabase, building SQL with SqlFormat and escaping each text value. Games load from one .sgg
 * file each in mode 0, or from numbered package files in mode 1, where the last opened package
 * stays open for the next read. GameQuery packs a query kind and its parameters into a fixed byte
 * body of little-endian integers and bounded texts. QueryRows unpacks that body to choose a
 * statement, and typed or downloaded SQL runs only on the read-only connection. One lock guards
 * the mode, the folders and the open package.
 */
#include "study/data/library/game_library.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <ctime>

#include "platform/text_toolkit.h"
#include "study/data/base/id_list_file.h"
#include "study/data/base/program_paths.h"
#include "study/data/base/text_utils.h"
#include "study/data/library/custom_marks.h"
#include "study/data/library/odbc_database.h"
#include "study/data/positions/game_package.h"
#include "study/data/record/game_record.h"
#include "study/data/record/node_table.h"

namespace {

using Int = long long;

// Column positions of one GoFile result, found once per query rather than once per value.
struct GoFileColumns {
    // A negative index, which the readers below take as a missing column, makes IntColumn read 0
    // and TextColumn clear the field, so a result without some columns still fills a row.
    explicit GoFileColumns(const CRecordset& rs)
        : id(rs.GetFieldIndex("ID")), langType(rs.GetFieldIndex("LangType")), appType(rs.GetFieldIndex("AppType")),
          event(rs.GetFieldIndex("Event")), name(rs.GetFieldIndex("Name")), gameDate(rs.GetFieldIndex("GameDate")),
          site(rs.GetFieldIndex("Site")), gameMediaType(rs.GetFieldIndex("GameMediaType")),
          black(rs.GetFieldIndex("Black")), blackRank(rs.GetFieldIndex("BlackRank")), white(rs.GetFieldIndex("White")),
          whiteRank(rs.GetFieldIndex("WhiteRank")), result(rs.GetFieldIndex("Result")),
          resultType(rs.GetFieldIndex("ResultType")), totalCount(rs.GetFieldIndex("TotalCount")),
          lastBoardKey(rs.GetFieldIndex("LastBoardKey")), expositType(rs.GetFieldIndex("ExpositType"))
    {
    }
    // Each value is the position GetFieldIndex gave for that column of the current result, and it
    // is valid only for that recordset.
    int id, langType, appType, event, name, gameDate, site, gameMediaType, black, blackRank, white, whiteRank, result,
        resultType, totalCount, lastBoardKey, expositType;
};

// Converts the column's text with SqlTextToInt; a negative column index gives 0.
std::int32_t IntColumn(const CRecordset& rs, int column)
{
    return column < 0 ? 0 : SqlTextToInt(rs.FieldText(column));
}

// A negative column clears the field, so no text stays behind from earlier use of the row.
void TextColumn(const CRecordset& rs, int column, std::string& field)
{
    if (column < 0)
        field.clear();
    else
        rs.GetFieldValue(column, field);
}

void ReadNumbers(const CRecordset& rs, const GoFileColumns& c, const CGoCustom* custom, CGoFileRow& row)
{
    row.ID = IntColumn(rs, c.id);
    // The 16-bit fields keep only the low 16 bits of the value.
    row.LangType = static_cast<std::int16_t>(IntColumn(rs, c.langType));
    row.AppType = static_cast<std::int16_t>(IntColumn(rs, c.appType));
    row.ResultType = static_cast<std::int16_t>(IntColumn(rs, c.resultType));
    row.TotalCount = IntColumn(rs, c.totalCount);
    // A NULL key reads as unset.
    row.LastBoardKey = c.lastBoardKey < 0 || rs.IsFieldNull(c.lastBoardKey) ? -1 : IntColumn(rs, c.lastBoardKey);
    row.GameMediaType = IntColumn(rs, c.gameMediaType);
    row.ExpositType = IntColumn(rs, c.expositType);
    // Stays 0 when there are no custom marks or when none exists for this ID.
    row.CustomValue = 0;
    if (custom) {
        // Find gives a negative position when the ID has no mark.
        const int at = custom->Find(row.ID);
        if (at >= 0)
            row.CustomValue = custom->Entries()[static_cast<std::size_t>(at)].Value;
    }
}

// The text columns but the game date.
void ReadTextsButDate(const CRecordset& rs, const GoFileColumns& c, CGoFileRow& row)
{
    TextColumn(rs, c.event, row.Event);
    TextColumn(rs, c.name, row.Name);
    TextColumn(rs, c.site, row.Site);
    TextColumn(rs, c.black, row.Black);
    TextColumn(rs, c.blackRank, row.BlackRank);
    TextColumn(rs, c.white, row.White);
    TextColumn(rs, c.whiteRank, row.WhiteRank);
    TextColumn(rs, c.result, row.Result);
}

// Clearing first makes columns missing from the result keep default values instead of those of an
// earlier row.
void ReadFull(const CRecordset& rs, const GoFileColumns& c, const CGoCustom* custom, CGoFileRow& row)
{
    row.Clear();
    ReadNumbers(rs, c, custom, row);
    TextColumn(rs, c.gameDate, row.GameDate);
    ReadTextsButDate(rs, c, row);
}

// Tutorials, problems and games before 1980 keep only their numbers: the whole table stays in
// memory from start-up on.
void ReadLight(const CRecordset& rs, const GoFileColumns& c, const CGoCustom* custom, CGoFileRow& row)
{
    row.Clear();
    ReadNumbers(rs, c, custom, row);
    // Only AppType 1 rows go on to the date; any other type keeps its numbers alone.
    if (row.AppType != 1)
        return;
    TextColumn(rs, c.gameDate, row.GameDate);
    // The date is read as a number by SqlTextToInt. Below 1980 even the date is dropped, and the
    // other texts are never read.
    if (SqlTextToInt(row.GameDate) < 1980) {
        row.GameDate.clear();
        return;
    }
    // Rows from 1980 on get the same texts as a full read.
    ReadTextsButDate(rs, c, row);
}

// Runs a query for one row and hands it to `read`; 1 when the row was read.
template <class Read>
int ReadSingleRow(CDatabase* db, std::string_view sql, Read read)
{
    if (!db || !db->IsOpen())
        return 0;
    CRecordset rs(db);
    if (!SqlOpenRecordset(rs, sql))
        return 0;
    int found = 0;
    try {
        read(rs);
        found = 1;
    } catch (...) {
    }
    rs.Close();
    return found;
}

// Works on its own copy, so the caller's text stays unescaped. The result is meant to sit between
// the single quotes of a statement.
std::string Escaped(std::string text)
{
    SqlEscapeQuotes(text);
    return text;
}

// A text field of a fixed record, which need not end in a zero when it came from a file.
std::string_view FieldView(const char* field, std::size_t size)
{
    // strnlen stops at size, so a field filled to its end without a zero yields all size bytes.
    return std::string_view(field, strnlen(field, size));
}

// N is the whole array size, so an unterminated field is read to its last byte and no further.
template <std::size_t N>
std::string EscapedField(const char (&field)[N])
{
    return Escaped(std::string(FieldView(field, N)));
}

// A group or block name of a category query names one entry of the block folder, never a path.
bool IsPlainEntryName(std::string_view name)
{
    // Rejects names that would stay at the block folder itself or step out of it.
    if (name.empty() || name == "." || name == "..")
        return false;
    // Any separator, control character below 0x20 or DEL refuses the name, so "a\\b" and "..\\x"
    // both fail on the backslash.
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
}

bool HasSqlExtension(std::string_view name)
{
    // The comparison ignores case, so "list.SQL" counts; a name shorter than four characters never
    // does.
    return name.size() >= 4 && platform::EqualsNoCase(name.substr(name.size() - 4), ".sql");
}

// Writes the four bytes low first, which is the order IntAt reads back. For example, 1980 (0x7BC)
// becomes BC 07 00 00 and -1 becomes FF FF FF FF.
void StoreInt(char* at, std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// GameQuery

GameQuery GameQuery::ByDate(int mode, int fromDate, int toDate)
{
    // Kind 1 stores the mode at offset 0, then the from and to dates at 4 and 8, where QueryByDate
    // reads them.
    GameQuery query;
    query.Kind = 1;
    StoreInt(query.Body, mode);
    StoreInt(query.Body + 4, fromDate);
    StoreInt(query.Body + 8, toDate);
    return query;
}

GameQuery GameQuery::ByPlayer(int side, int resultFilter, std::string_view name)
{
    // Kind 2 stores the side at 0, the result filter at 4 and the name from 8 on, with the name
    // cut to kTextField bytes by CopyTextBounded.
    GameQuery query;
    query.Kind = 2;
    StoreInt(query.Body, side);
    StoreInt(query.Body + 4, resultFilter);
    CopyTextBounded(query.Body + 8, kTextField, name);
    return query;
}

GameQuery GameQuery::ByEvent(std::string_view event)
{
    // Kind 3 stores only the event text, at offset 0.
    GameQuery query;
    query.Kind = 3;
    CopyTextBounded(query.Body, kTextField, event);
    return query;
}

GameQuery GameQuery::ByBlock(std::string_view group, std::string_view block)
{
    // Kind 4 stores the group in the first kTextField bytes and the block in the next kTextField,
    // matching the two TextAt calls of QueryByBlock.
    GameQuery query;
    query.Kind = 4;
    CopyTextBounded(query.Body, kTextField, group);
    CopyTextBounded(query.Body + kTextField, kTextField, block);
    return query;
}

GameQuery GameQuery::BySql(std::string_view sql)
{
    // Kind 5 lets the SQL text fill the whole body.
    GameQuery query;
    query.Kind = 5;
    CopyTextBounded(query.Body, kBodySize, sql);
    return query;
}

std::int32_t GameQuery::IntAt(int offset) const
{
    // Out-of-range offsets read 0, so the highest usable offset is kBodySize - 4.
    if (offset < 0 || offset + 4 > kBodySize)
        return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(Body + offset);
    // Reassembles the bytes low first, as the inverse of StoreInt, whatever the machine's byte
    // order.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                     static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
}

std::string GameQuery::TextAt(int offset, int field) const
{
    // A bad offset or a field size that is not positive gives an empty text.
    if (offset < 0 || offset >= kBodySize || field <= 0)
        return {};
    // The field is clamped to what remains of the body: offset kBodySize - 10 with a larger field
    // reads at most 10 bytes, and reading then stops at the first zero.
    const std::size_t size = static_cast<std::size_t>(std::min(field, kBodySize - offset));
    return std::string(FieldView(Body + offset, size));
}

// ---------------------------------------------------------------------------------------------
// CGameLibrary: construction and games

CGameLibrary::CGameLibrary() = default;

CGameLibrary::CGameLibrary(CDatabase* db) : database(db) {}

CGameLibrary::~CGameLibrary() = default;

void CGameLibrary::SetMode(int newMode)
{
    // Changing the mode drops the open package, so the next ReadGame opens files for the new mode.
    CLockScope scope(lock);
    mode = newMode;
    CloseOpenPackage();
}

void CGameLibrary::SetDataRoot(const std::string& root)
{
    CLockScope scope(lock);
    // The root is joined directly with "GoFile\\", so it must end with a separator. The open
    // package is closed because its path came from the old root.
    dataRoot = root;
    goFileFolder = root + "GoFile\\";
    CloseOpenPackage();
}

const std::string& CGameLibrary::GoFileFolder() const
{
    // Works out the folder on first use when SetDataRoot was never called.
    EnsureFolders();
    return goFileFolder;
}

// The program-wide library is built before main: the data root is taken when first needed.
void CGameLibrary::EnsureFolders() const
{
    CLockScope scope(lock);
    // A folder already set, by SetDataRoot or by an earlier call, is kept.
    if (!goFileFolder.empty())
        return;
    std::string program;
    GetProgramDir(program);
    // The data root becomes the parent of the program's folder.
    ParentOfDirPath(program, dataRoot);
    goFileFolder = dataRoot + "GoFile\\";
}

void CGameLibrary::CloseOpenPackage()
{
    // Both callers hold the lock. A null package makes the next mode-1 ReadGame open a file.
    openPackage.reset();
    openPackageNumber = -1;
}

int CGameLibrary::GameFilePath(int id, std::string& path) const
{
    // Games are grouped by thousands: ID 123456 gives folder 123 and file 00123456.sgg. The result
    // is always 1.
    path = SqlFormat("%s%d\\%08d.sgg", {std::string_view(GoFileFolder()), Int{id / 1000}, Int{id}});
    return 1;
}

int CGameLibrary::PackagePath(int n, std::string& path) const
{
    // Package 3 is the file 3.pkg directly in the GoFile folder.
    path = SqlFormat("%s%d.pkg", {std::string_view(GoFileFolder()), Int{n}});
    return 1;
}

// ID 3000042 splits into package 3 and slot 42. Negative IDs give 0 and leave package and slot
// untouched.
int CGameLibrary::SplitPackageId(int id, int& package, int& slot)
{
    if (id < 0)
        return 0;
    package = id / 1000000;
    slot = id % 1000000;
    return 1;
}

int CGameLibrary::ReadGame(int id, CGameRecord& record)
{
    // The lock is held across the whole read, so the cached package cannot be replaced during it.
    // GameFilePath and PackagePath reach EnsureFolders, which takes the same lock again on this
    // thread.
    CLockScope scope(lock);
    if (mode == 0) {
        std::string path;
        GameFilePath(id, path);
        return record.LoadSgg(path) ? 1 : 0;
    }
    if (mode != 1)
        return 0;
    int package = 0;
    int slot = 0;
    if (!SplitPackageId(id, package, slot))
        return 0;
    // Reuses the open package when the ID falls in it; otherwise opens the package that is needed.
    if (!openPackage || openPackageNumber != package) {
        std::string path;
        PackagePath(package, path);
        auto opened = std::make_unique<CGamePackage>();
        // A package that fails to open is discarded, and the previously open one stays cached.
        if (!opened->Open(path, 1))
            return 0;
        openPackage = std::move(opened);
        openPackageNumber = package;
    }
    return openPackage->ReadRecord(slot, record) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Rows

int CGameLibrary::ReadFullRow(CRecordset& rs, CGoFileRow& row) const
{
    // Column positions are looked up again on every call, unlike QueryRowsOn, which finds them
    // once per query.
    ReadFull(rs, GoFileColumns(rs), custom, row);
    return 1;
}

int CGameLibrary::ReadLightRow(CRecordset& rs, CGoFileRow& row) const
{
    ReadLight(rs, GoFileColumns(rs), custom, row);
    return 1;
}

// Returns 0 only when there is no open connection or the statement fails to open. Rows read before
// an exception are kept and still give 1.
int CGameLibrary::QueryRowsOn(CDatabase* db, std::string_view sql, CGoFileRowList& rows, bool light)
{
    // Clearing first means a failed query leaves rows empty instead of holding an earlier result.
    FreeGoFileRowList(rows);
    if (!db || !db->IsOpen())
        return 0;
    CRecordset rs(db);
    if (!SqlOpenRecordset(rs, sql))
        return 0;
    try {
        // Columns are found once here and used for every row.
        const GoFileColumns columns(rs);
        while (!rs.IsEOF()) {
            auto row = std::make_unique<CGoFileRow>();
            if (light)
                ReadLight(rs, columns, custom, *row);
            else
                ReadFull(rs, columns, custom, *row);
            rows.Add(std::move(row));
            rs.MoveNext();
        }
    } catch (...) {
        // The rows read so far stay.
    }
    rs.Close();
    return 1;
}

int CGameLibrary::QueryLightRows(std::string_view sql, CGoFileRowList& rows)
{
    return QueryRowsOn(database, sql, rows, true);
}

int CGameLibrary::QueryFullRows(std::string_view sql, CGoFileRowList& rows)
{
    return QueryRowsOn(database, sql, rows, false);
}

int CGameLibrary::LoadAllRows(CGoFileRowList& table)
{
    FreeGoFileRowList(table);
    CGoFileRowList loaded;
    QueryLightRows("SELECT * FROM GoFile ORDER BY ID", loaded);
    // A negative largest ID means no row was read, and the table then stays empty with result 1.
    const int largest = MaxGoFileId(loaded);
    if (largest < 0)
        return 1;
    // The largest possible ID has no slot below the size: it is discarded like any unplaceable row.
    table.ResetSize(largest == INT_MAX ? INT_MAX : largest + 1);
    // PlaceById puts each row at the slot of its own ID, so IDs 1, 5 and 9 fill those slots of a
    // ten-slot table and leave the gaps empty.
    for (auto& row : loaded.TakeRows())
        table.PlaceById(row);
    return 1;
}

int CGameLibrary::QueryRows(const GameQuery& query, CGoFileRowList& rows)
{
    // Rows are cleared even for an unknown kind, which returns 0.
    FreeGoFileRowList(rows);
    switch (query.Kind) {
    case 1: return QueryByDate(query, rows);
    case 2: return QueryByPlayer(query, rows);
    case 3:
        // The event must match exactly, and any quotes in it are escaped before it enters the
        // statement.
        return QueryFullRows(SqlFormat("SELECT * FROM GoFile WHERE Event='%s' ORDER BY ID",
                                       {std::string_view(Escaped(query.TextAt(0, GameQuery::kTextField)))}),
                             rows);
    case 4: return QueryByBlock(query, rows);
    case 5:
        // Text the user typed: only a connection that cannot write runs it.
        return QueryRowsOn(readOnlyDatabase, query.TextAt(0, GameQuery::kBodySize), rows, false);
    default: return 0;
    }
}

int CGameLibrary::QueryByDate(const GameQuery& query, CGoFileRowList& rows)
{
    // Mode 0 takes the current and previous calendar year by local time, mode 1 an explicit range
    // and mode 2 games without a date. Any other mode gives 0.
    const int dateMode = query.IntAt(0);
    if (dateMode == 0) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // tm_year counts from 1900. For year Y the statement covers Y-1 through Y, newest first,
        // with at most 300 rows.
        const Int year = local.tm_year + 1900;
        return QueryFullRows(SqlFormat("SELECT Top 300 * FROM GoFile WHERE GameDate>='%04d-01-01' AND "
                                       "GameDate<='%04d-12-31' ORDER BY GameDate DESC",
                                       {year - 1, year}),
                             rows);
    }
    if (dateMode == 1) {
        // Splits a yyyymmdd number: /10000 is the year, %10000/100 the month and %100 the day,
        // each zero-padded.
        auto day = [](Int yyyymmdd) {
            return SqlFormat("%04d-%02d-%02d", {yyyymmdd / 10000, yyyymmdd % 10000 / 100, yyyymmdd % 100});
        };
        const std::string from = day(query.IntAt(4));
        const std::string to = day(query.IntAt(8));
        return QueryFullRows(
            SqlFormat("SELECT * FROM GoFile WHERE GameDate>='%s' AND GameDate<='%s' ORDER BY GameDate DESC",
                      {std::string_view(from), std::string_view(to)}),
            rows);
    }
    // Only an empty text matches here; a NULL date does not equal ''.
    if (dateMode == 2)
        return QueryFullRows("SELECT * FROM GoFile WHERE GameDate='' ORDER BY ID DESC", rows);
    return 0;
}

int CGameLibrary::QueryByPlayer(const GameQuery& query, CGoFileRowList& rows)
{
    static constexpr const char* kBlack[] = {
        "SELECT * FROM GoFile WHERE Black='%s' AND ResultType=1 ORDER BY ID",
        "SELECT * FROM GoFile WHERE Black='%s' AND ResultType=0 ORDER BY ID",
        "SELECT * FROM GoFile WHERE Black='%s' AND ResultType=2 ORDER BY ID",
        "SELECT * FROM GoFile WHERE Black='%s' AND ResultType=-1 ORDER BY ID",
        "SELECT * FROM GoFile WHERE Black='%s' ORDER BY ID",
    };
    static constexpr const char* kWhite[] = {
        "SELECT * FROM GoFile WHERE White='%s' AND ResultType=2 ORDER BY ID",
        "SELECT * FROM GoFile WHERE White='%s' AND ResultType=0 ORDER BY ID",
        "SELECT * FROM GoFile WHERE White='%s' AND ResultType=1 ORDER BY ID",
        "SELECT * FROM GoFile WHERE White='%s' AND ResultType=-1 ORDER BY ID",
        "SELECT * FROM GoFile WHERE White='%s' ORDER BY ID",
    };
    static constexpr const char* kEither[] = {
        "SELECT * FROM GoFile WHERE (Black='%s' AND ResultType=1) OR (White='%s' AND ResultType=2) ORDER BY ID",
        "SELECT * FROM GoFile WHERE ( White='%s' OR Black='%s' ) AND ResultType=0 ORDER BY ID",
        "SELECT * FROM GoFile WHERE (Black='%s' AND ResultType=2) OR (White='%s' AND ResultType=1) ORDER BY ID",
        "SELECT * FROM GoFile WHERE (White='%s' OR Black='%s') AND ResultType=-1 ORDER BY ID",
        "SELECT * FROM GoFile WHERE White='%s' OR Black='%s' ORDER BY ID",
    };
    const int side = query.IntAt(0);
    const int filter = query.IntAt(4);
    // Filters 1 to 4 pick entries 0 to 3 of a table. Zero, negative or larger filters fall back to
    // the last entry, which has no ResultType condition.
    const int column = filter >= 1 && filter <= 4 ? filter - 1 : 4;
    // Side 1 is Black, 2 is White and any other value means either colour. The Black and White
    // tables swap ResultType 1 and 2, so one filter selects the same outcome for the named player
    // whatever colour they played.
    const char* format = side == 1 ? kBlack[column] : side == 2 ? kWhite[column] : kEither[column];
    const std::string name = Escaped(query.TextAt(8, GameQuery::kTextField));
    // The name is passed twice for the kEither formats, which name the player twice; the Black and
    // White formats have one %s.
    return QueryFullRows(SqlFormat(format, {std::string_view(name), std::string_view(name)}), rows);
}

int CGameLibrary::QueryByBlock(const GameQuery& query, CGoFileRowList& rows)
{
    // Names in the data's code page; the folders on disk are named in UTF-8.
    const std::string group = PathFromDataText(query.TextAt(0, GameQuery::kTextField), textCodePage);
    const std::string block =
        PathFromDataText(query.TextAt(GameQuery::kTextField, GameQuery::kTextField), textCodePage);
    // Block names arrive with downloads: they stay inside the block folder.
    if (!IsPlainEntryName(group) || !IsPlainEntryName(block))
        return 0;
    // dataRoot may still be empty until EnsureFolders fills it.
    EnsureFolders();
    // Group "pro" with block "list.sql" gives dataRoot + "block\\pro\\list.sql".
    const std::string path = dataRoot + "block\\" + group + "\\" + block;
    // A .sql block holds a statement to run; any other block is a list of game IDs.
    if (HasSqlExtension(block)) {
        std::string sql;
        if (!ReadTextFile(path, sql))
            return 0;
        // Downloaded SQL runs where it cannot write.
        return QueryRowsOn(readOnlyDatabase, sql, rows, false);
    }
    std::vector<int> ids;
    // An empty list ends with result 0 and no rows.
    ReadIdListFile(path, ids);
    for (const int id : ids) {
        auto row = std::make_unique<CGoFileRow>();
        // IDs without a row in GoFile are skipped, and the result is still 1 when the list had any
        // IDs.
        if (ReadGoFileRow(id, *row))
            rows.Add(std::move(row));
    }
    return ids.empty() ? 0 : 1;
}

int CGameLibrary::ReadGoFileRow(int id, CGoFileRow& row)
{
    // Reads only the first row of the result. It gives 0 when the connection is closed, the
    // statement fails or reading throws.
    return ReadSingleRow(database, SqlFormat("SELECT * FROM GoFile WHERE ID=%d", {Int{id}}),
                         [&](const CRecordset& rs) { ReadFull(rs, GoFileColumns(rs), custom, row); });
}

int CGameLibrary::ListGameIds(int appType, std::vector<int>& ids)
{
    ids.clear();
    if (!database)
        return 0;
    // A negative appType lists every game. The returned count is also 0 when there is no
    // connection.
    if (appType < 0)
        SqlSelectIntList(*database, "SELECT ID FROM GoFile ORDER BY ID", ids);
    else
        SqlSelectIntList(*database, SqlFormat("SELECT ID FROM GoFile WHERE AppType=%d ORDER BY ID", {Int{appType}}),
                         ids);
    return static_cast<int>(ids.size());
}

int CGameLibrary::ReplaceRow(const std::string& deleteSql, const std::string& insertSql)
{
    if (!database || !database->IsOpen())
        return 0;
    // A savepoint also nests inside a transaction a caller may have begun.
    if (!SqlExecute(*database, "SAVEPOINT ReplaceRow"))
        return 0;
    // The insert runs only after a successful delete, because && skips it otherwise.
    const bool ok = SqlExecute(*database, deleteSql) && SqlExecute(*database, insertSql);
    // On success the result is that of releasing the savepoint, which keeps both changes.
    if (ok)
        return SqlExecute(*database, "RELEASE ReplaceRow");
    // The caller sees why the row was refused, not how the savepoint ended.
    std::string why = database->GetLastError();
    // Rolling back to the savepoint undoes a delete that ran before a failed insert, so the old
    // row survives; releasing afterwards removes the savepoint itself.
    SqlExecute(*database, "ROLLBACK TO ReplaceRow");
    SqlExecute(*database, "RELEASE ReplaceRow");
    database->SetLastError(std::move(why));
    return 0;
}

int CGameLibrary::WriteGoFileRow(const CGoFileRow& row)
{
    // The row is replaced by ID: any old row with this ID is deleted and the new one inserted,
    // both inside ReplaceRow's savepoint.
    const std::string deleteSql = SqlFormat("DELETE * FROM GoFile WHERE ID=%d", {Int{row.ID}});
    const std::string event = Escaped(row.Event);
    const std::string name = Escaped(row.Name);
    const std::string date = Escaped(row.GameDate);
    const std::string site = Escaped(row.Site);
    const std::string black = Escaped(row.Black);
    const std::string blackRank = Escaped(row.BlackRank);
    const std::string white = Escaped(row.White);
    const std::string whiteRank = Escaped(row.WhiteRank);
    const std::string result = Escaped(row.Result);
    // Numbers go in through %d and texts escaped inside single quotes. An unset LastBoardKey is
    // therefore written as -1, not as NULL.
    const std::string insertSql =
        SqlFormat("INSERT INTO GoFile (ID, LangType, AppType, Event, Name, GameDate, Site, Black, BlackRank, White, "
                  "WhiteRank, Result, ResultType, TotalCount, LastBoardKey, GameMediaType, ExpositType) VALUES "
                  "(%d,%d,%d,'%s','%s','%s','%s','%s','%s','%s','%s','%s',%d,%d,%d,%d,%d)",
                  {Int{row.ID}, Int{row.LangType}, Int{row.AppType}, std::string_view(event), std::string_view(name),
                   std::string_view(date), std::string_view(site), std::string_view(black), std::string_view(blackRank),
                   std::string_view(white), std::string_view(whiteRank), std::string_view(result), Int{row.ResultType},
                   Int{row.TotalCount}, Int{row.LastBoardKey}, Int{row.GameMediaType}, Int{row.ExpositType}});
    return ReplaceRow(deleteSql, insertSql);
}

int CGameLibrary::ListEvents(std::vector<std::string>& events)
{
    events.clear();
    if (!database)
        return 0;
    // The count doubles as the result, so 0 also means no events were found.
    SqlSelectTextList(*database, "SELECT DISTINCT Event FROM GoFile ORDER BY Event ", events);
    return static_cast<int>(events.size());
}

int CGameLibrary::ListNations(std::vector<std::string>& nations)
{
    nations.clear();
    if (!database)
        return 0;
    // Nations come from the Player table, not from GoFile.
    SqlSelectTextList(*database, "SELECT DISTINCT Nation FROM Player ORDER BY Nation ", nations);
    return static_cast<int>(nations.size());
}

// ---------------------------------------------------------------------------------------------
// Players

void CGameLibrary::ReadPlayerFields(CRecordset& rs, PlayerRecord& player)
{
    // Starts from a fresh record, so fields missing from the row stay empty. Columns are looked up
    // by name for each value.
    player = PlayerRecord();
    player.ID = SqlTextToInt(rs.FieldText("ID"));
    // CopyTextBounded cuts each text to the size of its fixed field.
    CopyTextBounded(player.Name, sizeof player.Name, rs.FieldText("Name"));
    CopyTextBounded(player.Sex, sizeof player.Sex, rs.FieldText("Sex"));
    CopyTextBounded(player.Nation, sizeof player.Nation, rs.FieldText("Nation"));
    CopyTextBounded(player.Rank, sizeof player.Rank, rs.FieldText("Rank"));
    CopyTextBounded(player.Birthday, sizeof player.Birthday, rs.FieldText("Birthday"));
}

int CGameLibrary::ReadPlayerRow(int id, PlayerRecord& player)
{
    return ReadSingleRow(database, SqlFormat("SELECT * FROM Player WHERE ID=%d", {Int{id}}),
                         [&](CRecordset& rs) { ReadPlayerFields(rs, player); });
}

int CGameLibrary::WritePlayerRow(const PlayerRecord& player)
{
    // Follows the same replace-by-ID pattern as WriteGoFileRow. Information is always written
    // empty, so a rewrite clears it.
    const std::string deleteSql = SqlFormat("DELETE * FROM Player WHERE ID=%d", {Int{player.ID}});
    // EscapedField reads each field only up to its end, even when there is no terminating zero.
    const std::string name = EscapedField(player.Name);
    const std::string sex = EscapedField(player.Sex);
    const std::string nation = EscapedField(player.Nation);
    const std::string rank = EscapedField(player.Rank);
    const std::string birthday = EscapedField(player.Birthday);
    const std::string insertSql =
        SqlFormat("INSERT INTO Player (ID, Name, Sex, Nation, Rank, Birthday, Information) VALUES "
                  "(%d,'%s','%s','%s','%s','%s','')",
                  {Int{player.ID}, std::string_view(name), std::string_view(sex), std::string_view(nation),
                   std::string_view(rank), std::string_view(birthday)});
    return ReplaceRow(deleteSql, insertSql);
}

int CGameLibrary::QueryPlayers(std::string_view sql, char letter, std::vector<PlayerRecord>& players)
{
    players.clear();
    if (!database || !database->IsOpen())
        return 0;
    CRecordset rs(database);
    if (!SqlOpenRecordset(rs, sql))
        return 0;
    try {
        while (!rs.IsEOF()) {
            PlayerRecord player;
            ReadPlayerFields(rs, player);
            // Letter 0 keeps every player. Otherwise the initial from NameInitial is compared
            // without ASCII case, so 'w' matches names with initial W, and a name with no initial
            // never matches.
            if (letter == 0 || platform::ToAsciiUpper(NameInitial(FieldView(player.Name, sizeof player.Name))) ==
                                   platform::ToAsciiUpper(letter))
                players.push_back(player);
            rs.MoveNext();
        }
    } catch (...) {
    }
    rs.Close();
    // The result is 1 even when no player matched or reading stopped on an exception.
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Statistics tables

int CGameLibrary::ClearGfpStatAnly()
{
    // Gives 0 without a connection; otherwise it gives SqlExecute's result.
    return database ? SqlExecute(*database, "DELETE FROM GFPStatAnly") : 0;
}

int CGameLibrary::ClearGlpStatAnly()
{
    return database ? SqlExecute(*database, "DELETE FROM GLPStatAnly") : 0;
}

int CGameLibrary::InsertStatAnly(std::string_view table, const StatAnlyRecord& record)
{
    if (!database)
        return 0;
    // The win rate is written without the locale: "55.50", never "55,50".
    const std::string sql =
        SqlFormat("INSERT INTO %s( ID, PlayerType, StonesSize, TotalCount, Winper ) VALUES( %d,%d,%d,%d,%.2f) ",
                  {table, Int{record.ID}, Int{record.PlayerType}, Int{record.StonesSize}, Int{record.TotalCount},
                   static_cast<double>(record.Winper)});
    // The table name is placed in the statement as given, without escaping. Winper is formatted
    // with two decimals, so 55.5 becomes 55.50.
    return SqlExecute(*database, sql);
}

int CGameLibrary::InsertGfpStatAnly(const StatAnlyRecord& record)
{
    return InsertStatAnly("GFPStatAnly", record);
}

int CGameLibrary::InsertGlpStatAnly(const StatAnlyRecord& record)
{
    return InsertStatAnly("GLPStatAnly", record);
}

// ---------------------------------------------------------------------------------------------
// Name initials and commentary level

char NameInitial(std::string_view name)
{
    // Returns 0 when no initial can be found: for an empty name, an ASCII non-letter, a lone high
    // byte or a code before the first boundary.
    if (name.empty())
        return 0;
    const auto first = static_cast<unsigned char>(name[0]);
    if (first < 0x80)
        return platform::IsAsciiLetter(first) ? static_cast<char>(platform::ToAsciiUpper(first)) : 0;
    if (name.size() < 2)
        return 0;
    // Forms a two-byte code from a high lead byte and the byte after it, so bytes B0 C4 give
    // 0xB0C4.
    const unsigned code = first * 256u + static_cast<unsigned char>(name[1]);

    // Characters whose reading the code order does not give.
    static constexpr struct {
        unsigned code;
        char letter;
    } kExceptions[] = {
        {0xD6D8, 'C'}, {0xEEE3, 'D'}, {0xE6DA, 'F'}, {0xD9F0, 'G'}, {0xE5BE, 'H'}, {0xDAF2, 'H'}, {0xE8EB, 'H'},
        {0xE5B7, 'H'}, {0xDAF2, 'H'}, {0xEACD, 'H'}, {0xD0D0, 'X'}, {0xC7AD, 'Q'}, {0xE4AF, 'L'}, {0xE3F2, 'L'},
        {0xE1BA, 'M'}, {0xDCD4, 'M'}, {0xE7F9, 'Q'}, {0xE7F7, 'Q'}, {0xEED1, 'T'}, {0xE3FB, 'T'}, {0xB5F7, 'T'},
        {0xE9C5, 'R'}, {0xF6CE, 'X'}, {0xC6DC, 'X'}, {0xF0AE, 'Y'}, {0xBCBD, 'Y'}, {0xDBDA, 'Z'}, {0xB2D8, 'Z'},
        {0xF5A5, 'Z'}, {0xE2D7, 'Y'}, {0xF1BC, 'D'}, {0xF6C4, 'Q'}, {0xF3DE, 'J'}, {0xDAF7, 'K'}, {0xF4C3, 'Q'},
        {0xDCC7, 'R'}, {0xDBA2, 'T'}, {0xE6C3, 'T'}, {0xD9A1, 'T'}, {0xD9A1, 'T'},
    };
    // Exceptions are checked first, so they override the ranges below.
    for (const auto& exception : kExceptions) {
        if (exception.code == code)
            return exception.letter;
    }

    // The first character of each letter in the GB2312 order of readings.
    static constexpr unsigned kBoundaries[] = {0xB0A1, 0xB0C5, 0xB2C1, 0xB4EE, 0xB6EA, 0xB7A2, 0xB8C1, 0xB9FE,
                                               0xBBF7, 0xBFA6, 0xC0AC, 0xC2E8, 0xC4C3, 0xC5B6, 0xC5BE, 0xC6DA,
                                               0xC8BB, 0xC8F6, 0xCBFA, 0xCDDA, 0xCEF4, 0xD1B9, 0xD4D1};
    static constexpr char kLetters[] = "ABCDEFGHJKLMNOPQRSTWXYZ";
    // Each of the 23 boundaries pairs with one letter; I, U and V have none.
    static_assert(sizeof kBoundaries / sizeof kBoundaries[0] == sizeof kLetters - 1);
    // upper_bound finds the first boundary above the code, and the boundary before it marks the
    // code's range. 0xB0C4 stops at 0xB0C5, index 1, and gives 'A'; 0xB0C5 itself gives 'B';
    // anything from 0xD4D1 up gives 'Z'.
    const auto above = std::upper_bound(std::begin(kBoundaries), std::end(kBoundaries), code);
    if (above == std::begin(kBoundaries))
        return 0;
    return kLetters[above - std::begin(kBoundaries) - 1];
}

int CommentaryLevel(const CNodeTable& nodes)
{
    int commented = 0;
    // Counts nodes whose Comments are not empty, whatever their length.
    for (const auto& node : nodes.Nodes()) {
        if (!node->Comments.empty())
            ++commented;
    }
    // 0 to 4 commented nodes give 1, 5 to 10 give 2 and more give 3. So 7 gives 2, and a table
    // without comments still gives 1.
    return commented <= 4 ? 1 : commented <= 10 ? 2 : 3;
}
