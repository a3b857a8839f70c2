/*
 * Tests the branch tip: entry lists built from a record file and from a small attached record in
 * both modes, boxes laid out with a fixed measuring function, placement at the pointer, near edges
 * and on other areas, and hit testing of rows. The fixture's Build fills one shared
 * BranchTipEntries with letters starting at 'A'.
 */
#include "viewer/layout/branch_tip_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "viewer/model/go_editor_test_support.h"

namespace {

using editor_test::EditorFixture;

struct BranchTipEntriesTest : EditorFixture {
    BranchTipEntries entries;

    bool Build(bool branchMode)
    {
        return BuildBranchTipEntries(editor, branchMode, 'A', options->messageTexts, entries);
    }
};

constexpr const char kHon762[] = "/usr/share/goban/Hon-76-2.sgf";

TEST_F(BranchTipEntriesTest, RealRecordAtTheForkAndAtTheEndOfAVariation)
{
    // The record file is optional; without it the test is skipped instead of failed.
    if (!std::filesystem::exists(kHon762))
        GTEST_SKIP() << "goban-original-games is not installed";
    ASSERT_TRUE(editor.LoadFile(record_test::WidePath(kHon762)));
    const PlayPath fork{{}, 242};

    // At the last node of the root sequence, comment mode lists the main continuation last but
    // keeps its letter A, so B comes first.
    GoTo({}, 242);
    ASSERT_TRUE(Build(false));
    EXPECT_EQ(entries.heading, L"Following branches:");
    EXPECT_EQ(entries.entries, (std::vector<std::wstring>{L"B - Branch1", L"A - Main Branch"}));
    EXPECT_EQ(entries.paths, (std::vector<PlayPath>{{{1}, 0}, {{0}, 0}}));
    EXPECT_EQ(entries.currentEntry, -1);
    ASSERT_TRUE(Build(true));
    // Branch mode lists the children in their own order.
    EXPECT_EQ(entries.entries, (std::vector<std::wstring>{L"A - Branch1", L"B - Branch2"}));

    // At a variation's end the fork's children are listed. The variation is child 1, which comment
    // mode shows first, so currentEntry is 0, and the back entry leads to the fork.
    GoTo({1}, 5); // the last node of the 6-node variation
    ASSERT_TRUE(Build(false));
    EXPECT_EQ(entries.heading, L"End of branch. Sibling branches:");
    EXPECT_EQ(entries.entries,
              (std::vector<std::wstring>{L"B - Branch1", L"A - Main Branch", L"<- Back to parent branch"}));
    EXPECT_EQ(entries.currentEntry, 0);
    EXPECT_EQ(entries.paths.back(), fork);

    // The end of the main line gives no tip in comment mode. Node 100 of the root is not the
    // sequence's last node, so neither mode shows a tip there.
    GoTo({0, 0}, 22); // the end of the main line
    EXPECT_FALSE(Build(false));
    // A false return still leaves the entries cleared.
    EXPECT_TRUE(entries.entries.empty());
    GoTo({}, 100);
    EXPECT_FALSE(Build(false));
    EXPECT_FALSE(Build(true));
}

TEST_F(BranchTipEntriesTest, OrderLettersAndTheBackEntry)
{
    // B[aa] forks into two lines. The first runs W[bb] B[cc] and then forks three ways, with the
    // middle child named Ko; the second is W[gg].
    Attach("(;SZ[9];B[aa](;W[bb];B[cc](;W[dd])(;W[ee]N[Ko])(;W[ff]))(;W[gg]))");
    // B[cc] is the last node of path {0}, and that sequence has a parent, so the back entry to
    // root node 1 follows the three children.
    GoTo({0}, 1);
    ASSERT_TRUE(Build(false));
    // Comment order shows children 1, 2, 0, so the letters read B, C, A.
    EXPECT_EQ(entries.entries,
              (std::vector<std::wstring>{L"B - Ko", L"C - Branch2", L"A - Main Branch", L"<- Back to parent branch"}));
    EXPECT_EQ(entries.paths, (std::vector<PlayPath>{{{0, 1}, 0}, {{0, 2}, 0}, {{0, 0}, 0}, {{}, 1}}));
    ASSERT_TRUE(Build(true));
    EXPECT_EQ(entries.entries,
              (std::vector<std::wstring>{L"A - Branch1", L"B - Ko", L"C - Branch3", L"<- Back to parent branch"}));

    // In branch mode the end of the main continuation lists its siblings too.
    GoTo({0, 0}, 0);
    // W[dd] ends the main continuation of its fork. Comment mode gives no tip; branch mode lists
    // its siblings and a way back to B[cc].
    EXPECT_FALSE(Build(false));
    ASSERT_TRUE(Build(true));
    EXPECT_EQ(entries.heading, L"End of branch. Sibling branches:");
    EXPECT_EQ(entries.currentEntry, 0);
    EXPECT_EQ(entries.paths.back(), (PlayPath{{0}, 1}));

    GoTo({0}, 1);
    // startingChar sets the first letter, so with 'a' child 1 is lettered b.
    ASSERT_TRUE(BuildBranchTipEntries(editor, false, 'a', options->messageTexts, entries));
    EXPECT_EQ(entries.entries[0], L"b - Ko");
}

// Seven pixels a character; headings 14 high, entries 12.
TextSize FixedMeasure(std::wstring_view text)
{
    // Only texts starting with "Head" are 14 high. For example, "Heading" measures 49 by 14 and "A
    // - Main" 56 by 12.
    return TextSize{static_cast<int>(text.size()) * 7, text.rfind(L"Head", 0) == 0 ? 14 : 12};
}

constexpr RECT kScreen{0, 0, 1280, 1024};

TEST(BranchTipLayout, BoxesFromTheMeasuredTexts)
{
    int x = 100, y = 200;
    const BranchTipLayout layout =
        LayoutBranchTip(L"Heading", {L"A - Main", L"B - Branch1"}, FixedMeasure, x, y, POINT{5, 5}, kScreen);
    // Widest text 77, heading 14 high: close box 14 square less 3 on each side.
    EXPECT_EQ(layout.headerRect.right, 87);
    EXPECT_EQ(layout.headerRect.bottom, 19);
    EXPECT_EQ(layout.closeRect.left, 100);
    EXPECT_EQ(layout.closeRect.top, 8);
    EXPECT_EQ(layout.closeRect.right, 108);
    EXPECT_EQ(layout.closeRect.bottom, 16);
    ASSERT_EQ(layout.entryRects.size(), 2u);
    EXPECT_EQ(layout.entryRects[0].left, 20);
    EXPECT_EQ(layout.entryRects[0].top, 24);
    EXPECT_EQ(layout.entryRects[0].bottom, 38); // every line as high as the highest text
    EXPECT_EQ(layout.entryRects[1].top, 43);
    EXPECT_EQ(layout.entryRects[1].right, 108);
    // Width is the close box's right edge 108 plus 10. Height is the last row's bottom 57 plus the
    // 5 gap added after it.
    EXPECT_EQ(layout.windowRect.right - layout.windowRect.left, 118);
    EXPECT_EQ(layout.windowRect.bottom - layout.windowRect.top, 62);
    // 100 + 118 stays inside 1280, so the window opens one pixel right of and below the stored
    // point.
    EXPECT_EQ(layout.windowRect.left, 101);
    EXPECT_EQ(layout.windowRect.top, 201);

    const std::wstring longText(100, L'x');
    // x and y already hold the stored 100 and 200, so the pointer is ignored.
    const BranchTipLayout wide = LayoutBranchTip(L"Heading", {longText}, FixedMeasure, x, y, POINT{}, kScreen);
    // 100 characters measure 700, capped at 210; the header ends 10 further, at 220.
    EXPECT_EQ(wide.headerRect.right, 220);
    EXPECT_EQ(wide.windowRect.right - wide.windowRect.left, wide.closeRect.right + 10);
}

TEST(BranchTipLayout, PlacementAtThePointerAndNearTheEdges)
{
    const std::vector<std::wstring> entries{L"A - Main"};
    // The window is 97 x 43: heading 28 wide and 14 high, the entry 56 wide.
    const struct {
        const char* name;
        int x, y;
        POINT pointer;
        RECT area;
        int left, top; // expected window corner
        // storedX and storedY are the values posX and posY must hold after the call.
        int storedX, storedY;
    } cases[] = {
        {"first showing anchors at the pointer", -1, -1, {300, 400}, kScreen, 301, 401, 300, 400},
        {"a stored point wins over the pointer", 50, 60, {300, 400}, kScreen, 51, 61, 50, 60},
        {"near the right edge: to the left", 1250, 60, {}, kScreen, 1250 - 1 - 97, 61, 1250, 60},
        {"near the bottom edge: above", 50, 1000, {}, kScreen, 51, 1000 - 1 - 43, 50, 1000},
        {"a second display to the right", 2500, 60, {}, RECT{1280, 0, 2560, 1024}, 2500 - 1 - 97, 61, 2500, 60},
        // A point on no display (a monitor removed): the window comes into the nearest area.
        {"far off to the right", 9000, 9000, {}, kScreen, 1280 - 97, 1024 - 43, 9000, 9000},
        {"above the client area", 50, 5, {}, RECT{0, 20, 1280, 1024}, 51, 20, 50, 5},
    };
    // Far off: x 9000 flips to 8902 and is clamped to 1280 - 97 = 1183. Above the client area: y 5
    // opens at 6, fits below, and max raises it to the area's top, 20.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int x = c.x, y = c.y;
        const BranchTipLayout layout = LayoutBranchTip(L"Head", entries, FixedMeasure, x, y, c.pointer, c.area);
        EXPECT_EQ(layout.windowRect.right - layout.windowRect.left, 97);
        EXPECT_EQ(layout.windowRect.bottom - layout.windowRect.top, 43);
        EXPECT_EQ(layout.windowRect.left, c.left);
        EXPECT_EQ(layout.windowRect.top, c.top);
        EXPECT_GE(layout.windowRect.left, c.area.left);
        EXPECT_LE(layout.windowRect.right, c.area.right);
        EXPECT_GE(layout.windowRect.top, c.area.top);
        EXPECT_LE(layout.windowRect.bottom, c.area.bottom);
        // Only a negative x is replaced by the pointer; any other stored point comes back
        // unchanged.
        EXPECT_EQ(x, c.storedX);
        EXPECT_EQ(y, c.storedY);
    }
}

TEST(BranchTipLayout, HitEntryFindsTheFirstRectangleHoldingThePoint)
{
    const std::vector<RECT> rects{{20, 24, 108, 38}, {20, 43, 108, 57}};
    EXPECT_EQ(HitBranchTipEntry(rects, POINT{20, 24}), 0);
    EXPECT_EQ(HitBranchTipEntry(rects, POINT{107, 56}), 1);
    EXPECT_EQ(HitBranchTipEntry(rects, POINT{50, 40}), -1); // between the lines
    // x 108 is the rectangles' exclusive right edge.
    EXPECT_EQ(HitBranchTipEntry(rects, POINT{108, 30}), -1);
    // With no rectangles nothing can be hit.
    EXPECT_EQ(HitBranchTipEntry({}, POINT{30, 30}), -1);
}

} // namespace
