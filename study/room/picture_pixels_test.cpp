/*
 * Checks that pictures made by the external convert tool load into a CPixelBuffer as 0xAARRGGBB
 * pixels with row 0 at the top. It also checks that text files and missing files give 0 and leave
 * the buffer empty, that ResizeSmooth keeps alpha, and that a conversion too large for a 1 GB
 * address space fails while the process carries on. The fixture writes each picture into its
 * temporary folder through Make. Make appends the file path to the last convert argument, so that
 * argument serves as an output format prefix, or as an empty string that leaves the format to the
 * file extension.
 */
#include "study/room/picture_pixels.h"

#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <FreeImage.h>
#include <gtest/gtest.h>

#include "platform/utf_convert.h"
#include "study/room/image_resample.h"
#include "study/room/picture_test_support.h"
#include "tests/support/run_as_nobody.h"
#include "tests/support/temp_folder.h"

namespace {

class PicturePixels : public testing::Test {
protected:
    // Every test in this fixture is skipped when the convert binary is absent, so Make is never
    // reached without it.
    void SetUp() override
    {
        if (!picture_test::HaveConvert())
            GTEST_SKIP() << picture_test::kConvert << " is missing: scripts/deps installs imagemagick";
    }
    // The args vector is taken by value because its last element is extended: with "PNG24:", the
    // last argument becomes "PNG24:" followed by the full path. A failing convert records a
    // non-fatal failure but still returns the path, so the load that follows reports what went
    // wrong with the file.
    std::wstring Make(const std::string& name, std::vector<std::string> args)
    {
        const std::string path = folder / name;
        args.back() += path;
        const std::string error = picture_test::Convert(args);
        EXPECT_EQ(error, "") << name;
        return platform::utf::Utf8ToWide(path);
    }

    // Every path Make and the tests build is joined onto this folder with the / operator.
    test_support::TempFolder folder{"room-pictures"};
};

// One expected pixel: the mask selects the bits compared, so value 0 with mask 0xFF000000 accepts
// any colour whose alpha is 0.
struct Probe {
    int x, y;
    std::uint32_t value;
    std::uint32_t mask = 0xFFFFFFFF; // the bits compared
};

// A 3x2 picture of colour 0x102030 with a red top-left pixel; format is the prefix that Make
// completes with the path. Red at (0,0) and background at (0,1) show that row 0 is the top row of
// the file.
std::vector<std::string> RedCornerPicture(const std::string& format)
{
    return {"-size", "3x2", "xc:#102030", "-fill", "red", "-draw", "point 0,0", format};
}

TEST_F(PicturePixels, LoadsEveryKindOfPictureAsTopDownArgb)
{
    // Used for the grey gradient, whose in-between values are left to convert: only red, green and
    // blue being equal is required.
    const auto isGrey = [](std::uint32_t p) { return PixelRed(p) == PixelGreen(p) && PixelGreen(p) == PixelBlue(p); };
    const auto isOpaque = [](std::uint32_t p) { return PixelAlpha(p) == 0xFF; };
    struct Case {
        const char* file;
        std::vector<std::string> args;
        int width, height;
        std::vector<Probe> probes;
        // An optional predicate applied to every pixel; null makes the loop at the end of each
        // case run zero times.
        std::function<bool(std::uint32_t)> everyPixel = nullptr;
    };
    const Case cases[] = {
        {"corner.png", RedCornerPicture("PNG24:"), 3, 2, {{0, 0, 0xFFFF0000}, {0, 1, 0xFF102030}, {2, 1, 0xFF102030}}},
        {"corner.bmp", RedCornerPicture("BMP3:"), 3, 2, {{0, 0, 0xFFFF0000}, {0, 1, 0xFF102030}, {2, 1, 0xFF102030}}},
        // JPEG has no alpha: every pixel opaque, the colours only near.
        {"corner.jpg", RedCornerPicture(""), 3, 2, {}, isOpaque},
        // A palette with a transparent index.
        {"palette.png",
         {"-size", "2x1", "xc:none", "-fill", "red", "-draw", "point 1,0", "PNG8:"},
         2,
         1,
         {{0, 0, 0, 0xFF000000}, {1, 0, 0xFFFF0000}}},
        {"grey.png",
         {"-size", "1x16", "gradient:black-white", "-depth", "8", "-define", "png:color-type=0", ""},
         1,
         16,
         {{0, 0, 0xFF000000}, {0, 15, 0xFFFFFFFF}},
         isGrey},
    };
    for (const Case& c : cases) {
        const std::wstring path = Make(c.file, c.args);
        CPixelBuffer pixels;
        // These asserts end the whole test at the first file that fails to load or has the wrong
        // size, because the probes below would otherwise read outside the buffer.
        ASSERT_EQ(LoadFreeImagePixels(path, pixels), 1) << c.file;
        ASSERT_EQ(pixels.GetWidth(), c.width) << c.file;
        ASSERT_EQ(pixels.GetHeight(), c.height) << c.file;
        for (const Probe& p : c.probes)
            EXPECT_EQ(pixels.At(p.x, p.y) & p.mask, p.value) << c.file << " at " << p.x << "," << p.y;
        for (int y = 0; c.everyPixel && y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_TRUE(c.everyPixel(pixels.At(x, y)))
                    << c.file << " at " << x << "," << y << ": " << std::hex << pixels.At(x, y);
    }
}

// Both a text file named .png and a path that does not exist must fail. The buffer is given 4x4
// pixels first, so the test shows that a failed load empties it rather than leaving the old
// pixels.
TEST_F(PicturePixels, RefusesWhatIsNoPictureWithAnEmptyBuffer)
{
    const std::string text = folder / "notes.png";
    std::ofstream(text) << "not a picture at all\n";
    for (const std::string& path : {text, folder / "missing.png"}) {
        CPixelBuffer pixels;
        ASSERT_EQ(pixels.Allocate(4, 4), 1);
        EXPECT_EQ(LoadFreeImagePixels(platform::utf::Utf8ToWide(path), pixels), 0) << path;
        EXPECT_TRUE(pixels.IsEmpty()) << path;
    }
    CPixelBuffer pixels;
    // A null bitmap is refused with 0.
    EXPECT_EQ(BitmapToPixels(nullptr, pixels), 0);
}

// Resampling keeps transparent corners transparent and the stone's middle solid.
TEST_F(PicturePixels, StonePictureKeepsItsAlphaWhenResized)
{
    // The circle centred at 31.5,31.5 reaches 31.5,1, a radius of 30.5, so the four corners stay
    // transparent from "xc:none". PNG32 keeps the alpha channel in the file.
    const std::wstring path = Make(
        "stone.png", {"-size", "64x64", "xc:none", "-fill", "black", "-draw", "circle 31.5,31.5 31.5,1", "PNG32:"});
    CPixelBuffer stone, small;
    ASSERT_EQ(LoadFreeImagePixels(path, stone), 1);
    // The corner is checked before resizing, so a later failure points at ResizeSmooth rather than
    // at the loader.
    ASSERT_EQ(PixelAlpha(stone.At(0, 0)), 0);
    ASSERT_EQ(ResizeSmooth(stone, 30, 30, small), 1);
    ASSERT_EQ(small.GetWidth(), 30);
    EXPECT_EQ(PixelAlpha(small.At(0, 0)), 0);
    EXPECT_EQ(PixelAlpha(small.At(29, 29)), 0);
    // The middle of the 30x30 result lies deep inside the circle and must come out exactly opaque
    // black.
    EXPECT_EQ(small.At(15, 15), 0xFF000000u);
}

// A picture whose 32-bit copy cannot be had in a process limited to 1 GB gives 0 and an empty
// buffer, and the process goes on converting pictures.
TEST(PicturePixelsMemory, ConversionBeyondTheMemoryLimitReturnsZero)
{
    // The lambda returns true only when every step below behaves as expected; the test expects
    // RunInChild to report that as 1.
    const int result = test_support::RunInChild([] {
        // Both bitmaps are allocated before the limit is set, so their own allocation is not what
        // fails. 20000 x 20000 is 400,000,000 pixels: 50,000,000 bytes at 1 bit each, but 1.6 GB
        // at 4 bytes each, which is above the 1 << 30 = 1,073,741,824 byte limit.
        FIBITMAP* huge = FreeImage_Allocate(20000, 20000, 1); // 50 MB of bits, 1.6 GB as pixels
        FIBITMAP* small = FreeImage_Allocate(3, 3, 24);
        if (!huge || !small)
            return false;
        const rlimit limit{1L << 30, 1L << 30};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            return false;
        CPixelBuffer pixels;
        pixels.Allocate(2, 2);
        if (BitmapToPixels(huge, pixels) != 0 || !pixels.IsEmpty())
            return false;
        // After the refusal, the same buffer must still convert a 3x3 24-bit bitmap. Its corner
        // (2,2) is expected to be opaque black, with alpha 0xFF supplied for a source that has no
        // alpha.
        return BitmapToPixels(small, pixels) == 1 && pixels.At(2, 2) == 0xFF000000;
    });
    EXPECT_EQ(result, 1);
}

} // namespace
