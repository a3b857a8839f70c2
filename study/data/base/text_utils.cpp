/*
 * Implements the byte-text helpers. The high-bit test asks the platform whether the text is ASCII.
 * The bounded copy writes a terminated C string. The int search is linear. The file read goes
 * through the platform with kMaxTextFileBytes as its cap.
 */
#include "study/data/base/text_utils.h"

#include <algorithm>
#include <cstring>

#include "platform/file_system.h"
#include "platform/text_toolkit.h"

int HasHighBitChar(std::string_view text)
{
    return platform::IsAscii(text) ? 0 : 1;
}

int CopyTextBounded(char* destination, std::size_t size, std::string_view source)
{
    if (!destination || size == 0)
        return 0;
    if (source.size() + 1 <= size) {
        std::memcpy(destination, source.data(), source.size());
        destination[source.size()] = '\0';
        return static_cast<int>(source.size() + 1);
    }
    // Zeroing the whole buffer first makes destination[size - 1] the terminator once size - 1
    // bytes are copied. For example, "abc" into size 3 stores "ab" and a NUL, and returns 0.
    std::memset(destination, 0, size);
    std::memcpy(destination, source.data(), size - 1);
    return 0;
}

int IndexOfInt(const std::vector<int>& values, int value)
{
    const auto found = std::find(values.begin(), values.end(), value);
    return found == values.end() ? -1 : static_cast<int>(found - values.begin());
}

int ReadTextFile(std::string_view path, std::string& text)
{
    auto bytes = platform::ReadWholeFile(path, kMaxTextFileBytes);
    // text is assigned only on success, so a failed read leaves the caller's string untouched.
    if (!bytes)
        return 0;
    text = std::move(*bytes);
    return 1;
}
