#pragma once
// The category search's groups (folders under the data root's "block") and blocks (their *.txt
// id lists, then their *.sql queries), and the display names block\translate.ini gives them.
// Names are data text (GB bytes), as the query record holds them; display names are wide.
#include <map>
#include <string>
#include <string_view>
#include <vector>

class CCategoryNames {
public:
    // Reads "<dataRoot>block\translate.ini": sections "item0", "item1"... up to the first without
    // a "key"; the display name is "English" in the English interface (language 0), else "GB"
    // (shown in BIG5 when `big5`). Entries without a display name are skipped. A missing file
    // leaves both maps empty.
    void Load(const std::string& dataRoot, int language, bool big5);
    void Clear();

    // The display name of a folder or file name: its translation, else the name itself.
    std::wstring DisplayName(std::string_view name) const;
    // The folder or file name a shown text stands for: the translation's name, else the text as
    // a name. One map per direction, so a display name that is also another entry's name still
    // leads back to its own entry.
    std::string NameOf(std::wstring_view display) const;

private:
    std::map<std::string, std::wstring> displayByName;
    std::map<std::wstring, std::string> nameByDisplay;
};

// The group folders under "<dataRoot>block", sorted. Data text.
std::vector<std::string> ListCategoryGroups(const std::string& dataRoot);
// A group's block files: the *.txt lists, then the *.sql queries, each sorted. Data text.
std::vector<std::string> ListCategoryBlocks(const std::string& dataRoot, std::string_view group);
