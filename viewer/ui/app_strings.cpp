/*
 * Holds the process-wide string table, seeded with the built-in texts on first use, and maps the
 * UI port's text keys to string ids.
 */
#include "viewer/ui/app_strings.h"

#include "viewer/model/valdrin_strings.h"
#include "viewer/ui/command_ids.h"

platform::StringTable& AppStrings()
{
    // Made once on the first call and never deleted, so it stays usable to the very end of the
    // process.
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

std::wstring AppUiPortText(UiPortText which)
{
    switch (which) {
    case UiPortText::Caption: return LoadAppString(IDS_APP_TITLE);
    case UiPortText::DontDisplayAgain: return LoadAppString(IDS_DONT_DISPLAY_AGAIN);
    case UiPortText::DontAskAgain: return LoadAppString(IDS_DONT_ASK_AGAIN);
    case UiPortText::IntegerRange: return LoadAppString(IDS_PARSE_INT_RANGE);
    case UiPortText::NotANumber: return LoadAppString(IDS_PARSE_REAL);
    }
    // Reached only for a value outside the enum, and gives an empty text.
    return {};
}
