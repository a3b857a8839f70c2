#pragma once
// Profile (ini) files with the Windows rules: sections and keys case-insensitive, first match wins,
// values trimmed, a missing file or key gives the default, writing keeps every other line in order.
// Text is bytes as stored in the file.
#include <string>
#include <string_view>

namespace platform {

std::string GetIniString(std::string_view path, std::string_view section, std::string_view key,
                         std::string_view defaultValue);
// Leading sign and digits as the Windows call reads them ("-5" -> -5, "12abc" -> 12, "0x1F" -> 31);
// a missing key or an empty value gives the default, a value without digits ("abc") reads as 0.
int GetIniInt(std::string_view path, std::string_view section, std::string_view key, int defaultValue);
// The number in a profile value by the rule above; `text` is the value as read (not empty).
int ParseProfileInt(std::string_view text);
// Creates the file and the section when missing; written atomically.
bool WriteIniString(std::string_view path, std::string_view section, std::string_view key, std::string_view value);

} // namespace platform
