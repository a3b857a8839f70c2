#pragma once
// String tables by id, and texts with printf-style conversions formatted through their translation.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text_format.h"

namespace platform {

// A program's texts: its built-in language, and a language file that overrides entries.
// A language file is found by its module stem in a folder (for example "ValdrinChs" ->
// "<folder>/ValdrinChs.lang"); besides strings it carries the texts of menus and dialogs by id.
class StringTable {
public:
    void SetBuiltIn(std::map<std::uint32_t, std::wstring> strings);
    // Loads "<folder>/<stem>.lang"; false (and no change) when it is missing or unreadable.
    bool LoadLanguageFile(std::string_view folder, std::string_view stem);
    void ClearLanguage();
    bool HasLanguage() const { return !languageStem_.empty(); }
    const std::string& LanguageStem() const { return languageStem_; }

    // The text of an id: the language file's when it has one, else the built-in one, else empty.
    std::wstring Get(std::uint32_t id) const;
    // The built-in text only (the program's own resources).
    std::optional<std::wstring> BuiltIn(std::uint32_t id) const;
    std::optional<std::wstring> Translated(std::uint32_t id) const;
    // Menu item and dialog control texts of the language file, keyed by their ids.
    std::optional<std::wstring> MenuText(std::uint32_t commandId) const;
    std::optional<std::wstring> DialogText(std::uint32_t dialogId, std::uint32_t controlId) const;

private:
    std::map<std::uint32_t, std::wstring> builtIn_;
    std::map<std::uint32_t, std::wstring> strings_;
    std::map<std::uint32_t, std::wstring> menus_;
    std::map<std::uint64_t, std::wstring> dialogs_;
    std::string languageStem_;
};

// Uses `translated` only when its conversions match `builtIn`'s in kind and order; else `builtIn`.
std::wstring FormatTranslated(std::wstring_view translated, std::wstring_view builtIn,
                              std::initializer_list<FormatArg> args);

// Same, taking both texts from a table by id.
std::wstring FormatMessage(const StringTable& table, std::uint32_t id, std::initializer_list<FormatArg> args);

} // namespace platform
