/*
 * Keeps one CGameNode per id in the record store as its serialised byte image. Reads clear the
 * node, fetch the block by id or through a slot from LocateRecord, and parse it with ParseNode.
 * WriteEntry serialises the node into a buffer of exactly GetSize bytes and hands it to
 * StoreRecord under the node's own Id.
 */
#include "study/data/positions/knowledge_store.h"

#include <vector>

#include "study/data/base/bin_stream.h"
#include "study/data/record/game_node.h"

namespace {

// Returns 1 only for a non-empty buffer that ReadFromMemory accepts; a failed parse clears the
// node, so no half-read fields are left behind.
int ParseNode(const CByteBuffer& bytes, CGameNode& node)
{
    if (bytes.length <= 0)
        return 0;
    CMemReader reader;
    reader.Attach(bytes.data, bytes.length);
    if (node.ReadFromMemory(reader, 0))
        return 1;
    node.Clear();
    return 0;
}

} // namespace

CKnowledgeStore::~CKnowledgeStore() = default;

int CKnowledgeStore::LocateRecord(int id, RecordSlot& slot) const
{
    ClearRecordSlot(slot);
    if (id < 0 || id >= kSlotCount)
        return 0;
    RecordSlot read;
    if (!ReadSlot(id, read) || IsRecordSlotEmpty(read))
        return 0;
    slot = read;
    return 1;
}

int CKnowledgeStore::ReadEntry(int id, CGameNode& node) const
{
    node.Clear();
    if (id < 0 || id >= kSlotCount)
        return 0;
    // Slot and block under one read of the store, so a write in between cannot mix them up.
    CByteBuffer bytes;
    if (!ReadRecordBytes(id, bytes))
        return 0;
    return ParseNode(bytes, node);
}

int CKnowledgeStore::ReadEntryAt(const RecordSlot& slot, CGameNode& node) const
{
    node.Clear();
    CByteBuffer bytes;
    if (IsRecordSlotEmpty(slot) || !ReadBlock(slot, bytes))
        return 0;
    return ParseNode(bytes, node);
}

int CKnowledgeStore::WriteEntry(const CGameNode& node, RecordSlot& slot)
{
    ClearRecordSlot(slot);
    if (node.Id < 0 || node.Id >= kSlotCount)
        return 0;
    const int size = node.GetSize();
    if (size <= 0)
        return 0;
    // A size of 0 or less is refused above, so this buffer is never empty.
    std::vector<std::uint8_t> image(static_cast<std::size_t>(size));
    CMemWriter writer;
    writer.Attach(image.data(), size);
    if (!node.WriteToMemory(writer, 0, size))
        return 0;
    return StoreRecord(node.Id, image.data(), size, slot);
}
