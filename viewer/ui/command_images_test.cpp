/*
 * Checks the command pictures and the program icon. For each toolbar command, from the theme and
 * drawn, at 16, 24, 32 and 48 pixels, the picture must have the asked size, cover at least a tenth
 * of its square and look different from every other command's picture over a light bar. Spot
 * pixels check that drawn stones and markers come from the board renderers, that a bundle carries
 * the double size, and that the icon bundle holds each size of kApplicationIconSizes. Sheets of
 * all pictures and two icon sizes are saved as PNG into test-out for a look.
 */
#include "viewer/ui/command_images.h"

#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "viewer/layout/main_commands.h"

namespace {

// The toolbar resource's ids without its zero entries. The test below dereferences
// FindCommandPicture for each one left, so each must have a picture.
std::vector<int> ResourceCommands()
{
    std::vector<int> ids;
    for (int id : ToolbarResource())
        if (id != 0)
            ids.push_back(id);
    return ids;
}

// The pixels as the screen shows them over a light bar: colour blended by alpha.
std::string Shown(const wxImage& image)
{
    std::string bytes;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            // A picture without alpha counts as fully opaque.
            const int a = image.HasAlpha() ? image.GetAlpha(x, y) : 255;
            // Each channel is blended over 0xF0. At alpha 0 every colour gives 0xF0, and black at
            // alpha 128 gives (0 + 240 × 127) / 255 = 119. Two pictures that differ only where
            // they are fully clear therefore count as the same.
            for (int v : {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)})
                bytes.push_back(static_cast<char>((v * a + 0xF0 * (255 - a)) / 255));
        }
    }
    return bytes;
}

// Counts pixels more than half opaque, or every pixel when there is no alpha. At 16 pixels the
// test below wants at least 256 / 10 = 25 of them.
int Covered(const wxImage& image)
{
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            n += !image.HasAlpha() || image.GetAlpha(x, y) > 127;
    return n;
}

// Pictures are kept in test-out beside the test binary for a look.
std::filesystem::path TestOut()
{
    const std::filesystem::path folder =
        std::filesystem::path(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath().utf8_string()) /
        "test-out";
    std::filesystem::create_directories(folder);
    // SaveFile needs the PNG handler, and the check keeps repeated calls from adding it again.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    return folder;
}

// A sheet of every picture.
void KeepSheet(const std::map<int, wxImage>& images, int pixels, const std::string& name)
{
    const int columns = 16;
    // Leaves a 4-pixel margin on each side of every picture.
    const int cell = pixels + 8;
    // Rounded up: 20 pictures in 16 columns take (20 + 15) / 16 = 2 rows.
    const int rows = (static_cast<int>(images.size()) + columns - 1) / columns;
    wxImage sheet(columns * cell, rows * cell);
    // The same light grey that Shown blends over, so the sheet looks as the bar would.
    sheet.SetRGB(wxRect(0, 0, sheet.GetWidth(), sheet.GetHeight()), 0xF0, 0xF0, 0xF0);
    int i = 0;
    for (const auto& [id, image] : images) {
        const std::string shown = Shown(image);
        // Placement is row-major. At 16 pixels (cell 24), the picture with i = 17 starts at (28,
        // 28).
        const int x0 = (i % columns) * cell + 4, y0 = (i / columns) * cell + 4;
        // Shown holds three bytes per pixel in row order. Each image was checked to be pixels ×
        // pixels before it got here.
        for (int p = 0; p < pixels * pixels; ++p)
            sheet.SetRGB(x0 + p % pixels, y0 + p / pixels, static_cast<unsigned char>(shown[3 * p]),
                         static_cast<unsigned char>(shown[3 * p + 1]), static_cast<unsigned char>(shown[3 * p + 2]));
        ++i;
    }
    sheet.SaveFile(wxString((TestOut() / name).string()), wxBITMAP_TYPE_PNG);
}

TEST(CommandImages, EveryButtonShowsAPictureOfItsOwnWithAndWithoutTheTheme)
{
    for (bool theme : {true, false}) {
        for (int pixels : {16, 24, 32, 48}) {
            SCOPED_TRACE(testing::Message() << (theme ? "theme " : "drawn ") << pixels);
            // Keyed by the shown pixels, so two commands whose pictures look alike over the bar
            // collide.
            std::map<std::string, int> seen;
            std::map<int, wxImage> images;
            for (int id : ResourceCommands()) {
                const wxImage image = RenderCommandPicture(*FindCommandPicture(id), pixels, theme);
                ASSERT_TRUE(image.IsOk()) << id;
                ASSERT_EQ(image.GetSize(), wxSize(pixels, pixels)) << id;
                // Something to see: at least a tenth of the square.
                EXPECT_GE(Covered(image), pixels * pixels / 10) << id;
                // When the key is already taken, emplace keeps the first entry, and `at` names the
                // command that had the look first.
                const auto [at, fresh] = seen.emplace(Shown(image), id);
                EXPECT_TRUE(fresh) << id << " shows the picture of " << at->second;
                images.emplace(id, image);
            }
            // The name is, for example, theme-24.png or drawn-48.png.
            KeepSheet(images, pixels, std::string(theme ? "theme" : "drawn") + "-" + std::to_string(pixels) + ".png");
        }
    }
}

TEST(CommandImages, StonesAndMarkersComeFromTheBoardRenderers)
{
    // The colour sum and alpha at the middle of a drawn 24-pixel picture.
    const auto centre = [](int id) {
        const wxImage image = RenderCommandPicture(*FindCommandPicture(id), 24, false);
        return std::make_pair(image.GetRed(12, 12) + image.GetGreen(12, 12) + image.GetBlue(12, 12),
                              static_cast<int>(image.GetAlpha(12, 12)));
    };
    const auto [black, blackAlpha] = centre(32830);
    const auto [white, whiteAlpha] = centre(32778);
    EXPECT_EQ(blackAlpha, 255);
    EXPECT_EQ(whiteAlpha, 255);
    // Each channel is under 80 on average for the dark stone and over 200 for the light one.
    EXPECT_LT(black, 3 * 80);
    EXPECT_GT(white, 3 * 200);
    // The shaded stone is lit from the upper left: brighter there than at the lower right.
    const wxImage stone = RenderCommandPicture(*FindCommandPicture(32778), 48, false);
    EXPECT_GT(stone.GetRed(16, 16), stone.GetRed(32, 32));
    // The corners of a stone's square stay clear.
    EXPECT_EQ(stone.GetAlpha(0, 0), 0);

    // Ink where the triangle is, nothing above its apex.
    const wxImage triangle = RenderCommandPicture(*FindCommandPicture(32837), 32, false);
    // Nearly opaque inside the triangle at (16, 20); nothing at row 1 above it.
    EXPECT_GT(triangle.GetAlpha(16, 20), 200);
    EXPECT_EQ(triangle.GetAlpha(16, 1), 0);
}

TEST(CommandImages, BundlesCarryTheDoubleForDenseScreens)
{
    const wxBitmapBundle bundle = CommandImage(32830, 16);
    ASSERT_TRUE(bundle.IsOk());
    // Asked at 16 and at 32, the bundle gives bitmaps of exactly those sizes, and the 24-pixel
    // bundle reports 24 as its default.
    EXPECT_EQ(bundle.GetBitmap(wxSize(16, 16)).GetSize(), wxSize(16, 16));
    EXPECT_EQ(bundle.GetBitmap(wxSize(32, 32)).GetSize(), wxSize(32, 32));
    EXPECT_EQ(CommandImage(32830, 24).GetDefaultSize(), wxSize(24, 24));
    EXPECT_FALSE(CommandImage(57665, 16).IsOk()) << "Exit has no button";
}

TEST(CommandImages, ProgramIconAtEverySize)
{
    const wxIconBundle& icons = ApplicationIcons();
    // One icon per listed size, no more.
    ASSERT_EQ(icons.GetIconCount(), std::size(kApplicationIconSizes));
    std::map<int, wxImage> images;
    for (int size : kApplicationIconSizes) {
        // FALLBACK_NONE makes a missing size come back not ok instead of as a near size.
        const wxIcon icon = icons.GetIcon(wxSize(size, size), wxIconBundle::FALLBACK_NONE);
        ASSERT_TRUE(icon.IsOk()) << size;
        EXPECT_EQ(icon.GetWidth(), size);
        wxBitmap bitmap;
        // Copied to a bitmap so the icon's pixels can be read as an image.
        bitmap.CopyFromIcon(icon);
        images.emplace(size, bitmap.ConvertToImage());
    }
    // A black and a white stone on the board's wood.
    const wxImage& large = images.at(256);
    // Positions are in sixteenths of the 256-pixel icon: (7.5, 7.5) is pixel (120, 120) and (12.5,
    // 12.5) is (200, 200).
    const auto brightness = [&](double x, double y) {
        const int px = static_cast<int>(x * 16), py = static_cast<int>(y * 16);
        return large.GetRed(px, py) + large.GetGreen(px, py) + large.GetBlue(px, py);
    };
    EXPECT_LT(brightness(7.5, 7.5), 3 * 80);
    EXPECT_GT(brightness(12.5, 12.5), 3 * 200);
    EXPECT_EQ(large.GetRed(16, 150), 0xDC) << "wood between the lines";
    for (int size : {48, 256})
        images.at(size).SaveFile(wxString((TestOut() / ("program-icon-" + std::to_string(size) + ".png")).string()),
                                 wxBITMAP_TYPE_PNG);
}

} // namespace
