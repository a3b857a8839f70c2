#include "study/data/library/sql_read_gate.h"

#include "platform/file_system.h"

#include <sqlite3.h>

#include <climits>
#include <mutex>

namespace {

constexpr const char* kRefused = "Refused on the read-only connection: ";

// Functions that load code or touch files: SQLite's own loader and tokenizer hook, and the two
// file functions the ODBC driver adds to its connections.
bool LoadsCodeOrTouchesFiles(const char* function)
{
    static constexpr const char* kNames[] = {"load_extension", "fts3_tokenizer", "blob_import", "blob_export"};
    if (function == nullptr)
        return true;
    for (const char* name : kNames) {
        if (sqlite3_stricmp(function, name) == 0)
            return true;
    }
    return false;
}

// The gate's own handle: reading and nothing else.
int OnlyReading(void*, int action, const char*, const char* function, const char*, const char*)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE: return SQLITE_OK;
    case SQLITE_FUNCTION: return LoadsCodeOrTouchesFiles(function) ? SQLITE_DENY : SQLITE_OK;
    default: return SQLITE_DENY;
    }
}

// A read-only connection of the driver: its own set-up pragmas and transactions still run.
int NothingButReadingAndSetUp(void*, int action, const char*, const char* function, const char*, const char*)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
    case SQLITE_PRAGMA:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT: return SQLITE_OK;
    case SQLITE_FUNCTION: return LoadsCodeOrTouchesFiles(function) ? SQLITE_DENY : SQLITE_OK;
    default: return SQLITE_DENY;
    }
}

// Runs inside sqlite3_open_v2 for every connection of the process, the driver's included.
int GuardIfReadOnly(sqlite3* db, char**, const sqlite3_api_routines*)
{
    if (sqlite3_db_readonly(db, "main") == 1) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
        sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
        sqlite3_set_authorizer(db, NothingButReadingAndSetUp, nullptr);
    }
    return SQLITE_OK;
}

} // namespace

SqlReadGate::~SqlReadGate()
{
    Close();
}

bool SqlReadGate::Open(const std::string& path, std::string& error)
{
    Close();
    sqlite3* db = nullptr;
    const std::string file = platform::NativePath(path).string();
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "SQLite could not open the database";
        sqlite3_close(db);
        return false;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_set_authorizer(db, OnlyReading, nullptr);
    db_ = db;
    return true;
}

void SqlReadGate::Close()
{
    sqlite3_close(db_);
    db_ = nullptr;
}

bool SqlReadGate::Admits(std::string_view sql, std::string& error) const
{
    if (db_ == nullptr) {
        error = std::string(kRefused) + "no database to check the statement against";
        return false;
    }
    // The driver reads the text up to a NUL byte; SQLite must see what the driver will see.
    if (sql.find('\0') != std::string_view::npos) {
        error = std::string(kRefused) + "the text holds a NUL byte";
        return false;
    }
    if (sql.size() >= static_cast<std::size_t>(INT_MAX)) {
        error = std::string(kRefused) + "the text is too long";
        return false;
    }
    if (sql.empty())
        sql = " ";
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, &tail) != SQLITE_OK) {
        error = std::string(kRefused) + sqlite3_errmsg(db_);
        return false;
    }
    if (stmt == nullptr) {
        error = std::string(kRefused) + "the text holds no statement";
        return false;
    }
    const bool readOnly = sqlite3_stmt_readonly(stmt) != 0;
    sqlite3_finalize(stmt);
    if (!readOnly) {
        error = std::string(kRefused) + "the statement would change the database";
        return false;
    }
    // Whatever follows may be blanks and comments, never a second statement.
    const std::string_view rest = sql.substr(static_cast<std::size_t>(tail - sql.data()));
    sqlite3_stmt* next = nullptr;
    const int restResult = sqlite3_prepare_v2(db_, rest.data(), static_cast<int>(rest.size()), &next, nullptr);
    sqlite3_finalize(next);
    if (restResult != SQLITE_OK || next != nullptr) {
        error = std::string(kRefused) + "the text holds more than one statement";
        return false;
    }
    return true;
}

void GuardReadOnlySqliteConnections()
{
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&GuardIfReadOnly)); });
}
