#pragma once
// Small helpers on byte text, int arrays, owning pointer arrays and whole text files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The code page of the Helper's GB text, and the name a record's CA gives it: GB18030, which keeps
// GB2312 and GBK bytes as they are and holds every other character too, so nothing becomes '?'.
inline constexpr int kGbCodePage = 54936;
inline constexpr std::string_view kGbCharset = "GB18030";

// 1 when any byte is 0x80 or above: double-byte text rather than plain English.
int HasHighBitChar(std::string_view text);
// length + 1 when the text and its terminator fit; otherwise the first size - 1 bytes, terminated,
// and 0.
int CopyTextBounded(char* destination, std::size_t size, std::string_view source);
int IndexOfInt(const std::vector<int>& values, int value); // -1 when absent
// 1 with the file's bytes; 0 when it cannot be read (or exceeds kMaxTextFileBytes).
int ReadTextFile(std::string_view path, std::string& text);
inline constexpr std::uint64_t kMaxTextFileBytes = 64u << 20;

// Deletes every element and empties the array.
template <typename T>
void ClearObjectPtrArray(std::vector<T*>& objects)
{
    for (T* object : objects)
        delete object;
    objects.clear();
    objects.shrink_to_fit();
}
