#pragma once
// Valdrin's own (English) string table, compiled in from resources/valdrin_strings.inc.
#include <cstdint>
#include <map>
#include <string>

const std::map<std::uint32_t, std::wstring>& ValdrinBuiltInStrings();
