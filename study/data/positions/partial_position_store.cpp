/*
 * Implements the partial-position record that the shared position-store template is instantiated
 * for here. It clears, compares and copies both layers, and writes and reads the byte image: a
 * zero byte, the stones, the mask, the side and the id. It also turns stones and mask together by
 * one symmetry. CPartialPositionStore adds only its destructor to the template.
 */
#include "study/data/positions/partial_position_store.h"

#include "study/data/record/symmetry.h"

template class CPositionStoreOf<CPartialPositionRecord>;

void CPartialPositionRecord::Clear()
{
    ClearStones();
    side = 0;
    id = -1;
}

bool CPartialPositionRecord::SameAs(const CPartialPositionRecord& other) const
{
    return side == other.side && Equals(other);
}

bool CPartialPositionRecord::Assign(const CPartialPositionRecord& other)
{
    side = other.side;
    id = other.id;
    return CMaskedBoard::Assign(other);
}

bool CPartialPositionRecord::Write(CBinWriter& writer) const
{
    return writer.WriteByte(0) && writer.Write(stones.PointCount(), stones.points.data()) &&
           writer.Write(mask.PointCount(), mask.points.data()) && writer.WriteByte(side) && writer.WriteInt(id);
}

// Any failed read clears the record, so a caller sees id -1 rather than partly read layers.
bool CPartialPositionRecord::Read(CBinReader& reader)
{
    std::uint8_t zero = 1;
    if (reader.ReadByte(zero) && zero == 0 &&
        reader.Read(static_cast<int>(stones.points.size()), stones.points.data()) &&
        reader.Read(static_cast<int>(mask.points.size()), mask.points.data()) && reader.ReadByte(side) &&
        reader.ReadInt(id))
        return true;
    Clear();
    return false;
}

bool CPartialPositionRecord::TransformInto(int type, CPartialPositionRecord& out) const
{
    CSymmetry symmetry(stones.width, stones.height);
    symmetry.SetType(type);
    CBoard turnedStones;
    CBoard turnedMask;
    if (!symmetry.TransformBoard(stones, turnedStones))
        return false;
    // A mask of another size than the stones cannot turn with them.
    if (mask.width != stones.width || mask.height != stones.height || !symmetry.TransformBoard(mask, turnedMask))
        return false;
    // out is written only after both turns succeed, so a failure leaves it unchanged.
    out.stones = std::move(turnedStones);
    out.mask = std::move(turnedMask);
    out.side = side;
    out.id = id;
    return true;
}

CPartialPositionStore::~CPartialPositionStore() = default;
