/*
 * Gives these Windows names the Windows sizes, field offsets and values. Colours are packed by RGB
 * and taken apart again by GetRValue, GetGValue and GetBValue; ACCEL entries pair the F* flag bits
 * with a VK_ code or a character; WINDOWPLACEMENT nests POINT and RECT. The static_asserts below
 * the records stop the build if padding or a type size would move any field.
 */
#pragma once
// The Windows value types, records and constants that the program keeps by value: colours, shortcut
// entries, virtual-key codes, window placements and fonts as stored in settings, dialog results and
// message-box styles. Layouts and numbers are the Windows ones, since stored settings hold them byte
// for byte. Constants are typed constants, not macros, so they cannot collide with other headers.
#include <cstddef>
#include <cstdint>

// Same types as FreeImage.h gives these names on Linux, so both headers can meet in one file.
typedef std::uint8_t BYTE;
typedef std::uint16_t WORD;
typedef std::uint32_t DWORD;
typedef std::int32_t LONG;
typedef std::uint32_t UINT;
typedef DWORD COLORREF; // 0x00BBGGRR

// Red goes into bits 0-7, green into 8-15 and blue into 16-23, and the top byte stays zero:
// RGB(0x12, 0x34, 0xF6) is 0x00F63412.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    return static_cast<COLORREF>(r) | static_cast<COLORREF>(g) << 8 | static_cast<COLORREF>(b) << 16;
}
// Each Get*Value shifts one channel down and masks it, undoing RGB; whatever is in the top byte is
// ignored.
constexpr BYTE GetRValue(COLORREF c)
{
    return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c)
{
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c)
{
    return static_cast<BYTE>((c >> 16) & 0xFF);
}

// A shortcut-key entry.
struct ACCEL {
    // A padding byte follows this field so that key sits on a 2-byte boundary, which makes the 6
    // bytes asserted below.
    BYTE fVirt; // FVIRTKEY | FSHIFT | FCONTROL | FALT ...
    WORD key;   // virtual-key code (with FVIRTKEY) or character
    WORD cmd;   // command id
};
// Each flag is its own bit, so they can be or-ed together; the result is an int and must be
// narrowed to BYTE to go into fVirt.
inline constexpr int FVIRTKEY = 1;
inline constexpr int FNOINVERT = 2;
inline constexpr int FSHIFT = 4;
inline constexpr int FCONTROL = 8;
inline constexpr int FALT = 16;

// Virtual-key codes. Digits and letters are their own character codes ('0'-'9', 'A'-'Z').
inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_CANCEL = 0x03;
inline constexpr int VK_MBUTTON = 0x04;
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_CLEAR = 0x0C;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12; // Alt
inline constexpr int VK_PAUSE = 0x13;
inline constexpr int VK_CAPITAL = 0x14;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_PRIOR = 0x21; // Page Up
inline constexpr int VK_NEXT = 0x22;  // Page Down
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_SELECT = 0x29;
inline constexpr int VK_PRINT = 0x2A;
inline constexpr int VK_EXECUTE = 0x2B;
inline constexpr int VK_SNAPSHOT = 0x2C;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
inline constexpr int VK_HELP = 0x2F;
inline constexpr int VK_LWIN = 0x5B;
inline constexpr int VK_RWIN = 0x5C;
inline constexpr int VK_APPS = 0x5D;
// VK_NUMPAD0 to VK_NUMPAD9 are consecutive, so VK_NUMPAD0 + n is keypad digit n; VK_F1 to VK_F24
// are consecutive as well, and VK_F1 + 11 is VK_F12.
inline constexpr int VK_NUMPAD0 = 0x60;
inline constexpr int VK_NUMPAD1 = 0x61;
inline constexpr int VK_NUMPAD2 = 0x62;
inline constexpr int VK_NUMPAD3 = 0x63;
inline constexpr int VK_NUMPAD4 = 0x64;
inline constexpr int VK_NUMPAD5 = 0x65;
inline constexpr int VK_NUMPAD6 = 0x66;
inline constexpr int VK_NUMPAD7 = 0x67;
inline constexpr int VK_NUMPAD8 = 0x68;
inline constexpr int VK_NUMPAD9 = 0x69;
inline constexpr int VK_MULTIPLY = 0x6A;
inline constexpr int VK_ADD = 0x6B;
inline constexpr int VK_SEPARATOR = 0x6C;
inline constexpr int VK_SUBTRACT = 0x6D;
inline constexpr int VK_DECIMAL = 0x6E;
inline constexpr int VK_DIVIDE = 0x6F;
inline constexpr int VK_F1 = 0x70;
inline constexpr int VK_F2 = 0x71;
inline constexpr int VK_F3 = 0x72;
inline constexpr int VK_F4 = 0x73;
inline constexpr int VK_F5 = 0x74;
inline constexpr int VK_F6 = 0x75;
inline constexpr int VK_F7 = 0x76;
inline constexpr int VK_F8 = 0x77;
inline constexpr int VK_F9 = 0x78;
inline constexpr int VK_F10 = 0x79;
inline constexpr int VK_F11 = 0x7A;
inline constexpr int VK_F12 = 0x7B;
inline constexpr int VK_F13 = 0x7C;
inline constexpr int VK_F14 = 0x7D;
inline constexpr int VK_F15 = 0x7E;
inline constexpr int VK_F16 = 0x7F;
inline constexpr int VK_F17 = 0x80;
inline constexpr int VK_F18 = 0x81;
inline constexpr int VK_F19 = 0x82;
inline constexpr int VK_F20 = 0x83;
inline constexpr int VK_F21 = 0x84;
inline constexpr int VK_F22 = 0x85;
inline constexpr int VK_F23 = 0x86;
inline constexpr int VK_F24 = 0x87;
inline constexpr int VK_NUMLOCK = 0x90;
inline constexpr int VK_SCROLL = 0x91;
inline constexpr int VK_LSHIFT = 0xA0;
inline constexpr int VK_RSHIFT = 0xA1;
inline constexpr int VK_LCONTROL = 0xA2;
inline constexpr int VK_RCONTROL = 0xA3;
inline constexpr int VK_LMENU = 0xA4;
inline constexpr int VK_RMENU = 0xA5;
inline constexpr int VK_OEM_1 = 0xBA; // ";:" on US keyboards
inline constexpr int VK_OEM_PLUS = 0xBB;
inline constexpr int VK_OEM_COMMA = 0xBC;
inline constexpr int VK_OEM_MINUS = 0xBD;
inline constexpr int VK_OEM_PERIOD = 0xBE;
inline constexpr int VK_OEM_2 = 0xBF; // "/?"
inline constexpr int VK_OEM_3 = 0xC0; // "`~"
inline constexpr int VK_OEM_4 = 0xDB; // "[{"
inline constexpr int VK_OEM_5 = 0xDC; // "\|"
inline constexpr int VK_OEM_6 = 0xDD; // "]}"
inline constexpr int VK_OEM_7 = 0xDE; // "'\""

// Two 4-byte signed coordinates with no padding, the 8 bytes asserted below.
struct POINT {
    LONG x;
    LONG y;
};

// Holds edges, not a size: the width is right - left. Four LONGs make 16 bytes.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

// A window's placement as stored in settings (44 bytes).
struct WINDOWPLACEMENT {
    UINT length;  // sizeof(WINDOWPLACEMENT)
    UINT flags;   // WPF_*
    UINT showCmd; // SW_*
    // Every field is 4 bytes, so there is no padding: the three UINTs take bytes 0-11, the two
    // POINTs 12-27 and rcNormalPosition 28-43, which matches the offset assert.
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};
// WPF_ values are bits for flags, but SW_ values are single states for showCmd, so several names
// share a number: SW_NORMAL and SW_SHOWNORMAL are both 1.
inline constexpr int WPF_SETMINPOSITION = 0x0001;
inline constexpr int WPF_RESTORETOMAXIMIZED = 0x0002;
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

// A font as stored in settings (92 bytes); the face name is UTF-16, NUL-terminated.
inline constexpr int LF_FACESIZE = 32;
struct LOGFONTW {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    // The eight BYTE fields start at offset 20, after five LONGs, and end at 28, so the face name
    // starts at 28 on a 2-byte boundary: 20 + 8 + 32 * 2 = 92 bytes.
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    // This is uint16_t and not wchar_t, so each element is 2 bytes even where wchar_t is wider;
    // the asserted 92 bytes depend on it.
    std::uint16_t lfFaceName[LF_FACESIZE];
};

// If a compiler or platform sized or padded any field differently, the build fails here instead of
// stored settings being read into the wrong fields.
static_assert(sizeof(ACCEL) == 6);
static_assert(sizeof(POINT) == 8 && sizeof(RECT) == 16);
static_assert(sizeof(WINDOWPLACEMENT) == 44);
static_assert(offsetof(WINDOWPLACEMENT, rcNormalPosition) == 28);
static_assert(sizeof(LOGFONTW) == 92);
static_assert(offsetof(LOGFONTW, lfItalic) == 20 && offsetof(LOGFONTW, lfFaceName) == 28);

// Dialog and message-box results.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Message-box styles: buttons, icon and default button, or-ed together.
inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_RETRYCANCEL = 0x00000005;
inline constexpr UINT MB_ICONHAND = 0x00000010;
// Aliases share a value, so a stored style cannot show whether MB_ICONERROR, MB_ICONSTOP or
// MB_ICONHAND was used.
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x00000040;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
// Zero-valued names such as MB_OK, MB_DEFBUTTON1 and MB_APPLMODAL mean that their field's bits are
// clear, so testing them with & always gives zero; compare the masked field instead, as in (style
// & MB_DEFMASK) == MB_DEFBUTTON1.
inline constexpr UINT MB_DEFBUTTON1 = 0x00000000;
inline constexpr UINT MB_DEFBUTTON2 = 0x00000100;
inline constexpr UINT MB_DEFBUTTON3 = 0x00000200;
inline constexpr UINT MB_APPLMODAL = 0x00000000;
inline constexpr UINT MB_SYSTEMMODAL = 0x00001000;
inline constexpr UINT MB_TASKMODAL = 0x00002000;
inline constexpr UINT MB_TYPEMASK = 0x0000000F;
inline constexpr UINT MB_ICONMASK = 0x000000F0;
inline constexpr UINT MB_DEFMASK = 0x00000F00;
