/*
 * Loads and caches the pictures of each board style. Load always releases everything first, then
 * follows the style: style 0 takes the tile from the board data folder and reads its stones lazily
 * per size, or, with no such folder, the program's tile and two stone pixel buffers; style 1 reads
 * the image set's background, brightness-adjusted board and stone pixels. ModuleStone, OwnStone
 * and ResampledStone cache one bitmap per colour slot and size in maps, storing failures as
 * invalid bitmaps so that each is tried once. The references they return stay valid until the next
 * Release or Load clears the maps.
 */
#include "study/room/ui/board_pictures.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/file_system.h"
#include "platform/utf_convert.h"
#include "study/data/app/study_objects.h"
#include "study/data/base/program_paths.h"
#include "study/room/image_resample.h"
#include "study/room/picture_pixels.h"
#include "study/room/ui/wx_pixels.h"

namespace {

// Returned by reference for any absent picture, so it must outlive every caller.
const wxBitmap kNoBitmap;

bool LoadPixels(const std::string& path, CPixelBuffer& pixels)
{
    return LoadFreeImagePixels(platform::utf::Utf8ToWide(path), pixels) != 0;
}

// Reads four bytes little-endian from offset at; the caller must have checked that at + 3 lies
// within bytes.
std::uint32_t Le32(const std::string& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

// FreeImage reads a cut-off BMP without complaint and fills the missing rows; an uncompressed BMP
// must hold every row its header announces.
bool BmpIsWhole(const std::string& path)
{
    // Board pictures are small; a file beyond this is no board picture either.
    const std::optional<std::string> header = platform::ReadWholeFile(path, 64 << 20);
    // The whole file is read, up to 64 MiB. It must hold at least the 14-byte file header and the
    // 40-byte info header and start with "BM"; an unreadable or oversized file also fails.
    if (!header || header->size() < 54 || header->compare(0, 2, "BM") != 0)
        return false;
    const std::uint64_t size = header->size();
    // The BMP compression field at offset 30 is non-zero for compressed files, and for those the
    // size check below would not apply.
    if (Le32(*header, 30) != 0) // compressed: FreeImage checks those itself
        return true;
    // Width lies at offset 18 and height at 22; a negative height marks rows stored top-down, so
    // only its magnitude counts.
    const auto width = static_cast<std::int32_t>(Le32(*header, 18));
    const auto height = static_cast<std::int32_t>(Le32(*header, 22));
    // The bit count is 16-bit little-endian at offset 28.
    const std::uint64_t bits = static_cast<unsigned char>((*header)[28]) | static_cast<unsigned char>((*header)[29])
                                                                               << 8;
    const std::uint64_t w = width < 0 ? 0 : static_cast<std::uint64_t>(width);
    const std::uint64_t h = height < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(height))
                                       : static_cast<std::uint64_t>(height);
    // Rows are padded to four bytes: width 17 at 24 bits gives (408 + 31) / 32 * 4 = 52 bytes, one
    // more than 51.
    const std::uint64_t rowBytes = (w * bits + 31) / 32 * 4;
    // The pixel data begins at the offset stored at 10, and the file must reach the end of the
    // last announced row.
    return size >= Le32(*header, 10) + rowBytes * h;
}

wxBitmap LoadBitmap(const std::string& path)
{
    CPixelBuffer pixels;
    // Any failure gives an invalid bitmap, which callers treat as absent.
    if (!BmpIsWhole(path) || !LoadPixels(path, pixels))
        return wxBitmap();
    return PixelsToBitmap(pixels);
}

int Index(int colour)
{
    // Colour 1 takes slot 0, and every other value shares slot 1.
    return colour == 1 ? 0 : 1;
}

} // namespace

BoardPictureFolders ProgramPictureFolders()
{
    BoardPictureFolders folders;
    folders.boardModule = theBoardModule;
    std::string program;
    std::string root;
    // When the program folder or its parent cannot be found, ownBitmaps and imageSet stay empty,
    // so Load skips them.
    if (GetProgramDir(program) && ParentOfDirPath(program, root)) {
        folders.ownBitmaps = program + "bitmaps/";
        folders.imageSet = root + "BoardTemplate/StoneBase/";
    }
    return folders;
}

void CBoardStylePictures::Release()
{
    folders_ = BoardPictureFolders();
    tile_ = wxBitmap();
    for (int i = 0; i < 2; ++i) {
        ownStonePixels_[i].Free();
        setStones_[i].Free();
    }
    moduleStones_.clear();
    scaledOwnStones_.clear();
    background_ = wxBitmap();
    board_ = wxBitmap();
    resampledStones_.clear();
    resampleCount = 0;
}

void CBoardStylePictures::Load(const BoardSettings& settings, const BoardPictureFolders& folders)
{
    Release();
    if (settings.BoardStyle == 0) {
        folders_.boardModule = folders.boardModule;
        // A non-empty module folder makes ModuleLoaded true; then only the tile is read here, and
        // stones come later through ModuleStone.
        if (ModuleLoaded()) {
            tile_ = LoadBitmap(folders.boardModule + "20002.bmp");
            return;
        }
        if (folders.ownBitmaps.empty())
            return;
        tile_ = LoadBitmap(folders.ownBitmaps + "132.bmp");
        for (int i = 0; i < 2; ++i) {
            const std::string path = folders.ownBitmaps + (i == 0 ? "149.bmp" : "147.bmp");
            // Own stones are checked as whole BMPs before loading; a failed load leaves the buffer
            // empty, which OwnStone reports as absent.
            if (BmpIsWhole(path))
                LoadPixels(path, ownStonePixels_[i]);
        }
    } else if (settings.BoardStyle == 1 && !folders.imageSet.empty()) {
        CPixelBuffer background;
        if (LoadPixels(folders.imageSet + "sb_bgn.jpg", background))
            background_ = PixelsToBitmap(background);
        CPixelBuffer board;
        if (LoadPixels(folders.imageSet + "sb_board.jpg", board)) {
            // The brightness is clamped to -128..128 before adjusting, and a value of 0 leaves the
            // board untouched.
            if (settings.GraphBoardLight != 0)
                AdjustBrightness(board, std::clamp(settings.GraphBoardLight, -128, 128), 100);
            board_ = PixelsToBitmap(board);
        }
        // Image-set stones are kept as pixels, resampled per size only when asked for; styles
        // other than 0 and 1 load nothing.
        LoadPixels(folders.imageSet + "sb_bstone.png", setStones_[0]);
        LoadPixels(folders.imageSet + "sb_wstone.png", setStones_[1]);
    }
}

const wxBitmap& CBoardStylePictures::ModuleStone(int colour, int size)
{
    if (!ModuleLoaded() || size < 10 || size > 59)
        return kNoBitmap;
    const auto key = std::make_pair(Index(colour), size);
    auto found = moduleStones_.find(key);
    if (found == moduleStones_.end()) {
        // For example, a black stone of 17 pixels is read from 20117.bmp and a white one from
        // 20217.bmp.
        const int id = (colour == 1 ? 20100 : 20200) + size;
        wxBitmap stone = LoadBitmap(folders_.boardModule + std::to_string(id) + ".bmp");
        if (stone.IsOk() && (stone.GetWidth() != size || stone.GetHeight() != size))
            stone = wxBitmap(); // not the stone asked for
        // A missing or wrongly sized stone is cached as invalid, so the file is not read again
        // until the next Load.
        found = moduleStones_.emplace(key, stone).first;
    }
    return found->second;
}

const wxBitmap& CBoardStylePictures::OwnStone(int colour, const wxSize& size)
{
    const CPixelBuffer& source = ownStonePixels_[Index(colour)];
    // Only square sizes are served, and the cache is keyed by the colour slot and the width.
    if (source.IsEmpty() || size.x <= 0 || size.y <= 0 || size.x != size.y)
        return kNoBitmap;
    const auto key = std::make_pair(Index(colour), size.x);
    auto found = scaledOwnStones_.find(key);
    if (found == scaledOwnStones_.end()) {
        CPixelBuffer scaled;
        wxBitmap stone;
        if (ResizeNearest(source, size.x, size.y, scaled))
            stone = PixelsToBitmap(scaled);
        found = scaledOwnStones_.emplace(key, stone).first;
    }
    return found->second;
}

const wxBitmap& CBoardStylePictures::ResampledStone(int colour, int size)
{
    const CPixelBuffer& source = setStones_[Index(colour)];
    if (source.IsEmpty() || size < 10 || size > 59)
        return kNoBitmap;
    const auto key = std::make_pair(Index(colour), size);
    auto found = resampledStones_.find(key);
    if (found == resampledStones_.end()) {
        CPixelBuffer scaled;
        wxBitmap stone;
        // Counted before resizing, so a failed resize is also counted once and then cached as
        // invalid.
        ++resampleCount;
        if (ResizeSmooth(source, size, size, scaled))
            stone = PixelsToBitmap(scaled);
        found = resampledStones_.emplace(key, stone).first;
    }
    return found->second;
}
