/*
 * Checks LoadImportPicture on tiny pictures made with ImageMagick's convert. A PNG and BMPs with
 * an old header and with the V5 header all load to the same 0xAARRGGBB pixels. Text and missing
 * files return 0 and empty a buffer that was allocated beforehand. A BMP whose header claims 9000
 * x 9000 pixels is refused with no sharp rise in the peak memory measured around the load.
 */
#include "study/room/ui/picture_loader.h"

#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/utf_convert.h"
#include "study/room/picture_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/run_as_nobody.h"
#include "tests/support/temp_folder.h"

namespace {

class PictureLoader : public testing::Test {
protected:
    void SetUp() override
    {
        // Every test builds its input with convert, so without it the whole suite is skipped.
        if (!picture_test::HaveConvert())
            GTEST_SKIP() << picture_test::kConvert << " is missing: scripts/deps installs imagemagick";
    }
    // The 3 x 2 picture: red at the top left, #102030 elsewhere.
    std::string Make(const std::string& name, const std::string& format = "")
    {
        const std::string path = folder / name;
        // A prefix such as "BMP3:" sets convert's output format; with none, the file extension
        // decides.
        EXPECT_EQ(
            picture_test::Convert({"-size", "3x2", "xc:#102030", "-fill", "red", "-draw", "point 0,0", format + path}),
            "");
        return path;
    }
    static int Load(const std::string& path, CPixelBuffer& pixels)
    {
        return LoadImportPicture(platform::utf::Utf8ToWide(path), pixels);
    }

    test_support::TempFolder folder{"room-loader"};
};

TEST_F(PictureLoader, ReadsPngAndEveryBmpHeaderAlike)
{
    const std::string bmp = Make("default.bmp");
    // ImageMagick's default BMP has the V5 header (124 bytes), which Debian's FreeImage refuses.
    const std::string bytes = test_support::ReadFileBytes(bmp);
    ASSERT_GE(bytes.size(), 18u);
    // Byte 14 is the low byte of the info-header size: 108 is a V4 header and 124 a V5 header.
    ASSERT_GE(static_cast<unsigned char>(bytes[14]), 108) << "not a V4 or V5 header";

    for (const std::string& path : {Make("picture.png", "PNG24:"), Make("bmp3.bmp", "BMP3:"), bmp}) {
        CPixelBuffer pixels;
        ASSERT_EQ(Load(path, pixels), 1) << path;
        ASSERT_EQ(pixels.GetWidth(), 3) << path;
        ASSERT_EQ(pixels.GetHeight(), 2) << path;
        EXPECT_EQ(pixels.At(0, 0), 0xFFFF0000u) << path;
        EXPECT_EQ(pixels.At(0, 1), 0xFF102030u) << path;
        EXPECT_EQ(pixels.At(2, 1), 0xFF102030u) << path;
    }
}

TEST_F(PictureLoader, RefusesWhatIsNoPictureWithAnEmptyBuffer)
{
    const std::string text = folder / "notes.png";
    std::ofstream(text) << "not a picture at all\n";
    for (const std::string& path : {text, folder / "missing.bmp"}) {
        CPixelBuffer pixels;
        // The buffer is allocated first, so the test shows that a failed load empties it.
        ASSERT_EQ(pixels.Allocate(2, 2), 1);
        EXPECT_EQ(Load(path, pixels), 0) << path;
        EXPECT_TRUE(pixels.IsEmpty()) << path;
    }
}

// A V5 BMP whose header claims 9000 x 9000 pixels, over the limit: refused before anything is
// allocated for it (wx would take 243 MB for the pixels before finding the file short).
TEST_F(PictureLoader, RefusesAnOversizedHeaderBeforeAllocating)
{
    std::string bytes = test_support::ReadFileBytes(Make("default.bmp"));
    ASSERT_GE(bytes.size(), 26u);
    // Writes 9000 little-endian into the width field at 18 and the height field at 22.
    for (int field : {18, 22})
        for (int i = 0; i < 4; ++i)
            bytes[field + i] = static_cast<char>(9000 >> (8 * i));
    const std::string huge = folder / "huge.bmp";
    test_support::WriteFileBytes(huge, bytes);

    const int result = test_support::RunInChild([&] {
        const auto peakKilobytes = [] {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            return usage.ru_maxrss;
        };
        const long before = peakKilobytes();
        CPixelBuffer pixels;
        const int loaded = Load(huge, pixels);
        // ru_maxrss is a peak in kilobytes, so growth under 64 * 1024 means that no 64 MB block,
        // let alone the pixels for 9000 x 9000, was allocated by the load.
        return loaded == 0 && pixels.IsEmpty() && peakKilobytes() - before < 64 * 1024;
    });
    EXPECT_EQ(result, 1);
}

} // namespace
