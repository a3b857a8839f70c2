/*
 * Opens one program folder's go.mdb for the administrator tools and offers them progress
 * reporting, a SQLite soundness check and a transaction wrapper. Open first closes any earlier
 * session, then checks the folder, the file, the connection and the integrity in that order, and
 * stops at the first failure with its message in error.
 */
#include "study/data/admin/admin_session.h"

#include "platform/file_system.h"
#include "platform/ini_file.h"
#include "study/data/base/program_paths.h"

void SetProgress(AdminProgress* progress, int current, int total)
{
    if (!progress)
        return;
    progress->total = total;
    progress->current = current;
}

bool DatabaseIsSound(CDatabase& db, std::string& error)
{
    CRecordset rs(&db);
    // An empty result also counts as a failure, and the database's last error becomes the reason.
    if (!rs.Open("PRAGMA quick_check") || rs.IsEOF()) {
        error = db.GetLastError();
        return false;
    }
    const std::string answer = rs.FieldText(0);
    // When the check fails, SQLite returns the problems as rows instead of "ok"; only the first
    // row becomes the reason.
    if (answer != "ok") {
        error = answer;
        return false;
    }
    return true;
}

bool InTransaction(CDatabase& db, std::string& error, const std::function<bool(std::string&)>& body)
{
    if (SqlExecute(db, "BEGIN") != 1) {
        error = "cannot start a transaction: " + db.GetLastError();
        return false;
    }
    if (!body(error)) {
        SqlExecute(db, "ROLLBACK");
        return false;
    }
    if (SqlExecute(db, "COMMIT") != 1) {
        error = "cannot commit: " + db.GetLastError();
        // A failed COMMIT can leave the transaction open, so it is rolled back to keep the
        // connection usable.
        SqlExecute(db, "ROLLBACK");
        return false;
    }
    return true;
}

bool CAdminSession::Open(const std::string& programFolder, std::string& error)
{
    Close();
    program = programFolder;
    // The separator lets file names be appended directly; an empty folder becomes "/".
    if (program.empty() || (program.back() != '/' && program.back() != '\\'))
        program += '/';
    ParentOfDirPath(program, root);
    if (!platform::FolderExists(program)) {
        error = program + " is not a folder";
        return false;
    }
    const std::string path = program + "go.mdb";
    if (!platform::FileExists(path)) {
        error = path + " is missing";
        return false;
    }
    if (MdbOpen(path, db) != 1) {
        error = path + " cannot be opened: " + db.GetLastError();
        return false;
    }
    std::string reason;
    if (!DatabaseIsSound(db, reason)) {
        error = path + " is damaged: " + reason;
        // The connection is closed again so that a refused library is not left open.
        db.Close();
        return false;
    }
    library.SetDataRoot(root);
    return true;
}

void CAdminSession::Close()
{
    library.SetMode(0);
    db.Close();
}

std::string CAdminSession::AdminSetting(const std::string& key, const std::string& defaultValue) const
{
    // The first helper.ini that exists wins even if it lacks the key: GetIniString then returns
    // defaultValue, and the copy in the program folder is not tried.
    for (const std::string& path : {root + "custom/helper.ini", program + "helper.ini"}) {
        if (!platform::FileExists(path))
            continue;
        return platform::GetIniString(path, "ADMIN", key, defaultValue);
    }
    return defaultValue;
}
