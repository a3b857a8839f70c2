// String tables, language files and translated texts.
#include "platform/message_text.h"

#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/text_toolkit.h"

#include <charconv>

namespace platform {
namespace {

// ---------------------------------------------------------------------------------------------
// Language files

constexpr std::uint64_t kMaxLanguageFileBytes = 16 * 1024 * 1024;

// Lines, keys and values of a language file are trimmed of these.
constexpr std::string_view kLineBlanks = " \t\r";

// Accepts only a whole run of decimal digits that fits in 32 bits. "12" gives 12, while "12a"
// stops short and "-1" or "4294967296" make from_chars report an error, so each gives nullopt.
std::optional<std::uint32_t> ParseId(std::string_view s)
{
    std::uint32_t id = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), id);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty())
        return std::nullopt;
    return id;
}

// A value: trimmed; a value in double quotes keeps its spaces; C escapes \n \r \t \\ \" are read.
std::wstring ParseValue(std::string_view raw)
{
    raw = Trim(raw, kLineBlanks);
    // Quotes come off only after trimming and only as a pair, so "\" a \"" keeps both inner spaces
    // while a lone leading quote stays in the text.
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"')
        raw = raw.substr(1, raw.size() - 2);
    std::string bytes;
    bytes.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        // A backslash as the last character has nothing to escape and is kept as is.
        if (c != '\\' || i + 1 == raw.size()) {
            bytes.push_back(c);
            continue;
        }
        const char e = raw[++i];
        switch (e) {
        case 'n': bytes.push_back('\n'); break;
        case 'r': bytes.push_back('\r'); break;
        case 't': bytes.push_back('\t'); break;
        case '\\': bytes.push_back('\\'); break;
        case '"': bytes.push_back('"'); break;
        default: // not an escape: kept as written
            bytes.push_back('\\');
            bytes.push_back(e);
        }
    }
    // Escapes are resolved on the bytes first, then the whole value is converted with code page
    // 65001. The tests show a malformed byte becoming U+FFFD rather than failing the load.
    return BytesToWide(bytes, 65001);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// StringTable

void StringTable::SetBuiltIn(std::map<std::uint32_t, std::wstring> strings)
{
    builtIn_ = std::move(strings);
}

// Parses into local maps and moves them in only at the end, so a missing file leaves the loaded
// language untouched. A file that was read replaces all three maps, so entries of an earlier file
// never survive.
bool StringTable::LoadLanguageFile(std::string_view folder, std::string_view stem)
{
    if (stem.empty())
        return false;
    std::string path(folder);
    // Adds a separator only when the folder lacks one: "dir" and "dir/" both give "dir/stem.lang".
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += '/';
    path.append(stem).append(".lang");
    const std::optional<std::string> content = ReadWholeFile(path, kMaxLanguageFileBytes);
    if (!content)
        return false;

    std::map<std::uint32_t, std::wstring> strings, menus;
    std::map<std::uint64_t, std::wstring> dialogs;
    enum class Section { None, Strings, Menu, Dialog } section = Section::None;
    std::uint32_t dialogId = 0;

    std::string_view text = *content;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // The last line may lack a newline; the CR of a CR LF line is removed by the trim.
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        const std::string_view trimmed = Trim(line, kLineBlanks);
        if (trimmed.empty() || trimmed.front() == '#' || trimmed.front() == ';')
            continue;
        if (trimmed.front() == '[') {
            // Every header first ends the current section, so entries under an unknown or
            // malformed header, such as [other], are skipped until a known header comes.
            section = Section::None;
            if (trimmed.back() != ']')
                continue;
            const std::string_view name = Trim(trimmed.substr(1, trimmed.size() - 2), kLineBlanks);
            if (EqualsNoCase(name, "strings")) {
                section = Section::Strings;
            } else if (EqualsNoCase(name, "menu")) {
                section = Section::Menu;
            } else if (name.size() > 6 && EqualsNoCase(name.substr(0, 6), "dialog") && IsBlank(name[6])) {
                if (const auto id = ParseId(Trim(name.substr(7), kLineBlanks))) {
                    section = Section::Dialog;
                    dialogId = *id;
                }
            }
            continue;
        }
        // Only the first '=' splits, so a value may contain more '=' signs.
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || section == Section::None)
            continue;
        const std::optional<std::uint32_t> id = ParseId(Trim(line.substr(0, eq), kLineBlanks));
        if (!id)
            continue;
        std::wstring value = ParseValue(line.substr(eq + 1));
        switch (section) {
        // A later line with the same id overwrites the earlier one.
        case Section::Strings: strings[*id] = std::move(value); break;
        case Section::Menu: menus[*id] = std::move(value); break;
        // Dialog and control ids are packed into one 64-bit key with the dialog in the high half:
        // dialog 173, control 1 gives 173 * 2^32 + 1, matching DialogText's lookup.
        case Section::Dialog: dialogs[static_cast<std::uint64_t>(dialogId) << 32 | *id] = std::move(value); break;
        case Section::None: break;
        }
    }
    strings_ = std::move(strings);
    menus_ = std::move(menus);
    dialogs_ = std::move(dialogs);
    // The stem is set only on success, and the empty-stem check above keeps it non-empty, which
    // HasLanguage relies on.
    languageStem_ = std::string(stem);
    return true;
}

void StringTable::ClearLanguage()
{
    strings_.clear();
    menus_.clear();
    dialogs_.clear();
    languageStem_.clear();
}

std::wstring StringTable::Get(std::uint32_t id) const
{
    if (auto it = strings_.find(id); it != strings_.end())
        return it->second;
    if (auto it = builtIn_.find(id); it != builtIn_.end())
        return it->second;
    return {};
}

std::optional<std::wstring> StringTable::BuiltIn(std::uint32_t id) const
{
    if (auto it = builtIn_.find(id); it != builtIn_.end())
        return it->second;
    return std::nullopt;
}

std::optional<std::wstring> StringTable::Translated(std::uint32_t id) const
{
    if (auto it = strings_.find(id); it != strings_.end())
        return it->second;
    return std::nullopt;
}

std::optional<std::wstring> StringTable::MenuText(std::uint32_t commandId) const
{
    if (auto it = menus_.find(commandId); it != menus_.end())
        return it->second;
    return std::nullopt;
}

std::optional<std::wstring> StringTable::DialogText(std::uint32_t dialogId, std::uint32_t controlId) const
{
    if (auto it = dialogs_.find(static_cast<std::uint64_t>(dialogId) << 32 | controlId); it != dialogs_.end())
        return it->second;
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Translated texts

std::wstring FormatTranslated(std::wstring_view translated, std::wstring_view builtIn,
                              std::initializer_list<FormatArg> args)
{
    // A translation whose conversions differ from the built-in text's is not formatted, so the
    // arguments go to a text whose conversions take them in the same kinds and order.
    return FormatWide(ConversionsMatch(translated, builtIn) ? translated : builtIn, args);
}

std::wstring FormatMessage(const StringTable& table, std::uint32_t id, std::initializer_list<FormatArg> args)
{
    // An id with no built-in text compares against "", so a translation with conversions is then
    // not used.
    const std::wstring builtIn = table.BuiltIn(id).value_or(std::wstring());
    if (const std::optional<std::wstring> translated = table.Translated(id))
        return FormatTranslated(*translated, builtIn, args);
    // Without a translation the built-in text is formatted, or "" when the id has none.
    return FormatWide(builtIn, args);
}

} // namespace platform
