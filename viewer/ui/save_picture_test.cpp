#include <gtest/gtest.h>

#include <filesystem>

#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "viewer/ui/board_paint_test_support.h"

namespace {

using paint_test::At;
using paint_test::CountPixels;

// Pictures are kept for a look in test-out beside the test binary (in the build tree).
std::filesystem::path TestOut()
{
    const std::filesystem::path folder =
        std::filesystem::path(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath().utf8_string()) /
        "test-out";
    std::filesystem::create_directories(folder);
    return folder;
}

struct PictureInfo {
    int width = 0;
    int height = 0;
    FREE_IMAGE_FORMAT format = FIF_UNKNOWN;
    std::uintmax_t bytes = 0;
};

// Reads a written picture back through the image library.
PictureInfo ReadBack(const std::filesystem::path& file)
{
    PictureInfo info;
    info.format = FreeImage_GetFileType(file.string().c_str(), 0);
    FIBITMAP* dib = FreeImage_Load(info.format, file.string().c_str(), 0);
    if (!dib)
        return info;
    info.width = static_cast<int>(FreeImage_GetWidth(dib));
    info.height = static_cast<int>(FreeImage_GetHeight(dib));
    info.bytes = std::filesystem::file_size(file);
    FreeImage_Unload(dib);
    return info;
}

// The pixels of a written picture, read by the image library.
wxImage LoadPicture(const std::filesystem::path& file)
{
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(file.string().c_str(), 0);
    FIBITMAP* dib = FreeImage_Load(format, file.string().c_str(), 0);
    if (!dib)
        return wxImage();
    FIBITMAP* rgb = FreeImage_ConvertTo24Bits(dib);
    FreeImage_Unload(dib);
    const int w = static_cast<int>(FreeImage_GetWidth(rgb));
    const int h = static_cast<int>(FreeImage_GetHeight(rgb));
    wxImage image(w, h, false);
    for (int y = 0; y < h; ++y) {
        const BYTE* row = FreeImage_GetScanLine(rgb, h - 1 - y);
        for (int x = 0; x < w; ++x)
            image.SetRGB(x, y, row[3 * x + FI_RGBA_RED], row[3 * x + FI_RGBA_GREEN], row[3 * x + FI_RGBA_BLUE]);
    }
    FreeImage_Unload(rgb);
    return image;
}

struct SavePictureTest : paint_test::PaintFixture {
    bool Save(CBoardDrawer& drawer, const std::string& name, int width, bool crop)
    {
        last = TestOut() / name;
        std::filesystem::remove(last);
        return drawer.SaveAsPicture(picture_test::Wide(last), width, false, crop);
    }
    std::filesystem::path last;
};

TEST_F(SavePictureTest, SizesOfFiguresInEveryFormat)
{
    struct Case {
        const char* sgf;
        bool toEnd;
        bool numbers;
        bool boardBitmap;
        bool crop;
        int width, height;
    };
    const Case cases[] = {
        {"(;SZ[19];B[dd])", true, false, true, false, 500, 500},
        {"(;SZ[19];B[dd])", true, false, true, true, 137, 137},
        {"(;SZ[19];B[dd])", true, false, false, true, 139, 139},
        {"(;SZ[19];B[dd])", false, false, true, true, 500, 500}, // the empty board at the root
        // The pass is listed under the board.
        {"(;SZ[19];B[dd];W[])", true, true, true, false, 500, 537},
        {"(;SZ[19];B[dd];W[])", true, true, false, false, 500, 539},
        {"(;SZ[19];B[dd];W[])", true, true, true, true, 137, 177},
        // Without numbers nothing is listed.
        {"(;SZ[19];B[dd];W[])", true, false, true, false, 500, 500},
    };
    int n = 0;
    for (const Case& c : cases) {
        Open(c.sgf, c.toEnd);
        auto drawer = Drawer([&](ViewOptions& o) {
            o.showMoveNumber = c.numbers;
            o.boardBitmap = c.boardBitmap;
        });
        const std::vector<std::uint32_t> cells = editor.cells;
        for (const char* extension : {".png", ".jpg", ".bmp"}) {
            const std::string name = "figure-" + std::to_string(n) + extension;
            ASSERT_TRUE(Save(*drawer, name, 500, c.crop)) << name;
            const PictureInfo info = ReadBack(last);
            EXPECT_EQ(info.width, c.width) << c.sgf << " " << name;
            EXPECT_EQ(info.height, c.height) << c.sgf << " " << name;
            const FREE_IMAGE_FORMAT expected = extension[1] == 'p' ? FIF_PNG : extension[1] == 'j' ? FIF_JPEG : FIF_BMP;
            EXPECT_EQ(info.format, expected) << name;
            EXPECT_EQ(editor.cells, cells) << "the board is as before";
            EXPECT_FALSE(drawer->picture);
        }
        ++n;
    }
}

TEST_F(SavePictureTest, PictureContent)
{
    // A stone captured later shows at its point with its number; the move played there is listed
    // with the point's name, the pass with the pass text.
    Open("(;SZ[9];B[ba];W[aa];B[ab];W[];B[aa])");
    auto drawer = Drawer([](ViewOptions& o) {
        o.showMoveNumber = true;
        o.boardBitmap = false;
    });
    const std::vector<std::uint32_t> cells = editor.cells;
    ASSERT_TRUE(Save(*drawer, "content.png", 300, false));
    EXPECT_EQ(editor.cells, cells);
    const wxImage image = LoadPicture(last);
    ASSERT_TRUE(image.IsOk());
    drawer->Layout(RECT{0, 0, 300, 300});
    ASSERT_GT(image.GetHeight(), 300);
    // The white stone of move 2 at (0,0): light centre.
    const POINT corner = drawer->PointCentre(0, 0, false);
    EXPECT_GT(GetRValue(At(image, corner.x - 9, corner.y)), 150);
    // Two list entries under the coordinates, in move order: row 10, stones at columns 0 and 2
    // (flat anti-aliased), each with its text in the next column.
    const POINT first = drawer->PointCentre(0, 10, true);
    const POINT second = drawer->PointCentre(2, 10, true);
    EXPECT_GT(GetRValue(At(image, first.x - 9, first.y)), 150) << "white pass, move 4";
    EXPECT_LT(GetRValue(At(image, second.x - 9, second.y)), 60) << "black move 5";
    const auto dark = [](COLORREF c) { return GetRValue(c) < 100; };
    EXPECT_GT(CountPixels(image, drawer->PointRect(1, 10, true), dark), 5) << "pass text";
    EXPECT_GT(CountPixels(image, drawer->PointRect(3, 10, true), dark), 5) << "point name";
    EXPECT_EQ(CountPixels(image, drawer->PointRect(5, 10, true), dark), 0);
    EXPECT_EQ(At(image, 1, image.GetHeight() - 1), 0xFFFFFFu);
}

TEST_F(SavePictureTest, BackgroundHintsAndCompression)
{
    // Try play and tutor mode do not colour a picture.
    Open("(;SZ[19](;B[dd])(;B[pp]))", false);
    auto drawer = Drawer([](ViewOptions& o) {
        o.backgroundColor = RGB(250, 240, 230);
        o.tryPlayBackground = RGB(7, 8, 9);
        o.nextMoveMarkerColor = RGB(0, 0, 230);
    });
    editor.tryPlay = true;
    ASSERT_TRUE(Save(*drawer, "try-play.png", 500, false));
    const wxImage image = LoadPicture(last);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(At(image, 0, 0), RGB(250, 240, 230));
    // Next-move hints are in the picture.
    drawer->Layout(RECT{0, 0, 500, 500});
    const auto hint = [](COLORREF c) { return GetBValue(c) > 150 && GetRValue(c) < 80; };
    EXPECT_GT(CountPixels(image, drawer->PointRect(3, 3, false), hint), 5);
    EXPECT_GT(CountPixels(image, drawer->PointRect(15, 15, false), hint), 5);
    editor.tryPlay = false;

    // PNG is compressed.
    Open("(;SZ[19])");
    auto plain = Drawer([](ViewOptions& o) { o.boardBitmap = false; });
    ASSERT_TRUE(Save(*plain, "empty.png", 500, true));
    const PictureInfo info = ReadBack(last);
    EXPECT_EQ(info.width, 500);
    EXPECT_LT(info.bytes, 100u * 1024);
}

TEST_F(SavePictureTest, FailuresLeaveTheBoardAndNoFiles)
{
    Open("(;SZ[19];B[dd];W[dc];B[cc];W[];B[dc])");
    auto drawer = Drawer([](ViewOptions& o) { o.showMoveNumber = true; });
    const std::vector<std::uint32_t> cells = editor.cells;
    const int made = drawer->pictureBitmapsMade;

    // Missing folder.
    const std::filesystem::path folder = temp.Path() / "pictures";
    std::filesystem::create_directories(folder);
    EXPECT_FALSE(drawer->SaveAsPicture(picture_test::Wide(folder / "missing" / "board.png"), 500, false, false));
    EXPECT_EQ(editor.cells, cells);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_FALSE(drawer->picture);
    EXPECT_EQ(drawer->pictureBitmapsMade, made + 1);

    // Sizes out of range are refused before any bitmap.
    for (int width : {9000, 0, -1}) {
        EXPECT_FALSE(drawer->SaveAsPicture(picture_test::Wide(folder / "board.png"), width, false, false)) << width;
        EXPECT_EQ(drawer->pictureBitmapsMade, made + 1) << width;
        EXPECT_EQ(editor.cells, cells);
    }
    // A list long enough to pass the height limit at the largest width.
    std::string record = "(;SZ[19]";
    for (int i = 0; i < 400; ++i)
        record += i % 2 ? ";W[]" : ";B[]";
    Open(record + ")");
    auto passes = Drawer([](ViewOptions& o) { o.showMoveNumber = true; });
    EXPECT_FALSE(passes->SaveAsPicture(picture_test::Wide(folder / "board.png"), 8192, false, false));
    EXPECT_EQ(passes->pictureBitmapsMade, 0);
    EXPECT_TRUE(passes->SaveAsPicture(picture_test::Wide(folder / "board.png"), 300, false, false));

    // A name of no picture format is refused and nothing is written.
    EXPECT_FALSE(drawer->SaveAsPicture(picture_test::Wide(folder / "board.xyz"), 300, false, false));
    EXPECT_FALSE(std::filesystem::exists(folder / "board.xyz"));
    EXPECT_EQ(std::filesystem::directory_iterator(folder)->path().filename(), "board.png");
}

} // namespace
