#pragma once
// The Helper's databases (go.mdb, GoKB.mdb, dic.mdb) over ODBC: a connection, a forward-only
// recordset that reads every value as text, and the free functions every other part goes through.
// Texts travel as bytes in the database's code page; numbers never pass through the locale.
#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_format.h"

class CRecordset;
class SqlReadGate;

// One connection. "Open" means it holds a connection handle.
class CDatabase {
public:
    CDatabase();
    ~CDatabase();
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    // Connects with a full connection string, never prompting. Closes first.
    bool OpenEx(const std::string& connect, bool readOnly = false);
    // Closes every recordset still open over this connection, then the connection.
    void Close();
    bool IsOpen() const { return dbc_ != nullptr; }
    // Opened on a connection that cannot write.
    bool IsReadOnly() const { return readOnly_; }
    // A read-only connection runs only what the gate admits; without a gate it runs nothing.
    void SetReadGate(std::unique_ptr<SqlReadGate> gate);

    // Runs one statement after the dialect step; a statement that touches no row succeeds.
    bool ExecuteSQL(std::string_view sql);

    // The driver's message of the last failed call on this connection or its recordsets; empty
    // after a call that succeeded.
    const std::string& GetLastError() const { return lastError_; }
    void SetLastError(std::string message) { lastError_ = std::move(message); }

    void* Handle() const { return dbc_; }

private:
    friend class CRecordset;
    bool Admits(std::string_view sql);

    void* dbc_ = nullptr;
    bool readOnly_ = false;
    std::string lastError_;
    std::set<CRecordset*> recordsets_;
    std::unique_ptr<SqlReadGate> gate_;
};

// A query over an open database, read row by row from the first to the last.
class CRecordset {
public:
    explicit CRecordset(CDatabase* database);
    ~CRecordset();
    CRecordset(const CRecordset&) = delete;
    CRecordset& operator=(const CRecordset&) = delete;

    // Runs the query (after the dialect step) and stands on its first row, or at the end when it
    // has none. False when there is no open database or the driver refuses; the message is then in
    // the database's GetLastError.
    bool Open(std::string_view sql);
    void Close();
    bool IsOpen() const { return stmt_ != nullptr; }
    bool IsEOF() const { return eof_; }
    // Back to the first row (runs the query again when the recordset has moved on).
    bool MoveFirst();
    // To the next row; at the end (or on a failed fetch) IsEOF becomes true.
    bool MoveNext();

    CDatabase* GetDatabase() const { return database_; }
    int GetODBCFieldCount() const { return static_cast<int>(names_.size()); }
    const std::string& GetFieldName(int index) const;
    // Index of a column by name, without regard to case; -1 when there is none.
    int GetFieldIndex(std::string_view name) const;

    // The value of the current row as text; NULL reads as empty. False for a column that does not
    // exist or when there is no current row.
    bool GetFieldValue(int index, std::string& value) const;
    bool GetFieldValue(std::string_view name, std::string& value) const;
    // The value as text, empty when missing or NULL.
    std::string FieldText(int index) const;
    std::string FieldText(std::string_view name) const;
    bool IsFieldNull(int index) const;

private:
    friend class CDatabase;
    bool Execute();
    bool FetchRow();
    void Fail(const char* what);

    CDatabase* database_;
    void* stmt_ = nullptr;
    std::string sql_;
    bool eof_ = true;
    long long rowIndex_ = -1;
    std::vector<std::string> names_;
    std::vector<std::optional<std::string>> row_;
};

// The connection string for a database file; "%s" stands for the file's path. It is a setting;
// this is its built-in value.
inline constexpr std::string_view kDefaultMdbConnectTemplate = "Driver=SQLite3;Database=%s;NoCreat=1;Timeout=5000";
void SetMdbConnectTemplate(std::string connectTemplate);
std::string GetMdbConnectTemplate();

// Opens a database file with the connection template (closing it first): 1 when open, 0 when the
// driver refuses (a missing file included; it is never created) or the path cannot stand in a
// connection string, -1 on an unexpected failure.
int MdbOpen(const std::string& path, CDatabase& db);
// The same on a connection that cannot write, for SQL the user types: each statement must be one
// that SQLite itself finds only reads, and the connection loads no code and writes no file.
int MdbOpenReadOnly(const std::string& path, CDatabase& db);

// Doubles every single quote so that the text can stand between single quotes.
void SqlEscapeQuotes(std::string& text);

// 1 when the statement ran; 0 when the database is closed or the statement failed.
int SqlExecute(CDatabase& db, std::string_view sql);

// 1 when the query gave a row (the recordset stands on it and stays open); 0 otherwise, the
// recordset closed.
int SqlOpenRecordset(CRecordset& rs, std::string_view sql);

// Calls `rowFunction` for every row from the first until it returns 0 or `cancel` is set; the
// recordset is closed at the end in every case.
using SqlRowFunction = std::function<int(CRecordset&, void*)>;
void SqlForEachRow(CRecordset& rs, const SqlRowFunction& rowFunction, void* data,
                   const std::atomic<int>* cancel = nullptr);

// "SELECT max(column) FROM table" as a number; -1 when closed, failed, without row or NULL.
int SqlSelectMax(CDatabase& db, std::string_view table, std::string_view column);

// The number in `resultColumn` of the first row whose `whereColumn` equals `value`; -1 when closed,
// failed or no row matches, 0 when the value found is NULL.
int SqlSelectIntWhere(CDatabase& db, std::string_view table, std::string_view whereColumn, std::string value,
                      std::string_view resultColumn);

// Column 0 of every row, in row order. 0 when the database is closed; otherwise 1, also when the
// query fails (the list is then empty and the driver's message is in the database's GetLastError).
int SqlSelectIntList(CDatabase& db, std::string_view sql, std::vector<int>& values);
int SqlSelectTextList(CDatabase& db, std::string_view sql, std::vector<std::string>& values);

// The decimal reading of a database value: blanks, an optional sign and the leading digits; 0 when
// there are none. The value is taken modulo 2^32 as a signed 32-bit number.
int SqlTextToInt(std::string_view text);

// Builds a statement from a printf-style format without the locale, through the one formatter
// (platform::FormatText). Texts are put in as given: callers escape what stands between quotes. A
// conversion whose argument is missing or of another kind is written as it stands (the argument is
// used up).
using SqlArg = platform::BasicFormatArg<char>;
std::string SqlFormat(std::string_view format, std::initializer_list<SqlArg> args);
