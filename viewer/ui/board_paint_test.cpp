/*
 * Paints the board through a CBoardDrawer into memory bitmaps and checks single pixels and pixel
 * counts against the layout's fixed geometry. ScreenPaintTest opens a record, builds a drawer with
 * a plain coloured board and coordinates, and renders. It then changes one option or engine field
 * and renders again, so each test relies on Render laying out afresh every time. BoardPictureTest
 * writes small pictures into a temporary folder, points the board picture path at them and calls
 * PrepareBoardBitmap directly to inspect the averaged colour and the tiled surface. The screen
 * tests' coordinates come from X and Y, which hold for the plain 19 x 19 layout at 800 x 600.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include <wx/dcscreen.h>

#include "platform/settings_store.h"
#include "viewer/ui/board_paint_test_support.h"

namespace {

using paint_test::At;
using paint_test::CountPixels;
using paint_test::Near;
using paint_test::Render;

// Board colour used by PlainDrawer; bare board pixels compare equal to it exactly, which tells the
// surface apart from lines, background and shadow.
constexpr COLORREF kBoard = RGB(220, 180, 100);

// 800 x 600, 19 x 19 with coordinates and no board picture: pitch 29, first lines at (139, 39).
struct ScreenPaintTest : paint_test::PaintFixture {
    // Turns off the board picture so the surface is the flat kBoard colour, and turns on
    // coordinates, which the fixed pitch and origin in X and Y depend on.
    std::unique_ptr<CBoardDrawer> PlainDrawer()
    {
        return Drawer([](ViewOptions& o) {
            o.boardBitmap = false;
            o.boardColor = kBoard;
            o.showCoord = true;
        });
    }
    // Pixel column of a vertical line: X(0) = 139, X(3) = 226 (a star point), X(9) = 400, X(18) =
    // 661.
    static int X(int column) { return 139 + 29 * column; }
    // Pixel row of a horizontal line: Y(0) = 39, Y(3) = 126, Y(9) = 300, Y(18) = 561, the last row
    // the column scan below reaches.
    static int Y(int row) { return 39 + 29 * row; }
};

TEST_F(ScreenPaintTest, GridStarPointsEdgeAndCoordinates)
{
    Open("(;SZ[19])");
    auto drawer = PlainDrawer();
    // A single-thick outer line, so every board line is one pixel wide and the edge check at X(0)
    // - 1 sees board colour.
    drawer->options.boardBorderDoubleThick = false;
    wxImage image = Render(*drawer, 800, 600);
    // Asserted first because every coordinate below assumes a pitch of 29.
    ASSERT_EQ(drawer->pitchX, 29);

    for (int i = 0; i < 19; ++i) {
        // Black all along, except at the soft rims of the star points on lines 3, 9 and 15.
        const bool starColumn = i == 3 || i == 9 || i == 15;
        int black = 0, checked = 0;
        // From the first row Y(0) to the last Y(18), inclusive: 523 pixels per column.
        for (int y = 39; y <= 561; ++y) {
            // Nearest row, rounding at half a pitch: y = 140 gives (101 + 14) / 29 = 3, y = 141
            // gives 4.
            const int row = (y - 39 + 14) / 29;
            // Skips the 5 pixels within 2 of a star point's centre, where the disc's soft rim need
            // not be pure black.
            if (starColumn && (row == 3 || row == 9 || row == 15) && std::abs(y - Y(row)) <= 2)
                continue;
            ++checked;
            black += At(image, X(i), y) == 0;
        }
        EXPECT_EQ(black, checked) << "column " << i;
        // At most 3 star points x 5 pixels = 15 are skipped, so at least 508 of the 523 pixels
        // were checked.
        EXPECT_GE(checked, 561 - 39 + 1 - 15);
        EXPECT_EQ(At(image, X(i), 38), kBoard) << "the line starts at the first row";
        EXPECT_EQ(At(image, X(i), 562), kBoard) << "and ends at the last";
    }
    // X(3), Y(3): the centre of the star point on the fourth line each way.
    EXPECT_EQ(At(image, 226, 126), 0u) << "star point";
    // One pixel diagonally is still inside the disc: dark, but not required to be pure black.
    EXPECT_LT(GetRValue(At(image, 226 + 1, 126 + 1)), 60) << "star point disc";
    EXPECT_EQ(At(image, 226 + 3, 126 + 3), kBoard) << "beside the star point";
    // 14 pixels each way from a crossing, the middle of a 29-pixel cell, holds bare board.
    EXPECT_EQ(At(image, X(3) + 14, Y(3) + 14), kBoard) << "empty cell corner";
    EXPECT_EQ(At(image, drawer->boardRect.left, drawer->boardRect.top), kBoard);
    // The pixel left of boardRect is the white window background, so boardRect's left edge is
    // inclusive.
    EXPECT_EQ(At(image, drawer->boardRect.left - 1, drawer->boardRect.top), 0xFFFFFFu) << "background";
    // Between rows 5 and 6, one pixel outside the first column: bare board while the outer line is
    // single.
    EXPECT_EQ(At(image, X(0) - 1, Y(5) + 7), kBoard) << "single outer line";

    // Coordinates: letters above the board, numbers on the left.
    const RECT above{X(0) - 10, 0, X(0) + 10, drawer->boardRect.top};
    // A 20-pixel-wide band centred on the first column above the board; more than 5 dark pixels
    // there means a column letter was drawn.
    EXPECT_GT(CountPixels(image, above, [](COLORREF c) { return GetRValue(c) < 100; }), 5);
    // One pitch wide, ending 14 pixels left of the first column and spanning 20 pixels around the
    // first row: where the row number goes.
    const RECT left{X(0) - 29 - 14, Y(0) - 10, X(0) - 14, Y(0) + 10};
    EXPECT_GT(CountPixels(image, left, [](COLORREF c) { return GetRValue(c) < 100; }), 5);

    drawer->options.showCoord = false;
    image = Render(*drawer, 800, 600);
    // With coordinates off, nothing but white is left above the board, which Render has laid out
    // again.
    EXPECT_EQ(CountPixels(image, RECT{0, 0, 800, drawer->boardRect.top}, [](COLORREF c) { return c != 0xFFFFFF; }), 0);

    // A doubled outer line.
    drawer->options.showCoord = true;
    drawer->options.boardBorderDoubleThick = true;
    image = Render(*drawer, 800, 600);
    // The first row, a mid-cell row and the last row: the doubled line is two pixels wide along
    // its whole length.
    for (int y : {Y(0), Y(5) + 7, Y(18)}) {
        // On the left the added pixel lies outside: X(0) - 1 and X(0) are black, X(0) - 2 is
        // board.
        EXPECT_EQ(At(image, X(0) - 1, y), 0u);
        EXPECT_EQ(At(image, X(0), y), 0u);
        EXPECT_EQ(At(image, X(0) - 2, y), kBoard);
        // On the right it lies outside as well: X(18) + 1 black, X(18) + 2 board.
        EXPECT_EQ(At(image, X(18) + 1, y), 0u);
        EXPECT_EQ(At(image, X(18) + 2, y), kBoard);
    }
    // Top and bottom lines are doubled outward too, checked midway between columns 5 and 6.
    EXPECT_EQ(At(image, X(5) + 7, Y(0) - 1), 0u);
    EXPECT_EQ(At(image, X(5) + 7, Y(18) + 1), 0u);
}

TEST_F(ScreenPaintTest, StonesAndTheLastMove)
{
    // Setup stones at (2, 2) black and (3, 2) white, then two moves: black at (15, 3) and, last,
    // white at (3, 15).
    Open("(;SZ[19]AB[cc]AW[dc];B[pd];W[dp])");
    auto drawer = PlainDrawer();
    wxImage image = Render(*drawer, 800, 600);
    // Stone centres are compared within 2 per channel of the shaded stone's centre colour.
    EXPECT_TRUE(Near(At(image, X(2), Y(2)), RGB(25, 25, 25), 2)) << std::hex << At(image, X(2), Y(2));
    EXPECT_TRUE(Near(At(image, X(3), Y(2)), RGB(226, 226, 226), 2)) << std::hex << At(image, X(3), Y(2));
    EXPECT_TRUE(Near(At(image, X(15), Y(3)), RGB(25, 25, 25), 2)) << "an earlier move has no mark";

    // Numbering off: the last move (white at (3,15)) carries the focus triangle in focusColorW.
    ASSERT_EQ(drawer->options.focusColorW, 0x1414E6u);
    // The centre pixel of the last move's point itself carries the focus colour.
    EXPECT_EQ(At(image, X(3), Y(15)), 0x1414E6u);
    // Matches the focus colour and soft-edged pixels close to it.
    const auto focusLike = [](COLORREF c) { return GetRValue(c) > 180 && GetGValue(c) < 80 && GetBValue(c) < 80; };
    const RECT lastCell = drawer->PointRect(3, 15, false);
    // More than 40 such pixels in the cell: a filled triangle rather than a dot.
    EXPECT_GT(CountPixels(image, lastCell, focusLike), 40);

    // Numbering on: no triangle; the number is drawn in the focus colour instead, and the other
    // stones' numbers in white on black.
    drawer->options.showMoveNumber = true;
    image = Render(*drawer, 800, 600);
    // Still some focus-coloured pixels in the cell, now from the move number.
    const int numberPixels = CountPixels(image, lastCell, focusLike);
    EXPECT_GT(numberPixels, 0);
    // Where a triangle corner would fall, 6 left of and 3 below the centre.
    EXPECT_FALSE(focusLike(At(image, X(3) - 6, Y(15) + 3))) << "no triangle corner";
    const RECT firstMove = drawer->PointRect(15, 3, false);
    // White pixels on the first move's black stone: its number.
    EXPECT_GT(CountPixels(image, firstMove, [](COLORREF c) { return GetRValue(c) > 200 && GetBValue(c) > 200; }), 3);
    const RECT setup = drawer->PointRect(2, 2, false);
    EXPECT_EQ(CountPixels(image, setup, [](COLORREF c) { return GetRValue(c) > 200 && GetBValue(c) > 200; }), 0)
        << "setup stones carry no number";

    // Not in pictures.
    drawer->picture = true;
    image = Render(*drawer, 800, 600);
    // In picture mode neither the triangle nor a focus-coloured number appears, though numbering
    // is still on.
    EXPECT_EQ(CountPixels(image, lastCell, focusLike), 0);
}

TEST_F(ScreenPaintTest, BackgroundFollowsTheEngineState)
{
    Open("(;SZ[19])");
    auto drawer = PlainDrawer();
    drawer->options.backgroundColor = RGB(1, 2, 3);
    drawer->options.tutorBackground = RGB(4, 5, 6);
    drawer->options.tryPlayBackground = RGB(7, 8, 9);
    // (2, 2) lies in the margin outside the board, where only the background is painted.
    EXPECT_EQ(At(Render(*drawer, 800, 600), 2, 2), RGB(1, 2, 3));
    editor.tryPlay = true;
    EXPECT_EQ(At(Render(*drawer, 800, 600), 2, 2), RGB(7, 8, 9));
    editor.mode = MODE_TUTOR;
    // Tutor mode wins over try-play, which is still on here.
    EXPECT_EQ(At(Render(*drawer, 800, 600), 2, 2), RGB(4, 5, 6));
    drawer->picture = true;
    EXPECT_EQ(At(Render(*drawer, 800, 600), 2, 2), RGB(1, 2, 3)) << "pictures keep the plain background";
}

TEST_F(ScreenPaintTest, MarkupCutsTheGridAndScoreMarks)
{
    struct Case {
        const char* sgf;
        COLORREF lineAboveCentre; // (x, y - 8): inside the cut, outside the glyph
    };
    // Circle, cross and label clear the line above the centre to board colour; the territory marks
    // keep it black.
    const Case cases[] = {
        {"(;SZ[19]CR[jj])", kBoard},   {"(;SZ[19]MA[jj])", kBoard},
        {"(;SZ[19]LB[jj:-])", kBoard}, {"(;SZ[19]TB[jj])", 0}, // territory marks leave the line
        {"(;SZ[19]TW[jj])", 0},
    };
    for (const Case& c : cases) {
        Open(c.sgf);
        auto drawer = PlainDrawer();
        const wxImage image = Render(*drawer, 800, 600);
        // X(9), Y(9) is point jj at the board's centre; 8 pixels up lies in the cleared gap, 11 up
        // lies outside it.
        EXPECT_EQ(At(image, X(9), Y(9) - 8), c.lineAboveCentre) << c.sgf;
        EXPECT_EQ(At(image, X(9), Y(9) - 11), 0u) << c.sgf << ": the line outside the cut";
    }

    // Markers hidden: the grid runs through.
    Open("(;SZ[19]CR[jj])");
    auto hidden = PlainDrawer();
    hidden->options.showMarkers = false;
    EXPECT_EQ(At(Render(*hidden, 800, 600), X(9), Y(9) - 8), 0u);

    // A label on a black stone is white.
    Open("(;SZ[19]AB[jj]LB[jj:A])");
    auto drawer = PlainDrawer();
    wxImage image = Render(*drawer, 800, 600);
    // More than 3 light pixels in the cell of a black stone: the label A is drawn in white.
    EXPECT_GT(CountPixels(image, drawer->PointRect(9, 9, false), [](COLORREF c) { return GetRValue(c) > 200; }), 3);

    // Score mode: territory from the score map, dead stones marked.
    Open("(;SZ[19]AB[dd][ee]AW[pp])");
    // Black stones at (3, 3) and (4, 4), a white one at (15, 15); toggling (15, 15) marks that
    // white group dead.
    editor.mode = MODE_COUNT_TERRITORY;
    editor.ToggleDeadGroup(15, 15);
    // A 19 x 19 score map indexed x + y * 19, all empty except (1, 1) black territory, (17, 1)
    // white territory and (9, 1) shared.
    editor.scoreMapWidth = 19;
    editor.scoreMapHeight = 19;
    editor.scoreMap.assign(361, SCORE_EMPTY);
    editor.scoreMap[1 + 1 * 19] = SCORE_BLACK_TERRITORY;
    editor.scoreMap[17 + 1 * 19] = SCORE_WHITE_TERRITORY;
    editor.scoreMap[9 + 1 * 19] = SCORE_SHARED;
    drawer = PlainDrawer();
    drawer->options.terrBlackColor = RGB(10, 200, 30);
    drawer->options.terrWhiteColor = RGB(200, 10, 30);
    image = Render(*drawer, 800, 600);
    EXPECT_EQ(At(image, X(1), Y(1)), RGB(10, 200, 30));
    EXPECT_EQ(At(image, X(17), Y(1)), RGB(200, 10, 30));
    EXPECT_EQ(At(image, X(9), Y(1)), drawer->options.terrShareColor);
    // The dead white stone's centre takes the dead-stone colour, which the next line shows to be
    // the default one.
    EXPECT_EQ(At(image, X(15), Y(15)), 0x80FF80u);
    EXPECT_EQ(drawer->options.scoreDeadStoneColor, 0x80FF80u);
    EXPECT_TRUE(Near(At(image, X(3), Y(3)), RGB(25, 25, 25), 2)) << "living stones unmarked";
    // Out of score mode neither shows.
    editor.mode = MODE_EDIT;
    image = Render(*drawer, 800, 600);
    // Once the mode is edit, (1, 1) shows a plain black crossing again.
    EXPECT_EQ(At(image, X(1), Y(1)), 0u) << "the grid crossing";
    EXPECT_NE(At(image, X(15), Y(15)), 0x80FF80u);
}

TEST_F(ScreenPaintTest, NextMoveHintsOnTheScreenOnly)
{
    // Stays at the root, whose two variations start at (3, 3) and (15, 15); both get a hint.
    Open("(;SZ[19](;B[dd])(;B[pp]))", false);
    auto drawer = PlainDrawer();
    drawer->options.nextMoveMarkerColor = RGB(0, 0, 230);
    // Blue-dominant pixels, matching the marker colour set just above.
    const auto hint = [](COLORREF c) { return GetBValue(c) > 150 && GetRValue(c) < 80; };
    wxImage image = Render(*drawer, 800, 600);
    EXPECT_GT(CountPixels(image, drawer->PointRect(3, 3, false), hint), 5);
    EXPECT_GT(CountPixels(image, drawer->PointRect(15, 15, false), hint), 5);
    drawer->options.showNextMoves = false;
    image = Render(*drawer, 800, 600);
    EXPECT_EQ(CountPixels(image, drawer->PointRect(3, 3, false), hint), 0);
}

TEST_F(ScreenPaintTest, CommentStripShowsNameAndComment)
{
    // A name and a comment long enough to wrap.
    Open("(;SZ[19]N[Opening]C[A long comment that needs more than one line in the strip.])");
    auto drawer = PlainDrawer();
    drawer->options.showCommentOnBoard = true;
    // A 1000-pixel-wide area leaves the strip from x = 800 to the right edge, beside the board.
    const wxImage image = Render(*drawer, 1000, 600);
    ASSERT_EQ(drawer->strip.left, 800);
    // Text ink: exactly RGB(0, 0, 0x88) or anything blue-dominant.
    const auto ink = [](COLORREF c) { return c == RGB(0, 0, 0x88) || (GetBValue(c) > 60 && GetRValue(c) < 60); };
    // The top 30 pixels from originY hold the name; the comment lies below.
    const RECT name{810, drawer->originY, 990, drawer->originY + 30};
    EXPECT_GT(CountPixels(image, name, ink), 10);
    EXPECT_GT(CountPixels(image, RECT{810, drawer->originY + 30, 990, 600}, ink), 10);
    EXPECT_EQ(CountPixels(image, RECT{800, 0, 1000, drawer->originY}, ink), 0) << "starts at the first line";

    drawer->options.showCommentOnBoard = false;
    const wxImage without = Render(*drawer, 1000, 600);
    // With the strip off, the right 100 pixels stay free of ink.
    EXPECT_EQ(CountPixels(without, RECT{900, 0, 1000, 600}, ink), 0);
}

struct BoardPictureTest : paint_test::PaintFixture {
    // Temporary folder the test pictures are written into.
    picture_test::TempFolder folder;

    // Writes a 40 x 30, 24-bit BMP of one opaque colour as board.bmp, overwriting it on each call,
    // and returns its path as a wide string.
    std::wstring OneColour(int r, int g, int b)
    {
        const auto file = folder.path / "board.bmp";
        EXPECT_TRUE(picture_test::WritePicture(file, 40, 30, 24, FIF_BMP, [&](int, int) {
            return picture_test::Rgba{std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), 255};
        }));
        return picture_test::Wide(file);
    }
};

TEST_F(BoardPictureTest, BrightnessAverageAndTiles)
{
    Open("(;SZ[19])");
    auto drawer = Drawer();
    drawer->options.boardBitmapPath = OneColour(200, 150, 100);
    struct Case {
        int brightness;
        COLORREF average;
    };
    // Brightness scales each channel as a percentage: 90 turns (200, 150, 100) into (180, 135,
    // 90); 150 gives the same as 100, and -5 gives black.
    for (const Case& c : {Case{90, RGB(180, 135, 90)}, Case{150, RGB(200, 150, 100)}, Case{100, RGB(200, 150, 100)},
                          Case{-5, RGB(0, 0, 0)}}) {
        drawer->options.boardBrightness = c.brightness;
        wxScreenDC screen;
        // Called directly after each change of brightness; the average is read back from
        // boardPictureColour.
        ASSERT_TRUE(drawer->PrepareBoardBitmap(screen));
        EXPECT_EQ(drawer->boardPictureColour, c.average) << "brightness " << c.brightness;
    }

    // Tiles of that colour cover the whole board surface; the shadow beside it.
    drawer->options.boardBrightness = 90;
    wxScreenDC screen;
    ASSERT_TRUE(drawer->PrepareBoardBitmap(screen));
    const wxImage image = Render(*drawer, 800, 600);
    const RECT r = drawer->boardRect;
    // Both corners and a point off the centre show the shaded picture colour, so the tiles cover
    // all of boardRect.
    EXPECT_EQ(At(image, r.left, r.top), RGB(180, 135, 90));
    EXPECT_EQ(At(image, r.right - 1, r.bottom - 1), RGB(180, 135, 90));
    EXPECT_EQ(At(image, (r.left + r.right) / 2 + 5, (r.top + r.bottom) / 2 + 5), RGB(180, 135, 90));
    // Shadow grey to the right and below; at r.right + 1, r.top + 1 the background is still white,
    // so the shadow starts lower down.
    EXPECT_EQ(At(image, r.right + 1, r.top + 10), 0x808080u);
    EXPECT_EQ(At(image, r.left + 10, r.bottom + 1), 0x808080u);
    EXPECT_EQ(At(image, r.right + 1, r.top + 1), 0xFFFFFFu);

    // The time it took is kept in the store.
    platform::SettingsStore store(temp / "config/brisvane/registry.reg");
    // PrepareBoardBitmap's timing is stored under Performance in the fixture's settings file; the
    // default of -1 makes a missing value fail.
    EXPECT_GE(platform::AppProfile(L"Brisvane", L"Valdrin", store)
                  .GetInt(L"Performance", L"CBoardDrawer::PrepareBoardBitmap", -1),
              0);
}

// Pictures of every pixel layout the surface is filled from row by row: the surface holds each
// pixel, shaded, top row first, repeated to fill at least 128 x 128, and the average is the shaded
// picture's.
TEST_F(BoardPictureTest, EveryPixelLayoutReachesTheSurface)
{
    // Read in the fields' blue, green, red order, these are red, green, blue, white, black and
    // yellow, placed at x + 3 * y over a 3 x 2 picture.
    const RGBQUAD colours[6] = {{0, 0, 255, 0},     {0, 255, 0, 0}, {255, 0, 0, 0},
                                {255, 255, 255, 0}, {0, 0, 0, 0},   {0, 255, 255, 0}}; // blue, green, red first
    const auto colourAt = [&](int x, int y) { return colours[x + 3 * y]; };
    struct Case {
        const char* name;
        int bpp;
        unsigned red, green, blue; // 16-bit masks
        FREE_IMAGE_FORMAT format;
    };
    for (const Case& c : {Case{"24-bit", 24, 0, 0, 0, FIF_BMP}, Case{"32-bit", 32, 0, 0, 0, FIF_PNG},
                          Case{"16-bit 565", 16, FI16_565_RED_MASK, FI16_565_GREEN_MASK, FI16_565_BLUE_MASK, FIF_BMP},
                          Case{"16-bit 555", 16, FI16_555_RED_MASK, FI16_555_GREEN_MASK, FI16_555_BLUE_MASK, FIF_BMP},
                          Case{"8-bit palette", 8, 0, 0, 0, FIF_BMP}, Case{"4-bit palette", 4, 0, 0, 0, FIF_BMP}}) {
        // A 3 x 2 picture in the case's depth; the masks matter only for 16 bits.
        FIBITMAP* picture = FreeImage_Allocate(3, 2, c.bpp, c.red, c.green, c.blue);
        ASSERT_NE(picture, nullptr) << c.name;
        // Only the palette depths return a palette; the same six colours go into it so indices 0
        // to 5 name them.
        if (RGBQUAD* palette = FreeImage_GetPalette(picture))
            std::copy(colours, colours + 6, palette);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                // Rows are kept bottom-up.
                BYTE index = static_cast<BYTE>(x + 3 * y);
                RGBQUAD colour = colourAt(x, y);
                // Palette pictures take the index, the others the colour; row y goes to FreeImage
                // row 1 - y.
                ASSERT_TRUE(c.bpp <= 8 ? FreeImage_SetPixelIndex(picture, x, 1 - y, &index)
                                       : FreeImage_SetPixelColor(picture, x, 1 - y, &colour))
                    << c.name;
            }
        std::string tag = c.name; // one file per case, whatever the name's length
        std::replace(tag.begin(), tag.end(), ' ', '-');
        const auto file = folder.path / ("layout-" + tag + ".pic");
        ASSERT_TRUE(FreeImage_Save(c.format, picture, file.string().c_str(), 0)) << c.name;
        FreeImage_Unload(picture);

        Open("(;SZ[19])");
        auto drawer = Drawer();
        drawer->options.boardBitmapPath = picture_test::Wide(file);
        // Brightness 50 halves each channel: 255 becomes 127.
        drawer->options.boardBrightness = 50;
        wxScreenDC screen;
        ASSERT_TRUE(drawer->PrepareBoardBitmap(screen)) << c.name;
        // The 3-pixel-wide picture repeated 43 times gives 129, the first multiple of 3 not below
        // 128; its 2 rows repeated 64 times give exactly 128.
        ASSERT_EQ(drawer->boardSurface.width, 129) << c.name;
        ASSERT_EQ(drawer->boardSurface.height, 128) << c.name;
        const wxImage surface = drawer->boardSurface.bitmap.ConvertToImage();
        // Sampled every 7th row and 5th column, each compared with the picture pixel at x % 3, y %
        // 2, halved.
        for (int y = 0; y < 128; y += 7)
            for (int x = 0; x < 129; x += 5) {
                const RGBQUAD expected = colourAt(x % 3, y % 2);
                EXPECT_EQ(RGB(surface.GetRed(x, y), surface.GetGreen(x, y), surface.GetBlue(x, y)),
                          RGB(expected.rgbRed / 2, expected.rgbGreen / 2, expected.rgbBlue / 2))
                    << c.name << " at " << x << ", " << y;
            }
        // Average of the six halved colours: red and green are 127 in three of them, 127 * 3 / 6 =
        // 63; blue is 127 in two, 127 * 2 / 6 = 42.
        EXPECT_EQ(drawer->boardPictureColour, RGB(127 * 3 / 6, 127 * 3 / 6, 127 * 2 / 6)) << c.name;
    }
}

TEST_F(BoardPictureTest, MissingPictures)
{
    // No board picture: the board colour with the shadow.
    Options::Global().viewOptions.boardBitmapPath = picture_test::Wide(folder.path / "missing.bmp");
    Options::Global().viewOptions.boardColor = kBoard;
    Open("(;SZ[19]AB[dd])");
    auto drawer = Drawer();
    // boardBitmap stays on even though the picture fails to load; the flat board colour is painted
    // instead.
    ASSERT_TRUE(drawer->options.boardBitmap);
    wxImage image = Render(*drawer, 800, 600);
    const RECT r = drawer->boardRect;
    EXPECT_EQ(At(image, r.left + 2, r.top + 2), kBoard);
    EXPECT_EQ(At(image, r.right + 1, r.top + 10), 0x808080u);
    // The shadow reaches 2 pixels right of and below the board's bottom-right corner, but not 3.
    EXPECT_EQ(At(image, r.right + 2, r.bottom + 2), 0x808080u);
    EXPECT_EQ(At(image, r.right + 3, r.bottom + 3), 0xFFFFFFu);

    // A picture stone whose picture is missing is drawn shaded; one that loads stays a picture stone.
    Options::Global().viewOptions.stoneTypeB = 3;
    Options::Global().viewOptions.stoneBitmapB = picture_test::Wide(folder.path / "missing-stone.bmp");
    Options::Global().viewOptions.stoneTypeW = 4;
    drawer = Drawer();
    // The black stone type falls back to 0 when its picture fails; the white one keeps type 4 and
    // a 32-bit picture.
    EXPECT_EQ(drawer->options.stoneTypeB, 0);
    EXPECT_EQ(drawer->options.stoneTypeW, 4);
    EXPECT_EQ(drawer->stonePictures[1].bitsPerPixel, 32);
    image = Render(*drawer, 800, 600);
    const POINT centre = drawer->PointCentre(3, 3, false);
    // The black stone at (3, 3) is drawn as a shaded stone.
    EXPECT_TRUE(Near(At(image, centre.x, centre.y), RGB(25, 25, 25), 2));

    // The board picture that does load replaces the board colour; the old surface stays on failure.
    Options::Global().viewOptions.boardBitmapPath = OneColour(100, 100, 100);
    Options::Global().viewOptions.boardBrightness = 100;
    drawer = Drawer();
    // Making the drawer already prepared the picture: (100, 100, 100) at brightness 100.
    EXPECT_EQ(drawer->boardPictureColour, RGB(100, 100, 100));
    drawer->options.boardBitmapPath = picture_test::Wide(folder.path / "missing.bmp");
    wxScreenDC screen;
    // A failed preparation returns false and keeps the previous average and surface.
    EXPECT_FALSE(drawer->PrepareBoardBitmap(screen));
    EXPECT_EQ(drawer->boardPictureColour, RGB(100, 100, 100));
    image = Render(*drawer, 800, 600);
    EXPECT_EQ(At(image, drawer->boardRect.left + 2, drawer->boardRect.top + 2), RGB(100, 100, 100));
}

} // namespace
