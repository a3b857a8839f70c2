/*
 * Builds the branch tip's contents from the editor's current position and lays the tip out from
 * measured text sizes. BuildBranchTipEntries turns the current variation tree into a heading plus
 * parallel lists of captions and play paths. LayoutBranchTip sizes the header, the close box and
 * one row per entry, then places the window inside a given area. HitBranchTipEntry maps a client
 * point back to a row index, and that index serves for both the entries and their paths.
 */
#include "viewer/layout/branch_tip_layout.h"

#include <algorithm>

#include "viewer/model/go_editor.h"
#include "viewer/model/message_texts.h"
#include "viewer/model/record_tree.h"

namespace {

constexpr int kTextFollowing = 60203;
constexpr int kTextSiblings = 60204;
constexpr int kTextBack = 60208;

// One axis of the placement: beside the anchor, or before it when the far edge would be passed;
// then moved inside [low, high).
void Place(int anchor, int size, int low, int high, LONG& from, LONG& to)
{
    // When the window would pass the far edge, it opens before the anchor instead, one pixel clear
    // of it. The clamp then pulls it inside; if the area is narrower than the window, max wins and
    // the window starts at `low`.
    int start = anchor + size > high ? anchor - 1 - size : anchor + 1;
    start = std::max(std::min(start, high - size), low);
    from = start;
    to = start + size;
}

} // namespace

bool BuildBranchTipEntries(const GoEditor& editor, bool branchMode, int startingChar, const MessageTexts& texts,
                           BranchTipEntries& out)
{
    // Cleared first, so any false return leaves no entries and currentEntry -1.
    out = BranchTipEntries{};
    GameTree* tree = editor.currentTree;
    // A tip appears only at the last node of the current sequence; an earlier node returns false.
    if (!tree || editor.currentIndex + 1 < static_cast<int>(tree->nodes.size()))
        return false;

    GameTree* list = tree;
    GameTree* back = tree->parent;
    // A sequence with a parent and no children ends a variation, so its siblings (the parent's
    // children) are listed. A root without children keeps list = tree; with no parent it yields no
    // entries and returns false.
    if (tree->children.empty() && tree->parent) {
        if (!branchMode && !tree->GetLineStart()->parent)
            return false; // the end of the main line
        out.heading = texts.Text(kTextSiblings);
        list = tree->parent;
    } else {
        out.heading = texts.Text(kTextFollowing);
    }

    const int count = static_cast<int>(list->children.size());
    for (int c = 0; c < count; ++c) {
        // Comment mode lists the main continuation (the first child) last.
        const int d = branchMode ? c : (c + 1 == count ? 0 : c + 1);
        const GameTree& child = *list->children[static_cast<std::size_t>(d)];
        if (&child == tree)
            out.currentEntry = c;
        std::wstring text(1, static_cast<wchar_t>(startingChar + d));
        out.entries.push_back(text + L" - " + child.GetBranchCaption(branchMode, d));
        PlayPath path;
        child.GetPath(0, path);
        out.paths.push_back(path);
    }
    // The back entry leads to the parent's last node, the fork. It is added under either heading
    // whenever a parent exists.
    if (back && !back->nodes.empty()) {
        out.entries.push_back(texts.Text(kTextBack));
        PlayPath path;
        back->GetPath(static_cast<int>(back->nodes.size()) - 1, path);
        out.paths.push_back(path);
    }
    return !out.entries.empty();
}

BranchTipLayout LayoutBranchTip(const std::wstring& heading, const std::vector<std::wstring>& entries,
                                const TipTextMeasure& measure, int& posX, int& posY, POINT pointer, const RECT& area)
{
    BranchTipLayout layout;
    const TextSize head = measure(heading);
    int lineHeight = head.height;
    int textWidth = head.width;
    for (const std::wstring& entry : entries) {
        const TextSize size = measure(entry);
        lineHeight = std::max(lineHeight, size.height);
        textWidth = std::max(textWidth, size.width);
    }
    // Every row is as tall as the tallest text, heading included, and the width used is capped.
    textWidth = std::min(textWidth, kBranchTipTextWidthCap);

    const int h = head.height;
    layout.headerRect = RECT{10, 5, textWidth + 10, 5 + h};
    const LONG closeLeft = layout.headerRect.right + 10;
    // The close box is a square the heading's height, shrunk by a quarter of it on each side. For
    // h = 14 the inset is 3, which gives an 8-pixel box.
    const int inset = h / 4;
    layout.closeRect = RECT{closeLeft + inset, 5 + inset, closeLeft + h - inset, 5 + h - inset};

    int y = layout.headerRect.bottom + 5;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Rows start 10 further in than the header and run to the close box's right edge, so the
        // whole row counts for HitBranchTipEntry.
        layout.entryRects.push_back(RECT{20, y, layout.closeRect.right, y + lineHeight});
        y += lineHeight + 5;
    }
    const int height = y;
    const int width = layout.closeRect.right + 10;

    // A negative posX means the tip was never placed. The pointer position is taken and written
    // back, so later layouts reuse it.
    if (posX < 0) {
        posX = pointer.x;
        posY = pointer.y;
    }
    Place(posX, width, area.left, area.right, layout.windowRect.left, layout.windowRect.right);
    Place(posY, height, area.top, area.bottom, layout.windowRect.top, layout.windowRect.bottom);
    return layout;
}

bool RectContains(const RECT& rect, POINT point)
{
    // Left and top are inclusive, right and bottom exclusive.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

int HitBranchTipEntry(const std::vector<RECT>& entryRects, POINT point)
{
    for (std::size_t i = 0; i < entryRects.size(); ++i)
        if (RectContains(entryRects[i], point))
            return static_cast<int>(i);
    return -1;
}
