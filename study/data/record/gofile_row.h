#pragma once
// One row of the GoFile table of go.mdb, its binary form (rows stand back to back in database
// patches), and the owning row list: a plain list in query order, or the row table found by ID.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class CBinReader;
class CBinWriter;

class CGoFileRow {
public:
    CGoFileRow() = default;
    CGoFileRow(const CGoFileRow&) = default;
    CGoFileRow& operator=(const CGoFileRow&) = default;
    bool operator==(const CGoFileRow&) const = default;

    void Clear() { *this = CGoFileRow(); }

    // 1 when every field was written, 0 at the first failed write.
    int Write(CBinWriter& writer) const;
    int Write(std::FILE* file) const;
    // 1 when every field was read; 0 at the first failure, the fields read so far kept.
    int Read(CBinReader& reader);
    int Read(std::FILE* file);

    std::int32_t ID = -1;
    std::int16_t LangType = -1;
    std::int16_t AppType = 0;
    std::string Event;
    std::string Name;
    std::string GameDate; // "yyyy-mm-dd", empty when unknown
    std::string Site;
    std::int32_t GameMediaType = 0;
    std::string Black;
    std::string BlackRank;
    std::string White;
    std::string WhiteRank;
    std::string Result;
    std::int16_t ResultType = -1;
    std::int32_t TotalCount = 0;
    std::int32_t LastBoardKey = -1;
    std::int32_t ExpositType = 0;
    std::int32_t CustomValue = 0; // the user's mark: 0 none, 1 read, 2 hot; never stored in go.mdb
};

// Owns its rows. As a plain list it holds rows in the order they were added. After ResetSize it
// is the row table: GetAt(id) finds the row of a game, and its storage grows with the number of
// rows, never with the largest ID (a single damaged ID must not cost gigabytes).
class CGoFileRowList {
public:
    CGoFileRowList() = default;
    CGoFileRowList(const CGoFileRowList&) = delete;
    CGoFileRowList& operator=(const CGoFileRowList&) = delete;
    ~CGoFileRowList() = default;

    // Deletes every row; the list becomes an empty plain list.
    void Clear();
    // Plain list: the row at an index. Row table: the row whose ID is the index. Null when absent.
    CGoFileRow* GetAt(int index) const;
    // Plain list: the number of rows. Row table: the largest ID it can hold + 1.
    int GetSize() const;
    // The rows held, without null slots.
    int GetCount() const { return static_cast<int>(rows.size()); }
    bool IsTable() const { return table; }

    // Plain list: appends the row.
    void Add(std::unique_ptr<CGoFileRow> row);
    // Deletes all rows and makes the list a row table for IDs 0..n-1; n below 1 leaves an empty
    // plain list.
    void ResetSize(int n);
    // Row table: puts the row in the slot of its ID, deleting the row that was there. 0, the caller
    // keeping the row, when the ID is negative or not below the size; else 1.
    int PlaceById(std::unique_ptr<CGoFileRow>& row);

    // The rows held: in list order, or in ascending ID in a row table.
    const std::vector<std::unique_ptr<CGoFileRow>>& Rows() const { return rows; }
    // Hands every row over to the caller; the list becomes an empty plain list.
    std::vector<std::unique_ptr<CGoFileRow>> TakeRows();

private:
    std::vector<std::unique_ptr<CGoFileRow>> rows;
    bool table = false;
    int tableSize = 0;
};

// Deletes every row of a list and empties it.
void FreeGoFileRowList(CGoFileRowList& list);
// Empties the target, then appends a copy of every row of the source, in its order.
void CopyGoFileRowList(CGoFileRowList& target, const CGoFileRowList& source);
// The largest ID among the rows of a list; -1 when it holds none.
int MaxGoFileId(const CGoFileRowList& list);
