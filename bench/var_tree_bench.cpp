// Building the branch tree's items in the tree control (run under a display, e.g. xvfb-run) for a
// generated record of 10,000 nodes in 1,000 variations, in comment mode (0) and branch mode (1).
// Target: under 1 s for either layout (about 0.2 s each under Xvfb on the build machine).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include <wx/frame.h>
#include <wx/wx.h>

#include "viewer/model/go_editor.h"
#include "viewer/model/options.h"
#include "viewer/model/valdrin_strings.h"
#include "viewer/ui/var_tree_view.h"

namespace {

// wx once for the whole run; false without a display.
bool StartWx()
{
    static const bool started = [] {
        int argc = 1;
        char name[] = "var_tree_bench";
        char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        return wxEntryStart(argc, argv);
    }();
    return started;
}

void AddMove(GameTree& tree, std::mt19937& random, bool black)
{
    auto node = std::make_unique<Node>();
    auto move = std::make_unique<Property>(black ? PROP_B : PROP_W);
    std::uniform_int_distribution<int> coordinate(0, 18);
    move->value = std::make_unique<PointValue>(coordinate(random), coordinate(random));
    node->AddProperty(std::move(move));
    if (random() % 5 == 0)
        node->AddTextProperty(PROP_C, L"a comment");
    tree.InsertNode(std::move(node));
}

// A main line of 1,000 moves, then 999 variations of 9 moves (the last one 18), each hung after the
// last node of a variation made before; the same record on every run.
std::unique_ptr<GameTree> GeneratedRecord()
{
    std::mt19937 random(20240612);
    auto root = std::make_unique<GameTree>();
    std::vector<GameTree*> trees{root.get()};
    for (int i = 0; i < 1000; ++i)
        AddMove(*root, random, i % 2 == 0);
    for (int variation = 1; variation < 1000; ++variation) {
        GameTree* parent = trees[random() % trees.size()];
        auto child = std::make_unique<GameTree>();
        child->parent = parent;
        for (int i = 0; i < (variation == 999 ? 18 : 9); ++i)
            AddMove(*child, random, i % 2 == 0);
        trees.push_back(child.get());
        parent->children.push_back(std::move(child));
    }
    return root;
}

void BM_BuildTreeItems(benchmark::State& state)
{
    if (!StartWx()) {
        state.SkipWithError("no display");
        return;
    }
    platform::StringTable strings;
    strings.SetBuiltIn(ValdrinBuiltInStrings());
    Options::Global().messageTexts.Fill(strings);
    Options::Global().branchMode = state.range(0) == 1;

    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(300, 600));
    auto* view = new CVarTreeView(frame);
    frame->Show();
    GoEditor editor;
    view->SetSource(&editor);
    editor.AttachRecord(GeneratedRecord().release(), nullptr, true);
    for (auto _ : state) {
        view->OnTreeChanged(editor.root);
        wxYield(); // the control lays its items out when it next idles
    }
    state.counters["items"] = static_cast<double>(view->GetTree()->GetCount());
    view->SetSource(nullptr);
    frame->Destroy();
    wxYield();
}
BENCHMARK(BM_BuildTreeItems)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
