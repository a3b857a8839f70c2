#include "study/data/admin/library_tools.h"

#include <algorithm>

#include "platform/file_system.h"
#include "platform/text_toolkit.h"
#include "study/data/admin/admin_session.h"
#include "study/data/base/id_list_file.h"
#include "study/data/base/program_paths.h"
#include "study/data/base/text_utils.h"
#include "study/data/library/database_patch.h"
#include "study/data/library/game_library_staging.h"
#include "study/data/positions/game_package.h"
#include "study/data/record/game_record.h"
#include "study/data/record/gib_reader.h"
#include "study/data/record/sgf_game_record.h"

namespace {

using Int = long long;

std::string LowerExtension(const std::string& path)
{
    std::string extension;
    SplitPathParts(path, nullptr, nullptr, nullptr, &extension);
    return platform::AsciiLower(extension);
}

std::string Count(int n)
{
    return std::to_string(n);
}

// Every row with all its fields, in ascending ID.
void LoadFullRows(CGameLibrary& library, CGoFileRowList& rows)
{
    library.QueryFullRows("SELECT * FROM GoFile ORDER BY ID", rows);
}

// The row's value goes into the record when it differs from what the record gives the row.
template <class T>
bool Take(const T& rowValue, const T& recordsRowValue, T& infoValue)
{
    if (rowValue == recordsRowValue)
        return false;
    infoValue = rowValue;
    return true;
}

bool ImportOne(CAdminSession& session, const std::string& file, int appType, int& newPlayers, std::string& error)
{
    CGameRecord record;
    if (!LoadRecordFile(file, record)) {
        error = "cannot be read";
        return false;
    }
    CDatabase& db = session.Database();
    CGameLibrary& library = session.Library();
    const int id = std::max(SqlSelectMax(db, "GoFile", "ID"), 0) + 1;
    record.Info.ID = id;
    record.Info.AppType = static_cast<std::int16_t>(appType);
    std::string path;
    library.GameFilePath(id, path);
    if (platform::FileExists(path)) {
        // A file nothing lists: another tool's leftover would be taken for this game.
        error = "the game file " + path + " is already there";
        return false;
    }
    if (!CreateDirTree(path) || !record.SaveSgg(path)) {
        error = "the game file " + path + " cannot be written";
        return false;
    }
    CGoFileRow row;
    GoFileRowOfRecord(record, row);
    int added = 0;
    const bool written = InTransaction(db, error, [&](std::string& reason) {
        if (!library.WriteGoFileRow(row)) {
            reason = "its row cannot be written: " + db.GetLastError();
            return false;
        }
        for (const std::string* name : {&row.Black, &row.White}) {
            if (name->empty() || SqlSelectIntWhere(db, "Player", "Name", *name, "ID") >= 0)
                continue;
            PlayerRecord player;
            player.ID = std::max(SqlSelectMax(db, "Player", "ID"), 0) + 1;
            CopyTextBounded(player.Name, sizeof player.Name, *name);
            if (!library.WritePlayerRow(player)) {
                reason = "the player " + *name + " cannot be written: " + db.GetLastError();
                return false;
            }
            ++added;
        }
        return true;
    });
    if (!written) {
        platform::DeleteFile(path);
        return false;
    }
    newPlayers += added;
    return true;
}

} // namespace

bool LoadRecordFile(const std::string& path, CGameRecord& record)
{
    record.Clear();
    const std::string extension = LowerExtension(path);
    if (extension == ".sgg")
        return record.LoadSgg(path);
    if (extension == ".gib") {
        CGibReader reader;
        return reader.ReadFile(path) && reader.FillGameRecord(record);
    }
    return LoadSgfGameRecord(path, record);
}

bool ImportRecords(CAdminSession& session, const std::vector<std::string>& files, int appType, AdminProgress* progress,
                   std::vector<std::string>& failed, std::string& summary)
{
    failed.clear();
    if (appType < 0 || appType > 3) {
        summary = "import: the AppType must be 0 to 3";
        return false;
    }
    int imported = 0;
    int players = 0;
    int first = -1;
    int last = -1;
    std::string reasons;
    for (std::size_t i = 0; i < files.size() && !StopRequested(progress); ++i) {
        SetProgress(progress, static_cast<int>(i), static_cast<int>(files.size()));
        std::string error;
        if (!ImportOne(session, files[i], appType, players, error)) {
            failed.push_back(files[i]);
            reasons += "; " + files[i] + ": " + error;
            continue;
        }
        last = SqlSelectMax(session.Database(), "GoFile", "ID");
        if (first < 0)
            first = last;
        ++imported;
    }
    summary = "import: " + Count(imported) + " games added";
    if (imported > 0)
        summary += " (IDs " + Count(first) + " to " + Count(last) + ")";
    summary +=
        ", " + Count(players) + " new players, " + Count(static_cast<int>(failed.size())) + " files failed" + reasons;
    return failed.empty();
}

bool FixGameFiles(CAdminSession& session, AdminProgress* progress, std::string& summary)
{
    CGameLibrary& library = session.Library();
    CGoFileRowList rows;
    LoadFullRows(library, rows);
    int rewritten = 0;
    int unread = 0;
    int failed = 0;
    const int total = rows.GetCount();
    int done = 0;
    for (const auto& row : rows.Rows()) {
        if (StopRequested(progress))
            break;
        SetProgress(progress, done++, total);
        std::string path;
        library.GameFilePath(row->ID, path);
        CGameRecord record;
        if (!record.LoadSgg(path)) {
            ++unread;
            continue;
        }
        // Compared as the row is made from a record, so a record whose date or names only carry
        // more than the row shows is left alone.
        CGoFileRow recordsRow;
        GoFileRowOfRecord(record, recordsRow);
        CGameInfo& info = record.Info;
        bool changed = false;
        changed |= Take(row->ID, recordsRow.ID, info.ID);
        changed |= Take(row->LangType, recordsRow.LangType, info.LangType);
        changed |= Take(row->AppType, recordsRow.AppType, info.AppType);
        changed |= Take(row->Event, recordsRow.Event, info.Event);
        changed |= Take(row->Name, recordsRow.Name, info.Name);
        changed |= Take(row->GameDate, recordsRow.GameDate, info.GameDate);
        changed |= Take(row->Site, recordsRow.Site, info.Site);
        changed |= Take(row->GameMediaType, recordsRow.GameMediaType, info.GameMediaType);
        changed |= Take(row->Black, recordsRow.Black, info.Black);
        changed |= Take(row->BlackRank, recordsRow.BlackRank, info.BlackRank);
        changed |= Take(row->White, recordsRow.White, info.White);
        changed |= Take(row->WhiteRank, recordsRow.WhiteRank, info.WhiteRank);
        changed |= Take(row->Result, recordsRow.Result, info.Result);
        changed |= Take(row->ResultType, recordsRow.ResultType, info.ResultType);
        changed |= Take(row->TotalCount, recordsRow.TotalCount, info.TotalCount);
        if (!changed)
            continue;
        if (record.SaveSgg(path))
            ++rewritten;
        else
            ++failed;
    }
    summary = "fix-gofiles: " + Count(total) + " games, " + Count(rewritten) + " game files rewritten, " +
              Count(unread) + " unreadable, " + Count(failed) + " not written";
    return failed == 0 && !StopRequested(progress);
}

bool CheckCommentaryLevels(CAdminSession& session, AdminProgress* progress, std::string& summary)
{
    CGameLibrary& library = session.Library();
    CDatabase& db = session.Database();
    CGoFileRowList rows;
    LoadFullRows(library, rows);
    int updated = 0;
    int unread = 0;
    const int total = rows.GetCount();
    std::string error;
    const bool ok = InTransaction(db, error, [&](std::string& reason) {
        int done = 0;
        for (const auto& row : rows.Rows()) {
            if (StopRequested(progress)) {
                reason = "stopped";
                return false;
            }
            SetProgress(progress, done++, total);
            CGameRecord record;
            if (!library.ReadGame(row->ID, record)) {
                ++unread;
                continue;
            }
            const int level = CommentaryLevel(record.Nodes);
            if (level == row->ExpositType)
                continue;
            if (SqlExecute(
                    db, SqlFormat("UPDATE GoFile SET ExpositType=%d WHERE ID=%d ", {Int{level}, Int{row->ID}})) != 1) {
                reason = "game " + Count(row->ID) + " cannot be updated: " + db.GetLastError();
                return false;
            }
            ++updated;
        }
        return true;
    });
    if (!ok) {
        summary = "check-exposit: " + error + "; nothing changed";
        return false;
    }
    summary = "check-exposit: " + Count(total) + " games, " + Count(updated) + " rows updated, " + Count(unread) +
              " unreadable";
    return true;
}

bool CreateGamePackages(CAdminSession& session, AdminProgress* progress, std::vector<int>& unread, std::string& summary)
{
    unread.clear();
    CGameLibrary& library = session.Library();
    std::vector<int> ids;
    SqlSelectIntList(session.Database(), "SELECT ID FROM GoFile ORDER BY ID", ids);
    ids.erase(std::remove_if(ids.begin(), ids.end(), [](int id) { return id < 0; }), ids.end());
    // The package being built and its final path; renamed into place only when complete.
    CGamePackage package;
    std::string temp;
    std::string target;
    int packages = 0;
    int stored = 0;
    std::string error;
    auto finish = [&]() {
        if (!package.IsOpen())
            return true;
        package.Close();
        if (!platform::RenameFile(temp, target)) {
            error = target + " cannot be replaced";
            return false;
        }
        ++packages;
        return true;
    };
    int current = -1;
    bool ok = true;
    for (std::size_t i = 0; i < ids.size() && ok; ++i) {
        if (StopRequested(progress)) {
            error = "stopped";
            ok = false;
            break;
        }
        SetProgress(progress, static_cast<int>(i), static_cast<int>(ids.size()));
        int number = 0;
        int slot = 0;
        CGameLibrary::SplitPackageId(ids[i], number, slot);
        if (number != current) {
            if (!finish()) {
                ok = false;
                break;
            }
            current = number;
            library.PackagePath(number, target);
            temp = target + ".new";
            if (!CreateDirTree(target) || !package.Create(temp, 1000000)) {
                error = temp + " cannot be made";
                ok = false;
                break;
            }
        }
        std::string path;
        library.GameFilePath(ids[i], path);
        CGameRecord record;
        if (!record.LoadSgg(path)) {
            unread.push_back(ids[i]);
            continue;
        }
        RecordSlot written;
        if (!package.WriteRecord(slot, record, written)) {
            error = "game " + Count(ids[i]) + " cannot be stored in " + temp;
            ok = false;
            break;
        }
        ++stored;
    }
    ok = ok && finish();
    if (!ok) {
        package.Close();
        platform::DeleteFile(temp);
        summary = "create-pkg: " + error + "; the old packages are kept";
        return false;
    }
    summary = "create-pkg: " + Count(packages) + " packages, " + Count(stored) + " games stored, " +
              Count(static_cast<int>(unread.size())) + " game files not loaded";
    for (std::size_t i = 0; i < unread.size(); ++i)
        summary += (i == 0 ? ": " : ", ") + Count(unread[i]);
    return unread.empty();
}

bool BuildDatabasePatch(CAdminSession& session, int n, std::string& summary)
{
    if (n < 0) {
        summary = "patch: the patch number must not be negative";
        return false;
    }
    const int language = ReadDatabaseLanguage(session.ProgramFolder());
    const std::string folder = PatchFolder(session.DataRoot(), language);
    const std::string number = Count(n);
    const std::string gameList = folder + "patch" + number + "_GoFile.txt";
    const std::string playerList = folder + "patch" + number + "_Player.txt";
    std::vector<int> gameIds;
    std::vector<int> playerIds;
    if (!ReadIdListFile(gameList, gameIds)) {
        summary = "patch: " + gameList + " cannot be read";
        return false;
    }
    if (!ReadIdListFile(playerList, playerIds)) {
        summary = "patch: " + playerList + " cannot be read";
        return false;
    }
    CGoMdbPatch patch;
    patch.Build(session.Library(), gameIds, playerIds);
    const std::string path = folder + "patch" + number + "_GoMDB.dat";
    if (!CreateDirTree(path) || !patch.Save(path)) {
        summary = "patch: " + path + " cannot be written";
        return false;
    }
    summary = "patch: " + path + " with " + Count(patch.Rows.GetCount()) + " games and " +
              Count(static_cast<int>(patch.Players.size())) + " players";
    return true;
}
