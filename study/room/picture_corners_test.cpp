/*
 * Checks click sequences against the rectangle they produce. A table of cases runs each sequence
 * on a fresh CPictureCorners, then compares both the return value and the rectangle's four edges.
 * A separate test checks that a reset also restarts the alternation between corners.
 */
#include "study/room/picture_corners.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Click {
    int x, y;
    // `right` defaults to false, so a brace pair {x, y} is a left click.
    bool right = false;
};

TEST(PictureCorners, ClicksMakeTheBoardRectangle)
{
    struct Case {
        const char* what;
        std::vector<Click> clicks;
        int result;
        RECT rect;
    };
    // The 39-pixel cases expect a rectangle even though they return 0, because GetBoardRect writes
    // the rectangle before it checks the span.
    const Case cases[] = {
        {"top-left first", {{10, 20}, {110, 220}}, 1, {10, 20, 110, 220}},
        {"bottom-right first", {{110, 220}, {10, 20}}, 1, {10, 20, 110, 220}},
        {"other diagonal", {{110, 20}, {10, 220}}, 1, {10, 20, 110, 220}},
        {"third click moves the first corner", {{0, 0}, {110, 220}, {10, 20}}, 1, {10, 20, 110, 220}},
        {"fourth click moves the second", {{0, 0}, {110, 220}, {10, 20}, {60, 70}}, 1, {10, 20, 60, 70}},
        {"one corner", {{10, 20}}, 0, {}},
        {"right click clears both", {{10, 20}, {110, 220}, {0, 0, true}}, 0, {}},
        {"clicks after a clear start again", {{5, 5}, {0, 0, true}, {10, 20}, {110, 220}}, 1, {10, 20, 110, 220}},
        {"39 wide", {{10, 20}, {49, 220}}, 0, {10, 20, 49, 220}},
        {"39 high", {{10, 20}, {110, 59}}, 0, {10, 20, 110, 59}},
        {"40 each way", {{10, 20}, {50, 60}}, 1, {10, 20, 50, 60}},
    };
    for (const Case& c : cases) {
        CPictureCorners corners;
        for (const Click& click : c.clicks) {
            if (click.right)
                corners.OnRightClick();
            else
                corners.OnLeftClick(click.x, click.y);
        }
        // Seeding the rectangle with -9 shows whether GetBoardRect wrote it at all.
        RECT rect{-9, -9, -9, -9};
        EXPECT_EQ(corners.GetBoardRect(rect), c.result) << c.what;
        // Cases with an all-zero expected rectangle skip the edge comparison.
        if (c.rect.right != 0) {
            EXPECT_EQ(rect.left, c.rect.left) << c.what;
            EXPECT_EQ(rect.top, c.rect.top) << c.what;
            EXPECT_EQ(rect.right, c.rect.right) << c.what;
            EXPECT_EQ(rect.bottom, c.rect.bottom) << c.what;
        }
    }
}

TEST(PictureCorners, ResetForgetsCornersAndClickCount)
{
    CPictureCorners corners;
    corners.OnLeftClick(10, 20);
    corners.ResetCorners();
    EXPECT_FALSE(corners.IsCornerSet(0));
    EXPECT_FALSE(corners.IsCornerSet(1));
    // ResetCorners zeroed clickCount, so this click lands in corner 0.
    corners.OnLeftClick(100, 100); // the first corner again, not the second
    EXPECT_TRUE(corners.IsCornerSet(0));
    EXPECT_FALSE(corners.IsCornerSet(1));
}

} // namespace
