#pragma once
// The partial-position library (GPP.dat): local shapes given by a mask, their stones and the side
// to move, in the layout, buckets, keys and symmetric lookup of the whole-board library. Keys and
// buckets come from the stones alone; comparisons and transforms take both layers together.
#include <cstdint>

#include "study/data/positions/position_library.h"

class CPartialPositionRecord : public CMaskedBoard {
public:
    // Stones of both layers removed with the sizes kept, side 0, id -1.
    void Clear();
    // Same side and both layers equal; the id is not compared.
    bool SameAs(const CPartialPositionRecord& other) const;
    bool Assign(const CPartialPositionRecord& other);
    PositionKey GetPositionKey() const { return ::GetPositionKey(stones); }
    int BucketNumber() const { return PositionBucketNumber(stones, side); }
    // A zero byte, the stones, the mask, the side, the id: 728 bytes on a 19 x 19 board.
    int GetDiskSize() const { return stones.PointCount() + mask.PointCount() + 6; }
    bool Write(CBinWriter& writer) const;
    // Reads as many bytes per layer as this record's boards have; a first byte other than 0 is
    // refused.
    bool Read(CBinReader& reader);
    // This record with both layers in orientation `type` (0..6).
    bool TransformInto(int type, CPartialPositionRecord& out) const;
    // Equal for records that are the same.
    std::uint64_t Fingerprint() const { return BoardFingerprint(mask, BoardFingerprint(stones, side)); }

    std::uint8_t side = 0; // 1 black, 2 white to move
    std::int32_t id = -1;
};

extern template class CPositionStoreOf<CPartialPositionRecord>;

class CPartialPositionStore : public CPositionStoreOf<CPartialPositionRecord> {
public:
    ~CPartialPositionStore() override;
};
