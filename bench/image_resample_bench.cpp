// The Helper's imaging: the smooth resize of a stone to the cell size and of a large picture, each
// beside FreeImage's bilinear rescale of the same picture as the anchor (target: no slower), and
// stone recognition on a 600 x 600 preview (target: under 1 ms).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include <FreeImage.h>

#include "study/data/base/board_model.h"
#include "study/room/board_recognition.h"
#include "study/room/image_resample.h"

namespace {

// A busy picture (no two neighbours alike, so no shortcut for equal pixels applies); a stone
// picture is a black disc with transparent corners and a soft rim.
void MakePicture(CPixelBuffer& pixels, int width, int height, bool stone)
{
    pixels.Allocate(width, height);
    std::uint32_t state = 12345;
    const float cx = (width - 1) / 2.0f, cy = (height - 1) / 2.0f, r = width / 2.0f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            if (!stone) {
                pixels.At(x, y) = 0xFF000000u | (state >> 8);
                continue;
            }
            const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            const float edge = r * r - d;
            const std::uint32_t alpha = edge <= 0      ? 0
                                        : edge > 2 * r ? 255
                                                       : static_cast<std::uint32_t>(255 * edge / (2 * r));
            pixels.At(x, y) = MakePixel(alpha, state >> 29, state >> 29, state >> 29);
        }
}

struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};

std::unique_ptr<FIBITMAP, BitmapDeleter> ToFreeImage(const CPixelBuffer& pixels)
{
    std::unique_ptr<FIBITMAP, BitmapDeleter> bitmap(FreeImage_Allocate(pixels.GetWidth(), pixels.GetHeight(), 32));
    for (int y = 0; y < pixels.GetHeight(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(FreeImage_GetScanLine(bitmap.get(), pixels.GetHeight() - 1 - y));
        std::copy(pixels.Row(y), pixels.Row(y) + pixels.GetWidth(), row);
    }
    return bitmap;
}

// Arguments: source width and height, target width and height.
void BM_ResizeSmooth(benchmark::State& state)
{
    CPixelBuffer source, target;
    MakePicture(source, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(0) == 64);
    for (auto _ : state) {
        ResizeSmooth(source, static_cast<int>(state.range(2)), static_cast<int>(state.range(3)), target);
        benchmark::DoNotOptimize(target.Row(0));
    }
    state.SetLabel(std::to_string(target.GetWidth()) + " x " + std::to_string(target.GetHeight()));
}
// 960 x 540 samples whole source pixels only; 1280 x 720 blends most of its pixels.
BENCHMARK(BM_ResizeSmooth)
    ->Args({64, 64, 30, 30})
    ->Args({1920, 1080, 960, 540})
    ->Args({1920, 1080, 1280, 720})
    ->Unit(benchmark::kMicrosecond);

void BM_FreeImageRescaleBilinear(benchmark::State& state)
{
    CPixelBuffer source;
    MakePicture(source, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(0) == 64);
    const auto bitmap = ToFreeImage(source);
    for (auto _ : state) {
        std::unique_ptr<FIBITMAP, BitmapDeleter> scaled(FreeImage_Rescale(
            bitmap.get(), static_cast<int>(state.range(2)), static_cast<int>(state.range(3)), FILTER_BILINEAR));
        benchmark::DoNotOptimize(scaled.get());
    }
}
BENCHMARK(BM_FreeImageRescaleBilinear)
    ->Args({64, 64, 30, 30})
    ->Args({1920, 1080, 960, 540})
    ->Args({1920, 1080, 1280, 720})
    ->Unit(benchmark::kMicrosecond);

// A 600 x 600 preview: wooden ground, grid lines from 15 to 585, 60 stones of both colours.
void BM_RecognizeBoardImage(benchmark::State& state)
{
    CPixelBuffer preview;
    preview.Allocate(600, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 600; ++x) {
            const bool line = (x - 15) % 30 == 0 || (y - 15) % 30 == 0;
            preview.At(x, y) = line ? 0xFF000000u : 0xFFDCB35Cu;
        }
    for (int i = 0; i < 60; ++i) {
        const int pos = (i * 97) % 361;
        const int cx = 15 + 30 * (pos % 19), cy = 15 + 30 * (pos / 19);
        for (int y = cy - 14; y <= cy + 14; ++y)
            for (int x = cx - 14; x <= cx + 14; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= 196 && preview.Contains(x, y))
                    preview.At(x, y) = i % 2 ? 0xFFFFFFFFu : 0xFF000000u;
    }
    CBoard board;
    for (auto _ : state) {
        RecognizeBoardImage(preview, {15, 15, 585, 585}, board);
        benchmark::DoNotOptimize(board.points.data());
    }
}
BENCHMARK(BM_RecognizeBoardImage)->Unit(benchmark::kMicrosecond);

} // namespace
