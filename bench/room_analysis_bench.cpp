// The Helper's room with its analysis on: GotoNode along a 300-move record with the knowledge base
// and the global and local statistics (info flags 2, 4 and 8) on the position libraries that
// scripts/stage_position_libraries builds. Target: under 5 ms a step, on warm stores.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "study/data/app/study_objects.h"
#include "study/data/library/game_library.h"
#include "study/room/room_test_fakes.h"

namespace {

std::string Stage()
{
    return (std::filesystem::path(__FILE__).parent_path() / "../build/stage").lexically_normal().string() + "/";
}

bool OpenStagedStores()
{
    const std::string bin = Stage() + "bin/";
    return theGfpStore.Open(bin + "GFP.dat", 0) && theGfpStatStore.Open(bin + "GFPStat.dat", 0) &&
           theGlpStore.Open(bin + "GLP.dat", 0) && theGlpStatStore.Open(bin + "GLPStat.dat", 0) &&
           theGfp2Store.Open(bin + "GFP2.dat", 0) && theGfpKnowStore.Open(bin + "GFPKnow.dat", 0);
}

// A staged professional game's main line, carried on to 300 moves with random legal moves; the
// ids of the line, root first.
std::vector<int> FillRecord(CGameRecord& record)
{
    CGameLibrary library;
    library.SetDataRoot(Stage());
    if (!library.ReadGame(1, record))
        return {};
    std::vector<CGameNode*> nodes;
    record.Nodes.GetMainLine(nodes);
    std::vector<int> line;
    for (const CGameNode* node : nodes)
        line.push_back(node->Id);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> point(0, 360);
    while (line.size() <= 300) {
        const CGameNode* above = record.Nodes.Find(line.back());
        const int colour = above->NextSide == 2 ? 2 : 1;
        int added = -1;
        for (int tries = 0; tries < 400 && added < 0; ++tries) {
            auto node = std::make_unique<CGameNode>();
            node->ParentId = above->Id;
            node->Move = CMove(colour, point(random));
            if (above->Position.GetPoint(node->Move.pos) != 0)
                continue;
            node->ComputePosition(CBoardSize(19, 19), above);
            if (node->Position.GetPoint(node->Move.pos) != colour)
                continue; // suicide
            record.Nodes.Add(node);
            added = record.Nodes.MaxId();
        }
        if (added < 0)
            break;
        line.push_back(added);
    }
    return line;
}

void BM_GotoNodeWithAnalysis(benchmark::State& run)
{
    if (!OpenStagedStores()) {
        run.SkipWithError("scripts/stage builds the position libraries first");
        return;
    }
    theStudySettings.GFPPer = 0.98;
    theStudySettings.GLPPer = 0.98;
    room_test::TestRoom room;
    room.core.Create();
    room.core.ClearGame();
    const std::vector<int> line = FillRecord(room.core.record);
    if (line.empty()) {
        run.SkipWithError("the staged game 1 does not read");
        return;
    }
    room.core.infoFlags = InfoGlobalKnowledge | InfoGlobalStatistics | InfoLocalStatistics;
    for (int id : line) // warm the stores
        room.core.GotoNode(id);
    std::size_t steps = 0;
    for (auto _ : run) {
        for (int id : line)
            room.core.GotoNode(id);
        steps += line.size();
    }
    run.SetItemsProcessed(static_cast<std::int64_t>(steps));
    run.counters["seconds_per_step"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GotoNodeWithAnalysis)->Unit(benchmark::kMillisecond);

} // namespace
