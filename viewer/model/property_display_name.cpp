/*
 * Gives a property row's name from the global message texts; empty for bad or unnamed rows.
 */
#include "viewer/model/options.h"
#include "viewer/model/property_table.h"

std::wstring GetPropertyDisplayName(int row)
{
    if (row < 0 || row >= kPropertyRows || PropertyTable[static_cast<std::size_t>(row)].nameId == 0)
        return {};
    return Options::Global().messageTexts.Text(PropertyTable[static_cast<std::size_t>(row)].nameId);
}
