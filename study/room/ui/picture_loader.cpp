#include "study/room/ui/picture_loader.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include <wx/image.h>
#include <wx/log.h>

#include "platform/file_system.h"
#include "study/room/picture_pixels.h"
#include "study/room/ui/wx_pixels.h"

namespace {

std::uint32_t Little(const unsigned char* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

// wx allocates what a header claims, so the size is checked here first. Only BMP files get this
// far: every other format wx reads, FreeImage reads too.
bool BmpSizeAcceptable(const std::string& nativePath)
{
    unsigned char header[26] = {};
    std::ifstream file(nativePath, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(header), sizeof header) || header[0] != 'B' || header[1] != 'M')
        return false;
    long long width = 0, height = 0;
    const std::uint32_t infoSize = Little(header + 14, 4);
    if (infoSize == 12) { // OS/2 core header: 16-bit sizes
        width = Little(header + 18, 2);
        height = Little(header + 20, 2);
    } else if (infoSize >= 40) {
        width = static_cast<std::int32_t>(Little(header + 18, 4));
        height = std::llabs(static_cast<std::int32_t>(Little(header + 22, 4))); // negative: rows top-down
    }
    return width > 0 && height > 0 && width * height <= kMaxImportPixels;
}

} // namespace

int LoadImportPicture(const std::wstring& path, CPixelBuffer& buffer)
{
    if (LoadFreeImagePixels(path, buffer))
        return 1;
    const std::string nativePath = platform::NativePath(path).string();
    if (!BmpSizeAcceptable(nativePath))
        return 0;
    wxLogNull quiet; // a refused file is reported by the caller, not in a log window
    wxImage image;
    if (!image.LoadFile(wxString::FromUTF8(nativePath), wxBITMAP_TYPE_BMP))
        return 0;
    return BitmapToPixels(image, buffer);
}
