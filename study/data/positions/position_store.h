#pragma once
// The whole-board position library: a record store of 1,000,724 slots mapping a 19 x 19 position
// and its side to move to a position number, found under any of the eight board orientations.
#include <cstdint>
#include <string_view>

#include "study/data/positions/position_library.h"

class CPositionRecord {
public:
    // Stones removed with the board size kept, side 0, id -1.
    void Clear();
    // Same side and equal boards; the id is not compared.
    bool SameAs(const CPositionRecord& other) const;
    bool Assign(const CPositionRecord& other);
    PositionKey GetPositionKey() const { return ::GetPositionKey(board); }
    int BucketNumber() const { return PositionBucketNumber(board, side); }
    // A zero byte, the points, the side, the id: 367 bytes on a 19 x 19 board.
    int GetDiskSize() const { return board.PointCount() + 6; }
    bool Write(CBinWriter& writer) const;
    // Reads as many points as this record's board has; a first byte other than 0 is refused.
    bool Read(CBinReader& reader);
    // This record with its board in orientation `type` (0..6).
    bool TransformInto(int type, CPositionRecord& out) const;
    // Equal for records that are the same.
    std::uint64_t Fingerprint() const { return BoardFingerprint(board, side); }

    CBoard board;
    std::uint8_t side = 0; // 1 black, 2 white to move
    std::int32_t id = -1;
};

extern template class CPositionStoreOf<CPositionRecord>;

class CPositionStore : public CPositionStoreOf<CPositionRecord> {
public:
    ~CPositionStore() override;
};

// Compacts a library file: copies every record a bucket entry points at into a new file beside
// it, then renames the new file over the old one in one step. On failure 0, the old file stays as
// it was and no temporary file is left. A program-wide store open on the file is opened again on
// the new one under its writer lock. `rename` is the renaming step (tests replace it).
using RenameFileFunction = bool (*)(std::string_view from, std::string_view to);
int RebuildPositionStore(std::string_view path, RenameFileFunction rename = nullptr);

extern CPositionStore theGfpStore;  // GFP.dat, whole-board positions of the professional games
extern CPositionStore theGlpStore;  // GLP.dat, local positions stored as whole boards
extern CPositionStore theGfp2Store; // GFP2.dat, positions of the user's knowledge base
