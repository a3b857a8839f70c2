#pragma once
// Profile (ini) files with the Windows rules: sections and keys case-insensitive, first match wins,
// values trimmed, a missing file or key gives the default, writing keeps every other line in order.
// Text is bytes as stored in the file.
#include <string>
#include <string_view>

namespace platform {

std::string GetIniString(std::string_view path, std::string_view section, std::string_view key,
                         std::string_view defaultValue);
// Leading sign and digits as the Windows call reads them ("-5" -> -5, "12abc" -> 12, "abc" -> default).
int GetIniInt(std::string_view path, std::string_view section, std::string_view key, int defaultValue);
// Creates the file and the section when missing; written atomically.
bool WriteIniString(std::string_view path, std::string_view section, std::string_view key,
                    std::string_view value);

} // namespace platform
