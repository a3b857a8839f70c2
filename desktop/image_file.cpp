/*
 * Loads stone pictures into ImageFile through the image library and keeps the library's last
 * message in one string guarded by a mutex. PrepareImageLibrary installs the message handler once
 * and clears the message. Load calls it first, then finds the format, checks the pixel count from
 * the header and decodes. The held bitmap is replaced only after a decode succeeds. Refresh sets
 * the cached width, height, depth and pixel pointer after every change to the bitmap.
 */
#include "desktop/image_file.h"

#include <mutex>

#include <FreeImage.h>

#include "platform/file_system.h"
#include "platform/utf_convert.h"

namespace {

// Both the handler and LastImageLibraryMessage take this lock before touching lastMessage.
std::mutex messageLock;
std::string lastMessage;

void CollectMessage(FREE_IMAGE_FORMAT, const char* message)
{
    std::lock_guard lock(messageLock);
    lastMessage = message ? message : "";
}

// Faults inside the library cannot be caught here, so the header is checked first where the
// format allows reading it alone.
bool SizeAcceptable(FREE_IMAGE_FORMAT fif, const std::string& nativePath)
{
    // A format that cannot read its header alone skips this check and is left to the full load.
    if (!FreeImage_FIFSupportsNoPixels(fif))
        return true;
    FIBITMAP* header = FreeImage_Load(fif, nativePath.c_str(), FIF_LOAD_NOPIXELS);
    if (!header)
        return false;
    // The width is widened to long long before multiplying: 100000 x 100000 is 10^10, which would
    // not fit in 32 bits. That result is above the 64 Mi cap, and 0 pixels is refused too.
    const long long pixels = static_cast<long long>(FreeImage_GetWidth(header)) * FreeImage_GetHeight(header);
    FreeImage_Unload(header);
    return pixels > 0 && pixels <= kMaxPicturePixels;
}

} // namespace

std::string LastImageLibraryMessage()
{
    std::lock_guard lock(messageLock);
    return lastMessage;
}

void PrepareImageLibrary()
{
    static std::once_flag once;
    // call_once installs the handler a single time however often this is called; the clear below
    // runs on each call, so the message belongs to the current load.
    std::call_once(once, [] { FreeImage_SetOutputMessage(CollectMessage); });
    std::lock_guard lock(messageLock);
    lastMessage.clear();
}

int DetectImageFormat(const std::string& nativePath)
{
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(nativePath.c_str(), 0);
    if (fif == FIF_UNKNOWN)
        fif = FreeImage_GetFIFFromFilename(nativePath.c_str());
    // A format the library recognises but cannot read counts as unknown.
    if (fif != FIF_UNKNOWN && !FreeImage_FIFSupportsReading(fif))
        fif = FIF_UNKNOWN;
    return fif;
}

ImageFile::~ImageFile()
{
    Unload(true);
}

bool ImageFile::Load(const std::wstring& file)
{
    PrepareImageLibrary();
    // Paths reach the library as UTF-8, with "\" read as a separator.
    const std::string nativePath = platform::NativePath(file).string();
    if (!platform::FileExists(nativePath))
        return false;
    const auto fif = static_cast<FREE_IMAGE_FORMAT>(DetectImageFormat(nativePath));
    if (fif == FIF_UNKNOWN || !SizeAcceptable(fif, nativePath))
        return false;
    FIBITMAP* loaded = FreeImage_Load(fif, nativePath.c_str(), 0);
    if (!loaded)
        return false;
    // The old bitmap is freed only after the new one has decoded; every earlier return leaves it,
    // the path and the cached values as they were.
    if (bitmap)
        FreeImage_Unload(bitmap);
    bitmap = loaded;
    path = file;
    Refresh();
    return true;
}

void ImageFile::ConvertTo32Bit()
{
    // A 32-bit bitmap keeps its pointer; the tests check that it stays the same.
    if (!bitmap || bitsPerPixel == 32)
        return;
    FIBITMAP* converted = FreeImage_ConvertTo32Bits(bitmap);
    if (!converted)
        return;
    FreeImage_Unload(bitmap);
    bitmap = converted;
    Refresh();
}

void ImageFile::Refresh()
{
    if (!bitmap) {
        width = height = bitsPerPixel = 0;
        bits = nullptr;
        return;
    }
    width = static_cast<int>(FreeImage_GetWidth(bitmap));
    height = static_cast<int>(FreeImage_GetHeight(bitmap));
    bitsPerPixel = static_cast<int>(FreeImage_GetBPP(bitmap));
    bits = FreeImage_GetBits(bitmap);
}

void ImageFile::Unload(bool clearPath)
{
    if (bitmap)
        FreeImage_Unload(bitmap);
    bitmap = nullptr;
    if (clearPath)
        path.clear();
    Refresh();
}
