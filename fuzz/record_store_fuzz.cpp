// The store files (SIF: position libraries, their statistics, knowledge stores) from untrusted
// bytes: every slot reads cleanly or is refused, statistics and positions parse or are refused,
// and a record stored into a damaged store reads back as stored.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/scratch_folder.h"
#include "study/data/base/bin_stream.h"
#include "study/data/positions/position_stat_store.h"
#include "study/data/positions/position_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    const auto& scratch = fuzz_support::Scratch();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = scratch.Put("store.dat", bytes);
    constexpr int kSlotsRead = 4096;

    {
        CRecordStore store;
        if (store.Open(path, 0)) {
            for (int id = 0; id < std::min(store.SlotCount(), kSlotsRead); ++id) {
                CByteBuffer buffer;
                store.ReadRecordBytes(id, buffer);
            }
        }
    }
    {
        CPositionStatStore stats;
        if (stats.Open(path, 0)) {
            for (int id = 0; id < std::min(stats.SlotCount(), kSlotsRead); ++id) {
                CPositionStat stat;
                if (stats.ReadStat(id, stat))
                    stat.SortMoves();
            }
        }
    }
    {
        CPositionStore positions;
        if (positions.Open(path, 0)) {
            for (int id = 0; id < std::min(positions.SlotCount(), kSlotsRead); ++id) {
                CPositionRecord record;
                positions.ReadRecord(id, record);
            }
            CPositionRecord query;
            query.side = 1;
            int transform = -1;
            positions.FindWithSymmetry(query, transform);
        }
    }
    {
        // A write into the damaged store either fails or is read back whole.
        const std::string copy = scratch.Put("writable.dat", bytes);
        CRecordStore store;
        if (store.Open(copy, 1) && store.SlotCount() > 0) {
            const char record[] = "a record of the fuzzer";
            RecordSlot slot;
            if (store.StoreRecord(0, record, sizeof record, slot)) {
                CByteBuffer buffer;
                if (!store.ReadRecordBytes(0, buffer) || buffer.length != static_cast<int>(sizeof record) ||
                    std::memcmp(buffer.data, record, sizeof record) != 0)
                    std::abort();
            }
        }
    }
    return 0;
}
