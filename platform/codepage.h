#pragma once
// Byte text in a Windows code page <-> wide text.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Bytes in `codePage` to wide text. The whole input is converted (embedded NULs included); callers
// that work on NUL-terminated text cut it first. An invalid byte becomes U+FFFD and one byte is skipped.
std::wstring BytesToWide(std::string_view bytes, int codePage);

// Wide text to bytes in `codePage`. A character the page cannot hold becomes '?'; `usedDefault`
// (when given) tells whether that happened.
std::string WideToBytes(std::wstring_view text, int codePage, bool* usedDefault = nullptr);

// What a conversion to bytes could not keep, summed over the conversions that share it.
struct ConversionLoss {
    std::size_t count = 0;      // characters written as '?'
    std::size_t unreadable = 0; // of them, U+FFFD: bytes that were unreadable already when read
    char32_t first = 0;         // the first of the others; 0 when there is none
};
// The same, adding what became '?' to `loss`.
std::string WideToBytes(std::wstring_view text, int codePage, ConversionLoss& loss);

// Whether the page can be converted at all.
bool IsCodePageSupported(int codePage);

// Pages whose bytes 0x00-0x7F are ASCII and never part of a longer sequence: text made only of
// such bytes reads the same in them, and needs no conversion call.
bool IsAsciiTransparentCodePage(int codePage);

// Double-byte pages (932, 936, 949, 950; also GB18030, 54936, whose four-byte characters are two
// pairs of a lead byte and a digit) and their lead bytes.
bool IsDbcsCodePage(int codePage);
bool IsDbcsLeadByte(int codePage, unsigned char byte);

// The process's "ANSI" and "OEM" code pages and the user's default language id, from the locale:
// zh_CN/zh_SG -> 936/2052, zh_TW/zh_HK/zh_MO -> 950/1028, ja -> 932/1041, ko -> 949/1042,
// otherwise 65001/1033.
int AnsiCodePage();
int OemCodePage();
int UserDefaultLangId();

// Tests pin the locale-derived values; 0 restores the locale's own.
void OverrideSystemLocale(int ansiCodePage, int oemCodePage, int langId);

} // namespace platform
