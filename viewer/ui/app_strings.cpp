#include "viewer/ui/app_strings.h"

#include "viewer/model/valdrin_strings.h"

platform::StringTable& AppStrings()
{
    static platform::StringTable* table = [] {
        auto* t = new platform::StringTable;
        t->SetBuiltIn(ValdrinBuiltInStrings());
        return t;
    }();
    return *table;
}

std::wstring LoadAppString(std::uint32_t id)
{
    return AppStrings().Get(id);
}
