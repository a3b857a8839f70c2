// The room's "open the knowledge base" (32838): every one of the 1,000,000 slots of GFPKnow.dat
// read in turn, over a store holding 10,000 entries spread through it, with their GFP2.dat
// positions; the record then shown as one line of scenes. Target: under 3 s, from the page cache
// (the first run warms it).
#include <benchmark/benchmark.h>

#include <string>

#include "study/data/app/study_objects.h"
#include "study/room/room_test_fakes.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int kEntries = 10000;

bool FillStores(const std::string& folder)
{
    if (!theGfp2Store.Create(folder + "/GFP2.dat", CPositionStoreBase::kSlotCount) ||
        !theGfpKnowStore.Create(folder + "/GFPKnow.dat", CKnowledgeStore::kSlotCount))
        return false;
    const int step = CKnowledgeStore::kSlotCount / kEntries;
    for (int k = 0; k < kEntries; ++k) {
        const int id = k * step + k % step;
        CPositionRecord position;
        position.board.SetPoint(k % 361, 1);
        position.board.SetPoint((k / 361) % 361, 2);
        position.side = static_cast<std::uint8_t>(1 + k % 2);
        position.id = id;
        RecordSlot slot;
        if (!theGfp2Store.WriteRecord(position, slot))
            return false;
        CGameNode entry;
        entry.Id = id;
        entry.Comments.push_back({"bench", "an explanation of the position, as long as a short paragraph"});
        BoardLabel label;
        label.point = k % 361;
        label.text[0] = 'A';
        entry.Labels.push_back(label);
        if (!theGfpKnowStore.WriteEntry(entry, slot))
            return false;
    }
    return true;
}

void BM_OpenKnowledgeBase(benchmark::State& run)
{
    test_support::TempFolder folder("knowledge-bench");
    if (!FillStores(folder.Path().string())) {
        run.SkipWithError("the stores could not be made");
        return;
    }
    room_test::TestRoom room;
    room.core.Create();
    for (auto _ : run) {
        if (!room.core.OpenKnowledgeBase(0) || room.core.record.Nodes.Count() != kEntries) {
            run.SkipWithError("the knowledge base did not open whole");
            break;
        }
    }
    theGfp2Store.Close();
    theGfpKnowStore.Close();
}
BENCHMARK(BM_OpenKnowledgeBase)->Unit(benchmark::kMillisecond)->MinTime(5.0);

} // namespace
