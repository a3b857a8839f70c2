// Save as picture: the position rendered into a memory bitmap of a chosen width, cropped to the
// used area when asked, with the moves played on taken points listed under it, and written as a
// PNG, JPEG or BMP file.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/image.h>

#include "desktop/image_file.h"
#include "platform/file_system.h"
#include "platform/utf_convert.h"
#include "viewer/layout/board_paint_rules.h"
#include "viewer/model/go_editor.h"
#include "viewer/ui/board_drawer.h"

// After the wx headers: it defines names that wx takes for a Windows build.
#include <FreeImage.h>

namespace {

void FillBackground(wxDC& dc, int left, int top, int right, int bottom, COLORREF colour)
{
    if (right <= left || bottom <= top)
        return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(GetRValue(colour), GetGValue(colour), GetBValue(colour))));
    dc.DrawRectangle(left, top, right - left, bottom - top);
}

// The file's bytes in the format, or nothing when the library cannot write them.
std::optional<std::string> EncodePicture(FIBITMAP* dib, FREE_IMAGE_FORMAT format)
{
    // PNG with flags 256 would be stored uncompressed; JPEG reads 256 as good quality.
    const int flags = format == FIF_PNG ? 0 : (format == FIF_JPEG || format == FIF_BMP) ? 256 : 0;
    FIMEMORY* memory = FreeImage_OpenMemory();
    if (!memory)
        return std::nullopt;
    std::optional<std::string> bytes;
    if (FreeImage_SaveToMemory(format, dib, memory, flags)) {
        BYTE* data = nullptr;
        DWORD size = 0;
        if (FreeImage_AcquireMemory(memory, &data, &size) && data)
            bytes.emplace(reinterpret_cast<const char*>(data), size);
    }
    FreeImage_CloseMemory(memory);
    return bytes;
}

} // namespace

void CBoardDrawer::ComputeCropArea(const RECT& full, RECT& used, RECT& cropRect, bool crop) const
{
    if (!editor)
        return;
    const CropArea area = ::ComputeCropArea(options, *editor, *this, full, crop);
    used = area.used;
    cropRect = area.crop;
}

bool CBoardDrawer::IsPictureFormat(const std::wstring& path)
{
    PrepareImageLibrary();
    const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(platform::utf::WideToUtf8(path).c_str());
    return format == FIF_BMP || format == FIF_JPEG || format == FIF_PNG;
}

bool CBoardDrawer::SaveAsPicture(const std::wstring& path, int width, bool /*showDeadStones*/, bool crop)
{
    // Every picture is refused before anything is allocated when a side would pass the limit.
    if (!editor || width < 1 || width > kMaxPictureSide)
        return false;
    const std::string nativePath = platform::utf::WideToUtf8(path);
    PrepareImageLibrary();
    const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(nativePath.c_str());
    if (!IsPictureFormat(path) || !FreeImage_FIFSupportsWriting(format) || !FreeImage_FIFSupportsExportBPP(format, 24))
        return false;

    picture = true;
    const std::vector<std::uint32_t> savedCells = editor->cells;
    FIBITMAP* dib = nullptr;
    bool result = false;
    do {
        // The figure: numbered stones captured later are shown where they were played; moves on
        // points already taken (and passes) stay in the list.
        std::vector<FigureStone> list;
        editor->CollectRemovedStones(list, FirstNumberedMove(), 100000);
        editor->RestoreRemovedStones(list);

        const int side = width;
        Layout(RECT{0, 0, side, side});
        RECT used{}, keep{};
        ComputeCropArea(RECT{0, 0, side, side}, used, keep, crop);

        long long height = side;
        if (!list.empty()) {
            const long long perRow = std::max<long long>((used.right - used.left + 1) / 2, 1);
            const long long lines = (static_cast<long long>(list.size()) + perRow - 1) / perRow;
            if (Rows() + lines + 1 > kMaxPictureSide)
                break;
            height = PointRect(0, Rows() + static_cast<int>(lines) + 1, true).bottom + 2;
        }
        if (height < 1 || height > kMaxPictureSide)
            break;
        const int h = static_cast<int>(height);

        wxBitmap bitmap(side, h, 24);
        if (!bitmap.IsOk())
            break;
        ++pictureBitmapsMade;
        wxMemoryDC memory(bitmap);
        if (!list.empty())
            FillBackground(memory, 0, 0, side, h, options.backgroundColor);
        Paint(memory);
        if (crop) {
            const COLORREF bg = options.backgroundColor;
            FillBackground(memory, 0, 0, side, keep.top, bg);
            FillBackground(memory, 0, keep.bottom, side, h, bg);
            FillBackground(memory, 0, keep.top, keep.left, keep.bottom, bg);
            FillBackground(memory, keep.right, keep.top, side, keep.bottom, bg);
        }
        memory.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        const int listBottom =
            list.empty() ? 0 : DrawOccupiedMoveList(memory, list, used.left, used.right, used.bottom);
        memory.SelectObject(wxNullBitmap);

        const int left = std::clamp<int>(keep.left, 0, side);
        const int top = std::clamp<int>(keep.top, 0, h);
        const int right = std::clamp<int>(keep.right, left, side);
        const int bottom = std::clamp<int>(std::max<int>(keep.bottom, listBottom), top, h);
        const int pw = right - left;
        const int ph = bottom - top;
        if (pw < 1 || ph < 1)
            break;

        const wxImage image = bitmap.ConvertToImage();
        if (!image.IsOk())
            break;
        dib = FreeImage_Allocate(pw, ph, 24);
        if (!dib)
            break;
        const unsigned char* data = image.GetData();
        for (int y = 0; y < ph; ++y) {
            // The library's first row is the picture's bottom row.
            BYTE* row = FreeImage_GetScanLine(dib, ph - 1 - y);
            const unsigned char* in = data + (static_cast<std::size_t>(top + y) * side + left) * 3;
            for (int x = 0; x < pw; ++x, in += 3) {
                row[3 * x + FI_RGBA_BLUE] = in[2];
                row[3 * x + FI_RGBA_GREEN] = in[1];
                row[3 * x + FI_RGBA_RED] = in[0];
            }
        }
        const std::optional<std::string> bytes = EncodePicture(dib, format);
        result = bytes && platform::WriteFileAtomically(nativePath, *bytes);
    } while (false);

    // The board is again the position being edited, whatever happened.
    editor->cells = savedCells;
    if (dib)
        FreeImage_Unload(dib);
    picture = false;
    return result;
}
