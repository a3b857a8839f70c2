/*
 * Reads and writes whole game records as SGG images in record store blocks: it parses a block from
 * memory on read, and on write it serialises into a buffer of exactly the right size before
 * storing.
 */
#include "study/data/positions/game_package.h"

#include <vector>

#include "study/data/base/bin_stream.h"
#include "study/data/record/game_record.h"

namespace {

// Parses the block straight from memory; returns 1 on success and 0 when the bytes are not a
// record.
int ReadRecordFrom(const CByteBuffer& bytes, CGameRecord& record)
{
    CMemReader reader;
    reader.Attach(bytes.data, bytes.length);
    return record.ReadSggFromMemory(reader, 0) ? 1 : 0;
}

} // namespace

CGamePackage::~CGamePackage() = default;

int CGamePackage::ReadRecordAt(const RecordSlot& slot, CGameRecord& record) const
{
    // Cleared first, so any failure below leaves an empty record.
    record.Clear();
    if (IsRecordSlotEmpty(slot))
        return 0;
    CByteBuffer bytes;
    if (!ReadBlock(slot, bytes))
        return 0;
    return ReadRecordFrom(bytes, record);
}

int CGamePackage::ReadRecord(int id, CGameRecord& record) const
{
    record.Clear();
    CByteBuffer bytes;
    if (!ReadRecordBytes(id, bytes))
        return 0;
    return ReadRecordFrom(bytes, record);
}

int CGamePackage::WriteRecord(int id, const CGameRecord& record, RecordSlot& slot)
{
    ClearRecordSlot(slot);
    if (id < 0)
        return 0;
    // The image is built at exactly the size GetSggSize reports; a size of zero or less writes
    // nothing.
    const int size = record.GetSggSize();
    if (size <= 0)
        return 0;
    std::vector<std::uint8_t> image(static_cast<std::size_t>(size), 0);
    CMemWriter writer;
    writer.Attach(image.data(), size);
    if (!record.WriteSggToMemory(writer, 0))
        return 0;
    return StoreRecord(id, image.data(), size, slot);
}
