#pragma once
// The two grid corners the user marks on an imported picture: left clicks set the first corner,
// the second, then the first again; a right click clears both.
#include "platform/win32_types.h"

class CPictureCorners {
public:
    void OnLeftClick(int x, int y);
    void OnRightClick() { ResetCorners(); }
    void ResetCorners();
    bool IsCornerSet(int index) const { return corners[index].x >= 0 && corners[index].y >= 0; }
    // 0 unless both corners are set and span at least 40 pixels each way; else 1 with the
    // normalised rectangle.
    int GetBoardRect(RECT& rect) const;

    POINT corners[2] = {{-1, -1}, {-1, -1}};
    int clickCount = 0;
};
