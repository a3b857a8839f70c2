#pragma once
// The branch tip's rules: which variations it lists at the current node, how its texts and close
// box are laid out, and where on the screen it opens. The measuring and the display are passed in.
// No wx.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32_types.h"
#include "viewer/model/play_path.h"

class GoEditor;
class MessageTexts;

struct BranchTipEntries {
    std::wstring heading;
    std::vector<std::wstring> entries;
    std::vector<PlayPath> paths; // one per entry: where a click goes
    int currentEntry = -1;       // the entry of the variation holding the current node
};

// Fills `out` for the engine's current node: the variations that follow the last node of a
// sequence, or at the end of a variation its siblings and the way back to the fork. Comment mode
// lists the main continuation last; letters start at `startingChar`. False (no entries) elsewhere.
bool BuildBranchTipEntries(const GoEditor& editor, bool branchMode, int startingChar, const MessageTexts& texts,
                           BranchTipEntries& out);

// Width and height of a single line of text in the tip's font.
struct TextSize {
    int width = 0;
    int height = 0;
};
using TipTextMeasure = std::function<TextSize(std::wstring_view text)>;

struct BranchTipLayout {
    RECT headerRect{};
    RECT closeRect{};
    std::vector<RECT> entryRects;
    RECT windowRect{}; // on the screen
};

inline constexpr int kBranchTipTextWidthCap = 210;

// Lays the tip out and places it at the remembered point `posX`, `posY`; a negative `posX` (never
// placed) takes the pointer's position and stores it. The window opens beside the point, flipped
// to its left or above it near the right or bottom edge of `area` (the client area of the display
// nearest to the point), and is then moved into that area.
BranchTipLayout LayoutBranchTip(const std::wstring& heading, const std::vector<std::wstring>& entries,
                                const TipTextMeasure& measure, int& posX, int& posY, POINT pointer, const RECT& area);

// The first entry rectangle holding the client point, else -1.
int HitBranchTipEntry(const std::vector<RECT>& entryRects, POINT point);
bool RectContains(const RECT& rect, POINT point);
