/*
 * Computes the main window's pane rectangles from a client rectangle and the stored pane sizes.
 * LayoutPanes first splits the client into board, vertical bar and a side column, then splits that
 * column into comment pane, horizontal bar and a framed tree area holding slider and tree. Last,
 * it clamps every rectangle into the client. SplitterSize turns a drag into a stored size using
 * the same ClampSize as the layout.
 */
#include "viewer/layout/main_view_layout.h"

#include <algorithm>

namespace {

int ClampSize(int size, int extent)
{
    // The range is 0 to extent minus one bar, so a bar always fits: 2000 in a 1000-wide client
    // gives 997, and an extent below 3 gives 0.
    return std::clamp(size, 0, std::max(0, extent - PaneLayout::kBarSize));
}

PaneRect Deflate(const PaneRect& r, int by)
{
    PaneRect d{r.left + by, r.top + by, r.right - by, r.bottom - by};
    // A column narrower than its frame collapses to its middle instead of turning inside out.
    if (d.right < d.left)
        d.left = d.right = r.left + r.Width() / 2;
    if (d.bottom < d.top)
        d.top = d.bottom = r.top + r.Height() / 2;
    return d;
}

// A client smaller than the bars would push rectangles outside it or inside out.
void ClampInto(PaneRect& r, int L, int T, int R, int B)
{
    r.left = std::clamp(r.left, L, R);
    // Right is clamped against the already clamped left, and bottom against top, so width and
    // height are never negative.
    r.right = std::clamp(r.right, r.left, R);
    r.top = std::clamp(r.top, T, B);
    r.bottom = std::clamp(r.bottom, r.top, B);
}

} // namespace

void LayoutPanes(PaneLayout& layout, const PaneRect& client, bool showTreePane, bool showCommentPane,
                 int scrollBarWidth)
{
    const int L = client.left, T = client.top;
    // An inverted client is treated as empty rather than negative.
    const int R = std::max(client.right, client.left), B = std::max(client.bottom, client.top);
    const int W = ClampSize(layout.treePaneWidth, R - L);
    const int H = ClampSize(layout.commentPaneHeight, B - T);
    const int bar = PaneLayout::kBarSize;

    layout.client = client;
    layout.board = {L, T, R, B};
    layout.verticalBar = layout.board;

    PaneRect side;
    if (!showTreePane && !showCommentPane) {
        // With both panes hidden, the column and bar are zero-width at the right edge and the
        // board keeps the whole client.
        side = {R, T, R, B};
        layout.verticalBar = side;
    } else if (layout.boardLeft) {
        // With width 200 in a 1000-wide client, the board ends at 797, the bar spans 797 to 800
        // and the column 800 to 1000.
        layout.board.right = R - W - bar;
        layout.verticalBar = {R - W - bar, T, R - W, B};
        side = {R - W, T, R, B};
    } else {
        side = {L, T, L + W, B};
        layout.verticalBar = {L + W, T, L + W + bar, B};
        layout.board.left = L + W + bar;
    }

    // Every side rectangle starts as the whole column; the branches below narrow the shown ones,
    // and hidden ones become zero-height strips.
    layout.comment = layout.treeArea = layout.slider = layout.tree = layout.horizontalBar = side;

    if (showTreePane) {
        if (!showCommentPane) {
            // Tree only: comment and horizontal bar collapse at the column's top, and the tree
            // area keeps the whole column.
            layout.comment = layout.horizontalBar = {side.left, T, side.right, T};
        } else if (layout.treeTop) {
            layout.comment = {side.left, B - H, side.right, B};
            layout.horizontalBar = {side.left, B - H - bar, side.right, B - H};
            layout.treeArea = {side.left, T, side.right, B - H - bar};
        } else {
            layout.comment = {side.left, T, side.right, T + H};
            layout.horizontalBar = {side.left, T + H, side.right, T + H + bar};
            layout.treeArea = {side.left, T + H + bar, side.right, B};
        }
        // The 2-pixel inset leaves room for the sunken frame, and the slider takes scrollBarWidth
        // from the left, clamped to the inner width.
        const PaneRect r = Deflate(layout.treeArea, 2);
        const int s = std::clamp(scrollBarWidth, 0, r.Width());
        layout.slider = {r.left, r.top, r.left + s, r.bottom};
        layout.tree = {r.left + s, r.top, r.right, r.bottom};
    } else if (showCommentPane) {
        layout.comment = side;
        layout.horizontalBar = layout.tree = layout.slider = {side.left, B, side.right, B};
    }
    for (PaneRect* r : {&layout.board, &layout.comment, &layout.treeArea, &layout.slider, &layout.tree,
                        &layout.verticalBar, &layout.horizontalBar})
        ClampInto(*r, L, T, R, B);
}

int SplitterSize(int pointer, int clientNear, int clientFar, bool fromFarEdge)
{
    // Measured from the far edge, pointer 100 in a 0 to 1000 client gives 900; from the near edge
    // the pointer itself is the size.
    const int size = fromFarEdge ? clientFar - pointer : pointer;
    return ClampSize(size, clientFar - clientNear);
}
