/*
 * Reads stones from a picture of a 19 x 19 board whose marked rectangle edges are the outer grid
 * lines. RecognizeBoardImage samples a small square around each grid point, and CountStonePixels
 * counts that square's pixels, clipped to the picture. The share of dark or light pixels then
 * decides black, white or empty.
 */
#include "study/room/board_recognition.h"

#include <algorithm>

namespace {

constexpr int kLines = 19;
constexpr int kDarkBelow = 80;
constexpr int kLightAbove = 150;
constexpr double kStoneShare = 0.25;

} // namespace

void CountStonePixels(const CPixelBuffer& pixels, const RECT& rect, int& total, int& dark, int& light)
{
    // Zeroed first, so an empty picture or a rectangle wholly off it reports no pixels.
    total = dark = light = 0;
    if (pixels.IsEmpty())
        return;
    const int left = std::max<int>(std::min(rect.left, rect.right), 0);
    const int right = std::min<int>(std::max(rect.left, rect.right), pixels.GetWidth() - 1);
    const int top = std::max<int>(std::min(rect.top, rect.bottom), 0);
    const int bottom = std::min<int>(std::max(rect.top, rect.bottom), pixels.GetHeight() - 1);
    for (int y = top; y <= bottom; ++y) {
        const std::uint32_t* row = pixels.Row(y);
        for (int x = left; x <= right; ++x) {
            const std::uint32_t p = row[x];
            const int red = PixelRed(p), green = PixelGreen(p), blue = PixelBlue(p);
            ++total;
            if (red < kDarkBelow && green < kDarkBelow && blue < kDarkBelow)
                ++dark;
            else if (red > kLightAbove && green > kLightAbove && blue > kLightAbove)
                ++light;
        }
    }
}

void RecognizeBoardImage(const CPixelBuffer& pixels, const RECT& rect, CBoard& board)
{
    // Resized only when the size differs or the board is invalid, but cleared every time, so no
    // earlier stone survives.
    if (board.width != kLines || board.height != kLines || !board.IsValid())
        board.Resize(kLines, kLines);
    board.Clear();
    const float cw = static_cast<float>(rect.right - rect.left) * (1.0f / 18);
    const float ch = static_cast<float>(rect.bottom - rect.top) * (1.0f / 18);
    // Squares reach a third of the spacing: lines at 5 and 185 give spacing 10, point (9, 9) at 95
    // samples 91..98 (64 pixels), so 17 dark pixels pass the quarter and 16 do not.
    const float rx = cw * (1.0f / 3);
    const float ry = ch * (1.0f / 3);
    for (int r = 0; r < kLines; ++r) {
        for (int c = 0; c < kLines; ++c) {
            const int x = static_cast<int>(static_cast<float>(c) * cw + static_cast<float>(rect.left));
            const int y = static_cast<int>(static_cast<float>(rect.top) + static_cast<float>(r) * ch);
            const RECT square{
                static_cast<LONG>(static_cast<float>(x) - rx), static_cast<LONG>(static_cast<float>(y) - ry),
                static_cast<LONG>(static_cast<float>(x) + rx), static_cast<LONG>(static_cast<float>(y) + ry)};
            int total = 0, dark = 0, light = 0;
            CountStonePixels(pixels, square, total, dark, light);
            if (total == 0)
                continue;
            // Shares as real numbers: a whole-number quotient would never exceed a quarter.
            if (static_cast<double>(dark) / total > kStoneShare)
                board.SetPoint(c + kLines * r, 1);
            else if (static_cast<double>(light) / total > kStoneShare)
                board.SetPoint(c + kLines * r, 2);
        }
    }
}
