/*
 * Tests the board picture (CPicture) and the stone picture (ImageFile) against files written into
 * a temporary folder and the program's default resources. The tests cover sizes, upright drawing
 * when stretched, format detection from the content, non-ASCII and backslashed paths, refusal of
 * broken or oversized files, conversion to 32 bits, and which state survives a failed load or an
 * unload.
 */
#include "desktop/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <wx/dcmemory.h>
#include <wx/image.h>

#include "desktop/image_file.h"
#include "desktop/picture_test_support.h"

namespace {

using picture_test::Rgba;

class Pictures : public testing::Test {
protected:
    // 400 x 300, the top 30 rows red and the rest blue.
    std::filesystem::path RedTop(const std::filesystem::path& file, FREE_IMAGE_FORMAT format = FIF_BMP)
    {
        // The callback gives the colour for each x and y; rows with y below 30 are the top tenth
        // of the picture.
        EXPECT_TRUE(picture_test::WritePicture(file, 400, 300, 24, format, [](int, int y) {
            return y < 30 ? Rgba{255, 0, 0} : Rgba{0, 0, 255};
        }));
        return file;
    }
    // A square of one colour, by default 16 pixels on each side.
    std::filesystem::path Plain(const std::string& name, int bpp, Rgba colour, int size = 16)
    {
        const auto file = folder.path / name;
        EXPECT_TRUE(picture_test::WritePicture(file, size, size, bpp, FIF_PNG, [&](int, int) { return colour; }));
        return file;
    }
    static void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
    {
        std::ofstream(file, std::ios::binary) << bytes;
    }

    picture_test::TempFolder folder;
};

TEST_F(Pictures, MissingFileHoldsNothing)
{
    CPicture picture;
    // The file size cannot be read, so fileLength stays 0 as well.
    EXPECT_FALSE(picture.Load(picture_test::Wide(folder.path / "none.bmp")));
    EXPECT_EQ(picture.fileLength, 0);
    EXPECT_EQ(picture.widthPx, 0);
    EXPECT_EQ(picture.heightPx, 0);
    EXPECT_EQ(picture.pictureBitmap, nullptr);
    wxBitmap target(10, 10, 24);
    wxMemoryDC dc(target);
    EXPECT_FALSE(picture.Render(&dc, RECT{0, 0, 10, 10}));
}

TEST_F(Pictures, BoardPictureRendersStretchedAndUpright)
{
    const auto file = RedTop(folder.path / "board.bmp");
    CPicture picture;
    ASSERT_TRUE(picture.Load(picture_test::Wide(file)));
    EXPECT_EQ(picture.widthPx, 400);
    EXPECT_EQ(picture.heightPx, 300);
    EXPECT_EQ(picture.fileLength, static_cast<int>(std::filesystem::file_size(file)));
    EXPECT_FALSE(picture.Render(nullptr, RECT{0, 0, 40, 30}));

    wxBitmap target(50, 40, 24);
    wxMemoryDC dc(target);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // The rectangle is 40 x 30, a tenth of 400 x 300, so the 30 red rows shrink to about 3. Row 5
    // is red, and row 34, the last inside, is blue.
    ASSERT_TRUE(picture.Render(&dc, RECT{5, 5, 45, 35}));
    dc.SelectObject(wxNullBitmap);
    const wxImage image = target.ConvertToImage();
    for (int x : {5, 25, 44}) {
        EXPECT_EQ(image.GetRed(x, 5), 255) << x;
        EXPECT_EQ(image.GetBlue(x, 5), 0) << x;
        EXPECT_EQ(image.GetRed(x, 34), 0) << x;
        EXPECT_EQ(image.GetBlue(x, 34), 255) << x;
    }
    // The white background has green 255; inside the rectangle, neither red nor blue has any
    // green.
    EXPECT_EQ(image.GetGreen(2, 2), 255) << "outside the rectangle";
    EXPECT_EQ(image.GetGreen(46, 36), 255) << "outside the rectangle";

    picture.Free();
    EXPECT_EQ(picture.widthPx, 0);
    EXPECT_EQ(picture.fileLength, 0);
}

TEST_F(Pictures, TypeComesFromTheContent)
{
    // PNG data behind a .bmp name: both loaders go by the content.
    const auto png = RedTop(folder.path / "really-a-png.bmp", FIF_PNG);
    CPicture picture;
    EXPECT_TRUE(picture.Load(picture_test::Wide(png)));
    EXPECT_EQ(picture.widthPx, 400);
    ImageFile image;
    EXPECT_TRUE(image.Load(picture_test::Wide(png)));
    EXPECT_EQ(image.width, 400);

    // A folder with a non-ASCII name, and the "\" separators of stored paths.
    const auto odd = folder.path / u8"Brett \u00e4\u4e2d";
    std::filesystem::create_directories(odd);
    const auto file = RedTop(odd / "wood.bmp");
    EXPECT_TRUE(picture.Load(picture_test::Wide(file)));
    std::wstring backslashed = picture_test::Wide(file);
    std::replace(backslashed.begin(), backslashed.end(), L'/', L'\\');
    EXPECT_TRUE(image.Load(backslashed));
    EXPECT_EQ(image.height, 300);
}

TEST_F(Pictures, UndecodableFilesAreRefused)
{
    // Beginning with "BM", the junk may be taken as a bitmap by its content, but it does not
    // decode.
    WriteBytes(folder.path / "junk.bmp", std::string("BM this is not a picture at all") + std::string(200, '\x7f'));
    // A bitmap header claiming 100000 x 100000 pixels with no pixels behind it.
    std::string huge = "BM";
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            huge += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const auto put16 = [&](std::uint16_t v) {
        huge += static_cast<char>(v & 0xFF);
        huge += static_cast<char>(v >> 8);
    };
    // The header claims 100000 x 100000 pixels, 10^10 in all, above the 64 Mi cap, so the header
    // check refuses it before any pixels are allocated.
    put32(54 + 16);
    put32(0);
    put32(54);
    put32(40);
    put32(100000);
    put32(100000);
    put16(1);
    put16(24);
    for (int i = 0; i < 6; ++i)
        put32(0);
    huge += std::string(16, '\0');
    WriteBytes(folder.path / "huge.bmp", huge);

    // A picture cut off in the middle of its pixel data.
    const auto whole = RedTop(folder.path / "whole.png", FIF_PNG);
    std::string bytes(std::filesystem::file_size(whole), '\0');
    std::ifstream(whole, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Half of a valid PNG: its header reads, but its pixels run out while decoding.
    WriteBytes(folder.path / "cut.png", bytes.substr(0, bytes.size() / 2));

    for (const char* name : {"junk.bmp", "huge.bmp", "cut.png"}) {
        SCOPED_TRACE(name);
        CPicture picture;
        EXPECT_FALSE(picture.Load(picture_test::Wide(folder.path / name)));
        // CPicture records the file's length even when decoding fails.
        EXPECT_GT(picture.fileLength, 0);
        EXPECT_EQ(picture.widthPx, 0);
        ImageFile image;
        EXPECT_FALSE(image.Load(picture_test::Wide(folder.path / name)));
        EXPECT_EQ(image.bitmap, nullptr);
    }
    // The library's complaint about the cut picture is kept, not printed.
    EXPECT_FALSE(LastImageLibraryMessage().empty());
}

TEST_F(Pictures, StonePictureDepthAndReplacement)
{
    const auto rgb = Plain("rgb.png", 24, Rgba{10, 20, 30});
    // An 8 x 8 picture with alpha 128, to tell a kept alpha from one made opaque by conversion.
    const auto rgba = Plain("rgba.png", 32, Rgba{10, 20, 30, 128}, 8);

    ImageFile image;
    ASSERT_TRUE(image.Load(picture_test::Wide(rgb)));
    EXPECT_EQ(image.bitsPerPixel, 24);
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.path, picture_test::Wide(rgb));
    image.ConvertTo32Bit();
    EXPECT_EQ(image.bitsPerPixel, 32);
    ASSERT_NE(image.bits, nullptr);
    // Blue, green, red, alpha in memory; a converted picture is opaque.
    EXPECT_EQ(image.bits[0], 30);
    EXPECT_EQ(image.bits[2], 10);
    EXPECT_EQ(image.bits[3], 255);

    // A failed load keeps the picture and its path.
    FIBITMAP* held = image.bitmap;
    EXPECT_FALSE(image.Load(picture_test::Wide(folder.path / "missing.png")));
    EXPECT_EQ(image.bitmap, held);
    EXPECT_EQ(image.path, picture_test::Wide(rgb));
    EXPECT_EQ(image.bitsPerPixel, 32);

    // A 32-bit picture stays as it is.
    ASSERT_TRUE(image.Load(picture_test::Wide(rgba)));
    EXPECT_EQ(image.bitsPerPixel, 32);
    EXPECT_EQ(image.width, 8);
    FIBITMAP* loaded = image.bitmap;
    image.ConvertTo32Bit();
    // The same pointer and the alpha of 128 show the picture was not converted again.
    EXPECT_EQ(image.bitmap, loaded);
    EXPECT_EQ(image.bits[3], 128);

    // Unload(false) frees the bitmap and zeroes the cached values but keeps the path; Unload(true)
    // then empties it.
    image.Unload(false);
    EXPECT_EQ(image.bitmap, nullptr);
    EXPECT_EQ(image.path, picture_test::Wide(rgba));
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    EXPECT_EQ(image.bitsPerPixel, 0);
    EXPECT_EQ(image.bits, nullptr);
    image.Unload(true);
    EXPECT_TRUE(image.path.empty());
    image.ConvertTo32Bit(); // nothing held: nothing happens
    EXPECT_EQ(image.bitmap, nullptr);
}

TEST(DefaultPictures, LoadThroughThePictureOperations)
{
    const auto resources = picture_test::ResourcesFolder();
    CPicture board;
    ASSERT_TRUE(board.Load(picture_test::Wide(resources / "board" / "board-default.bmp")));
    EXPECT_GE(board.widthPx, 64);
    EXPECT_GE(board.heightPx, 64);
    wxBitmap target(board.widthPx, board.heightPx, 24);
    wxMemoryDC dc(target);
    // Drawn at its own size, so no rescaling takes place.
    ASSERT_TRUE(board.Render(&dc, RECT{0, 0, board.widthPx, board.heightPx}));
    dc.SelectObject(wxNullBitmap);
    // A wood tone: warm, red above green above blue on average.
    const wxImage image = target.ConvertToImage();
    long r = 0, g = 0, b = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            r += image.GetRed(x, y);
            g += image.GetGreen(x, y);
            b += image.GetBlue(x, y);
        }
    }
    EXPECT_GT(r, g);
    EXPECT_GT(g, b);

    for (const char* name : {"black.bmp", "white.bmp"}) {
        SCOPED_TRACE(name);
        ImageFile stone;
        ASSERT_TRUE(stone.Load(picture_test::Wide(resources / "stones" / name)));
        stone.ConvertTo32Bit();
        EXPECT_EQ(stone.bitsPerPixel, 32);
        EXPECT_GE(stone.width, 32);
    }
    ImageFile black, white;
    ASSERT_TRUE(black.Load(picture_test::Wide(resources / "stones" / "black.bmp")));
    ASSERT_TRUE(white.Load(picture_test::Wide(resources / "stones" / "white.bmp")));
    black.ConvertTo32Bit();
    white.ConvertTo32Bit();
    // bits points at the bottom row, and its first byte is the blue of that row's first pixel:
    // dark for the black stone, light for the white.
    EXPECT_LT(black.bits[0], 80);
    EXPECT_GT(white.bits[0], 180);
}

} // namespace
