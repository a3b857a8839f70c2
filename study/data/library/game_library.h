#pragma once
// The Helper's game library: the tables of go.mdb (GoFile, Player, GFPStatAnly, GLPStatAnly) and
// the games, one SGG file per game under the data root's "GoFile" folder (mode 0) or one slot of a
// game package (mode 1).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "study/data/base/lock.h"
#include "study/data/base/text_utils.h"
#include "study/data/record/gofile_row.h"

class CDatabase;
class CRecordset;
class CGameRecord;
class CGamePackage;
class CGoCustom;
class CNodeTable;

#pragma pack(push, 1)
// One Player row as a fixed record, also its form in patch files. Each text ends in a zero; a text
// that does not fit keeps its first size - 1 bytes.
struct PlayerRecord {
    std::int32_t ID = 0;
    char Name[255] = {};
    char Sex[50] = {}; // "Man", "Woman" or "Computer"
    char Nation[255] = {};
    char Rank[100] = {};
    char Birthday[50] = {};
};
#pragma pack(pop)
static_assert(sizeof(PlayerRecord) == 714);

// One row of GFPStatAnly or GLPStatAnly.
struct StatAnlyRecord {
    std::int32_t ID = 0;
    std::int16_t PlayerType = 0;
    std::int32_t StonesSize = 0;
    std::int32_t TotalCount = 0;
    float Winper = 0.0f;
};

// The library search record: a kind and a body laid out by kind. Texts end in a zero within their
// fields.
//   1 date:     int32 mode (0 newest, 1 range, 2 undated), int32 from, int32 to (yyyymmdd)
//   2 player:   int32 side (1 black, 2 white, else either), int32 result (1 won, 2 draw, 3 lost,
//               4 unknown, else all), name in 255 bytes
//   3 event:    name in 255 bytes
//   4 category: group folder in 255 bytes, block file in 255 bytes
//   5 SQL:      text in 512 bytes
struct GameQuery {
    static constexpr int kBodySize = 512;
    static constexpr int kTextField = 255;

    std::int32_t Kind = 1;
    char Body[kBodySize] = {};

    static GameQuery ByDate(int mode, int fromDate, int toDate);
    static GameQuery ByPlayer(int side, int resultFilter, std::string_view name);
    static GameQuery ByEvent(std::string_view event);
    static GameQuery ByBlock(std::string_view group, std::string_view block);
    static GameQuery BySql(std::string_view sql);

    std::int32_t IntAt(int offset) const; // offset + 4 <= kBodySize
    // The text from offset up to its zero, at most `field` bytes.
    std::string TextAt(int offset, int field) const;
};

class CGameLibrary {
public:
    CGameLibrary();
    explicit CGameLibrary(CDatabase* database);
    ~CGameLibrary();
    CGameLibrary(const CGameLibrary&) = delete;
    CGameLibrary& operator=(const CGameLibrary&) = delete;

    // Bound by start-up; none is owned. SQL from block files and from the user runs on the
    // read-only connection only.
    void SetDatabase(CDatabase* db) { database = db; }
    CDatabase* GetDatabase() const { return database; }
    void SetReadOnlyDatabase(CDatabase* db) { readOnlyDatabase = db; }
    void SetCustomTable(CGoCustom* table) { custom = table; }
    // 0 one SGG file per game, 1 game packages. Closes an open package.
    void SetMode(int newMode);
    int Mode() const { return mode; }
    // The data root (trailing separator); the GoFile and block folders lie under it.
    void SetDataRoot(const std::string& root);
    // The code page of the library's texts (GB unless set): category names are converted
    // from it when they name a folder or file.
    void SetTextCodePage(int page) { textCodePage = page; }
    const std::string& GoFileFolder() const;

    // Games. 1 on success; 0 for a missing or unreadable game file or package.
    int ReadGame(int id, CGameRecord& record);
    int GetGame(int id, CGameRecord& record) { return ReadGame(id, record); }
    int GameFilePath(int id, std::string& path) const;
    int PackagePath(int n, std::string& path) const;
    // Package number ID / 1000000 and slot ID % 1000000; 0 for a negative ID.
    static int SplitPackageId(int id, int& package, int& slot);

    // Rows.
    int LoadAllRows(CGoFileRowList& table);
    int QueryRows(const GameQuery& query, CGoFileRowList& rows);
    int ReadGoFileRow(int id, CGoFileRow& row);
    int ListGameIds(int appType, std::vector<int>& ids);
    // Replaces the row of its ID in one transaction: when the insert fails the old row stays.
    int WriteGoFileRow(const CGoFileRow& row);
    int ListEvents(std::vector<std::string>& events);
    int ListNations(std::vector<std::string>& nations);

    int ReadFullRow(CRecordset& rs, CGoFileRow& row) const;
    int ReadLightRow(CRecordset& rs, CGoFileRow& row) const;
    // 1 when the statement gave at least one row.
    int QueryLightRows(std::string_view sql, CGoFileRowList& rows);
    int QueryFullRows(std::string_view sql, CGoFileRowList& rows);

    // Players.
    int ReadPlayerRow(int id, PlayerRecord& player);
    int WritePlayerRow(const PlayerRecord& player);
    // Keeps the rows whose name's initial is `letter` (0: all rows). 1 when the query gave rows.
    int QueryPlayers(std::string_view sql, char letter, std::vector<PlayerRecord>& players);
    static void ReadPlayerFields(CRecordset& rs, PlayerRecord& player);

    // Statistics tables (administrator tools).
    int ClearGfpStatAnly();
    int ClearGlpStatAnly();
    int InsertGfpStatAnly(const StatAnlyRecord& record);
    int InsertGlpStatAnly(const StatAnlyRecord& record);

private:
    int QueryRowsOn(CDatabase* db, std::string_view sql, CGoFileRowList& rows, bool light);
    int QueryByDate(const GameQuery& query, CGoFileRowList& rows);
    int QueryByPlayer(const GameQuery& query, CGoFileRowList& rows);
    int QueryByBlock(const GameQuery& query, CGoFileRowList& rows);
    // Both statements or neither.
    int ReplaceRow(const std::string& deleteSql, const std::string& insertSql);
    int InsertStatAnly(std::string_view table, const StatAnlyRecord& record);
    void CloseOpenPackage();
    void EnsureFolders() const;

    CDatabase* database = nullptr;
    CDatabase* readOnlyDatabase = nullptr;
    int textCodePage = kGbCodePage;
    CGoCustom* custom = nullptr;
    int mode = 0;
    mutable std::string dataRoot;
    mutable std::string goFileFolder; // empty until first needed
    mutable CLock lock;
    std::unique_ptr<CGamePackage> openPackage;
    int openPackageNumber = -1;
};

// The initial letter of a name: an ASCII letter upper-cased, or the letter of a GB2312 character
// by its pronunciation; 0 when there is none.
char NameInitial(std::string_view name);
// ExpositType of a game: 1 for 0-4 commented nodes, 2 for 5-10, 3 for more.
int CommentaryLevel(const CNodeTable& nodes);
