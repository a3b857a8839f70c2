// The Helper's room: showing nodes and rebuilding its variation tree.
// Targets: GotoNode along a 300-move record under 2 ms a step (auto replay's shortest period is
// 10 ms), headless; RefreshTree into a wxTreeCtrl of 400 and of 10,000 nodes under 30 ms and 1 s
// (run under a display, e.g. xvfb-run).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include <wx/frame.h>
#include <wx/treectrl.h>
#include <wx/wx.h>

#include "study/room/room_test_fakes.h"
#include "study/room/ui/room_tree_ctrl.h"

namespace {

// A record of `nodes` nodes: a main line of up to 300 legal moves with a short variation every 20
// moves, then variations of up to 40 moves from random main-line nodes until the count is reached.
// The ids of the main line.
std::vector<int> FillRecord(CGameRecord& record, int nodes)
{
    record.Clear();
    auto root = std::make_unique<CGameNode>();
    root->FreshBoard = 1;
    root->NextSide = 1;
    root->Position = CBoard(19, 19);
    record.Nodes.Add(root);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> point(0, 360);
    // A legal move under the parent, or -1 when none is found soon (a crowded board).
    const auto add = [&](int parent) {
        const CGameNode* above = record.Nodes.Find(parent);
        const int colour = above->NextSide == 2 ? 2 : 1;
        for (int tries = 0; tries < 400; ++tries) {
            auto node = std::make_unique<CGameNode>();
            node->ParentId = parent;
            node->Move = CMove(colour, point(random));
            if (above->Position.GetPoint(node->Move.pos) != 0)
                continue;
            node->ComputePosition(CBoardSize(19, 19), above);
            if (node->Position.GetPoint(node->Move.pos) != colour)
                continue; // suicide
            record.Nodes.Add(node);
            return record.Nodes.MaxId();
        }
        return -1;
    };
    std::vector<int> line{0};
    while (record.Nodes.Count() < nodes && line.size() <= 300) {
        const int parent = line.back();
        const int next = add(parent);
        if (next < 0)
            break;
        line.push_back(next);
        if (line.size() % 20 == 0 && record.Nodes.Count() < nodes)
            add(parent);
    }
    std::uniform_int_distribution<std::size_t> start(0, line.size() - 1);
    while (record.Nodes.Count() < nodes) {
        int parent = line[start(random)];
        for (int i = 0; i < 40 && record.Nodes.Count() < nodes && parent >= 0; ++i)
            parent = add(parent);
    }
    return line;
}

void BM_GotoNodeAlongRecord(benchmark::State& run)
{
    room_test::TestRoom room;
    room.core.Create();
    theStudySettings.StoneSound = 1;
    std::vector<int> line = FillRecord(room.core.record, 400);
    if (line.size() > 301)
        line.resize(301); // the root and 300 moves
    room.core.RefreshTree();
    room.core.moveNumbers = MoveNumbersAll;
    std::size_t steps = 0;
    for (auto _ : run) {
        for (int id : line)
            room.core.GotoNode(id);
        steps += line.size();
    }
    run.SetItemsProcessed(static_cast<std::int64_t>(steps));
}
BENCHMARK(BM_GotoNodeAlongRecord)->Unit(benchmark::kMillisecond);

bool StartWx()
{
    static const bool started = [] {
        int argc = 1;
        char name[] = "room_goto_bench";
        char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        return wxEntryStart(argc, argv);
    }();
    return started;
}

struct WxTreeHost : room_test::FakeHost {
    IRoomTreeSink* AttachRoomTree() override { return sink; }
    IRoomTreeSink* sink = nullptr;
};

void BM_RefreshWxTree(benchmark::State& run)
{
    if (!StartWx()) {
        run.SkipWithError("no display");
        return;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "tree", wxPoint(0, 0), wxSize(300, 700));
    auto* tree = new wxTreeCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 700),
                                wxTR_HIDE_ROOT | wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE);
    frame->Show();
    {
        CRoomTreeCtrlSink sink(*tree);
        CBoardCtrlState board;
        WxTreeHost host;
        host.sink = &sink;
        room_test::FakeDialogs dialogs;
        room_test::FakeView view;
        CRoomCore core(board, host, dialogs, view);
        core.Create();
        FillRecord(core.record, static_cast<int>(run.range(0)));
        for (auto _ : run) {
            core.RefreshTree();
            wxYield(); // the thawed control repaints
        }
        run.counters["items"] = static_cast<double>(tree->GetCount());
        core.Destroy();
    }
    frame->Destroy();
    wxYield();
}
BENCHMARK(BM_RefreshWxTree)->Arg(400)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
