/*
 * Records two grid corners from clicks and turns them into a rectangle. Left clicks alternate
 * between the corners by the parity of clickCount. GetBoardRect orders the coordinates and then
 * checks the minimum span.
 */
#include "study/room/picture_corners.h"

#include <algorithm>

namespace {

constexpr LONG kMinSpan = 40;

} // namespace

void CPictureCorners::OnLeftClick(int x, int y)
{
    // The third click (count 2) overwrites corner 0 again.
    corners[clickCount % 2] = {x, y};
    ++clickCount;
}

void CPictureCorners::ResetCorners()
{
    corners[0] = corners[1] = {-1, -1};
    clickCount = 0;
}

int CPictureCorners::GetBoardRect(RECT& rect) const
{
    if (!IsCornerSet(0) || !IsCornerSet(1))
        return 0;
    rect = {std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
            std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
    // The span is right minus left, so 10 to 50 passes and 10 to 49 fails.
    return rect.right - rect.left >= kMinSpan && rect.bottom - rect.top >= kMinSpan ? 1 : 0;
}
