// Rendering board glyphs: once per size and colours, so a resize re-renders every glyph a board
// shows. Targets: one shaded stone under 1 ms; the glyphs of a resized board under 20 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "viewer/ui/go_marker.h"

namespace {

// One shaded black stone: pitch 24 gives 25 px at 76 x 76 samples, pitch 60 gives 61 px at factor 3.
void BM_ShadedStone(benchmark::State& state)
{
    auto stone = CreateMarker(4);
    stone->SetBackground(RGB(220, 180, 100));
    stone->SetPitch(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        stone->Render();
        benchmark::DoNotOptimize(stone->pixels.data());
    }
    state.SetLabel(std::to_string(stone->width) + " px");
}
BENCHMARK(BM_ShadedStone)->Arg(24)->Arg(60)->Unit(benchmark::kMicrosecond);

// The glyphs a board needs after a resize: both stones, star point, last-move mark and the four
// markers on the board and on each stone colour.
void BM_BoardGlyphsAfterResize(benchmark::State& state)
{
    std::vector<std::pair<std::unique_ptr<GoMarker>, COLORREF>> glyphs;
    const auto add = [&](int type, COLORREF ink, COLORREF background) {
        auto g = CreateMarker(type);
        g->SetInk(ink);
        glyphs.emplace_back(std::move(g), background);
    };
    const COLORREF tone = RGB(220, 180, 100);
    add(4, 0, tone);
    add(5, 0xFFFFFF, tone);
    add(7, 0, tone);
    add(6, RGB(255, 0, 0), 0x262626);
    add(6, RGB(255, 0, 0), 0xDEDEDE);
    for (int type = 0; type < 4; ++type) {
        add(type, 0, tone);
        add(type, 0xFFFFFF, 0x262626);
        add(type, 0, 0xDEDEDE);
    }
    const int pitch = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (auto& [g, background] : glyphs) {
            g->SetBackground(background);
            g->SetPitch(pitch);
            g->Render();
            benchmark::DoNotOptimize(g->pixels.data());
        }
    }
    state.SetLabel(std::to_string(glyphs.size()) + " glyphs");
}
BENCHMARK(BM_BoardGlyphsAfterResize)->Arg(24)->Arg(60)->Unit(benchmark::kMillisecond);

} // namespace
