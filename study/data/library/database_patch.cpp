/*
 * Reads, writes, builds and applies database patches, and composes the paths of their files. A
 * patch file is a 20-byte magic field, a double that must be 0.0, a count of GoFile rows with the
 * rows, then a count of player records with the records; each count is checked against the bytes
 * left before it is trusted. CPatchHistory reads the numbered sections of a patch history INI
 * file, and NewerPatches keeps the remote entries whose number is past the last local one. Apply
 * writes all rows and players inside one savepoint, so any failure undoes all of them.
 */
#include "study/data/library/database_patch.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>

#include "platform/file_system.h"
#include "platform/ini_file.h"
#include "study/data/base/bin_stream.h"
#include "study/data/base/log_file.h"
#include "study/data/base/program_paths.h"
#include "study/data/library/odbc_database.h"

namespace {

// Load compares this together with its ending zero; Save copies only the letters into a zeroed
// 20-byte field, so the file holds the zero either way.
constexpr char kMagic[] = "GoMDBPatchDat";
constexpr int kMagicField = 20;
// The smallest stored GoFile row: its numbers and nine empty texts.
constexpr std::int64_t kMinRowBytes = 48;
// The least number of bytes per player when a player count is checked.
constexpr std::int64_t kPlayerRecordBytes = sizeof(PlayerRecord);

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The text fields of a player record in file order.
std::array<std::span<char>, 5> TextFields(PlayerRecord& player)
{
    return {std::span<char>(player.Name), std::span<char>(player.Sex), std::span<char>(player.Nation),
            std::span<char>(player.Rank), std::span<char>(player.Birthday)};
}

bool ReadPlayer(CBinReader& reader, PlayerRecord& player)
{
    // Read by copy: a reference to the packed field may be misaligned.
    std::int32_t id = 0;
    if (!reader.ReadInt(id))
        return false;
    player.ID = id;
    for (std::span<char> text : TextFields(player)) {
        if (!reader.Read(static_cast<int>(text.size()), text.data()))
            return false;
        text.back() = '\0'; // a downloaded text need not end in a zero
    }
    return true;
}

// Taken by value, so zeroing each field's last byte changes only the copy, never the caller's
// record.
bool WritePlayer(CBinWriter& writer, PlayerRecord player)
{
    if (!writer.WriteInt(player.ID))
        return false;
    for (std::span<char> text : TextFields(player)) {
        text.back() = '\0';
        if (!writer.Write(static_cast<int>(text.size()), text.data()))
            return false;
    }
    return true;
}

// A count read from a file must fit in the bytes that follow it.
bool CountFits(const CBinReader& reader, std::int32_t count, std::int64_t minimumBytes)
{
    if (count < 0)
        return false;
    const std::int64_t left = reader.BytesLeft();
    return left < 0 || count <= left / minimumBytes;
}

// The parent of the program folder serves as the data root for the patch folders.
std::string StudyDataRoot()
{
    std::string programFolder;
    GetProgramDir(programFolder);
    std::string root;
    ParentOfDirPath(programFolder, root);
    return root;
}

} // namespace

int CPatchHistory::Load(const std::string& path)
{
    Clear();
    const platform::IniFileReader file(path);
    // Sections patch0, patch1 and so on are read in order until the first without a positive
    // PublicDate, so a gap ends the history and later sections are ignored.
    for (std::int32_t n = 0;; ++n) {
        const std::string section = "patch" + std::to_string(n);
        PatchHistoryEntry entry;
        entry.Number = n;
        entry.PublicDate = file.GetInt(section, "PublicDate", 0);
        if (entry.PublicDate <= 0)
            break;
        entry.DelOldFile = file.GetInt(section, "DelOldFile", 0);
        entry.Table_GoFile_AddCount = file.GetInt(section, "Table_GoFile_AddCount", 0);
        entry.Table_Player_AddCount = file.GetInt(section, "Table_Player_AddCount", 0);
        entry.PatchFileSize = file.GetInt(section, "PatchFileSize", 0);
        Entries.push_back(entry);
    }
    return static_cast<int>(Entries.size());
}

int NewerPatches(const CPatchHistory& local, const CPatchHistory& remote, CPatchHistory& newer)
{
    newer.Clear();
    // -1 with no local entries, so every remote entry counts as newer; the local back entry is
    // taken as the last, and entries are compared by Number, not by position.
    const std::int32_t last = local.Entries.empty() ? -1 : local.Entries.back().Number;
    for (const PatchHistoryEntry& entry : remote.Entries)
        if (entry.Number > last)
            newer.Entries.push_back(entry);
    return 1;
}

void CGoMdbPatch::Clear()
{
    Rows.Clear();
    Players.clear();
}

int CGoMdbPatch::Load(const std::string& path)
{
    Clear();
    // A file that cannot be opened gives 0 and an empty patch.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(platform::NativePath(path).c_str(), "rb"));
    if (!file)
        return 0;
    CFileReader reader;
    reader.Attach(file.get());
    char magic[kMagicField] = {};
    // Starts at -1 so that a failed read cannot pass the zero test.
    double zero = -1.0;
    std::int32_t rowCount = 0;
    // Each step runs only after the one before it succeeded; a row count that the remaining bytes
    // cannot hold at 48 bytes per row stops here, before any row is allocated.
    bool ok = reader.Read(kMagicField, magic) && std::memcmp(magic, kMagic, sizeof kMagic) == 0 &&
              reader.ReadDouble(zero) && zero == 0.0 && reader.ReadInt(rowCount) &&
              CountFits(reader, rowCount, kMinRowBytes);
    for (std::int32_t n = 0; ok && n < rowCount; ++n) {
        auto row = std::make_unique<CGoFileRow>();
        ok = row->Read(reader) == 1;
        // Added even when its read failed; the Clear below then discards it.
        Rows.Add(std::move(row));
    }
    std::int32_t playerCount = 0;
    ok = ok && reader.ReadInt(playerCount) && CountFits(reader, playerCount, kPlayerRecordBytes);
    // Reserved only when the file size is known, since only then has CountFits bounded
    // playerCount.
    if (ok && reader.BytesLeft() >= 0)
        Players.reserve(static_cast<std::size_t>(playerCount));
    for (std::int32_t n = 0; ok && n < playerCount; ++n) {
        PlayerRecord player;
        ok = ReadPlayer(reader, player);
        Players.push_back(player);
    }
    // On any failure the patch is left empty rather than partly read.
    if (!ok) {
        Clear();
        return 0;
    }
    return 1;
}

int CGoMdbPatch::Save(const std::string& path) const
{
    CStringWriter writer;
    char magic[kMagicField] = {};
    std::memcpy(magic, kMagic, sizeof kMagic - 1);
    // Each count is written ahead of its records, in the order Load reads them.
    bool ok = writer.Write(kMagicField, magic) && writer.WriteDouble(0.0) && writer.WriteInt(Rows.GetCount());
    for (const auto& row : Rows.Rows())
        ok = ok && row->Write(writer) == 1;
    ok = ok && writer.WriteInt(static_cast<std::int32_t>(Players.size()));
    for (const PlayerRecord& player : Players)
        ok = ok && WritePlayer(writer, player);
    // Nothing is written unless every record was serialized.
    return ok && platform::WriteFileAtomically(path, writer.Bytes()) ? 1 : 0;
}

int CGoMdbPatch::Build(CGameLibrary& library, const std::vector<int>& gameIds, const std::vector<int>& playerIds)
{
    Clear();
    // An ID whose row cannot be read is skipped silently, so the patch may hold fewer records than
    // IDs given, and Build still returns 1.
    for (int id : gameIds) {
        auto row = std::make_unique<CGoFileRow>();
        if (library.ReadGoFileRow(id, *row) == 1)
            Rows.Add(std::move(row));
    }
    for (int id : playerIds) {
        PlayerRecord player;
        if (library.ReadPlayerRow(id, player) == 1)
            Players.push_back(player);
    }
    return 1;
}

int CGoMdbPatch::Apply(CGameLibrary& library)
{
    CDatabase* db = library.GetDatabase();
    if (!db || !db->IsOpen())
        return 0;
    // A savepoint is a transaction of its own, or nests inside one a caller has begun; the row
    // writes nest their own savepoints inside it.
    if (!SqlExecute(*db, "SAVEPOINT ApplyPatch")) {
        LogPrintf(theLogFile, "The patch cannot be applied: %s", db->GetLastError().c_str());
        return 0;
    }
    // The error text is taken before the rollback, which may replace it; rolling back and then
    // releasing keeps the savepoint from staying open on the connection.
    auto fail = [&](const char* table, int id) {
        const std::string why = db->GetLastError();
        SqlExecute(*db, "ROLLBACK TO ApplyPatch");
        SqlExecute(*db, "RELEASE ApplyPatch");
        LogPrintf(theLogFile, "The patch was rolled back: the %s row %d cannot be written: %s", table, id, why.c_str());
        return 0;
    };
    // Rows are written before players; the first failure stops here and undoes every write made so
    // far.
    for (const auto& row : Rows.Rows())
        if (!library.WriteGoFileRow(*row))
            return fail("GoFile", row->ID);
    for (const PlayerRecord& player : Players)
        if (!library.WritePlayerRow(player))
            return fail("Player", player.ID);
    // When no caller's transaction encloses it, this release commits; if it fails, the writes are
    // rolled back too.
    if (!SqlExecute(*db, "RELEASE ApplyPatch")) {
        const std::string why = db->GetLastError();
        SqlExecute(*db, "ROLLBACK TO ApplyPatch");
        SqlExecute(*db, "RELEASE ApplyPatch");
        LogPrintf(theLogFile, "The patch was rolled back: it cannot be committed: %s", why.c_str());
        return 0;
    }
    return 1;
}

int ReadDatabaseLanguage()
{
    std::string programFolder;
    GetProgramDir(programFolder);
    return ReadDatabaseLanguage(programFolder);
}

int ReadDatabaseLanguage(const std::string& programFolder)
{
    // A missing key gives 10001 and so language 1; 10002 gives 2, and any other value 0.
    const int type = platform::GetIniInt(programFolder + "GoMDB.ini", "OPTION", "LangType", 10001);
    return type == 10001 ? 1 : type == 10002 ? 2 : 0;
}

std::string DatabaseFolderName(int language)
{
    // 0 and any other number map to the English folder.
    return language == 1 ? "GoMDB" : language == 2 ? "GoMDB_Big5" : "GoMDB_English";
}

std::string PatchFolder(int language)
{
    return PatchFolder(StudyDataRoot(), language);
}

std::string PatchFolder(const std::string& dataRoot, int language)
{
    // Example: the data root "root\" and language 2 give "root\patch\GoMDB_Big5\".
    return dataRoot + "patch\\" + DatabaseFolderName(language) + "\\";
}

std::string PatchHistoryPath(int language)
{
    return PatchFolder(language) + "GoMDBHisPatch.INI";
}

std::string PatchGoFileTextPath(int language, int n)
{
    // For n = 3 this gives "patch3_GoFile.txt" in the language's patch folder; the Player and
    // GoMDB.dat names below follow the same pattern.
    return PatchFolder(language) + "patch" + std::to_string(n) + "_GoFile.txt";
}

std::string PatchPlayerTextPath(int language, int n)
{
    return PatchFolder(language) + "patch" + std::to_string(n) + "_Player.txt";
}

std::string PatchDataPath(int language, int n)
{
    return PatchFolder(language) + "patch" + std::to_string(n) + "_GoMDB.dat";
}
