/*
 * Loads picture files with FreeImage into 32-bit pixel buffers. LoadFreeImagePixels finds the
 * file's format, refuses oversized pictures from their header when the format allows reading it
 * alone, then loads the file and passes it to BitmapToPixels. BitmapToPixels converts any depth to
 * 32 bits and copies the rows top first.
 */
#include "study/room/picture_pixels.h"

#include <bit>
#include <cstring>
#include <memory>

#include <FreeImage.h>

#include "platform/file_system.h"

// A 32-bit FreeImage pixel read as one little-endian word is then 0xAARRGGBB.
static_assert(std::endian::native == std::endian::little);
// FreeImage's byte order B, G, R, A is what makes each little-endian word read as 0xAARRGGBB; a
// build with another order fails to compile.
static_assert(FI_RGBA_BLUE == 0 && FI_RGBA_GREEN == 1 && FI_RGBA_RED == 2 && FI_RGBA_ALPHA == 3);

namespace {

struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using BitmapPtr = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// The bitmap as 32 bits per pixel; `image` itself when it already is.
FIBITMAP* As32Bits(FIBITMAP* image, BitmapPtr& converted)
{
    // Already 32-bit: the image itself is returned and `converted` stays empty, so only the caller
    // owns it.
    if (FreeImage_GetImageType(image) == FIT_BITMAP && FreeImage_GetBPP(image) == 32)
        return image;
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(image);
    if (type != FIT_BITMAP && type != FIT_RGB16 && type != FIT_RGBA16) {
        // 16-bit grey, float and the like: scaled to 8 bits first.
        BitmapPtr standard(FreeImage_ConvertToStandardType(image, TRUE));
        if (!standard)
            return nullptr;
        // The standard-type intermediate is freed at the end of this block; only the 32-bit copy
        // survives in `converted`.
        converted.reset(FreeImage_ConvertTo32Bits(standard.get()));
    } else {
        converted.reset(FreeImage_ConvertTo32Bits(image));
    }
    return converted.get();
}

// Formats whose header can be read alone are checked before their pixels are allocated.
bool SizeAcceptable(FREE_IMAGE_FORMAT fif, const char* nativePath)
{
    if (!FreeImage_FIFSupportsNoPixels(fif))
        return true;
    BitmapPtr header(FreeImage_Load(fif, nativePath, FIF_LOAD_NOPIXELS));
    if (!header)
        return false;
    // One side is cast before multiplying, so two 32-bit sizes cannot wrap; for example 65536 x
    // 65536 is computed in full and then refused.
    const long long pixels =
        static_cast<long long>(FreeImage_GetWidth(header.get())) * FreeImage_GetHeight(header.get());
    // An empty header is refused; the limit is 67,108,864 pixels, so 8192 x 8192 just passes.
    return pixels > 0 && pixels <= kMaxImportPixels;
}

} // namespace

int BitmapToPixels(FIBITMAP* image, CPixelBuffer& buffer)
{
    // The buffer is freed first, so every 0 return leaves it empty.
    buffer.Free();
    if (!image || !FreeImage_HasPixels(image))
        return 0;
    const auto width = static_cast<int>(FreeImage_GetWidth(image));
    const auto height = static_cast<int>(FreeImage_GetHeight(image));
    if (!buffer.Allocate(width, height))
        return 0;
    BitmapPtr converted;
    FIBITMAP* bits = As32Bits(image, converted);
    // The buffer was allocated before the conversion, so a failed conversion frees it again.
    if (!bits) {
        buffer.Free();
        return 0;
    }
    // FreeImage keeps the bottom row first.
    for (int y = 0; y < height; ++y)
        std::memcpy(buffer.Row(y), FreeImage_GetScanLine(bits, height - 1 - y),
                    static_cast<std::size_t>(width) * sizeof(std::uint32_t));
    return 1;
}

int LoadFreeImagePixels(const std::wstring& path, CPixelBuffer& buffer)
{
    buffer.Free();
    const std::string nativePath = platform::NativePath(path).string();
    if (!platform::FileExists(nativePath))
        return 0;
    // The format is taken from the file's content first, and from its name only when the content
    // gives no answer.
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(nativePath.c_str(), 0);
    if (fif == FIF_UNKNOWN)
        fif = FreeImage_GetFIFFromFilename(nativePath.c_str());
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif) || !SizeAcceptable(fif, nativePath.c_str()))
        return 0;
    BitmapPtr bitmap(FreeImage_Load(fif, nativePath.c_str(), 0));
    return bitmap ? BitmapToPixels(bitmap.get(), buffer) : 0;
}

int CGdiPlusSession::Startup()
{
    // A repeated Startup keeps the existing token; the result is 1 in every case.
    if (token == 0)
        token = 1;
    return 1;
}
