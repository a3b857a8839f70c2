/*
 * Defines how a whole-board position record is serialised, compared and turned to another
 * orientation, declares the three program-wide library stores, and compacts a library file. A
 * record's image is a zero byte, the board points, the side byte and the id; it is read back only
 * when the leading byte is zero. RebuildPositionStore copies every bucket of a library into a
 * fresh temporary file beside it, then renames that file over the original. When a program-wide
 * store is open on the library, the rename runs inside that store's ReplaceAndReopen, so the store
 * moves to the new file.
 */
#include "study/data/positions/position_store.h"

#include <string>

#include "platform/file_system.h"
#include "study/data/base/program_paths.h"
#include "study/data/record/symmetry.h"

// Explicit instantiation matching the extern template in the header, so the generic store code is
// compiled here.
template class CPositionStoreOf<CPositionRecord>;

CPositionStore theGfpStore;
CPositionStore theGlpStore;
CPositionStore theGfp2Store;

void CPositionRecord::Clear()
{
    board.ClearStones();
    side = 0;
    id = -1;
}

bool CPositionRecord::SameAs(const CPositionRecord& other) const
{
    return side == other.side && board.Equals(other.board);
}

bool CPositionRecord::Assign(const CPositionRecord& other)
{
    side = other.side;
    id = other.id;
    return board.Assign(other.board);
}

// Leading zero byte, PointCount point bytes, side, int32 id: 1 + 361 + 1 + 4 = 367 bytes on 19 ×
// 19.
bool CPositionRecord::Write(CBinWriter& writer) const
{
    return writer.WriteByte(0) && writer.Write(board.PointCount(), board.points.data()) && writer.WriteByte(side) &&
           writer.WriteInt(id);
}

bool CPositionRecord::Read(CBinReader& reader)
{
    // Starts at 1 so that a failed ReadByte cannot pass as the leading zero. Any failure clears
    // the record to id -1 and side 0.
    std::uint8_t zero = 1;
    if (reader.ReadByte(zero) && zero == 0 && reader.Read(static_cast<int>(board.points.size()), board.points.data()) &&
        reader.ReadByte(side) && reader.ReadInt(id))
        return true;
    Clear();
    return false;
}

// Side and id are copied only after the board transform succeeds.
bool CPositionRecord::TransformInto(int type, CPositionRecord& out) const
{
    CSymmetry symmetry(board.width, board.height);
    symmetry.SetType(type);
    if (!symmetry.TransformBoard(board, out.board))
        return false;
    out.side = side;
    out.id = id;
    return true;
}

CPositionStore::~CPositionStore() = default;

namespace {

// Copies what the buckets of `source` point at into `target`; 0 at the first failed write.
int CopyBuckets(const CPositionStore& source, CPositionStore& target)
{
    // Buckets that cannot be read are skipped rather than treated as failures.
    for (int number = 0; number < CPositionStore::kBucketCount; ++number) {
        CPositionBucket bucket;
        if (!source.ReadBucket(number, bucket))
            continue;
        // Sets the number so that WriteBucket places the block in this bucket's slot.
        bucket.number = number;
        for (auto& entry : bucket.entries) {
            CPositionRecord record;
            const RecordSlot old = entry.slot;
            // The slot is cleared before copying. An entry whose record cannot be read keeps an
            // empty slot, and a copied one gets its new location from WriteRecord.
            ClearRecordSlot(entry.slot);
            if (source.ReadRecordAt(old, record) && !target.WriteRecord(record, entry.slot))
                return 0;
        }
        RecordSlot written;
        if (!target.WriteBucket(bucket, written))
            return 0;
    }
    return 1;
}

} // namespace

int RebuildPositionStore(std::string_view path, RenameFileFunction rename)
{
    CPositionStore source;
    if (!source.Open(path, 0))
        return 0;
    // Beside the library, so that the final rename never crosses file systems.
    std::string drive;
    std::string folder;
    std::string name;
    std::string extension;
    SplitPathParts(path, &drive, &folder, &name, &extension);
    // A library that is itself named tempgfp.dat would be its own temporary file.
    if (name + extension == "tempgfp.dat")
        return 0;
    const std::string temporary = drive + folder + "tempgfp.dat";
    CPositionStore target;
    // A failed Create may have left a partial file behind.
    if (!target.Create(temporary, CPositionStore::kSlotCount)) {
        platform::DeleteFile(temporary);
        return 0;
    }
    const int copied = CopyBuckets(source, target);
    // Both stores are closed before the rename, so neither holds the files open.
    source.Close();
    target.Close();
    bool renamed = false;
    // The rename runs only when every bucket copied, using platform::RenameFile unless `rename` is
    // given. `renamed` keeps the outcome for the cleanup below, whichever path ran it.
    const auto replace = [&] {
        renamed = copied && (rename ? rename : platform::RenameFile)(temporary, path);
        return renamed;
    };
    // The program-wide store open on the old file reads the new one from then on.
    CPositionStore* live = nullptr;
    // Only the first program-wide store open on this path is reopened.
    for (CPositionStore* store : {&theGfpStore, &theGlpStore, &theGfp2Store})
        if (!live && store->IsOpenOn(path))
            live = store;
    if (live)
        live->ReplaceAndReopen(path, replace);
    else
        replace();
    // Without the rename, the temporary is deleted and the original file stays untouched.
    if (!renamed) {
        platform::DeleteFile(temporary);
        return 0;
    }
    return 1;
}
