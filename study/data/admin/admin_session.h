#pragma once
// What every administrator tool works on: the program folder P and the data root R of one Helper
// tree, its game library over P's go.mdb, and the progress a window shows while a tool runs.
#include <atomic>
#include <functional>
#include <string>

#include "study/data/library/game_library.h"
#include "study/data/library/odbc_database.h"

// Shared with the window's timer: only the tool writes the counters (-1 while not known); the run
// flag is the worker's state (above 0 while the tool may go on).
struct AdminProgress {
    std::atomic<int> current{-1};
    std::atomic<int> total{-1};
    const std::atomic<int>* run = nullptr;

    bool StopRequested() const { return run && run->load() <= 0; }
};

inline bool StopRequested(const AdminProgress* progress)
{
    return progress && progress->StopRequested();
}
void SetProgress(AdminProgress* progress, int current, int total);

class CAdminSession {
public:
    CAdminSession() = default;
    CAdminSession(const CAdminSession&) = delete;
    CAdminSession& operator=(const CAdminSession&) = delete;

    // Opens P's go.mdb and checks that SQLite finds it sound, so a damaged library is refused
    // before any tool writes. `programFolder` gets a trailing separator; R is its parent.
    bool Open(const std::string& programFolder, std::string& error);
    void Close();

    const std::string& ProgramFolder() const { return program; }
    const std::string& DataRoot() const { return root; }
    CDatabase& Database() { return db; }
    CGameLibrary& Library() { return library; }

    // A value of [ADMIN] in the user's helper.ini (R + "custom\"), else in the seed copy in P.
    std::string AdminSetting(const std::string& key, const std::string& defaultValue) const;

private:
    std::string program;
    std::string root;
    CDatabase db;
    CGameLibrary library{&db};
};

// "PRAGMA quick_check" of an open database: true when SQLite answers "ok".
bool DatabaseIsSound(CDatabase& db, std::string& error);
// Runs `body` inside BEGIN ... COMMIT; anything but a commit rolls back. False with the reason.
bool InTransaction(CDatabase& db, std::string& error, const std::function<bool(std::string&)>& body);
