/*
 * Builds the built-in id-to-text map from the included entries on first call.
 */
#include "viewer/model/valdrin_strings.h"

const std::map<std::uint32_t, std::wstring>& ValdrinBuiltInStrings()
{
    static const std::map<std::uint32_t, std::wstring> strings{
#include "resources/valdrin_strings.inc"
    };
    return strings;
}
