/*
 * Keeps a registry-like tree of keys and values in memory and persists it as a .reg text file. The
 * constructor loads the file: Load decodes it, parses it line by line into Node trees under the
 * two hives, and notes whether it was damaged or unreadable. Every public call takes the recursive
 * mutex. Each change goes through Changed, which writes at once, waits for the outermost Batch to
 * end, or hands one deferred write to the installed scheduler. Write serializes the whole tree
 * with WriteKey and WriteValue, after first saving a damaged original beside it. AppProfile maps
 * section and entry names onto values under HKEY_CURRENT_USER\Software plus a company and an
 * application key.
 */
#include "platform/settings_store.h"

#include "platform/file_system.h"
#include "platform/ini_file.h"
#include "platform/text_toolkit.h"
#include "platform/utf_convert.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <pwd.h>
#include <unistd.h>
#include <unordered_map>

namespace platform {
namespace {

// Load accepts this line, or REGEDIT4, only as the first line that is neither blank nor a comment.
// Any other content without it marks the file damaged.
constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
// This cap is passed to ReadWholeFile. When that read yields nothing, the store is marked
// unreadable and is never overwritten.
constexpr std::uint64_t kMaxStoreBytes = 64ull << 20;
// The registry's own limits: they also keep a damaged file from building absurd trees.
constexpr std::size_t kMaxDepth = 512;
// SplitKeyPath rejects a path with a longer component.
constexpr std::size_t kMaxKeyNameLength = 255;
// ValidValueName checks this limit, both for SetValue and for the names read from a file.
constexpr std::size_t kMaxValueNameLength = 16383;
// WriteHexValue breaks a hex line so that it stays within this width, the continuation backslash
// included.
constexpr std::size_t kHexLineWidth = 79;

// Clear creates exactly these hives. SplitKeyPath rejects any other first component and rewrites a
// matching one to this spelling.
const wchar_t* const kRoots[] = {L"HKEY_CURRENT_USER", L"HKEY_LOCAL_MACHINE"};

// Each character maps to an uppercase counterpart by a fixed offset. For example, 0xE9 becomes
// 0xC9 and 0x451 becomes 0x401. 0xF7 and 0x3C2 are left unchanged.
wchar_t FoldChar(wchar_t c)
{
    // Names compare without case as the registry does: ASCII, Latin-1, Greek and Cyrillic letters.
    if (c >= L'a' && c <= L'z')
        return static_cast<wchar_t>(c - 32);
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) || (c >= 0x430 && c <= 0x44F))
        return static_cast<wchar_t>(c - 32);
    if (c >= 0x450 && c <= 0x45F)
        return static_cast<wchar_t>(c - 80);
    return c;
}

// Gives the key that maps use for case-blind lookup of key and value names.
std::wstring Fold(std::wstring_view s)
{
    std::wstring out(s);
    for (auto& c : out)
        c = FoldChar(c);
    return out;
}

// Lengths must match, because folding maps one character to one character.
bool SameName(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldChar(a[i]) != FoldChar(b[i]))
            return false;
    return true;
}

// Counts characters below 0x20 and DEL, which a line of the text form cannot hold.
bool HasControlChar(std::wstring_view s)
{
    return std::any_of(s.begin(), s.end(), [](wchar_t c) { return c < 0x20 || c == 0x7F; });
}

// One key: its subkeys and its values, with case-blind lookup for both.
struct Node {
    std::wstring name;                                        // as created
    std::map<std::wstring, std::unique_ptr<Node>> children;   // by folded name, so enumeration is sorted
    std::vector<std::pair<std::wstring, RegValue>> values;    // in creation order
    std::unordered_map<std::wstring, std::size_t> valueIndex; // folded name -> place in `values`

    // The pointer points into `values`, so a later PutValue that appends, or any EraseValue, can
    // invalidate it.
    RegValue* FindValue(std::wstring_view valueName)
    {
        auto it = valueIndex.find(Fold(valueName));
        return it == valueIndex.end() ? nullptr : &values[it->second].second;
    }
    // Replaces the value of that name, or adds it at the end.
    void PutValue(std::wstring_view valueName, RegValue value)
    {
        // The index is recorded only for a new name. A repeated name keeps its first spelling and
        // place: putting "Foo" and then "FOO" leaves one entry named "Foo" holding the second
        // value.
        auto [it, added] = valueIndex.try_emplace(Fold(valueName), values.size());
        if (added)
            values.emplace_back(std::wstring(valueName), std::move(value));
        else
            values[it->second].second = std::move(value);
    }
    // Erasing shifts the later entries down, so every index past the erased place drops by one.
    // With a, b, c at 0, 1, 2, erasing b moves c from 2 to 1.
    bool EraseValue(std::wstring_view valueName)
    {
        auto it = valueIndex.find(Fold(valueName));
        if (it == valueIndex.end())
            return false;
        const std::size_t place = it->second;
        valueIndex.erase(it);
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(place));
        for (auto& [folded, at] : valueIndex) {
            if (at > place)
                --at;
        }
        return true;
    }
};

// "HKEY_CURRENT_USER\Software\X" -> {"HKEY_CURRENT_USER", "Software", "X"}; nothing when it is no
// valid path. Empty components (doubled or trailing "\") are dropped.
std::optional<std::vector<std::wstring>> SplitKeyPath(std::wstring_view path)
{
    // The parts include the hive, so "HKEY_CURRENT_USER\A" gives two parts.
    std::vector<std::wstring> parts;
    for (const std::wstring_view part : SplitTokenViews(path, L"\\")) {
        if (part.size() > kMaxKeyNameLength || HasControlChar(part))
            return std::nullopt;
        parts.emplace_back(part);
    }
    // The hive plus at most kMaxDepth keys below it is accepted.
    if (parts.empty() || parts.size() > kMaxDepth + 1)
        return std::nullopt;
    // The hive's spelling is normalized so that "hkey_current_user\X" reaches the same node and is
    // written back canonically.
    bool rootKnown = false;
    for (const wchar_t* root : kRoots) {
        if (SameName(parts[0], root)) {
            parts[0] = root;
            rootKnown = true;
        }
    }
    if (!rootKnown)
        return std::nullopt;
    return parts;
}

// An empty name is allowed; it is the default value, written as "@". CR, LF and NUL would break
// the line form.
bool ValidValueName(std::wstring_view name)
{
    return name.size() <= kMaxValueNameLength &&
           name.find_first_of(std::wstring_view(L"\r\n\0", 3)) == std::wstring_view::npos;
}

// Each pair of bytes becomes one UTF-16 unit, low byte first. A trailing odd byte is ignored.
std::u16string UnitsOf(const std::vector<std::uint8_t>& data)
{
    std::u16string units(data.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    return units;
}

// The inverse of UnitsOf: each unit becomes two bytes, low byte first.
void AppendUnitsLe(std::vector<std::uint8_t>& data, std::u16string_view units)
{
    for (char16_t u : units) {
        data.push_back(static_cast<std::uint8_t>(u & 0xFF));
        data.push_back(static_cast<std::uint8_t>(u >> 8));
    }
}

// ---- writing the text form ----

std::string Quoted(std::wstring_view text)
{
    // Only backslash and double quote are escaped, which is exactly what ReadQuoted undoes.
    std::string out = "\"";
    for (char c : utf::WideToUtf8(text)) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// A string value goes out as a plain quoted string only when reading that back gives the same bytes:
// one terminating NUL and nothing a line of text cannot hold.
bool PlainStringForm(const RegValue& value, std::wstring& text)
{
    // Needs whole UTF-16 units plus at least the terminator. An odd length or any other kind falls
    // through to the hex form in WriteValue.
    if (value.kind != RegKind::String || value.data.size() < 2 || value.data.size() % 2 != 0)
        return false;
    std::u16string units = UnitsOf(value.data);
    // "ab" is stored as 61 00 62 00 00 00; after the check, the units are a and b.
    if (units.back() != u'\0')
        return false;
    units.pop_back();
    // Control characters and unpaired surrogates would not survive the round trip through UTF-8
    // text, so such a string is written as hex.
    for (std::size_t i = 0; i < units.size(); ++i) {
        char16_t u = units[i];
        if (u < 0x20 || u == 0x7F)
            return false;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)
                return false;
            ++i;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return false;
        }
    }
    text = utf::Utf16ToWide(units);
    return true;
}

char HexDigit(unsigned v)
{
    // Only the low four bits are used; callers shift the nibble they want into place.
    return "0123456789abcdef"[v & 0xF];
}

// Pieces are "ab," for every byte but the last. Empty data writes the prefix alone, and
// ReadHexBytes reads that back as zero bytes.
void WriteHexValue(std::string& out, std::string line, const std::vector<std::uint8_t>& data)
{
    for (std::size_t i = 0; i < data.size(); ++i) {
        std::string piece{HexDigit(data[i] >> 4), HexDigit(data[i])};
        if (i + 1 < data.size())
            piece += ',';
        // The +1 reserves room for the continuation backslash. A break is made only after a comma,
        // so the "hex:" prefix always keeps at least one byte on its line.
        if (line.size() + piece.size() + 1 > kHexLineWidth && line.back() == ',') {
            out += line + "\\\n";
            line = "  ";
        }
        line += piece;
    }
    out += line + "\n";
}

void WriteValue(std::string& out, const std::wstring& name, const RegValue& value)
{
    // The empty name is the default value and is written as "@".
    std::string line = name.empty() ? std::string("@") : Quoted(name);
    line += '=';
    std::wstring text;
    if (PlainStringForm(value, text)) {
        out += line + Quoted(text) + "\n";
        return;
    }
    // This form is used only with exactly four bytes. They are printed most significant first:
    // bytes 78 56 34 12 give dword:12345678.
    if (value.kind == RegKind::Dword && value.data.size() == 4) {
        std::uint32_t v = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                          (static_cast<std::uint32_t>(value.data[3]) << 24);
        line += "dword:";
        for (int shift = 28; shift >= 0; shift -= 4)
            line += HexDigit(v >> shift);
        out += line + "\n";
        return;
    }
    // Any other kind is written as hex(k): with k in lowercase hex and no leading zeros; kind 11
    // gives hex(b):.
    if (value.kind == RegKind::Binary) {
        line += "hex:";
    } else {
        line += "hex(";
        auto kind = static_cast<std::uint32_t>(value.kind);
        std::string digits;
        do {
            digits.insert(digits.begin(), HexDigit(kind));
            kind >>= 4;
        } while (kind);
        line += digits + "):";
    }
    WriteHexValue(out, std::move(line), value.data);
}

// A hive's header is written only when it has values. Every other key gets a header even when
// empty, so empty keys survive a reload. Subkeys come out in folded-name order.
void WriteKey(std::string& out, const Node& node, const std::wstring& path, bool isRoot)
{
    if (!isRoot || !node.values.empty()) {
        out += "[" + utf::WideToUtf8(path) + "]\n";
        for (const auto& [name, value] : node.values)
            WriteValue(out, name, value);
        out += "\n";
    }
    for (const auto& [folded, child] : node.children)
        WriteKey(out, *child, path + L"\\" + child->name, false);
}

// ---- reading the text form ----

// Lines and items of the text form are trimmed of these.
constexpr std::wstring_view kLineBlanks = L" \t\r";

// Compares the prefix case-blind, with the same folding as key names.
bool StartsWithNoCase(std::wstring_view s, std::wstring_view prefix)
{
    return s.size() >= prefix.size() && SameName(s.substr(0, prefix.size()), prefix);
}

// A quoted text at the start of `s` (escapes \\ and \"); `s` is left after the closing quote.
std::optional<std::wstring> ReadQuoted(std::wstring_view& s)
{
    // On failure, `s` is left untouched. A backslash before any other character is kept literally.
    if (s.empty() || s.front() != L'"')
        return std::nullopt;
    std::wstring text;
    for (std::size_t i = 1; i < s.size(); ++i) {
        wchar_t c = s[i];
        if (c == L'\\' && i + 1 < s.size() && (s[i + 1] == L'\\' || s[i + 1] == L'"')) {
            text += s[++i];
        } else if (c == L'"') {
            s.remove_prefix(i + 1);
            return text;
        } else {
            text += c;
        }
    }
    return std::nullopt;
}

// Gives -1 for any character that is not a hex digit, and callers reject the item on that.
int HexValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// "01,ab,ff" (two digits a byte, blanks allowed around them); nothing when malformed.
std::optional<std::vector<std::uint8_t>> ReadHexBytes(std::wstring_view s)
{
    // Blank input gives zero bytes. Each item must be exactly two digits: "01, ab" gives 01 ab,
    // while "1,ab" or a trailing comma fails.
    std::vector<std::uint8_t> data;
    s = Trim(s, kLineBlanks);
    if (s.empty())
        return data;
    while (true) {
        auto comma = s.find(L',');
        std::wstring_view item = Trim(s.substr(0, comma), kLineBlanks);
        if (item.size() != 2)
            return std::nullopt;
        int hi = HexValue(item[0]), lo = HexValue(item[1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        data.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
        if (comma == std::wstring_view::npos)
            return data;
        s.remove_prefix(comma + 1);
    }
}

// A value line parsed into its name and value.
struct ParsedValue {
    std::wstring name;
    RegValue value;
};

// One value line; nothing when it is malformed or a deletion mark.
std::optional<ParsedValue> ParseValueLine(std::wstring_view line)
{
    // The name comes first ("@" or quoted), then "=", then one of three forms. A deletion mark "-"
    // matches none of them, and Load tells it apart from damage.
    ParsedValue parsed;
    if (!line.empty() && line.front() == L'@') {
        line.remove_prefix(1);
    } else {
        auto name = ReadQuoted(line);
        if (!name || !ValidValueName(*name))
            return std::nullopt;
        parsed.name = std::move(*name);
    }
    line = Trim(line, kLineBlanks);
    if (line.empty() || line.front() != L'=')
        return std::nullopt;
    line = Trim(line.substr(1), kLineBlanks);

    // Only blanks may follow the closing quote.
    if (!line.empty() && line.front() == L'"') {
        auto text = ReadQuoted(line);
        if (!text || !Trim(line, kLineBlanks).empty())
            return std::nullopt;
        parsed.value = RegValue::FromString(*text);
        return parsed;
    }
    // The prefix is case-blind and exactly eight digits must follow, so "dword:1" is rejected. The
    // line was trimmed before, so trailing blanks don't count.
    if (StartsWithNoCase(line, L"dword:")) {
        line.remove_prefix(6);
        if (line.size() != 8)
            return std::nullopt;
        std::uint32_t v = 0;
        for (wchar_t c : line) {
            int d = HexValue(c);
            if (d < 0)
                return std::nullopt;
            v = v * 16 + static_cast<std::uint32_t>(d);
        }
        parsed.value = RegValue::FromDword(v);
        return parsed;
    }
    // Without parentheses, the kind is Binary.
    if (StartsWithNoCase(line, L"hex")) {
        line.remove_prefix(3);
        std::uint32_t kind = static_cast<std::uint32_t>(RegKind::Binary);
        if (!line.empty() && line.front() == L'(') {
            auto close = line.find(L')');
            // The ")" must be at index 2 to 9, so one to eight digits stand inside and the kind
            // fits 32 bits: "hex(7):" gives kind 7.
            if (close == std::wstring_view::npos || close < 2 || close > 9)
                return std::nullopt;
            kind = 0;
            for (wchar_t c : line.substr(1, close - 1)) {
                int d = HexValue(c);
                if (d < 0)
                    return std::nullopt;
                kind = kind * 16 + static_cast<std::uint32_t>(d);
            }
            line.remove_prefix(close + 1);
        }
        if (line.empty() || line.front() != L':')
            return std::nullopt;
        auto bytes = ReadHexBytes(line.substr(1));
        if (!bytes)
            return std::nullopt;
        // Any 32-bit kind number is kept as read, so a rewrite writes the same hex(k) back.
        parsed.value.kind = static_cast<RegKind>(kind);
        parsed.value.data = std::move(*bytes);
        return parsed;
    }
    return std::nullopt;
}

// The file's text; `exact` is false when decoding had to replace something (bytes that are not
// UTF-8, a lone surrogate, an odd last byte), so a rewrite would not give the same text back.
std::wstring DecodeFile(const std::string& bytes, bool& exact)
{
    // UTF-16LE with a byte-order mark. A trailing odd byte is dropped, and the re-encoding check
    // catches units that decoding had to replace.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::u16string units((bytes.size() - 2) / 2, u'\0');
        for (std::size_t i = 0; i < units.size(); ++i)
            units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 + 2 * i]) |
                                             (static_cast<unsigned char>(bytes[3 + 2 * i]) << 8));
        std::wstring text = utf::Utf16ToWide(units);
        exact = bytes.size() % 2 == 0 && utf::WideToUtf16(text) == units;
        return text;
    }
    std::string_view view = bytes;
    // A UTF-8 byte-order mark is skipped before the comparison, so its presence alone doesn't make
    // the file inexact.
    if (view.substr(0, 3) == "\xEF\xBB\xBF")
        view.remove_prefix(3);
    std::wstring text = utf::Utf8ToWide(view);
    exact = utf::WideToUtf8(text) == view;
    return text;
}

// Uses XDG_CONFIG_HOME only when it is absolute. Otherwise it uses HOME/.config, then the home
// directory from the user's passwd entry, then "./.config". With HOME=/home/u, that gives
// /home/u/.config followed by the fixed file name.
std::string DefaultStorePath()
{
    std::string base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        std::string homeDir = (home && *home) ? home : std::string();
        if (homeDir.empty()) {
            if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
                homeDir = pw->pw_dir;
        }
        base = (homeDir.empty() ? std::string(".") : homeDir) + "/.config";
    }
    return base + "/brisvane/registry.reg";
}

// Stores the lowest byte first: 0x12345678 with four bytes gives 78 56 34 12.
RegValue LittleEndianValue(RegKind kind, std::uint64_t v, int bytes)
{
    RegValue r;
    r.kind = kind;
    for (int i = 0; i < bytes; ++i)
        r.data.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return r;
}

} // namespace

// ---- RegValue ----

RegValue RegValue::FromDword(std::uint32_t v)
{
    return LittleEndianValue(RegKind::Dword, v, 4);
}

RegValue RegValue::FromQword(std::uint64_t v)
{
    return LittleEndianValue(RegKind::Qword, v, 8);
}

// Adds a two-byte NUL terminator, which is the shape PlainStringForm needs to write the value as a
// plain string.
RegValue RegValue::FromString(std::wstring_view s)
{
    RegValue r;
    r.kind = RegKind::String;
    AppendUnitsLe(r.data, utf::WideToUtf16(s));
    r.data.push_back(0);
    r.data.push_back(0);
    return r;
}

RegValue RegValue::FromBinary(const void* bytes, std::size_t size)
{
    RegValue r;
    r.kind = RegKind::Binary;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    r.data.assign(p, p + size);
    return r;
}

// Stops at the first NUL unit and tolerates a missing terminator. An odd last byte is ignored.
std::wstring RegValue::AsString() const
{
    std::u16string units = UnitsOf(data);
    auto nul = units.find(u'\0');
    if (nul != std::u16string::npos)
        units.resize(nul);
    return utf::Utf16ToWide(units);
}

// ---- SettingsStore ----

struct SettingsStore::Impl : std::enable_shared_from_this<Impl> {
    // The scheduler is called while this is held, so a scheduler that runs the task at once can
    // lock it again on the same thread.
    std::recursive_mutex mutex;
    std::string path;
    // Set only for User(); Reload then works out the path again from the environment.
    bool fromEnvironment = false;
    Node root; // its children are the two hives
    // The number of live Batch objects. Writes wait until it is back to zero.
    int batchDepth = 0;
    bool dirty = false;
    WriteScheduler scheduler; // none: every change is written at once
    // At most one scheduled task is pending, and that one write covers every change made until it
    // runs.
    bool writeScheduled = false;
    // The bytes of a file that did not load cleanly, kept aside before the first rewrite.
    std::optional<std::string> damagedOriginal;
    // A file that exists but could not be read is never overwritten from an empty store.
    bool unreadable = false;

    // Rebuilds both hives, so a path naming only a hive is always found.
    void Clear()
    {
        root.children.clear();
        root.values.clear();
        root.valueIndex.clear();
        for (const wchar_t* name : kRoots) {
            auto node = std::make_unique<Node>();
            node->name = name;
            root.children.emplace(Fold(name), std::move(node));
        }
    }

    // Walks the path case-blind. It gives null for an invalid path or a missing key.
    Node* Find(std::wstring_view keyPath)
    {
        auto parts = SplitKeyPath(keyPath);
        if (!parts)
            return nullptr;
        Node* node = &root;
        for (const auto& part : *parts) {
            auto it = node->children.find(Fold(part));
            if (it == node->children.end())
                return nullptr;
            node = it->second.get();
        }
        return node;
    }

    // Missing keys are created along the way, and `created` is set only when one was. Each hive's
    // slot already exists from Clear.
    Node* Create(std::wstring_view keyPath, bool* created = nullptr)
    {
        auto parts = SplitKeyPath(keyPath);
        if (!parts)
            return nullptr;
        Node* node = &root;
        for (const auto& part : *parts) {
            auto& slot = node->children[Fold(part)];
            if (!slot) {
                slot = std::make_unique<Node>();
                slot->name = part;
                if (created)
                    *created = true;
            }
            node = slot.get();
        }
        return node;
    }

    // State is reset first. A missing file simply gives an empty store, which is neither damaged
    // nor unreadable.
    void Load()
    {
        Clear();
        damagedOriginal.reset();
        unreadable = false;
        dirty = false;
        if (!FileExists(path))
            return;
        auto bytes = ReadWholeFile(path, kMaxStoreBytes);
        if (!bytes) {
            unreadable = true;
            return;
        }
        bool exact = true;
        std::wstring text = DecodeFile(*bytes, exact);
        bool damaged = !exact;
        std::wstring_view rest = text;
        Node* current = nullptr;
        bool sawHeader = false;
        bool first = true;
        while (!rest.empty()) {
            auto nl = rest.find(L'\n');
            std::wstring line(Trim(rest.substr(0, nl), kLineBlanks));
            rest = nl == std::wstring_view::npos ? std::wstring_view() : rest.substr(nl + 1);
            // Hex data continues over lines that end in "\".
            auto eq = line.find(L'=');
            bool hexValue = eq != std::wstring::npos &&
                            StartsWithNoCase(Trim(std::wstring_view(line).substr(eq + 1), kLineBlanks), L"hex");
            while (hexValue && !line.empty() && line.back() == L'\\') {
                line.pop_back();
                // A continuation backslash on the last line is dropped and the line is kept.
                if (rest.empty())
                    break;
                nl = rest.find(L'\n');
                line += Trim(rest.substr(0, nl), kLineBlanks);
                rest = nl == std::wstring_view::npos ? std::wstring_view() : rest.substr(nl + 1);
            }

            // Blank lines and lines starting with ";" are comments.
            if (line.empty() || line.front() == L';')
                continue;
            if (first) {
                first = false;
                if (line == utf::Utf8ToWide(kHeader) || line == L"REGEDIT4") {
                    sawHeader = true;
                    continue;
                }
            }
            if (line.front() == L'[') {
                current = nullptr;
                // A "[-key]" deletion section is skipped without counting as damage. Values after
                // it find no current key and do count as damage.
                if (line.back() != L']' || line.size() < 3 || line[1] == L'-') {
                    damaged = damaged || line[1] != L'-';
                    continue;
                }
                // Create also validates the path. An invalid one marks damage, and the values
                // below it are dropped.
                current = Create(std::wstring_view(line).substr(1, line.size() - 2));
                if (!current)
                    damaged = true;
                continue;
            }
            auto parsed = ParseValueLine(line);
            if (!parsed || !current) {
                // A deletion mark ("name"=-) is no damage; anything else that does not parse is.
                if (!(eq != std::wstring::npos && Trim(std::wstring_view(line).substr(eq + 1), kLineBlanks) == L"-"))
                    damaged = true;
                continue;
            }
            // A repeated value name replaces the earlier value in place.
            current->PutValue(parsed->name, std::move(parsed->value));
        }
        // A file with content but no header counts as damaged. One with only blanks and comments
        // does not.
        if (!sawHeader && !first)
            damaged = true;
        // The raw bytes are kept so the first Write saves them aside before replacing the file.
        if (damaged)
            damagedOriginal = std::move(*bytes);
    }

    bool Write()
    {
        // The file exists but could not be read, so it is never replaced by the contents of this
        // empty store.
        if (unreadable)
            return false;
        // The whole tree is serialized on each write, hives in folded-name order.
        std::string out(kHeader);
        out += "\n\n";
        for (const auto& [folded, hive] : root.children)
            WriteKey(out, *hive, hive->name, true);
        auto slash = path.find_last_of("/\\");
        if (slash != std::string::npos)
            CreateFolders(path.substr(0, slash));
        // If saving the damaged copy fails, the main file is left unchanged and the copy is tried
        // again next time.
        if (damagedOriginal) {
            if (!WriteFileAtomically(path + ".damaged", *damagedOriginal))
                return false;
            damagedOriginal.reset();
        }
        if (!WriteFileAtomically(path, out))
            return false;
        // Cleared only on success, so FlushIfChanged and Batch try again after a failed write.
        dirty = false;
        return true;
    }

    // After a change: written at the end of the running batch, by the scheduled write (one for
    // all changes until it runs), or at once when nothing schedules writes.
    bool Changed()
    {
        // Inside a batch, the change is only marked; the outermost Batch destructor writes it.
        dirty = true;
        if (batchDepth > 0)
            return true;
        if (!scheduler)
            return Write();
        // The flag is set before calling the scheduler, so a task that runs at once clears it
        // correctly. The call returns true although nothing has been written yet.
        if (!writeScheduled) {
            writeScheduled = true;
            // Through the weak pointer, a task that outlives the store does nothing.
            scheduler([weak = weak_from_this()] {
                if (auto self = weak.lock()) {
                    std::lock_guard lock(self->mutex);
                    self->writeScheduled = false;
                    if (self->dirty)
                        self->Write();
                }
            });
        }
        return true;
    }
};

// The file is loaded at once, so a store built on a damaged file keeps its original bytes for the
// first write.
SettingsStore::SettingsStore(std::string filePath) : impl_(std::make_shared<Impl>())
{
    impl_->path = std::move(filePath);
    impl_->Load();
}

SettingsStore& SettingsStore::User()
{
    // The store is never deleted, so it still exists when the atexit handler runs at process end.
    static SettingsStore* store = [] {
        auto* s = new SettingsStore(DefaultStorePath());
        s->impl_->fromEnvironment = true;
        // Changes still waiting for their scheduled write are written when the process ends.
        std::atexit([] { User().FlushIfChanged(); });
        return s;
    }();
    return *store;
}

// Unsaved changes are discarded and the file's state is read again.
void SettingsStore::Reload()
{
    std::lock_guard lock(impl_->mutex);
    if (impl_->fromEnvironment)
        impl_->path = DefaultStorePath();
    impl_->Load();
}

std::string SettingsStore::FilePath() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->path;
}

bool SettingsStore::KeyExists(std::wstring_view keyPath) const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->Find(keyPath) != nullptr;
}

// An existing key gives true without a write; only a newly created key counts as a change.
bool SettingsStore::CreateKey(std::wstring_view keyPath)
{
    std::lock_guard lock(impl_->mutex);
    bool created = false;
    if (!impl_->Create(keyPath, &created))
        return false;
    return created ? impl_->Changed() : true;
}

// Removes the key with its whole subtree. A path naming only a hive fails.
bool SettingsStore::DeleteKey(std::wstring_view keyPath)
{
    std::lock_guard lock(impl_->mutex);
    auto parts = SplitKeyPath(keyPath);
    if (!parts || parts->size() < 2)
        return false; // the hives themselves stay
    Node* node = &impl_->root;
    for (std::size_t i = 0; i + 1 < parts->size(); ++i) {
        auto it = node->children.find(Fold((*parts)[i]));
        if (it == node->children.end())
            return false;
        node = it->second.get();
    }
    if (node->children.erase(Fold(parts->back())) == 0)
        return false;
    return impl_->Changed();
}

bool SettingsStore::SetValue(std::wstring_view keyPath, std::wstring_view name, const RegValue& value)
{
    std::lock_guard lock(impl_->mutex);
    // The name is checked before Create, so a rejected name creates no keys.
    if (!ValidValueName(name))
        return false;
    Node* node = impl_->Create(keyPath);
    if (!node)
        return false;
    node->PutValue(name, value);
    return impl_->Changed();
}

// Returns a copy, so the result stays valid after later changes.
std::optional<RegValue> SettingsStore::QueryValue(std::wstring_view keyPath, std::wstring_view name) const
{
    std::lock_guard lock(impl_->mutex);
    Node* node = impl_->Find(keyPath);
    if (!node)
        return std::nullopt;
    if (RegValue* v = node->FindValue(name))
        return *v;
    return std::nullopt;
}

bool SettingsStore::DeleteValue(std::wstring_view keyPath, std::wstring_view name)
{
    std::lock_guard lock(impl_->mutex);
    Node* node = impl_->Find(keyPath);
    if (!node)
        return false;
    if (!node->EraseValue(name))
        return false;
    return impl_->Changed();
}

// Names come in creation order, with the spelling first given.
std::vector<std::wstring> SettingsStore::ValueNames(std::wstring_view keyPath) const
{
    std::lock_guard lock(impl_->mutex);
    std::vector<std::wstring> names;
    if (Node* node = impl_->Find(keyPath))
        for (const auto& entry : node->values)
            names.push_back(entry.first);
    return names;
}

// Names come in folded-name order, with their stored spelling.
std::vector<std::wstring> SettingsStore::SubKeys(std::wstring_view keyPath) const
{
    std::lock_guard lock(impl_->mutex);
    std::vector<std::wstring> names;
    if (Node* node = impl_->Find(keyPath))
        for (const auto& entry : node->children)
            names.push_back(entry.second->name);
    return names;
}

// Batches may nest; only the end of the outermost one writes.
SettingsStore::Batch::Batch(SettingsStore& store) : store_(store)
{
    std::lock_guard lock(store_.impl_->mutex);
    ++store_.impl_->batchDepth;
}

SettingsStore::Batch::~Batch()
{
    std::lock_guard lock(store_.impl_->mutex);
    // Write's result is discarded here. A failure leaves `dirty` set for a later flush.
    if (--store_.impl_->batchDepth == 0 && store_.impl_->dirty)
        store_.impl_->Write();
}

// Writes even when nothing has changed.
bool SettingsStore::Flush()
{
    std::lock_guard lock(impl_->mutex);
    return impl_->Write();
}

bool SettingsStore::FlushIfChanged()
{
    std::lock_guard lock(impl_->mutex);
    return !impl_->dirty || impl_->Write();
}

// Pending changes are written now. A task still held by the old scheduler only writes if something
// is dirty when it runs.
void SettingsStore::SetWriteScheduler(WriteScheduler scheduler)
{
    std::lock_guard lock(impl_->mutex);
    impl_->scheduler = std::move(scheduler);
    impl_->writeScheduled = false;
    if (impl_->dirty && impl_->batchDepth == 0)
        impl_->Write();
}

// ---- AppProfile ----

AppProfile::AppProfile(std::wstring company, std::wstring application, SettingsStore& store) : store_(store)
{
    // An empty company or application name adds no key.
    base_ = L"HKEY_CURRENT_USER\\Software";
    for (const std::wstring* part : {&company, &application})
        if (!part->empty())
            base_ += L"\\" + *part;
}

// An empty section yields a trailing backslash; SplitKeyPath drops it, so the base key itself is
// used.
std::wstring AppProfile::SectionKey(std::wstring_view section) const
{
    return base_ + L"\\" + std::wstring(section);
}

// Text values are parsed by ParseProfileInt after leading blanks are trimmed, and blank text gives
// the default. Any other kind must hold exactly four bytes, so an eight-byte Qword gives the
// default.
int AppProfile::GetInt(std::wstring_view section, std::wstring_view entry, int defaultValue) const
{
    auto value = store_.QueryValue(SectionKey(section), entry);
    if (!value)
        return defaultValue;
    if (value->kind == RegKind::String || value->kind == RegKind::ExpandString) {
        std::string text = utf::WideToUtf8(value->AsString());
        const std::string_view trimmed = TrimStart(text, " \t");
        return trimmed.empty() ? defaultValue : ParseProfileInt(trimmed);
    }
    if (value->data.size() != 4)
        return defaultValue;
    const auto& d = value->data;
    // Read lowest byte first, so bytes FF FF FF FF give -1.
    return static_cast<int>(d[0] | (d[1] << 8) | (d[2] << 16) | (static_cast<std::uint32_t>(d[3]) << 24));
}

bool AppProfile::WriteInt(std::wstring_view section, std::wstring_view entry, int value)
{
    // A negative value is stored as its two's complement: -1 becomes FF FF FF FF.
    return store_.SetValue(SectionKey(section), entry, RegValue::FromDword(static_cast<std::uint32_t>(value)));
}

std::wstring AppProfile::GetString(std::wstring_view section, std::wstring_view entry,
                                   std::wstring_view defaultValue) const
{
    auto value = store_.QueryValue(SectionKey(section), entry);
    // A value of any kind is decoded as UTF-16 text, up to its first NUL.
    return value ? value->AsString() : std::wstring(defaultValue);
}

bool AppProfile::WriteString(std::wstring_view section, std::wstring_view entry, std::wstring_view value)
{
    return store_.SetValue(SectionKey(section), entry, RegValue::FromString(value));
}

std::optional<std::vector<std::uint8_t>> AppProfile::GetBinary(std::wstring_view section, std::wstring_view entry) const
{
    auto value = store_.QueryValue(SectionKey(section), entry);
    if (!value)
        return std::nullopt;
    // The raw bytes come back whatever the kind; a string's bytes include its NUL terminator.
    return std::move(value->data);
}

bool AppProfile::WriteBinary(std::wstring_view section, std::wstring_view entry, const void* bytes, std::size_t size)
{
    return store_.SetValue(SectionKey(section), entry, RegValue::FromBinary(bytes, size));
}

} // namespace platform
