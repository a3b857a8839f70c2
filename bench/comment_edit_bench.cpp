// Typing in Valdrin's comment pane: every keystroke sets the comment of the current node again,
// which copies the node, commits a transaction, replays the board and notifies the views.
// Target: under 1 ms per keystroke on the last node of a 300-move game.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "viewer/model/go_editor.h"
#include "viewer/model/options.h"
#include "viewer/model/update_sink.h"

namespace {

// A seeded 300-move game played through the engine, so only legal moves are kept.
void PlayGame(GoEditor& editor, int moves)
{
    std::mt19937 random(300);
    std::uniform_int_distribution<int> coordinate(0, 18);
    while (editor.moveCount < moves)
        editor.PlayMove(coordinate(random), coordinate(random), editor.blackToPlay ? PROP_B : PROP_W);
}

// A view that takes every notification and does nothing with it.
class QuietView : public UpdateSink {};

void BM_CommentKeystroke(benchmark::State& state)
{
    Options::Global().SetDefaults();
    Options::Global().playSound = false;
    GoEditor editor;
    editor.NewGame(false);
    PlayGame(editor, 300);
    QuietView view;
    view.SetSource(&editor);

    std::wstring text;
    for (auto _ : state) {
        // A long comment, then a fresh one: the node copy grows as the user types.
        if (text.size() >= 2000)
            text.clear();
        text += static_cast<wchar_t>(L'a' + text.size() % 26);
        benchmark::DoNotOptimize(editor.SetComment(nullptr, text));
    }
    state.counters["moves"] = editor.moveCount;
}
BENCHMARK(BM_CommentKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace
