/*
 * Runs SQL through an ODBC driver for the rest of the program and reads every result value as
 * text. The open helpers build a connection string from a shared template guarded by a mutex. A
 * read-only open also passes a file URI with mode=ro and installs a SqlReadGate that must admit
 * each statement. CDatabase owns the connection handle and tracks the recordsets open over it, so
 * closing frees their statement handles before disconnecting, and its destructor detaches any
 * recordset that outlives it. CRecordset runs its query after the dialect step, describes the
 * columns, buffers one row at a time and re-runs the query to go back to the first row. The free
 * functions wrap all of this in try blocks and return 1/0/-1 codes.
 */
#include "study/data/library/odbc_database.h"

#include "platform/file_system.h"
#include "platform/text_format.h"
#include "platform/text_toolkit.h"
#include "study/data/base/log_file.h"
#include "study/data/library/sql_dialect.h"
#include "study/data/library/sql_read_gate.h"

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace {

// One environment for the whole run; never freed, so databases that close at exit still find it.
SQLHENV Environment()
{
    // The lambda runs once, on the first call. If allocation fails, the null handle is cached for
    // the whole run, so every later OpenEx reports the environment error without trying again.
    static SQLHENV env = [] {
        SQLHENV h = SQL_NULL_HENV;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h))) {
            return static_cast<SQLHENV>(SQL_NULL_HENV);
        }
        // ODBC 3 behaviour has to be declared on the environment before a connection handle can be
        // allocated on it. The result of this call is not checked.
        SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return h;
    }();
    return env;
}

// The driver's messages for a handle, "[state] text" joined by newlines.
std::string Diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    std::string out;
    // SQLGetDiagRec numbers records from 1. At most 19 are read, and the loop stops at the first
    // call that fails or answers SQL_NO_DATA.
    for (SQLSMALLINT rec = 1; rec < 20; ++rec) {
        // Holds the five-character SQLSTATE and its NUL. Zero-filling keeps it terminated even if
        // the driver writes nothing.
        SQLCHAR state[8] = {};
        SQLINTEGER native = 0;
        SQLCHAR text[1024] = {};
        SQLSMALLINT length = 0;
        // A message longer than the 1024-byte buffer comes back truncated with
        // SQL_SUCCESS_WITH_INFO, which SQL_SUCCEEDED accepts, so it is cut short rather than
        // dropped.
        const SQLRETURN r = SQLGetDiagRec(type, handle, rec, state, &native, text, sizeof text, &length);
        if (!SQL_SUCCEEDED(r)) {
            break;
        }
        if (!out.empty()) {
            out += '\n';
        }
        out += '[';
        out += reinterpret_cast<const char*>(state);
        out += "] ";
        out += reinterpret_cast<const char*>(text);
    }
    return out;
}

// Keeps a failure that left no driver records from producing an empty lastError_. An empty message
// reads as success, for example to SelectList's logging check.
std::string WithFallback(std::string message, const char* what)
{
    return message.empty() ? std::string(what) : message;
}

// A function-local static is built on first use, so it does not depend on the order in which other
// files' statics are initialised.
std::mutex& TemplateMutex()
{
    static std::mutex m;
    return m;
}

std::string& TemplateValue()
{
    // Starts as the built-in template. It is read and written only under TemplateMutex, through
    // SetMdbConnectTemplate and GetMdbConnectTemplate.
    static std::string value(kDefaultMdbConnectTemplate);
    return value;
}

// The template with its first "%s" replaced by the database value.
std::string BuildConnectString(std::string_view database)
{
    // A copy taken under the lock, so a concurrent SetMdbConnectTemplate cannot change the text
    // while it is being replaced.
    std::string text = GetMdbConnectTemplate();
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) {
        // Only the first "%s" is replaced. With the built-in template and "/d/go.mdb" this gives
        // "Driver=SQLite3;Database=/d/go.mdb;NoCreat=1;Timeout=5000". A template without "%s" is
        // used as it stands.
        text.replace(at, 2, database);
    }
    return text;
}

// A path that the driver would read as something else: ";" ends the value, a NUL ends the text,
// and a value that starts with "{" is read as a quoted one.
bool FitsConnectString(std::string_view path)
{
    // "x;NoCreat=0" and "{a}.mdb" are refused, but "a {b}=c.mdb" passes because its brace is not
    // the first character. The view is built with length 2 so that the NUL is part of the searched
    // set.
    return !path.empty() && path.front() != '{' &&
           path.find_first_of(std::string_view(";\0", 2)) == std::string_view::npos;
}

std::string UriPath(const std::string& path)
{
    std::error_code ec;
    // The error_code overload does not throw. If the absolute path cannot be made, the native path
    // is used as given.
    std::filesystem::path absolute = std::filesystem::absolute(platform::NativePath(path), ec);
    // lexically_normal removes "." and ".." segments and doubled separators without touching the
    // disk.
    std::string text = ec ? platform::NativePath(path).string() : absolute.lexically_normal().string();
    // A leading "//" would read as a host name.
    while (text.size() > 1 && text[0] == '/' && text[1] == '/') {
        // For example, "//share/x.mdb" becomes "/share/x.mdb", which then reads as
        // "file:/share/x.mdb".
        text.erase(0, 1);
    }
    std::string out = "file:";
    // Only the three characters that would end or change the path part of the URI are encoded. "a
    // ?b#c%20.mdb" becomes "a %3Fb%23c%2520.mdb", so an existing "%20" stays literal instead of
    // turning into a space. Spaces and braces pass unchanged.
    for (const char c : text) {
        switch (c) {
        case '%': out += "%25"; break;
        case '?': out += "%3F"; break;
        case '#': out += "%23"; break;
        default: out += c;
        }
    }
    // The SQLite URI parameter mode=ro asks for the file to be opened without write access.
    return out + "?mode=ro";
}

// Returns 1 when open, 0 when refused and -1 on an exception. Because db is closed first, a failed
// open always leaves it closed, even if it was open before.
int OpenWith(const std::string& path, CDatabase& db, bool readOnly)
{
    try {
        db.Close();
        // The check runs on the raw path in both modes, before any conversion, and sets a message
        // without touching the driver.
        if (!FitsConnectString(path)) {
            db.SetLastError("The database path cannot stand in a connection string: " + path);
            return 0;
        }
        if (!readOnly)
            return db.OpenEx(BuildConnectString(platform::NativePath(path).string()), false) ? 1 : 0;
        GuardReadOnlySqliteConnections();
        // OpenEx sets readOnly_ here, so Admits refuses every statement until the gate below is
        // installed.
        if (!db.OpenEx(BuildConnectString(UriPath(path)), true))
            return 0;
        // The gate opens the original path, not the URI.
        auto gate = std::make_unique<SqlReadGate>();
        std::string error;
        // If the gate cannot open, the connection is closed again, so a read-only database is
        // never left open without a gate.
        if (!gate->Open(path, error)) {
            db.Close();
            db.SetLastError(error);
            return 0;
        }
        db.SetReadGate(std::move(gate));
        return 1;
    } catch (...) {
        db.Close();
        return -1;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CDatabase

CDatabase::CDatabase() = default;

// Replaces any earlier gate. Close resets the gate and OpenEx calls Close, so a gate has to be
// installed after each OpenEx.
void CDatabase::SetReadGate(std::unique_ptr<SqlReadGate> gate)
{
    gate_ = std::move(gate);
}

// Writable connections admit everything. On a read-only one, a gate that refuses writes its reason
// into lastError_.
bool CDatabase::Admits(std::string_view sql)
{
    if (!readOnly_)
        return true;
    if (!gate_) {
        lastError_ = "Refused on the read-only connection: nothing checks its statements";
        return false;
    }
    return gate_->Admits(sql, lastError_);
}

CDatabase::~CDatabase()
{
    // Recordsets that outlive their database forget it.
    const std::set<CRecordset*> open = recordsets_;
    // After Close, the recordsets in the copy are closed but still alive, since a destroyed
    // recordset removes itself from the set. Nulling their pointer makes their later Close and
    // Open skip this object.
    Close();
    for (CRecordset* rs : open) {
        rs->database_ = nullptr;
    }
}

bool CDatabase::OpenEx(const std::string& connect, bool readOnly)
{
    // Closing and clearing first mean a failed call leaves the database closed, holding only this
    // call's message.
    Close();
    lastError_.clear();
    const SQLHENV env = Environment();
    if (env == SQL_NULL_HENV) {
        lastError_ = "The ODBC environment could not be created";
        return false;
    }
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
        // There is no connection handle yet, so the reason is read from the environment's records.
        lastError_ = WithFallback(Diagnostics(SQL_HANDLE_ENV, env), "No connection handle");
        return false;
    }
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    // With SQL_DRIVER_NOPROMPT and no window, the driver never asks for missing settings and fails
    // instead.
    const SQLRETURN r = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(connect.c_str())),
                                         SQL_NTS, out, sizeof out, &outLength, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(r)) {
        lastError_ = WithFallback(Diagnostics(SQL_HANDLE_DBC, dbc), "The database could not be opened");
        // The handle is freed on failure, so dbc_ stays null and IsOpen stays false.
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        return false;
    }
    dbc_ = dbc;
    // Set only once the connection has succeeded. OpenWith relies on this to gate a read-only
    // connection.
    readOnly_ = readOnly;
    return true;
}

void CDatabase::Close()
{
    // Each recordset's Close erases itself from recordsets_, so the loop takes begin() afresh each
    // time instead of iterating. Statement handles are freed before the disconnect.
    while (!recordsets_.empty()) {
        (*recordsets_.begin())->Close();
    }
    if (dbc_ != nullptr) {
        SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        dbc_ = nullptr;
    }
    // A later open starts writable and without a gate until OpenWith installs one.
    readOnly_ = false;
    gate_.reset();
}

bool CDatabase::ExecuteSQL(std::string_view sql)
{
    lastError_.clear();
    if (dbc_ == nullptr) {
        lastError_ = "The database is not open";
        return false;
    }
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt))) {
        // Nothing has been allocated on the statement yet, so the reason is read from the
        // connection.
        lastError_ = WithFallback(Diagnostics(SQL_HANDLE_DBC, dbc_), "No statement handle");
        return false;
    }
    // Converting first means the gate checks exactly the text that will be sent to the driver.
    const std::string statement = SqlToSqliteDialect(sql);
    if (!Admits(statement)) {
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        return false;
    }
    // Passes an explicit length rather than relying on NUL termination.
    const SQLRETURN r = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(statement.c_str())),
                                      static_cast<SQLINTEGER>(statement.size()));
    // An UPDATE or DELETE that matches no row answers SQL_NO_DATA: it still ran.
    const bool ok = SQL_SUCCEEDED(r) || r == SQL_NO_DATA;
    if (!ok) {
        lastError_ = WithFallback(Diagnostics(SQL_HANDLE_STMT, stmt), "The statement failed");
    }
    // The statement handle is freed on every path, so ExecuteSQL never leaves one behind.
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return ok;
}

// ---------------------------------------------------------------------------------------------
// CRecordset

CRecordset::CRecordset(CDatabase* database) : database_(database) {}

CRecordset::~CRecordset()
{
    Close();
}

bool CRecordset::Open(std::string_view sql)
{
    // Closing first lets one recordset object be reused for a new query. Without an open database
    // it returns false and sets no message.
    Close();
    if (database_ == nullptr || !database_->IsOpen()) {
        return false;
    }
    // Kept because MoveFirst runs the same text again.
    sql_ = SqlToSqliteDialect(sql);
    database_->lastError_.clear();
    if (!database_->Admits(sql_))
        return false;
    return Execute();
}

// Shared by Open and MoveFirst. Both reach it with stmt_ null and the database open.
bool CRecordset::Execute()
{
    database_->lastError_.clear();
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, database_->dbc_, &stmt))) {
        database_->lastError_ = WithFallback(Diagnostics(SQL_HANDLE_DBC, database_->dbc_), "No statement handle");
        return false;
    }
    stmt_ = stmt;
    // Registered before executing, so Fail's Close unregisters it again, and a database Close
    // while rows are being read frees this statement. Inserting twice after a MoveFirst leaves one
    // entry.
    database_->recordsets_.insert(this);
    const SQLRETURN r =
        SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(sql_.data()), static_cast<SQLINTEGER>(sql_.size()));
    // SQL_NO_DATA, for example from a DELETE that matched nothing, is accepted and leaves columns
    // at 0.
    if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) {
        Fail("The query failed");
        return false;
    }
    SQLSMALLINT columns = 0;
    // A statement that returned SQL_NO_DATA has no result, so the column count is not asked for.
    if (r != SQL_NO_DATA && !SQL_SUCCEEDED(SQLNumResultCols(stmt, &columns))) {
        Fail("The query's columns could not be read");
        return false;
    }
    names_.clear();
    for (SQLSMALLINT c = 1; c <= columns; ++c) {
        SQLCHAR name[256] = {};
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        // A name longer than 255 bytes comes back truncated with SQL_SUCCESS_WITH_INFO, which is
        // accepted.
        if (!SQL_SUCCEEDED(SQLDescribeCol(stmt, c, name, sizeof name, &nameLength, &type, &size, &digits, &nullable))) {
            Fail("The query's columns could not be read");
            return false;
        }
        names_.emplace_back(reinterpret_cast<const char*>(name));
    }
    // FetchRow raises this to 0 on the first row. MoveFirst uses 0 to tell that no re-run is
    // needed.
    rowIndex_ = -1;
    // A statement without result columns is at the end at once, while its handle stays open.
    // SqlOpenRecordset then closes it.
    eof_ = names_.empty();
    if (!eof_) {
        FetchRow();
    }
    // True even when the first fetch found no row or failed, since FetchRow does not close the
    // statement. Only failures that went through Fail give false.
    return stmt_ != nullptr;
}

void CRecordset::Fail(const char* what)
{
    // The diagnostics live on the statement handle, so they are read before Close frees it.
    if (database_ != nullptr && stmt_ != nullptr) {
        database_->lastError_ = WithFallback(Diagnostics(SQL_HANDLE_STMT, stmt_), what);
    }
    Close();
}

bool CRecordset::FetchRow()
{
    // On end or on error, row_ stays empty and eof_ is set, so the field getters return false or
    // empty until a new row is read.
    row_.clear();
    const SQLRETURN r = SQLFetch(stmt_);
    if (r == SQL_NO_DATA) {
        eof_ = true;
        return false;
    }
    if (!SQL_SUCCEEDED(r)) {
        database_->lastError_ = WithFallback(Diagnostics(SQL_HANDLE_STMT, stmt_), "A row could not be read");
        eof_ = true;
        return false;
    }
    ++rowIndex_;
    // Long texts arrive in pieces: the driver reports truncation until the last one.
    char buffer[4096];
    // One buffer serves every column. SQLGetData continues each column from where the previous
    // call stopped.
    for (std::size_t c = 1; c <= names_.size(); ++c) {
        std::string value;
        bool isNull = false;
        for (;;) {
            SQLLEN indicator = 0;
            const SQLRETURN g =
                SQLGetData(stmt_, static_cast<SQLUSMALLINT>(c), SQL_C_CHAR, buffer, sizeof buffer, &indicator);
            // Answered on a call after the last piece, ending the column with what was appended.
            if (g == SQL_NO_DATA) {
                break;
            }
            if (!SQL_SUCCEEDED(g)) {
                database_->lastError_ = WithFallback(Diagnostics(SQL_HANDLE_STMT, stmt_), "A value could not be read");
                row_.clear();
                eof_ = true;
                return false;
            }
            if (indicator == SQL_NULL_DATA) {
                isNull = true;
                break;
            }
            // More data remains when the total is unknown or does not fit. A 10000-byte text gives
            // indicator 10000 and 4095 bytes are appended, then 5905 and 4095 more, then 1810,
            // which fits and ends the value at 10000.
            const bool truncated = g == SQL_SUCCESS_WITH_INFO &&
                                   (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buffer));
            if (truncated) {
                // The driver spends the last byte on a NUL terminator, so a full piece holds 4095
                // bytes of data.
                value.append(buffer, sizeof buffer - 1);
                continue;
            }
            // The indicator counts the bytes left, without the terminator, so a final piece
            // appends exactly that many.
            value.append(buffer, static_cast<std::size_t>(indicator));
            break;
        }
        if (isNull) {
            // A NULL is stored as nullopt so IsFieldNull can tell it from empty text.
            // GetFieldValue reads both as "".
            row_.emplace_back(std::nullopt);
        } else {
            row_.emplace_back(std::move(value));
        }
    }
    return true;
}

void CRecordset::Close()
{
    // A second call finds stmt_ null and the entry already erased, and only resets the fields
    // again.
    if (stmt_ != nullptr) {
        SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
        stmt_ = nullptr;
    }
    // database_ is null after its database was destroyed, and then nothing is erased.
    if (database_ != nullptr) {
        database_->recordsets_.erase(this);
    }
    eof_ = true;
    rowIndex_ = -1;
    names_.clear();
    row_.clear();
}

bool CRecordset::MoveFirst()
{
    if (stmt_ == nullptr) {
        return false;
    }
    // Already on the first row, so nothing is run again. A query that gave no row keeps rowIndex_
    // at -1 and is re-run.
    if (rowIndex_ == 0) {
        return true;
    }
    // A forward-only cursor goes back by running the query again.
    SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
    // Nulled because Execute allocates a new handle and must not see the freed one.
    stmt_ = nullptr;
    // True only when the re-run produced a first row.
    return Execute() && !eof_;
}

bool CRecordset::MoveNext()
{
    // A recordset that is closed or at its end never fetches again.
    if (stmt_ == nullptr || eof_) {
        return false;
    }
    return FetchRow();
}

const std::string& CRecordset::GetFieldName(int index) const
{
    // Out-of-range indexes get a reference to this static empty string, which stays valid after
    // the call.
    static const std::string empty;
    return index >= 0 && index < static_cast<int>(names_.size()) ? names_[static_cast<std::size_t>(index)] : empty;
}

int CRecordset::GetFieldIndex(std::string_view name) const
{
    // With duplicate names the first match wins. -1 passes on to GetFieldValue, which returns
    // false.
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (platform::EqualsNoCase(names_[i], name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool CRecordset::GetFieldValue(int index, std::string& value) const
{
    // On false, the out parameter is left untouched.
    if (index < 0 || static_cast<std::size_t>(index) >= row_.size()) {
        return false;
    }
    const auto& cell = row_[static_cast<std::size_t>(index)];
    value = cell ? *cell : std::string();
    return true;
}

bool CRecordset::GetFieldValue(std::string_view name, std::string& value) const
{
    return GetFieldValue(GetFieldIndex(name), value);
}

std::string CRecordset::FieldText(int index) const
{
    std::string value;
    GetFieldValue(index, value);
    return value;
}

std::string CRecordset::FieldText(std::string_view name) const
{
    return FieldText(GetFieldIndex(name));
}

bool CRecordset::IsFieldNull(int index) const
{
    // Also true for a missing column or when there is no current row.
    return index < 0 || static_cast<std::size_t>(index) >= row_.size() || !row_[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------------------------------------
// Free functions

void SetMdbConnectTemplate(std::string connectTemplate)
{
    std::lock_guard lock(TemplateMutex());
    // An empty template restores the built-in one.
    TemplateValue() = connectTemplate.empty() ? std::string(kDefaultMdbConnectTemplate) : std::move(connectTemplate);
}

std::string GetMdbConnectTemplate()
{
    std::lock_guard lock(TemplateMutex());
    return TemplateValue();
}

int MdbOpen(const std::string& path, CDatabase& db)
{
    return OpenWith(path, db, false);
}

int MdbOpenReadOnly(const std::string& path, CDatabase& db)
{
    return OpenWith(path, db, true);
}

void SqlEscapeQuotes(std::string& text)
{
    // Text without quotes returns without a copy. With quotes, "O'Meien" becomes "O''Meien".
    if (text.find('\'') == std::string::npos) {
        return;
    }
    std::string out;
    out.reserve(text.size() + 16);
    for (const char c : text) {
        out += c;
        if (c == '\'') {
            out += '\'';
        }
    }
    text = std::move(out);
}

int SqlExecute(CDatabase& db, std::string_view sql)
{
    // Exceptions are mapped to 0, the same as a failed statement.
    try {
        if (!db.IsOpen()) {
            return 0;
        }
        return db.ExecuteSQL(sql) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int SqlOpenRecordset(CRecordset& rs, std::string_view sql)
{
    try {
        CDatabase* db = rs.GetDatabase();
        if (db == nullptr || !db->IsOpen()) {
            return 0;
        }
        if (!rs.Open(sql)) {
            return 0;
        }
        // No row, a statement without columns and a first fetch that failed all leave eof_ set.
        // Each ends as 0 with the recordset closed.
        if (rs.IsEOF()) {
            rs.Close();
            return 0;
        }
        return 1;
    } catch (...) {
        rs.Close();
        return 0;
    }
}

void SqlForEachRow(CRecordset& rs, const SqlRowFunction& rowFunction, void* data, const std::atomic<int>* cancel)
{
    if (!rs.IsOpen()) {
        return;
    }
    try {
        // Right after SqlOpenRecordset the recordset stands on row 0 and nothing is re-run. After
        // it has moved on, the query runs again.
        if (rs.MoveFirst()) {
            while (!rs.IsEOF()) {
                // Checked before each call, so a flag already set means no call at all.
                if (cancel != nullptr && cancel->load() != 0) {
                    break;
                }
                if (rowFunction(rs, data) == 0) {
                    break;
                }
                // The result is ignored. The loop ends on eof_, which a failed fetch sets as well.
                rs.MoveNext();
            }
        }
    } catch (...) {
    }
    // Reached after an exception from the callback too, since that exception is swallowed above.
    rs.Close();
}

namespace {

// Column 0 of the first row, or nothing when there is none.
std::optional<std::string> FirstValue(CDatabase& db, const std::string& sql)
{
    CRecordset rs(&db);
    if (SqlOpenRecordset(rs, sql) == 0) {
        return std::nullopt;
    }
    // NULL and empty text both come back as "", so callers cannot tell them apart.
    std::string value = rs.FieldText(0);
    rs.Close();
    return value;
}

} // namespace

int SqlSelectMax(CDatabase& db, std::string_view table, std::string_view column)
{
    try {
        if (!db.IsOpen()) {
            return -1;
        }
        // max over no rows, or over a column that is all NULL, gives one NULL row, read as "",
        // which returns -1.
        const auto value = FirstValue(db, SqlFormat("SELECT max(%s) FROM %s", {column, table}));
        if (!value || value->empty()) {
            return -1;
        }
        return SqlTextToInt(*value);
    } catch (...) {
        return -1;
    }
}

int SqlSelectIntWhere(CDatabase& db, std::string_view table, std::string_view whereColumn, std::string value,
                      std::string_view resultColumn)
{
    try {
        if (!db.IsOpen()) {
            return -1;
        }
        // Only the value is escaped. The table and column names are put in as given.
        SqlEscapeQuotes(value);
        const auto found = FirstValue(db, SqlFormat("SELECT %s FROM %s WHERE %s='%s'",
                                                    {resultColumn, table, whereColumn, std::string_view(value)}));
        if (!found) {
            return -1;
        }
        // A row whose value is NULL or empty gives 0, and no row gives -1.
        return found->empty() ? 0 : SqlTextToInt(*found);
    } catch (...) {
        return -1;
    }
}

namespace {

template <typename T, typename Convert>
int SelectList(CDatabase& db, std::string_view sql, std::vector<T>& values, Convert convert)
{
    // Cleared first, so a closed database also leaves the list empty.
    values.clear();
    try {
        if (!db.IsOpen()) {
            return 0;
        }
        CRecordset rs(&db);
        // 0 comes back both for no rows and for a failure. Only a failure leaves a message in
        // GetLastError, because Execute clears it and an empty result sets none.
        if (SqlOpenRecordset(rs, sql) != 0) {
            SqlForEachRow(
                rs,
                [&](CRecordset& r, void*) {
                    values.push_back(convert(r.FieldText(0)));
                    return 1;
                },
                nullptr);
        }
    } catch (...) {
        values.clear();
        if (db.GetLastError().empty()) {
            db.SetLastError("The list could not be read");
        }
    }
    // The caller sees an empty list; the log keeps why.
    if (!db.GetLastError().empty()) {
        // The message and the statement are each capped in the log, at 1000 and 900 bytes.
        LogPrintf(theLogFile, "SQL failed: %.1000s | %.900s", db.GetLastError().c_str(), std::string(sql).c_str());
    }
    // Returns 1 whether or not the query failed.
    return 1;
}

} // namespace

int SqlSelectIntList(CDatabase& db, std::string_view sql, std::vector<int>& values)
{
    // Each row's column 0 is converted through SqlTextToInt.
    return SelectList(db, sql, values, [](const std::string& text) { return SqlTextToInt(text); });
}

int SqlSelectTextList(CDatabase& db, std::string_view sql, std::vector<std::string>& values)
{
    return SelectList(db, sql, values, [](std::string text) { return text; });
}

int SqlTextToInt(std::string_view text)
{
    return platform::ReadIntWrapping(text);
}

std::string SqlFormat(std::string_view format, std::initializer_list<SqlArg> args)
{
    return platform::FormatText<char>(format, args);
}
