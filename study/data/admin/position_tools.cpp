/*
 * Maintains the program folder's position files. It rebuilds a GFP or GLP position or stat file
 * from every game in the library, compacts a position store in place, copies the GFP knowledge
 * store into a fresh file, and refills the GFP or GLP StatAnly table from the position and stat
 * stores. Each function reports through a one-line summary and returns false when it fails or is
 * stopped. Long loops check StopRequested and report through SetProgress on the optional
 * AdminProgress.
 */
#include "study/data/admin/position_tools.h"

#include "platform/file_system.h"
#include "study/data/admin/admin_session.h"
#include "study/data/app/study_objects.h"
#include "study/data/base/log_file.h"
#include "study/data/positions/knowledge_store.h"
#include "study/data/positions/position_stat_store.h"
#include "study/data/positions/position_store.h"
#include "study/data/record/game_node.h"
#include "study/data/record/game_record.h"

namespace {

const char* FileName(CPositionLibraryBuilder::LibraryFile file)
{
    switch (file) {
    case CPositionLibraryBuilder::LibraryFile::Gfp: return "GFP.dat";
    case CPositionLibraryBuilder::LibraryFile::GfpStat: return "GFPStat.dat";
    case CPositionLibraryBuilder::LibraryFile::Glp: return "GLP.dat";
    case CPositionLibraryBuilder::LibraryFile::GlpStat: return "GLPStat.dat";
    }
    // This is reached only for a value outside the four enumerators.
    return "";
}

// The program-wide store a running Helper reads the file through.
CRecordStore& ProgramStore(CPositionLibraryBuilder::LibraryFile file)
{
    switch (file) {
    case CPositionLibraryBuilder::LibraryFile::Gfp: return theGfpStore;
    case CPositionLibraryBuilder::LibraryFile::GfpStat: return theGfpStatStore;
    case CPositionLibraryBuilder::LibraryFile::Glp: return theGlpStore;
    case CPositionLibraryBuilder::LibraryFile::GlpStat: break;
    }
    // GlpStat, and any value outside the enum, gets theGlpStatStore.
    return theGlpStatStore;
}

// Formats a number for the summaries.
std::string Count(long long n)
{
    return std::to_string(n);
}

} // namespace

bool RebuildLibraryFile(CAdminSession& session, CPositionLibraryBuilder::LibraryFile file, AdminProgress* progress,
                        std::string& summary)
{
    const std::string name = FileName(file);
    CGameLibrary& library = session.Library();
    CGoFileRowList rows;
    // All rows are loaded first, so the total for progress is known before the loop.
    library.LoadAllRows(rows);
    CPositionLibraryBuilder builder;
    CLogFile log(session.ProgramFolder() + "log.txt");
    builder.SetLog(&log);
    int games = 0;
    int unread = 0;
    int done = 0;
    const int total = rows.GetCount();
    for (const auto& row : rows.Rows()) {
        // Stop is checked before each game. Nothing has been written yet, so returning leaves the
        // existing file untouched.
        if (StopRequested(progress)) {
            summary = name + ": stopped; the old file is kept";
            return false;
        }
        SetProgress(progress, done++, total);
        CGameRecord record;
        // A game that cannot be read is counted and skipped; it does not fail the rebuild.
        if (!library.ReadGame(row->ID, record)) {
            ++unread;
            continue;
        }
        games += builder.AddGame(row->ID, record);
    }
    SetProgress(progress, total, total);
    const std::string path = session.ProgramFolder() + name;
    CRecordStore& store = ProgramStore(file);
    // Whether the store has this path open is taken before the write, and it decides whether the
    // store is reopened after the write.
    const bool wasOpen = store.IsOpenOn(path);
    if (!builder.WriteLibraryFile(session.ProgramFolder(), file)) {
        summary = name + ": cannot be written to " + session.ProgramFolder() + "; the old file is kept";
        return false;
    }
    // A running Helper reads the new file from now on.
    if (wasOpen)
        store.ReplaceAndReopen(path, [] { return true; });
    // Gfp and GfpStat report the builder's whole-position count; Glp and GlpStat report its
    // local-position count.
    const bool whole =
        file == CPositionLibraryBuilder::LibraryFile::Gfp || file == CPositionLibraryBuilder::LibraryFile::GfpStat;
    summary = name + ": " + Count(games) + " games, " +
              Count(whole ? builder.WholePositionCount() : builder.LocalPositionCount()) + " positions, " +
              Count(unread) + " games unreadable";
    // Builder notices follow the counts, each after "; ".
    for (const std::string& notice : builder.Notices())
        summary += "; " + notice;
    return true;
}

bool CompactPositionFile(CAdminSession& session, const std::string& name, std::string& summary)
{
    const std::string path = session.ProgramFolder() + name;
    // A missing file is reported, and compaction is not attempted.
    if (!platform::FileExists(path)) {
        summary = "compact: " + path + " is missing";
        return false;
    }
    // An unknown size prints as 0 in the summary.
    const auto before = platform::FileSize(path).value_or(0);
    if (!RebuildPositionStore(path)) {
        summary = "compact: " + path + " cannot be compacted; it is kept as it was";
        return false;
    }
    const auto after = platform::FileSize(path).value_or(0);
    summary = "compact: " + name + " from " + Count(static_cast<long long>(before)) + " to " +
              Count(static_cast<long long>(after)) + " bytes";
    return true;
}

bool RebuildKnowledgeStore(CAdminSession& session, AdminProgress* progress, std::string& summary)
{
    const std::string path = session.ProgramFolder() + "GFPKnow.dat";
    const std::string temp = path + ".new";
    CKnowledgeStore old;
    // The old store is only read, so a failure from here on leaves it as it was.
    if (!old.Open(path, 0)) {
        summary = "gfp-know: " + path + " cannot be opened";
        return false;
    }
    CKnowledgeStore fresh;
    if (!fresh.Create(temp, CKnowledgeStore::kSlotCount)) {
        summary = "gfp-know: " + temp + " cannot be made";
        return false;
    }
    // Closes and deletes the half-written temp file, then reports why.
    auto fail = [&](const std::string& why) {
        fresh.Close();
        platform::DeleteFile(temp);
        summary = "gfp-know: " + why + "; the old store is kept";
        return false;
    };
    int copied = 0;
    int unreadable = 0;
    // The count is capped at kSlotCount, the size of the fresh store, so every ID copied has a
    // slot.
    const int slots = std::min(old.SlotCount(), CKnowledgeStore::kSlotCount);
    for (int id = 0; id < slots; ++id) {
        // Stop and progress are checked once every 1024 IDs (0, 1024, 2048, and so on).
        if ((id & 1023) == 0) {
            if (StopRequested(progress))
                return fail("stopped");
            SetProgress(progress, id, slots);
        }
        RecordSlot slot;
        // An ID with no record is skipped and not counted.
        if (!old.LocateRecord(id, slot))
            continue;
        CGameNode node;
        // An entry that fails to read is counted as unreadable and left out of the new store.
        if (!old.ReadEntryAt(slot, node)) {
            ++unreadable;
            continue;
        }
        // Each entry is stamped with the slot ID it was read from.
        node.Id = id;
        RecordSlot written;
        if (!fresh.WriteEntry(node, written))
            return fail("entry " + Count(id) + " cannot be written");
        ++copied;
    }
    // Both stores are closed before the rename, so neither still holds a file while it is
    // replaced.
    old.Close();
    fresh.Close();
    if (!platform::RenameFile(temp, path)) {
        platform::DeleteFile(temp);
        summary = "gfp-know: " + path + " cannot be replaced";
        return false;
    }
    // Progress reaches its end only after the new store has replaced the old one.
    SetProgress(progress, slots, slots);
    summary = "gfp-know: " + Count(copied) + " entries copied, " + Count(unreadable) + " unreadable left out";
    return true;
}

bool FillStatAnly(CAdminSession& session, bool local, AdminProgress* progress, std::string& summary)
{
    const std::string tool = local ? "glp-statanly" : "gfp-statanly";
    const std::string folder = session.ProgramFolder();
    CPositionStore positions;
    CPositionStatStore stats;
    const std::string positionPath = folder + (local ? "GLP.dat" : "GFP.dat");
    const std::string statPath = folder + (local ? "GLPStat.dat" : "GFPStat.dat");
    // Both stores must open, or the table is not touched.
    if (!positions.Open(positionPath, 0) || !stats.Open(statPath, 0)) {
        summary = tool + ": " + positionPath + " or " + statPath + " cannot be opened";
        return false;
    }
    CGameLibrary& library = session.Library();
    CGoFileRowList rows;
    library.LoadAllRows(rows);
    CDatabase& db = session.Database();
    int inserted = 0;
    std::string error;
    // Clearing the table and every insert run in one transaction. When the body returns false, its
    // reason becomes error and the summary reports the old rows as kept.
    const bool ok = InTransaction(db, error, [&](std::string& reason) {
        if (!(local ? library.ClearGlpStatAnly() : library.ClearGfpStatAnly())) {
            reason = "the table cannot be emptied: " + db.GetLastError();
            return false;
        }
        const int slots = std::min(stats.SlotCount(), CPositionStatStore::kSlotCount);
        for (int id = 0; id < slots; ++id) {
            if ((id & 1023) == 0) {
                if (StopRequested(progress)) {
                    reason = "stopped";
                    return false;
                }
                SetProgress(progress, id, slots);
            }
            RecordSlot slot;
            // Empty slots, and slots that cannot be read, are skipped.
            if (!stats.ReadSlot(id, slot) || IsRecordSlotEmpty(slot))
                continue;
            CPositionRecord position;
            CPositionStat stat;
            if (!positions.ReadRecord(id, position) || !stats.ReadStatAt(slot, stat))
                continue;
            int total = 0;
            int wins = 0;
            int losses = 0;
            // CountResults fills total, wins and losses from the game rows for the position's
            // side.
            stat.CountResults(rows, position.side, total, wins, losses);
            // A local position needs at least one game; a whole position needs at least 5.
            if (total <= 0 || (!local && total <= 4))
                continue;
            std::vector<int> stones;
            StatAnlyRecord record;
            record.ID = id;
            record.PlayerType = position.side;
            record.StonesSize = position.board.GetStones(stones);
            record.TotalCount = total;
            // Computed in double before narrowing. For example, 3 wins of 8 games gives 37.5.
            record.Winper = static_cast<float>(wins * 100.0 / total);
            if (!(local ? library.InsertGlpStatAnly(record) : library.InsertGfpStatAnly(record))) {
                reason = "the row of position " + Count(id) + " cannot be written: " + db.GetLastError();
                return false;
            }
            ++inserted;
        }
        return true;
    });
    if (!ok) {
        summary = tool + ": " + error + "; the old rows are kept";
        return false;
    }
    // Marks the work as finished once the transaction has succeeded.
    SetProgress(progress, 1, 1);
    summary = tool + ": " + Count(inserted) + " rows";
    return true;
}
