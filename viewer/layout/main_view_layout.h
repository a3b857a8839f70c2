#pragma once
// The arrangement of the main window's panes: board, comment, branch tree and move slider, with the
// two 3-pixel splitter bars. Pure arithmetic, no wx, so it tests without windows.

// A rectangle as left, top, right, bottom (right and bottom exclusive).
struct PaneRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const PaneRect&) const = default;
};

struct PaneLayout {
    static constexpr int kBarSize = 3;

    PaneRect client;
    int treePaneWidth = 200;     // the side column, bar excluded
    int commentPaneHeight = 200; // the comment pane, bar excluded
    bool boardLeft = true;
    bool treeTop = false;
    PaneRect board;
    PaneRect comment;
    PaneRect treeArea; // slider and tree inside a sunken frame
    PaneRect slider;
    PaneRect tree;
    PaneRect verticalBar;
    PaneRect horizontalBar;
};

// Computes every rectangle of `layout` for `client`. The stored sizes are used clamped to what the
// client can hold (they stay as stored), so no rectangle is ever negative.
void LayoutPanes(PaneLayout& layout, const PaneRect& client, bool showTreePane, bool showCommentPane,
                 int scrollBarWidth);

// The splitter drag: the new size for a pointer position, clamped to 0 .. extent - 3.
// `fromFarEdge` measures from the right (bottom) edge: the pane being sized lies there.
int SplitterSize(int pointer, int clientNear, int clientFar, bool fromFarEdge);
