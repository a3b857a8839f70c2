#pragma once
// String tables by id and the one safe formatter for texts with printf-style conversions.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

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

// One argument of the formatter. Any integer, floating-point value or wide text converts to it; the
// small unsigned types (unsigned, DWORD, WORD...) are taken as signed 64-bit values, which holds them all.
struct FormatArg : std::variant<long long, unsigned long long, double, std::wstring_view> {
    using variant::variant;
    template <std::integral T>
    requires std::is_unsigned_v<T> &&(sizeof(T) < sizeof(long long)) && (!std::is_same_v<T, bool>)FormatArg(T value)
        : variant(static_cast<long long>(value))
    {
    }
};

// Formats `text` from typed arguments (%d %i %u %x %X %c %s %f %e %g %%, with flags, width and
// precision). Never reaches printf with outside text. A conversion without a fitting argument is
// written as it stands.
std::wstring FormatWide(std::wstring_view text, std::initializer_list<FormatArg> args);

// Whether `translated` takes the same arguments as `builtIn`: conversions alike in kind and order.
bool ConversionsMatch(std::wstring_view translated, std::wstring_view builtIn);

// Uses `translated` only when its conversions match `builtIn`'s in kind and order; else `builtIn`.
std::wstring FormatTranslated(std::wstring_view translated, std::wstring_view builtIn,
                              std::initializer_list<FormatArg> args);

// Same, taking both texts from a table by id.
std::wstring FormatMessage(const StringTable& table, std::uint32_t id, std::initializer_list<FormatArg> args);

} // namespace platform
