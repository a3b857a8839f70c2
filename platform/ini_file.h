#pragma once
// Profile (ini) files with the Windows rules: sections and keys case-insensitive, first match wins,
// values trimmed, a missing file or key gives the default, writing keeps every other line in order.
// Text is bytes as stored in the file.
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

std::string GetIniString(std::string_view path, std::string_view section, std::string_view key,
                         std::string_view defaultValue);
// Leading sign and digits as the Windows call reads them ("-5" -> -5, "12abc" -> 12, "0x1F" -> 31);
// a missing key or an empty value gives the default, a value without digits ("abc") reads as 0.
int GetIniInt(std::string_view path, std::string_view section, std::string_view key, int defaultValue);
// The number in a profile value by the rule above; `text` is the value as read (not empty).
int ParseProfileInt(std::string_view text);
// A profile file read once for many look-ups, by the rules above (each function above reads the
// file again). Only the first section of a name counts, as above.
class IniFileReader {
public:
    explicit IniFileReader(std::string_view path);
    IniFileReader(const IniFileReader&) = delete;
    IniFileReader& operator=(const IniFileReader&) = delete;

    std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    int GetInt(std::string_view section, std::string_view key, int defaultValue) const;

private:
    using Keys = std::vector<std::pair<std::string_view, std::string_view>>; // into data_, in file order
    std::string data_;
    std::unordered_map<std::string, Keys> sections_; // by the ASCII-lower-cased name
};

// Creates the file and the section when missing; written atomically.
bool WriteIniString(std::string_view path, std::string_view section, std::string_view key, std::string_view value);

} // namespace platform
