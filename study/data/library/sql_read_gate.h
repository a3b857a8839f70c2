#pragma once
// SQL a user types (or a downloaded block file holds) runs on a connection that may only read.
// SQLite itself decides what that means: the text is prepared on a private handle over the same
// file, with an authorizer that lets through nothing but reading, and must come out as exactly one
// statement that sqlite3_stmt_readonly calls read-only. Only then does it go to the driver.
#include <string>
#include <string_view>

struct sqlite3;

class SqlReadGate {
public:
    SqlReadGate() = default;
    ~SqlReadGate();
    SqlReadGate(const SqlReadGate&) = delete;
    SqlReadGate& operator=(const SqlReadGate&) = delete;

    // Opens the database file read-only; false (with the reason in `error`) when SQLite cannot.
    bool Open(const std::string& path, std::string& error);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

    // True when the text is one statement that only reads; otherwise the reason is in `error`.
    bool Admits(std::string_view sql, std::string& error) const;

private:
    sqlite3* db_ = nullptr;
};

// From the first call on, every SQLite connection this process opens read-only (the driver's
// included) refuses to load code, to call the driver's file functions, to attach files and to
// change anything, whatever statement reaches it.
void GuardReadOnlySqliteConnections();
