#pragma once
// For tests: SQLite files made straight through SQLite, from the schemas the program ships, so
// that the ODBC layer is checked against databases it did not build itself.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <sqlite3.h>

// A file of the repository's resources folder.
inline std::string ResourcePath(std::string_view relative)
{
    const std::filesystem::path here = std::filesystem::path(__FILE__).parent_path();
    return (here / ".." / ".." / ".." / "resources" / relative).lexically_normal().string();
}

// Runs SQL text on a database file, creating the file when missing. False (with a test failure)
// when SQLite refuses.
inline bool RunSqlite(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    char* error = nullptr;
    if (ok && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        ADD_FAILURE() << "SQLite refused: " << (error ? error : "?") << "\n" << sql;
        ok = false;
    }
    sqlite3_free(error);
    sqlite3_close(db);
    return ok;
}

// A database file made from one of the shipped schemas ("go_mdb.sql", "gokb_mdb.sql", "dic_mdb.sql").
inline bool CreateDatabaseFromSchema(const std::string& path, std::string_view schema)
{
    std::ifstream in(ResourcePath(std::string("db/") + std::string(schema)), std::ios::binary);
    const std::string sql((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(sql.empty()) << "schema " << schema << " not found";
    return !sql.empty() && RunSqlite(path, sql);
}

// The first column of the first row, read straight through SQLite; "<none>" without a row,
// "<null>" for NULL.
inline std::string SqliteValue(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    std::string result = "<error>";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
            if (sqlite3_step(stmt) == SQLITE_ROW) {
                const auto* text = sqlite3_column_text(stmt, 0);
                result = text ? std::string(reinterpret_cast<const char*>(text),
                                            static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)))
                              : "<null>";
            } else {
                result = "<none>";
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}
