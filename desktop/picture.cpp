#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

#include <FreeImage.h>

#include "desktop/image_file.h"
#include "desktop/picture.h"
#include "platform/file_system.h"
#include "platform/utf_convert.h"

namespace {

// Picture files above this size are not read.
constexpr std::uint64_t kMaxPictureFileBytes = 256ull * 1024 * 1024;

} // namespace

CPicture::~CPicture()
{
    Free();
}

void CPicture::Free()
{
    if (pictureBitmap)
        FreeImage_Unload(pictureBitmap);
    pictureBitmap = nullptr;
    heightPx = fileLength = widthPx = 0;
}

bool CPicture::Load(const std::wstring& path)
{
    Free();
    PrepareImageLibrary();
    // The library reads the file itself: a large picture is not held twice while it decodes.
    // Empty or special files (their size is 0) and files above the cap are not read.
    const std::string native = platform::NativePath(path).string();
    const std::optional<std::uint64_t> size = platform::FileSize(native);
    if (!size || *size == 0 || *size > kMaxPictureFileBytes)
        return false;
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(native.c_str(), 0);
    if (fif == FIF_UNKNOWN)
        fif = FreeImage_GetFIFFromFilename(native.c_str());
    bool acceptable = fif != FIF_UNKNOWN && FreeImage_FIFSupportsReading(fif);
    // Faults inside the library cannot be caught here, so the size is checked from the header
    // first where the format can read it alone.
    if (acceptable && FreeImage_FIFSupportsNoPixels(fif)) {
        FIBITMAP* header = FreeImage_Load(fif, native.c_str(), FIF_LOAD_NOPIXELS);
        const long long pixels =
            header ? static_cast<long long>(FreeImage_GetWidth(header)) * FreeImage_GetHeight(header) : 0;
        if (header)
            FreeImage_Unload(header);
        acceptable = pixels > 0 && pixels <= kMaxPicturePixels;
    }
    if (acceptable)
        pictureBitmap = FreeImage_Load(fif, native.c_str(), 0);
    fileLength = static_cast<int>(*size);
    UpdateSize();
    return pictureBitmap != nullptr;
}

void CPicture::UpdateSize()
{
    widthPx = pictureBitmap ? static_cast<int>(FreeImage_GetWidth(pictureBitmap)) : 0;
    heightPx = pictureBitmap ? static_cast<int>(FreeImage_GetHeight(pictureBitmap)) : 0;
}

bool CPicture::Render(wxDC* dc, const RECT& rect) const
{
    if (!dc || !pictureBitmap || widthPx <= 0 || heightPx <= 0)
        return false;
    const int targetWidth = rect.right - rect.left;
    const int targetHeight = rect.bottom - rect.top;
    if (targetWidth <= 0 || targetHeight <= 0)
        return true;

    const bool transparent = FreeImage_IsTransparent(pictureBitmap) != FALSE;
    FIBITMAP* converted = FreeImage_ConvertTo32Bits(pictureBitmap);
    if (!converted)
        return false;
    wxImage image(widthPx, heightPx, false);
    if (!image.IsOk()) {
        FreeImage_Unload(converted);
        return false;
    }
    if (transparent)
        image.InitAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (int y = 0; y < heightPx; ++y) {
        // The library keeps rows bottom-up.
        const BYTE* row = FreeImage_GetScanLine(converted, heightPx - 1 - y);
        for (int x = 0; x < widthPx; ++x) {
            const BYTE* pixel = row + 4 * x;
            const std::size_t i = static_cast<std::size_t>(y) * widthPx + x;
            rgb[3 * i] = pixel[FI_RGBA_RED];
            rgb[3 * i + 1] = pixel[FI_RGBA_GREEN];
            rgb[3 * i + 2] = pixel[FI_RGBA_BLUE];
            if (alpha)
                alpha[i] = pixel[FI_RGBA_ALPHA];
        }
    }
    FreeImage_Unload(converted);
    if (targetWidth != widthPx || targetHeight != heightPx)
        image.Rescale(targetWidth, targetHeight, wxIMAGE_QUALITY_BILINEAR);
    const wxBitmap bitmap(image);
    if (!bitmap.IsOk())
        return false;
    dc->DrawBitmap(bitmap, rect.left, rect.top, transparent);
    return true;
}
