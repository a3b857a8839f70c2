/*
 * Checks the board drawer against one editor: layout numbers, the mapping between pixels, display
 * points and board points, the random-variant table, the glyph cache, and the colours, pixels and
 * re-rendering of glyphs. The fixture wires one GoEditor into one CBoardDrawer and sets the
 * options the tests rely on. SetBoard only resizes the editor, so each test calls Layout again
 * before it reads layout fields. Drawing tests render into memory bitmaps and read the pixels back
 * through wxImage.
 */
#include "viewer/ui/board_drawer.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/image.h>

#include <set>

#include "viewer/model/go_editor.h"

namespace {

// Each test gets a fresh editor and drawer; the drawer holds a plain pointer to the editor member,
// so the fixture must outlive every call on the drawer.
class BoardDrawerTest : public testing::Test {
protected:
    // Coordinates on, focus shape 6, five random variants per colour and a fixed board tone;
    // GlyphColoursByBackgroundVariant compares against this same tone.
    BoardDrawerTest()
    {
        editor.cx = 19;
        editor.cy = 19;
        drawer.options.showCoord = true;
        drawer.options.focusShape = 6;
        drawer.options.stoneRandomCountB = 5;
        drawer.options.stoneRandomCountW = 5;
        drawer.options.boardColor = RGB(220, 180, 100);
        drawer.editor = &editor;
    }

    // Changes only the editor's size; the drawer sees it at its next Layout.
    void SetBoard(int cx, int cy)
    {
        editor.cx = cx;
        editor.cy = cy;
    }

    GoEditor editor;
    CBoardDrawer drawer;
};

// Pins the 800 by 600 layout to a pitch of 29 with the first line at (139, 39), and checks that
// all four fonts exist after Layout.
TEST_F(BoardDrawerTest, LayoutTakesTheEditorsBoard)
{
    drawer.Layout(RECT{0, 0, 800, 600});
    EXPECT_EQ(drawer.pitchX, 29);
    EXPECT_EQ(drawer.originX, 139);
    EXPECT_EQ(drawer.originY, 39);
    EXPECT_EQ(drawer.boardRect.right, 680);
    EXPECT_EQ(drawer.client.right, 800);
    EXPECT_TRUE(drawer.numberFont.IsOk());
    EXPECT_TRUE(drawer.narrowNumberFont.IsOk());
    EXPECT_TRUE(drawer.labelFont.IsOk());
    EXPECT_TRUE(drawer.coordFont.IsOk());

    // A 19 by 13 board turned once shows 13 columns and 19 rows, and board point (0, 0) lands in
    // display column 12, the far end of the row.
    SetBoard(19, 13);
    drawer.options.rotate = 1;
    drawer.Layout(RECT{0, 0, 800, 600});
    EXPECT_EQ(drawer.Columns(), 13);
    EXPECT_EQ(drawer.Rows(), 19);
    int x = 0, y = 0;
    drawer.BoardToDisplay(x, y);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 0);

    // Without an editor nothing is laid out.
    drawer.editor = nullptr;
    // Layout returns before touching client when there is no editor, so the earlier right edge of
    // 800 stays.
    drawer.Layout(RECT{0, 0, 100, 100});
    EXPECT_EQ(drawer.client.right, 800);
}

// At each size the narrow number font must fit a three-digit number inside one pitch, because
// DrawMoveNumber uses it for numbers longer than two digits.
TEST_F(BoardDrawerTest, ThreeDigitNumbersFitTheCell)
{
    for (int width : {300, 500, 800, 1400}) {
        drawer.Layout(RECT{0, 0, width, width});
        wxBitmap scratch(1, 1);
        wxMemoryDC dc(scratch);
        dc.SetFont(drawer.narrowNumberFont);
        EXPECT_LE(dc.GetTextExtent("888").x, drawer.pitchX) << "pitch " << drawer.pitchX;
    }
}

TEST_F(BoardDrawerTest, HitTest)
{
    drawer.Layout(RECT{0, 0, 800, 600});
    // With originX 139 and a half pitch of 14, pixel 125 is the first one in column 0, and 124
    // falls into column -1, off the board.
    EXPECT_EQ(drawer.PixelToPoint(124, 39), (BoardPoint{-1, 0}));
    EXPECT_EQ(drawer.PixelToPoint(125, 39), (BoardPoint{0, 0}));

    // A click on the centre of display point (3, 4), turned and mirrored, finds the board point
    // drawn there.
    SetBoard(19, 13);
    // Rotation 3 with a horizontal flip: PixelToPoint and the board-to-display mapping must invert
    // each other for the hit to come back to (3, 4).
    drawer.options.rotate = 3;
    drawer.options.flipHorz = true;
    drawer.Layout(RECT{0, 0, 800, 600});
    const POINT centre = drawer.PointCentre(3, 4, true);
    const BoardPoint hit = drawer.PixelToPoint(centre.x, centre.y);
    int x = hit.x, y = hit.y;
    drawer.BoardToDisplay(x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    EXPECT_TRUE(editor.InBounds(hit.x, hit.y));
    // The board point's own centre is that pixel.
    const POINT again = drawer.PointCentre(hit.x, hit.y, false);
    EXPECT_EQ(again.x, centre.x);
    EXPECT_EQ(again.y, centre.y);
    // A cell's left edge is half a pitch (integer division) left of the point's centre.
    const RECT cell = drawer.PointRect(hit.x, hit.y, false);
    EXPECT_EQ(cell.left, centre.x - drawer.pitchX / 2);
}

TEST_F(BoardDrawerTest, RandomTableKeepsItsValuesWhileTheSizeStays)
{
    // The default stone types use no random pictures, so Layout leaves the table empty.
    drawer.Layout(RECT{0, 0, 800, 600});
    EXPECT_TRUE(drawer.randomTable.empty()) << "only random picture stones need it";

    // Stone type 4 draws white stones as random picture variants; the table then holds one entry
    // per point, 19 times 19 = 361.
    drawer.options.stoneTypeW = 4;
    drawer.Layout(RECT{0, 0, 800, 600});
    ASSERT_EQ(drawer.randomTable.size(), 361u);
    const std::vector<int> first = drawer.randomTable;
    // More than 300 distinct values out of 361, and none negative, since DrawStone takes each
    // entry modulo the variant count.
    EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 300u);
    for (int v : first)
        EXPECT_GE(v, 0);
    // A new client size on the same board keeps the table, so stones keep their variants when the
    // window is resized.
    drawer.Layout(RECT{0, 0, 640, 480});
    EXPECT_EQ(drawer.randomTable, first);

    // A 13 by 13 board rebuilds the table with 169 entries.
    SetBoard(13, 13);
    drawer.Layout(RECT{0, 0, 640, 480});
    EXPECT_EQ(drawer.randomTable.size(), 169u);
}

TEST_F(BoardDrawerTest, CacheLookup)
{
    // With create false the cache returns null for a glyph not made yet; creating the first glyph
    // fills markerCache to 66 slots.
    EXPECT_EQ(drawer.GetMarker(0, 2, 0, false), nullptr);
    GoMarker* circle = drawer.GetMarker(0, 2, 0, true);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(drawer.markerCache.size(), 66u);
    EXPECT_EQ(drawer.GetMarker(0, 2, 0, false), circle);
    // Type 0 in variant 0 is a different glyph from type 0 in variant 2.
    EXPECT_NE(drawer.GetMarker(0, 0, 0, true), circle) << "one glyph per background variant";
    // Types 16 and 22 are outside the cache, and PrepareMarker also yields null for type 21.
    EXPECT_EQ(drawer.GetMarker(16, 2, 0, true), nullptr);
    EXPECT_EQ(drawer.GetMarker(22, 2, 0, true), nullptr);
    EXPECT_EQ(drawer.PrepareMarker(21, 2, 24, 0, 0), nullptr);

    // The last-move slot follows the focus shape.
    GoMarker* focus = drawer.PrepareMarker(6, 0, 24, 0, 0);
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->type, 6);
    drawer.options.focusShape = 0;
    drawer.options.focusColor = RGB(255, 0, 0);
    focus = drawer.PrepareMarker(6, 0, 24, 0, 0);
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->type, 0);
    EXPECT_NE(dynamic_cast<GoMarkerCR*>(focus), nullptr);
    EXPECT_EQ(focus->ink, RGB(255, 0, 0));
    EXPECT_EQ(focus->width, 13);

    // Random stones: one glyph per variant; a count of 0 acts as 1.
    GoMarker* v3 = drawer.GetMarker(10, 2, 3, true);
    EXPECT_EQ(drawer.randomStones[0].size(), 5u);
    EXPECT_EQ(drawer.GetMarker(10, 2, 8, true), v3) << "index modulo the count";
    // A white count of 0 is treated as 1, so index 4 and index 0 both reach the single white
    // variant.
    drawer.options.stoneRandomCountW = 0;
    GoMarker* white = drawer.GetMarker(11, 2, 4, true);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(drawer.randomStones[1].size(), 1u);
    EXPECT_EQ(drawer.GetMarker(11, 2, 0, false), white);
    // The prepared white picture stone draws from stonePictures[1] with one variant and white ink.
    auto* prepared = static_cast<GoMarkerStone*>(drawer.PrepareMarker(11, 2, 24, 0, 0));
    EXPECT_EQ(prepared->variantCount, 1);
    EXPECT_EQ(prepared->stonePicture, &drawer.stonePictures[1]);
    EXPECT_EQ(prepared->ink, 0xFFFFFFu);
}

TEST_F(BoardDrawerTest, GlyphColoursByBackgroundVariant)
{
    // Each case sets both stone styles, asks for one glyph in one background variant and expects
    // its ink and background; variant 0 is on a black stone, 1 on a white stone and 2 on the
    // board.
    struct Case {
        int stoneTypeB, stoneTypeW;
        int type, variant;
        COLORREF ink, background;
    };
    const COLORREF tone = RGB(220, 180, 100);
    const Case cases[] = {
        {0, 0, 0, 0, 0xFFFFFF, 0x262626}, // white marker on a shaded black stone
        {1, 0, 0, 0, 0xFFFFFF, 0},        // ... on a flat black stone
        {2, 0, 1, 0, 0xFFFFFF, 0},
        {0, 0, 3, 1, 0, 0xDEDEDE}, // black marker on a shaded white stone
        {0, 2, 2, 1, 0, 0xFFFFFF},
        {0, 0, 7, 2, 0, tone}, // star point on the board
        {0, 0, 4, 2, 0, tone},
        {0, 0, 5, 2, 0xFFFFFF, tone},
        {0, 0, 13, 2, 0xFFFFFF, tone},
        {0, 0, 14, 2, 0, tone},
        {0, 0, 8, 2, 0, tone},
        {0, 0, 9, 2, 0xFFFFFF, tone},
    };
    for (const Case& c : cases) {
        drawer.options.stoneTypeB = c.stoneTypeB;
        drawer.options.stoneTypeW = c.stoneTypeW;
        GoMarker* g = drawer.PrepareMarker(c.type, c.variant, 24, tone, 0);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->ink, c.ink) << "type " << c.type << " variant " << c.variant;
        EXPECT_EQ(g->background, c.background) << "type " << c.type << " variant " << c.variant;
    }
    // The focus glyph takes focusColor on black stones (variant 0) and focusColorW on white ones
    // (variant 1).
    drawer.options.focusColor = RGB(1, 2, 3);
    drawer.options.focusColorW = RGB(4, 5, 6);
    EXPECT_EQ(drawer.PrepareMarker(6, 0, 24, tone, 0)->ink, RGB(1, 2, 3));
    EXPECT_EQ(drawer.PrepareMarker(6, 1, 24, tone, 0)->ink, RGB(4, 5, 6));
}

// The pixels of a memory bitmap.
wxImage Pixels(const wxBitmap& bitmap)
{
    // Each caller deselects the bitmap from its memory DC before reading it back here.
    return bitmap.ConvertToImage();
}

TEST_F(BoardDrawerTest, StampingPutsTheRenderedPixelsOnTheTarget)
{
    // Type 4 on the board at pitch 24 renders a 25 by 25 pixel buffer centred on (30, 30), so it
    // covers pixels 18 to 42 in each direction.
    wxBitmap target(60, 60, 24);
    wxMemoryDC dc(target);
    dc.SetBackground(wxBrush(wxColour(0, 128, 255)));
    dc.Clear();
    GoMarker* stone = drawer.PrepareMarker(4, 2, 24, RGB(0, 128, 255), 0); // a 25-pixel shaded stone
    ASSERT_TRUE(stone->Draw(dc, 30, 30, true));
    EXPECT_TRUE(stone->valid);
    dc.SelectObject(wxNullBitmap);

    const wxImage image = Pixels(target);
    int mismatches = 0;
    for (int y = 0; y < 25; ++y) {
        for (int x = 0; x < 25; ++x) {
            const std::uint32_t p = stone->pixels[static_cast<std::size_t>(y) * 25 + x];
            // An opaque glyph pixel must appear as its low 24 bits; every other pixel must still
            // show the cleared background.
            const COLORREF want = IsOpaquePixel(p) ? (p & 0xFFFFFF) : RGB(0, 128, 255);
            const int ix = 30 - 12 + x, iy = 30 - 12 + y;
            if (image.GetRed(ix, iy) != GetRValue(want) || image.GetGreen(ix, iy) != GetGValue(want) ||
                image.GetBlue(ix, iy) != GetBValue(want))
                ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(image.GetRed(5, 5), 0); // outside the glyph untouched
    EXPECT_EQ(image.GetBlue(5, 5), 255);
}

TEST_F(BoardDrawerTest, NewBoardToneReRendersOnlyGlyphsOnTheBoard)
{
    wxBitmap target(100, 100, 24);
    wxMemoryDC dc(target);
    // Draws seven glyphs in one tone and returns them in order: four on the board (variant 2),
    // then three on stones.
    const auto drawAll = [&](COLORREF tone) {
        std::vector<GoMarker*> glyphs;
        for (const auto& [type, variant] : {std::pair{4, 2}, std::pair{5, 2}, std::pair{7, 2}, std::pair{0, 2},
                                            std::pair{0, 0}, std::pair{0, 1}, std::pair{3, 0}}) {
            GoMarker* g = drawer.PrepareMarker(type, variant, 24, tone, 0);
            g->Draw(dc, 50, 50, true);
            glyphs.push_back(g);
        }
        return glyphs;
    };
    const std::vector<GoMarker*> glyphs = drawAll(RGB(220, 180, 100));
    drawAll(RGB(220, 180, 100)); // unchanged colours: nothing renders again
    for (GoMarker* g : glyphs)
        EXPECT_EQ(g->renderCount, 1) << "type " << g->type;
    // A new tone re-renders only the four on-board glyphs, whose background is the tone; glyphs on
    // stones keep a single render.
    drawAll(RGB(200, 200, 200));
    const int expected[] = {2, 2, 2, 2, 1, 1, 1};
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        EXPECT_EQ(glyphs[i]->renderCount, expected[i]) << "glyph " << i;
}

TEST_F(BoardDrawerTest, FlatStonesAreDrawnAsVectors)
{
    wxBitmap target(60, 60, 24);
    wxMemoryDC dc(target);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // The flat black stone (type 12) is 23 pixels across at pitch 24 and is drawn without ever
    // filling a pixel buffer.
    GoMarker* black = drawer.PrepareMarker(12, 2, 24, 0xFFFFFF, 0);
    ASSERT_EQ(black->width, 23);
    EXPECT_TRUE(black->Draw(dc, 30, 30, true));
    EXPECT_TRUE(black->pixels.empty()) << "never rendered";
    GoMarker* star = drawer.PrepareMarker(7, 2, 24, 0xFFFFFF, 0);
    // The star point drawn as a vector at (5, 5) leaves a dark dot there but keeps pixel (12, 5)
    // white.
    star->DrawVector(dc, 5, 5, 40, false);
    dc.SelectObject(wxNullBitmap);
    const wxImage image = Pixels(target);
    // The stone covers the centre and (30, 20), ten pixels up, but not (30, 45), fifteen pixels
    // down and past its 23-pixel width.
    EXPECT_EQ(image.GetRed(30, 30), 0);
    EXPECT_EQ(image.GetRed(30, 20), 0);
    EXPECT_EQ(image.GetRed(30, 45), 255);
    EXPECT_EQ(image.GetRed(5, 5), 0);
    EXPECT_EQ(image.GetRed(12, 5), 255);
}

TEST_F(BoardDrawerTest, BoardTone)
{
    // The picture's average colour is used only when boardBitmap is on; otherwise the tone is the
    // plain board colour.
    drawer.boardPictureColour = RGB(1, 2, 3);
    EXPECT_EQ(drawer.BoardTone(), RGB(220, 180, 100));
    drawer.options.boardBitmap = true;
    EXPECT_EQ(drawer.BoardTone(), RGB(1, 2, 3));
}

} // namespace
