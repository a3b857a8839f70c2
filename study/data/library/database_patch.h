#pragma once
// Numbered patches of the game database go.mdb: the history file that lists them, the patch files
// that carry GoFile and Player rows, and the folders by database language.
//
// Patch file, little-endian: "GoMDBPatchDat" in 20 bytes padded with zeros, a double 0.0, int32 n,
// n GoFile rows in their binary form, int32 m, m PlayerRecords of 714 bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "study/data/library/game_library.h"
#include "study/data/record/gofile_row.h"

// One section "patch%d" of GoMDBHisPatch.INI.
struct PatchHistoryEntry {
    std::int32_t Number = 0; // the %d of its section
    std::int32_t PublicDate = 0;
    std::int32_t DelOldFile = 0;
    std::int32_t Table_GoFile_AddCount = 0;
    std::int32_t Table_Player_AddCount = 0;
    std::int32_t PatchFileSize = 0;
};

class CPatchHistory {
public:
    // Empties the list, then reads the sections patch0, patch1 ... up to the first whose PublicDate
    // is 0 or below. A missing file gives an empty list. The number of entries.
    int Load(const std::string& path);
    void Clear() { Entries.clear(); }

    std::vector<PatchHistoryEntry> Entries; // in file order
};

// Every remote entry numbered above the last local one (above -1 when there is none), in remote
// order. Always 1.
int NewerPatches(const CPatchHistory& local, const CPatchHistory& remote, CPatchHistory& newer);

// The rows of one patch file.
class CGoMdbPatch {
public:
    CGoMdbPatch() = default;
    CGoMdbPatch(const CGoMdbPatch&) = delete;
    CGoMdbPatch& operator=(const CGoMdbPatch&) = delete;

    void Clear();
    // 1 on success; a missing, damaged or short file clears the patch and gives 0. Every text of a
    // player record ends in a zero once loaded.
    int Load(const std::string& path);
    // Written atomically: 1 when the whole file was written; otherwise the old file stays and 0.
    int Save(const std::string& path) const;
    // The GoFile row of each game ID and the Player row of each player ID, in list order; IDs the
    // database does not hold are skipped. Always 1.
    int Build(CGameLibrary& library, const std::vector<int>& gameIds, const std::vector<int>& playerIds);
    // Replaces every row in the library's database (GoFile rows first), all in one transaction:
    // when a row cannot be written nothing is changed, the row is named in the log and 0 returned.
    int Apply(CGameLibrary& library);

    CGoFileRowList Rows;
    std::vector<PlayerRecord> Players;
};

// The database language from GoMDB.ini in the program folder (section "OPTION", key "LangType"):
// 1 GB for 10001 (also when the file or key is missing), 2 BIG5 for 10002, 0 English otherwise.
int ReadDatabaseLanguage();
// The same from GoMDB.ini of the given program folder.
int ReadDatabaseLanguage(const std::string& programFolder);
// "GoMDB" for 1, "GoMDB_Big5" for 2, "GoMDB_English" for any other code.
std::string DatabaseFolderName(int language);

// Under the data root: "patch\<folder name>\" and the files in it.
std::string PatchFolder(int language);
// The same under the given data root.
std::string PatchFolder(const std::string& dataRoot, int language);
std::string PatchHistoryPath(int language);           // GoMDBHisPatch.INI
std::string PatchGoFileTextPath(int language, int n); // patch<n>_GoFile.txt
std::string PatchPlayerTextPath(int language, int n); // patch<n>_Player.txt
std::string PatchDataPath(int language, int n);       // patch<n>_GoMDB.dat
