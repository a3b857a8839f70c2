#pragma once
// Statistics of library positions (GFPStat.dat for GFP.dat, GLPStat.dat for GLP.dat): for the
// position stored under number k, slot k holds the moves played next in the library's games and,
// for each move, the games and nodes in which it was played.
//
// Block of one record: int32 position id, int32 move count k, then k entries of int16 move, int32
// reference count m and m references of 9 bytes (int32 game number, int32 node id, uint8 flag).
#include <cstdint>
#include <memory>
#include <vector>

#include "study/data/positions/record_store.h"

class CBinReader;
class CBinWriter;
class CGoFileRowList;

#pragma pack(push, 1)
struct GameRef {
    std::int32_t gameId = 0;
    std::int32_t nodeId = 0;
    std::uint8_t flag = 0; // 1 when the node carries comment entries
};
#pragma pack(pop)
static_assert(sizeof(GameRef) == 9);

class CNextMoveStat {
public:
    static constexpr int kHeaderSize = 6;

    // A count that the bytes left cannot hold is refused before anything is allocated.
    bool Read(CBinReader& reader);
    bool Write(CBinWriter& writer) const;
    int GetDiskSize() const;
    void Clear();
    bool Assign(const CNextMoveStat& other);
    // Total: every reference. Wins and losses: references whose game's row has a result of 1 or 2,
    // a win when it equals `side`. Draws, unknown results and missing rows count as neither.
    int CountResults(const CGoFileRowList& rows, int side, int& total, int& wins, int& losses) const;
    // The flag is not compared.
    int HasGameRef(int gameId, int nodeId) const;

    std::int16_t move = -1; // x + y * 19; -1 in an empty entry
    std::vector<GameRef> games;
};

// Most references first; equal counts: the higher point first.
bool CompareNextMoves(const CNextMoveStat& a, const CNextMoveStat& b);
void FreeNextMoveStats(std::vector<std::unique_ptr<CNextMoveStat>>& moves);

class CPositionStat {
public:
    CPositionStat() = default;
    CPositionStat(const CPositionStat&) = delete;
    CPositionStat& operator=(const CPositionStat&) = delete;
    CPositionStat(CPositionStat&&) = default;
    CPositionStat& operator=(CPositionStat&&) = default;

    // On failure the record is left empty.
    bool Read(CBinReader& reader);
    bool Write(CBinWriter& writer) const;
    // Bytes of the block; -1 when the record would not fit in 32 bits.
    std::int64_t GetDiskSize() const;
    void Clear();
    int CountResults(const CGoFileRowList& rows, int side, int& total, int& wins, int& losses) const;
    void SortMoves();
    int TotalGames() const;

    std::int32_t id = -1;
    std::vector<std::unique_ptr<CNextMoveStat>> moves;
};

class CPositionStatStore : public CRecordStore {
public:
    static constexpr int kSlotCount = 1000000;

    ~CPositionStatStore() override;

    // Clears the record; 0 when the position has no statistics or its block does not hold what
    // its counts say. Safe beside other readers on other threads.
    int ReadStat(int id, CPositionStat& stat) const;
    int ReadStatAt(const RecordSlot& slot, CPositionStat& stat) const;
    // Stores the record under its own id; the old record stays when this fails.
    int WriteStat(const CPositionStat& stat, RecordSlot& slot);
};
