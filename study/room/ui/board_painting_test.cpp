/*
 * Checks what PaintBoardState draws by painting a board state into a 24-bit memory bitmap and
 * reading single pixels at points whose centres and cells the state itself reports. MakeState
 * builds a square client with the keyboard cursor off, and Paint gives each paint its own cache.
 * At, Dark and CountRed turn pixels into packed colours, darkness and a count of the pure red key.
 * The picture tests write small BMP, PNG and JPEG files into temporary folders and load them
 * through CBoardStylePictures. The StagedPictures tests read a staged build folder and need that
 * folder to be laid out before they run.
 */
#include "study/room/ui/board_painting.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "desktop/picture_test_support.h"
#include "study/room/ui/board_pictures.h"

namespace {

using Rgb = std::uint32_t; // 0xRRGGBB

constexpr Rgb kWhiteRgb = 0xFFFFFF;
constexpr Rgb kBlackRgb = 0x000000;
constexpr Rgb kRedRgb = 0xFF0000;
constexpr Rgb kBlueRgb = 0x0000FF;
// The simple style's board colour in At's packing, red in the high byte.
constexpr Rgb kSimpleBoardRgb = 0xFFC365; // COLORREF 0x0065C3FF

Rgb At(const wxImage& image, int x, int y)
{
    // Packs red into bits 16 to 23, green into 8 to 15 and blue into 0 to 7, so the result
    // compares directly with the Rgb constants; a pixel of (255, 195, 101) gives 0xFFC365.
    return static_cast<Rgb>(image.GetRed(x, y)) << 16 | image.GetGreen(x, y) << 8 | image.GetBlue(x, y);
}

// Sets the client size before the board, and callers read state.layout straight after this
// returns; a test that changes a setting afterwards calls RecalcLayout itself.
CBoardCtrlState MakeState(int style, int width = 19, int height = 19, int client = 400)
{
    CBoardCtrlState state;
    state.settings.BoardStyle = style;
    state.SetClientSize(client, client);
    state.SetBoard(CBoard(width, height));
    state.keyboardCursor = 0; // the cursor's brackets only where a test asks for them
    return state;
}

// The client passed here must match the one the state was built with, or the picture and the
// state's point geometry disagree. A fresh BoardPaintCache on every call keeps one paint's cached
// drawing out of the next.
wxImage Paint(const CBoardCtrlState& state, CBoardStylePictures* pictures = nullptr, int client = 400)
{
    BoardPaintCache cache;
    wxBitmap bitmap(client, client, 24);
    {
        // The inner scope destroys the memory DC, which deselects the bitmap before it is
        // converted to an image.
        wxMemoryDC dc(bitmap);
        PaintBoardState(dc, wxSize(client, client), state, pictures, cache);
    }
    return bitmap.ConvertToImage();
}

// Records a non-fatal failure when PointCentre does not return 1, yet still returns whatever
// coordinates it left.
wxPoint Centre(const CBoardCtrlState& state, int point)
{
    int x = 0;
    int y = 0;
    EXPECT_EQ(state.PointCentre(point, x, y), 1);
    return {x, y};
}

bool Dark(Rgb c)
{
    // Dark when the three channels sum below 240: 0x141414 sums to 60 and is dark, while the
    // shadow's 0xA0A0A0 sums to 480 and is not.
    return (c >> 16) + (c >> 8 & 0xFF) + (c & 0xFF) < 3 * 80;
}

// Counts pixels that are exactly pure red, the key colour outside the stones in the written
// pictures; any count above zero means the key was painted rather than left transparent.
int CountRed(const wxImage& image)
{
    int red = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            red += At(image, x, y) == kRedRgb;
    return red;
}

TEST(BoardPainting, SimpleStyleStonesAndBoard)
{
    // Style 2 with no pictures: on a 19-wide board, points 60 and 62 are row 3, columns 3 and 5,
    // and point 100 is row 5, column 5.
    CBoardCtrlState state = MakeState(2);
    state.position.SetPoint(60, 1);
    state.position.SetPoint(62, 2);
    const wxImage image = Paint(state);
    const wxPoint black = Centre(state, 60);
    const wxPoint white = Centre(state, 62);
    EXPECT_EQ(At(image, black.x, black.y), kBlackRgb);
    EXPECT_EQ(At(image, white.x, white.y), kWhiteRgb);
    const wxPoint empty = Centre(state, 100);
    // An offset of (3, 3) from a crossing misses both grid lines, whereas (0, 3) lies on the
    // vertical line, as the last check expects.
    EXPECT_EQ(At(image, empty.x + 3, empty.y + 3), kSimpleBoardRgb);
    EXPECT_EQ(At(image, 1, 1), kSimpleBoardRgb);
    EXPECT_EQ(At(image, empty.x, empty.y + 3), kBlackRgb) << "a grid line";

    // With stones hidden, the pixel beside the black stone's centre is no longer black.
    state.hideStones = 1;
    const wxImage hidden = Paint(state);
    EXPECT_NE(At(hidden, black.x + 3, black.y + 3), kBlackRgb);
}

TEST(BoardPainting, TraditionalStyleIsWhiteOutsideTheBoard)
{
    CBoardCtrlState state = MakeState(0);
    const wxImage image = Paint(state);
    const BoardLayout& l = state.layout;
    // The board surface reaches 0.8 of a cell beyond the outer grid lines, so one pixel further
    // out should already be the white surround.
    const int grow = static_cast<int>(l.cell * 0.8);
    for (int y = 0; y < 400; y += 3) {
        EXPECT_EQ(At(image, l.firstX - grow - 1, y), kWhiteRgb) << y;
        EXPECT_EQ(At(image, 0, y), kWhiteRgb) << y;
    }
    // The shadow lies right of and below the board.
    EXPECT_EQ(At(image, l.lastX + grow + 1, l.firstY), 0xA0A0A0u);
    EXPECT_EQ(At(image, l.firstX, l.lastY + grow + 1), 0xA0A0A0u);
    // The shadow starts lower than the board's top edge, so level with the board's top it is still
    // white.
    EXPECT_EQ(At(image, l.lastX + grow + 1, l.firstY - grow), kWhiteRgb) << "two pixels down";

    // Coordinates lie below and right of the board; without ShowScale nothing does.
    const auto darkBelowAndRight = [&](const wxImage& painted) {
        int dark = 0;
        for (int y = l.lastY + grow + 2; y < std::min(400, l.lastY + grow + 2 + l.cell); ++y)
            for (int x = l.firstX - l.cell / 2; x < l.lastX + l.cell / 2; ++x)
                dark += Dark(At(painted, x, y));
        for (int x = l.lastX + grow + 5; x < std::min(400, l.lastX + grow + 5 + l.cell); ++x)
            for (int y = l.firstY - l.cell / 2; y < l.lastY + l.cell / 2; ++y)
                dark += Dark(At(painted, x, y));
        return dark;
    };
    EXPECT_GT(darkBelowAndRight(image), 100);
    state.settings.ShowScale = 0;
    EXPECT_EQ(darkBelowAndRight(Paint(state)), 0);
}

TEST(BoardPainting, StarPointsAndTheDoubledBorder)
{
    // Each case gives the star crossings as (x, y) columns and rows, plus the disc radius expected
    // at that cell size; 13 x 9 is expected to have no stars at all.
    struct Case {
        int width, height, client;
        std::vector<std::pair<int, int>> stars;
        int radius;
    } cases[] = {
        {19, 19, 400, {{3, 3}, {3, 9}, {3, 15}, {9, 3}, {9, 9}, {9, 15}, {15, 3}, {15, 9}, {15, 15}}, 4},
        {9, 9, 400, {{2, 2}, {2, 6}, {6, 2}, {6, 6}}, 4},
        {13, 13, 400, {{3, 3}, {3, 9}, {9, 3}, {9, 9}}, 4},
        {13, 9, 400, {}, 0},
        {19, 19, 130, {{3, 3}, {9, 9}, {15, 15}}, 3}, // cell 6
        {19, 19, 160, {{3, 3}, {9, 9}, {15, 15}}, 4}, // cell 8
    };
    for (const Case& c : cases) {
        CBoardCtrlState state = MakeState(2, c.width, c.height, c.client);
        state.settings.ShowScale = 0;
        // ShowScale is turned off after MakeState, so the layout is recalculated without the
        // coordinates' margin before painting.
        state.RecalcLayout();
        const wxImage image = Paint(state, nullptr, c.client);
        const BoardLayout& l = state.layout;
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " cell " << l.cell);
        // The radius expectations only hold for these exact cell sizes, so a different layout
        // stops the case here.
        if (c.radius == 3)
            ASSERT_EQ(l.cell, 6);
        if (c.client == 160)
            ASSERT_EQ(l.cell, 8);
        int discs = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const wxPoint p = Centre(state, x + y * c.width);
                // A disc fills the diagonal neighbourhood; a bare crossing does not.
                const bool disc = Dark(At(image, p.x + 2, p.y + 2)) && Dark(At(image, p.x - 2, p.y - 2));
                discs += disc;
                const bool expected = std::find(c.stars.begin(), c.stars.end(), std::pair{x, y}) != c.stars.end();
                // The small-client cases list only three of their nine stars, so for them only the
                // listed points are checked; the other cases are checked at every crossing.
                if (c.stars.size() == 9 || c.stars.size() == 4 || c.stars.empty())
                    EXPECT_EQ(disc, expected) << x << "," << y;
                if (expected) {
                    // Discs are drawn smooth: their edge pixels are only darker.
                    EXPECT_TRUE(Dark(At(image, p.x + c.radius - 1, p.y + 2))) << "inside the radius";
                    EXPECT_TRUE(Dark(At(image, p.x - 2, p.y - c.radius + 1))) << "inside the radius";
                    EXPECT_FALSE(Dark(At(image, p.x + c.radius + 1, p.y + 1))) << "outside the radius";
                    EXPECT_FALSE(Dark(At(image, p.x - 1, p.y - c.radius - 1))) << "outside the radius";
                }
            }
        }
        if (c.stars.empty())
            EXPECT_EQ(discs, 0);
        // The doubled border: the line just outside the outer grid line.
        EXPECT_EQ(At(image, l.firstX - 1, (l.firstY + l.lastY) / 2) == kBlackRgb, c.width == c.height);
        EXPECT_EQ(At(image, l.lastX + 1, (l.firstY + l.lastY) / 2) == kBlackRgb, c.width == c.height);
    }
}

TEST(BoardPainting, HiddenPointsAreHatchedOverWhatWasDrawn)
{
    CBoardCtrlState state = MakeState(2);
    state.position.SetPoint(40, 1);
    // A mask value of 0 hides the point: 40 holds a stone and 100 is empty, so hatching is checked
    // over both.
    state.mask.SetPoint(40, 0);
    state.mask.SetPoint(100, 0);
    const wxImage image = Paint(state);
    // The same state with every point shown is the reference for the pixels that the hatching
    // leaves alone.
    const wxImage shown = [&] {
        CBoardCtrlState unmasked = state;
        unmasked.mask.Fill(1);
        return Paint(unmasked);
    }();
    for (int point : {40, 100}) {
        RECT cell{};
        ASSERT_EQ(state.PointRect(point, cell), 1);
        // The white pixels all have dx + dy equal to 3 or 7, so the hatching is diagonal lines
        // four pixels apart; the pixels with sums 0, 2, 12 and 14 keep what was drawn beneath.
        for (auto [dx, dy] : {std::pair{3, 0}, {7, 0}, {2, 1}, {6, 1}, {1, 2}, {5, 2}, {0, 3}, {4, 3}, {3, 4}})
            EXPECT_EQ(At(image, cell.left + dx, cell.top + dy), kWhiteRgb) << point << ": " << dx << "," << dy;
        for (auto [dx, dy] : {std::pair{0, 0}, {1, 1}, {6, 6}, {5, 9}})
            EXPECT_EQ(At(image, cell.left + dx, cell.top + dy), At(shown, cell.left + dx, cell.top + dy))
                << point << ": " << dx << "," << dy;
    }
    RECT other{};
    ASSERT_EQ(state.PointRect(200, other), 1);
    // Point 200 is not masked, so every pixel of its cell must match the unmasked paint.
    for (int y = other.top; y < other.bottom; ++y)
        for (int x = other.left; x < other.right; ++x)
            ASSERT_EQ(At(image, x, y), At(shown, x, y)) << "a shown point's cell is untouched";
}

TEST(BoardPainting, MarksCursorAndNodeItems)
{
    CBoardCtrlState state = MakeState(2);
    state.position.SetPoint(20, 1);
    state.position.SetPoint(22, 2);
    // Marks added with ItemOrigin::Node belong to the node; those added without an origin are
    // display marks, which survive showNodeItems being off.
    state.AddMark(20, 0, ItemOrigin::Node); // circle on a black stone
    state.AddMark(22, 2, ItemOrigin::Node); // square on a white stone
    state.AddMark(24, kDeadStoneMark);      // display marks
    state.AddMark(26, kBlackTerritoryMark);
    state.AddMark(28, kWhiteTerritoryMark);
    // A mark kind for which nothing is drawn, so its point keeps the board colour.
    state.AddMark(30, 9);
    state.keyboardCursor = 1;
    state.cursorPoint = 100;
    const wxImage image = Paint(state);

    RECT circle{};
    state.PointRect(20, circle);
    // The circle's outline is checked a third of a cell below the cell's top, on the centre
    // column.
    const int third = (circle.right - circle.left) / 3;
    const wxPoint c = Centre(state, 20);
    EXPECT_EQ(At(image, c.x, c.y), kRedRgb);
    const Rgb outline = At(image, c.x, circle.top + third);
    EXPECT_TRUE((outline >> 16) > 230 && (outline >> 8 & 0xFF) > 230 && (outline & 0xFF) > 230) << "a white outline";
    const wxPoint square = Centre(state, 22);
    EXPECT_EQ(At(image, square.x, square.y), kBlackRgb);
    const wxPoint dead = Centre(state, 24);
    EXPECT_EQ(At(image, dead.x + 1, dead.y + 1), kRedRgb);
    const wxPoint blackArea = Centre(state, 26);
    EXPECT_EQ(At(image, blackArea.x + 1, blackArea.y + 1), kBlackRgb);
    const wxPoint whiteArea = Centre(state, 28);
    EXPECT_EQ(At(image, whiteArea.x + 1, whiteArea.y + 1), kWhiteRgb);
    const wxPoint none = Centre(state, 30);
    EXPECT_EQ(At(image, none.x + 2, none.y + 2), kSimpleBoardRgb);
    RECT cursor{};
    state.PointRect(100, cursor);
    // The keyboard cursor draws blue brackets whose strokes start at the cell's top-left corner,
    // both along the top and down the left side.
    EXPECT_EQ(At(image, cursor.left + 2, cursor.top), kBlueRgb);
    EXPECT_EQ(At(image, cursor.left, cursor.top + 2), kBlueRgb);

    // Without the node's items shown, only the display items stay.
    state.showNodeItems = 0;
    const wxImage displayOnly = Paint(state);
    // With node items off, the centres show the bare stones again, while the display mark on point
    // 24 is still red.
    EXPECT_EQ(At(displayOnly, c.x, c.y), kBlackRgb);
    EXPECT_EQ(At(displayOnly, square.x, square.y), kWhiteRgb);
    EXPECT_EQ(At(displayOnly, dead.x + 1, dead.y + 1), kRedRgb);
}

TEST(BoardPainting, BadInputStillPaints)
{
    CBoardCtrlState state = MakeState(2);
    BoardFrame frame;
    frame.from = 0;
    frame.to = 40;
    // An enormous pen width and an unknown pen style must not stop painting: the frame is drawn
    // solid and no wider than a cell.
    frame.penWidth = 2000000000;
    frame.penStyle = 77;
    // The frame's colour is in COLORREF order, with red in the low byte, so this value is expected
    // to paint blue.
    frame.colour = 0x00FF0000;
    state.AddFrame(frame, ItemOrigin::Node);
    const wxImage image = Paint(state);
    RECT first{};
    state.PointRect(0, first);
    EXPECT_EQ(At(image, first.left, first.top + 3), kBlueRgb) << "drawn solid at most a cell wide";
    // A pixel near the bottom of the client, far from the frame, stays free of blue, which shows
    // the pen width was limited.
    EXPECT_NE(At(image, 200, 390), kBlueRgb);

    // A 40-pixel client gives cells of one pixel; labels, free text, a stone and the cursor must
    // still paint without failing.
    CBoardCtrlState tiny = MakeState(0, 19, 19, 40);
    tiny.position.SetPoint(0, 1);
    tiny.AddLabel(1, 0, "ab");
    tiny.AddFreeText(2, 0, 1, "x");
    tiny.keyboardCursor = 1;
    ASSERT_EQ(tiny.layout.cell, 1);
    Paint(tiny, nullptr, 40);

    // A state that was never given a board paints only the white surround.
    CBoardCtrlState none;
    none.SetClientSize(400, 400);
    EXPECT_EQ(At(Paint(none), 200, 200), kWhiteRgb);
}

// A board data folder of our own: a tile and stones of the sizes asked, on the red key.
struct BoardDataFolder : testing::Test {
    // The folder is temporary, and Path adds the trailing separator that the picture folders
    // expect.
    picture_test::TempFolder folder;
    std::string Path() const { return folder.path.string() + "/"; }
    void WriteStone(int id, int size, picture_test::Rgba colour)
    {
        // Each pixel is tested at its centre against a circle of radius size / 2; pixels outside
        // the circle get the red key.
        const double r = size / 2.0;
        ASSERT_TRUE(picture_test::WritePicture(
            folder.path / (std::to_string(id) + ".bmp"), size, size, 24, FIF_BMP, [&](int x, int y) {
                const double dx = x + 0.5 - r;
                const double dy = y + 0.5 - r;
                return dx * dx + dy * dy <= r * r ? colour : picture_test::Rgba{255, 0, 0};
            }));
    }
    void WriteTile()
    {
        // A flat 30 x 30 tile of (200, 150, 90), which At reads back as 0xC8965A.
        ASSERT_TRUE(picture_test::WritePicture(folder.path / "20002.bmp", 30, 30, 24, FIF_BMP, [](int, int) {
            return picture_test::Rgba{200, 150, 90};
        }));
    }
};

TEST_F(BoardDataFolder, ModuleStonesFromCellTwelveAndDiscsBelow)
{
    WriteTile();
    // Stones of sizes 8 to 60 exist on disk, so the fallback to discs at the ends of the range
    // comes from the size limit, not from missing files.
    for (int size = 8; size <= 60; ++size) { // stones beside the range are never asked for
        WriteStone(20100 + size, size, {20, 20, 20});
        WriteStone(20200 + size, size, {240, 240, 240});
    }
    // Every cell size from 10 to 62 on a 5 x 5 board, whose client is about 5.9 cells.
    for (int cell = 10; cell <= 62; ++cell) {
        // For example, cell 10 gives a client of 59 + 11 = 70, and cell 62 gives 365 + 11 = 376;
        // the assert confirms each client yields the intended cell.
        const int client = cell * 59 / 10 + 11;
        CBoardCtrlState state = MakeState(0, 5, 5, client);
        ASSERT_EQ(state.layout.cell, cell) << client;
        for (int point : {0, 1, 12, 13, 24})
            state.position.SetPoint(point, point % 2 ? 2 : 1);
        CBoardStylePictures pictures;
        // Only the board data folder is given, so ModuleLoaded is true and the program's own
        // bitmaps play no part.
        pictures.Load(state.settings, {Path(), "", ""});
        ASSERT_TRUE(pictures.ModuleLoaded());
        const wxImage image = Paint(state, &pictures, client);
        SCOPED_TRACE(testing::Message() << "cell " << cell);
        EXPECT_EQ(CountRed(image), 0) << "the key never shows";
        const wxPoint black = Centre(state, 12);
        const wxPoint white = Centre(state, 13);
        // A stone is two pixels smaller than its cell, so cells 12 to 61 use the data's stones of
        // sizes 10 to 59, while cells 10, 11 and 62 fall back to plain discs.
        if (cell >= 12 && cell <= 61) {
            EXPECT_EQ(At(image, black.x, black.y), 0x141414u) << "the data's stone";
            EXPECT_EQ(At(image, white.x, white.y), 0xF0F0F0u) << "the data's stone";
        } else {
            EXPECT_EQ(At(image, black.x, black.y), kBlackRgb) << "a plain disc";
            EXPECT_EQ(At(image, white.x, white.y), kWhiteRgb) << "a plain disc";
        }
        const wxPoint empty = Centre(state, 6);
        EXPECT_EQ(At(image, empty.x + 2, empty.y + 2), 0xC8965Au) << "the tile";
    }
}

TEST_F(BoardDataFolder, DamagedStoneFilesPaintAsMissing)
{
    WriteTile();
    // A layout of 400 pixels has cells of 19 and stones of 17.
    std::ofstream(folder.path / "20117.bmp") << "BM not a picture";
    WriteStone(20217, 17, {240, 240, 240});
    std::string whole;
    {
        std::ifstream in(folder.path / "20217.bmp", std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Truncated to a third, the white stone's file is shorter than its header announces and so is
    // rejected, even though FreeImage would read it.
    std::ofstream(folder.path / "20217.bmp", std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 3);
    CBoardCtrlState state = MakeState(0);
    ASSERT_EQ(state.layout.cell, 19);
    state.position.SetPoint(60, 1);
    state.position.SetPoint(62, 2);
    CBoardStylePictures pictures;
    pictures.Load(state.settings, {Path(), "", ""});
    const wxImage image = Paint(state, &pictures);
    EXPECT_EQ(At(image, Centre(state, 60).x, Centre(state, 60).y), kBlackRgb);
    EXPECT_EQ(At(image, Centre(state, 62).x, Centre(state, 62).y), kWhiteRgb);
    EXPECT_EQ(CountRed(image), 0);
}

TEST(BoardPictures, ProgramStonesAreStretchedWithoutTheKey)
{
    picture_test::TempFolder folder;
    const auto stone = [&](const char* name, picture_test::Rgba colour) {
        // A 23 x 23 disc of radius 11 on the red key; for every client size, its centre colour
        // must come through while no key pixel does.
        ASSERT_TRUE(picture_test::WritePicture(folder.path / name, 23, 23, 24, FIF_BMP, [&](int x, int y) {
            const int dx = x - 11;
            const int dy = y - 11;
            return dx * dx + dy * dy <= 121 ? colour : picture_test::Rgba{255, 0, 0};
        }));
    };
    stone("149.bmp", {10, 10, 10});
    stone("147.bmp", {250, 250, 250});
    for (int client : {200, 400, 800}) {
        CBoardCtrlState state = MakeState(0, 19, 19, client);
        state.position.SetPoint(60, 1);
        state.position.SetPoint(62, 2);
        CBoardStylePictures pictures;
        // Only the program's own bitmaps folder is given, so the module is not loaded and the own
        // stones are scaled to each client's stone size.
        pictures.Load(state.settings, {"", folder.path.string() + "/", ""});
        EXPECT_FALSE(pictures.ModuleLoaded());
        const wxImage image = Paint(state, &pictures, client);
        EXPECT_EQ(CountRed(image), 0) << client;
        EXPECT_EQ(At(image, Centre(state, 60).x, Centre(state, 60).y), 0x0A0A0Au) << client;
        EXPECT_EQ(At(image, Centre(state, 62).x, Centre(state, 62).y), 0xFAFAFAu) << client;
    }
}

TEST(BoardPictures, ImageSetStonesAreResampledOncePerSize)
{
    picture_test::TempFolder folder;
    const auto stone = [&](const char* name, picture_test::Rgba colour) {
        // 64 x 64 PNGs with an alpha channel, opaque inside radius 30 and transparent outside.
        ASSERT_TRUE(picture_test::WritePicture(folder.path / name, 64, 64, 32, FIF_PNG, [&](int x, int y) {
            const int dx = x - 32;
            const int dy = y - 32;
            picture_test::Rgba c = colour;
            c.a = dx * dx + dy * dy <= 900 ? 255 : 0;
            return c;
        }));
    };
    stone("sb_bstone.png", {30, 30, 30});
    stone("sb_wstone.png", {230, 230, 230});
    ASSERT_TRUE(picture_test::WritePicture(folder.path / "sb_board.jpg", 50, 50, 24, FIF_JPEG, [](int, int) {
        return picture_test::Rgba{180, 140, 80};
    }));
    std::ofstream(folder.path / "sb_bgn.jpg") << "\xff\xd8\xff damaged";

    CBoardCtrlState state = MakeState(1);
    state.position.SetPoint(60, 1);
    state.position.SetPoint(62, 2);
    CBoardStylePictures pictures;
    pictures.Load(state.settings, {"", "", folder.path.string() + "/"});
    EXPECT_TRUE(pictures.BoardImage().IsOk());
    EXPECT_FALSE(pictures.Background().IsOk()) << "the damaged background is absent";
    const wxImage first = Paint(state, &pictures);
    // One resample for each colour at the single stone size of this layout.
    EXPECT_EQ(pictures.resampleCount, 2);
    const wxImage second = Paint(state, &pictures);
    EXPECT_EQ(pictures.resampleCount, 2) << "a second paint resamples nothing";
    const wxPoint black = Centre(state, 60);
    EXPECT_LT(first.GetRed(black.x, black.y), 60);
    const wxPoint white = Centre(state, 62);
    EXPECT_GT(first.GetRed(white.x, white.y), 200);

    // Missing stone pictures: discs.
    std::filesystem::remove(folder.path / "sb_bstone.png");
    // Loading again clears the cached stones and the count; only the white stone is resampled, and
    // the black one paints as a plain disc.
    pictures.Load(state.settings, {"", "", folder.path.string() + "/"});
    const wxImage discs = Paint(state, &pictures);
    EXPECT_EQ(At(discs, black.x, black.y), kBlackRgb);
    EXPECT_EQ(pictures.resampleCount, 1);
}

// The pictures scripts/stage lays out (the CTest fixture stages first).
struct StagedPictures : testing::Test {
    static std::string Stage()
    {
        // The staging folder is found relative to this source file, three levels up under
        // build/stage.
        return (std::filesystem::path(__FILE__).parent_path() / "../../../build/stage").lexically_normal().string();
    }
    BoardPictureFolders folders{Stage() + "/bin/board/", Stage() + "/bin/bitmaps/",
                                Stage() + "/BoardTemplate/StoneBase/"};
};

TEST_F(StagedPictures, BoardDataHoldsEveryStoneTheTileAndTheSounds)
{
    namespace fs = std::filesystem;
    ASSERT_TRUE(fs::exists(folders.boardModule + "20002.bmp")) << "run scripts/stage first";
    for (int id : {20716, 20717, 20718, 20719, 20721, 20722, 20727})
        EXPECT_GT(fs::file_size(folders.boardModule + std::to_string(id) + ".wav"), 44u) << id;
    CBoardStylePictures pictures;
    pictures.Load(BoardSettings{0, 1, 1, 1, 0}, folders);
    EXPECT_TRUE(pictures.Tile().IsOk());
    // All fifty module stone sizes must load for both colours.
    for (int size = 10; size <= 59; ++size) {
        EXPECT_TRUE(pictures.ModuleStone(1, size).IsOk()) << size;
        EXPECT_TRUE(pictures.ModuleStone(2, size).IsOk()) << size;
    }
}

TEST_F(StagedPictures, EveryStylePaintsItsPicturesWithoutTheKey)
{
    for (int style = 0; style < 3; ++style) {
        for (int client : {250, 400, 1000}) {
            CBoardCtrlState state = MakeState(style, 19, 19, client);
            // Every third point holds a stone, with colour by parity, so point 0 is black and
            // point 3 is white.
            for (int point = 0; point < 361; point += 3)
                state.position.SetPoint(point, point % 2 ? 2 : 1);
            CBoardStylePictures pictures;
            pictures.Load(state.settings, folders);
            const wxImage image = Paint(state, &pictures, client);
            EXPECT_EQ(CountRed(image), 0) << "style " << style << " at " << client;
            const wxPoint black = Centre(state, 0);
            const wxPoint white = Centre(state, 3);
            EXPECT_TRUE(Dark(At(image, black.x, black.y))) << style;
            EXPECT_FALSE(Dark(At(image, white.x, white.y))) << style;
        }
    }
    CBoardStylePictures pictures;
    pictures.Load(BoardSettings{1, 1, 1, 1, 0}, folders);
    EXPECT_TRUE(pictures.Background().IsOk());
    EXPECT_TRUE(pictures.BoardImage().IsOk());
}

TEST_F(StagedPictures, LabelOnAnEmptyPointCoversTheGridWithTheBoardColour)
{
    CBoardCtrlState state = MakeState(0);
    // A blank label on an empty point must paint the board colour over the grid crossing.
    state.AddLabel(100, 0, " ");
    CBoardStylePictures pictures;
    pictures.Load(state.settings, folders);
    ASSERT_TRUE(pictures.ModuleLoaded());
    const wxImage image = Paint(state, &pictures);
    const wxPoint centre = Centre(state, 100);
    EXPECT_EQ(At(image, centre.x, centre.y), 0xF8D787u) << "(248, 215, 135) over the crossing";

    // Brightness changes the image set's board.
    CBoardStylePictures plain;
    plain.Load(BoardSettings{1, 1, 1, 1, 0}, folders);
    CBoardStylePictures darker;
    darker.Load(BoardSettings{1, 1, 1, 1, -60}, folders);
    const wxImage a = plain.BoardImage().ConvertToImage();
    const wxImage b = darker.BoardImage().ConvertToImage();
    // A brightness of -60 must lower the board image's red at (10, 10) by more than 40.
    EXPECT_LT(b.GetRed(10, 10) + 40, a.GetRed(10, 10));
}

} // namespace
