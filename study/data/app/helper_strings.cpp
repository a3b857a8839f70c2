/*
 * Builds the built-in string map from the included resource once, and a table seeded with that map
 * on first use; both are function-local statics.
 */
#include "study/data/app/helper_strings.h"

const std::map<std::uint32_t, std::wstring>& HelperBuiltInStrings()
{
    static const std::map<std::uint32_t, std::wstring> strings{
#include "resources/helper_strings.inc"
    };
    return strings;
}

platform::StringTable& HelperStrings()
{
    static platform::StringTable table = [] {
        platform::StringTable built;
        built.SetBuiltIn(HelperBuiltInStrings());
        return built;
    }();
    return table;
}
