/*
 * Keeps a two-way map between category folder or file names and their display names, read from
 * block\translate.ini, and lists the category groups and block files under the data root. Names
 * read from disk are UTF-8 and become GB data text unless they are pure ASCII. A lookup that
 * misses falls back to converting the text through the GB code page. Load clears both maps first,
 * so a later Load in another language replaces the earlier one.
 */
#include "study/shell/logic/category_names.h"

#include <algorithm>

#include "platform/codepage.h"
#include "platform/ini_file.h"
#include "platform/text_format.h"
#include "platform/text_toolkit.h"
#include "platform/utf_convert.h"
#include "study/data/base/program_paths.h"
#include "study/data/base/text_utils.h"
#include "study/shell/logic/list_rows.h"

namespace {

// Names on disk are UTF-8; the query record holds them as data text.
std::string DataTextFromPath(const std::string& name)
{
    // ASCII names are the same bytes in UTF-8 and GB, so they pass through unconverted.
    if (platform::IsAscii(name))
        return name;
    return platform::WideToBytes(platform::utf::Utf8ToWide(name), kGbCodePage);
}

std::vector<std::string> DataNames(std::vector<std::string> names)
{
    std::vector<std::string> result;
    for (std::string& name : names) {
        // Directory listings may include "." and "..", which are not categories.
        if (name != "." && name != "..")
            result.push_back(DataTextFromPath(name));
    }
    return result;
}

// Sections are read until the first without a key; the count bounds a damaged file all the same.
constexpr int kMaxItems = 100000;

} // namespace

void CCategoryNames::Clear()
{
    displayByName.clear();
    nameByDisplay.clear();
}

void CCategoryNames::Load(const std::string& dataRoot, int language, bool big5)
{
    Clear();
    const platform::IniFileReader ini(dataRoot + "block\\translate.ini");
    const char* displayKey = language == 0 ? "English" : "GB";
    // The loop stops at the first section without a key, so a missing key in item4 hides item5 and
    // everything after it.
    for (int i = 0; i < kMaxItems; ++i) {
        const std::string section = platform::FormatText<char>("item%d", {i});
        const std::string name = ini.GetString(section, "key", "");
        if (name.empty())
            break;
        const std::string shown = ini.GetString(section, displayKey, "");
        // Entries without a display name in this language go into neither map, so both lookups
        // fall back to the text itself.
        if (shown.empty())
            continue;
        // BIG5 display applies only to the Chinese column; the English column is never converted.
        const std::wstring display = ShowLibraryText(shown, big5 && language != 0);
        displayByName.emplace(name, display);
        // emplace keeps the first entry for a repeated name or display text, so later duplicates
        // are ignored.
        nameByDisplay.emplace(display, name);
    }
}

std::wstring CCategoryNames::DisplayName(std::string_view name) const
{
    if (auto it = displayByName.find(std::string(name)); it != displayByName.end())
        return it->second;
    // Fallback: the name's GB bytes shown as wide text.
    return platform::BytesToWide(name, kGbCodePage);
}

std::string CCategoryNames::NameOf(std::wstring_view display) const
{
    if (auto it = nameByDisplay.find(std::wstring(display)); it != nameByDisplay.end())
        return it->second;
    return platform::WideToBytes(display, kGbCodePage);
}

std::vector<std::string> ListCategoryGroups(const std::string& dataRoot)
{
    std::vector<std::string> names;
    ListSubdirsMatching(dataRoot + "block\\*", names);
    return DataNames(std::move(names));
}

std::vector<std::string> ListCategoryBlocks(const std::string& dataRoot, std::string_view group)
{
    // The group arrives as data text and is turned back into a path name before the folder path is
    // built.
    const std::string folder = dataRoot + "block\\" + PathFromDataText(group, kGbCodePage) + "\\";
    std::vector<std::string> lists;
    std::vector<std::string> queries;
    ListFilesMatching(folder + "*.txt", lists);
    ListFilesMatching(folder + "*.sql", queries);
    // The lists come first and the queries after, each in the order ListFilesMatching gives.
    std::vector<std::string> blocks = DataNames(std::move(lists));
    for (std::string& name : DataNames(std::move(queries)))
        blocks.push_back(std::move(name));
    return blocks;
}
