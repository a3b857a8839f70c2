#pragma once
// The maintenance tool's work on the game library: importing record files (background mode 0),
// bringing game files in line with their rows, checking the commentary levels, packing the games
// into game packages, and building a database patch. Each gives a one-line summary with counts,
// or the reason it failed; none shows a message.
#include <string>
#include <vector>

class CAdminSession;
class CGameRecord;
struct AdminProgress;

// Reads an SGF, GIB or SGG file (by its extension, SGF for any other) into a record.
bool LoadRecordFile(const std::string& path, CGameRecord& record);

// Imports each file as a new game: ID = the largest + 1, AppType as given (0 unknown, 1 game
// record, 2 tutorial, 3 problem), its SGG file at the game's path, its GoFile row and a Player row
// for each new name. A file that does not read adds nothing and is named in `failed`. False when
// any file failed or the library cannot be written.
bool ImportRecords(CAdminSession& session, const std::vector<std::string>& files, int appType, AdminProgress* progress,
                   std::vector<std::string>& failed, std::string& summary);

// For every game: a row field that differs from the record's gives the record the row's value,
// and a changed record is saved to its game file.
bool FixGameFiles(CAdminSession& session, AdminProgress* progress, std::string& summary);
// For every game: ExpositType takes the record's commentary level where they differ.
bool CheckCommentaryLevels(CAdminSession& session, AdminProgress* progress, std::string& summary);
// Packs every game into its package (ID / 1000000) of 1,000,000 slots. Each package is built as a
// new file and renamed over the old one only when complete; the IDs whose game file does not load
// are listed in `unread`.
bool CreateGamePackages(CAdminSession& session, AdminProgress* progress, std::vector<int>& unread,
                        std::string& summary);
// Builds patch n from the id lists of the database language's patch folder and saves it there.
bool BuildDatabasePatch(CAdminSession& session, int n, std::string& summary);
