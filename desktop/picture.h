#pragma once
// The board picture: a whole picture file decoded by the image library, drawn stretched into a
// rectangle.
#include <string>

#include "platform/win32_types.h"

struct FIBITMAP;
class wxDC;

class CPicture {
public:
    CPicture() = default;
    virtual ~CPicture();
    CPicture(const CPicture&) = delete;
    CPicture& operator=(const CPicture&) = delete;

    // Releases the picture; every member becomes 0.
    void Free();
    // Reads the file and decodes it, the type taken from the content (the extension when the
    // content says nothing). True only when a picture is held afterwards.
    bool Load(const std::wstring& path);
    // Sizes from the held picture (0 without one).
    void UpdateSize();
    // The whole picture stretched into `rect`, top row at the top; false without picture or dc.
    bool Render(wxDC* dc, const RECT& rect) const;

    FIBITMAP* pictureBitmap = nullptr; // owned; null when empty
    int heightPx = 0;
    int fileLength = 0; // bytes of the file last loaded; 0 when it could not be read
    int widthPx = 0;
};
