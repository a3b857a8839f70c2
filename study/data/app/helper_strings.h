#pragma once
// The Helper's string table: the built-in Simplified Chinese texts (resources/helper_strings.inc)
// and the language file of this run ("HelperRes_E" or "HelperRes_TC" in the program folder).
#include <cstdint>
#include <map>
#include <string>

#include "platform/message_text.h"

inline constexpr std::uint32_t kIdsAppTitle = 57344;
inline constexpr std::uint32_t kIdsLanguageAtNextStart = 61323;
// Our own: the language choice could not be written to custom/lang.ini.
inline constexpr std::uint32_t kIdsLanguageNotSaved = 61400;

const std::map<std::uint32_t, std::wstring>& HelperBuiltInStrings();

// The program's one table, holding the built-in texts from its first use on.
platform::StringTable& HelperStrings();
