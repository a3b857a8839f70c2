#include "viewer/model/charsets.h"

#include <array>
#include <map>
#include <string>

#include "viewer/model/message_texts.h"

namespace {

constexpr std::array<Charset, 34> kCharsets{{
    {"Arabic (ASMO 708)", 708},
    {"Arabic (DOS)", 720},
    {"Arabic (ISO)", 28596},
    {"Arabic (Windows)", 1256},
    {"Baltic (ISO)", 28594},
    {"Baltic (Windows)", 1257},
    {"Central European (DOS)", 852},
    {"Central European (ISO)", 28592},
    {"Central European (Windows)", 1250},
    {"Chinese Simplified (GB2312)", 936},
    {"Chinese Simplified (HZ)", 52936},
    {"Chinese Traditional (Big5)", 950},
    {"Cyrillic (DOS)", 866},
    {"Cyrillic (ISO)", 28595},
    {"Cyrillic (KOI8-R)", 20866},
    {"Cyrillic (KOI8-U)", 21866},
    {"Cyrillic (Windows)", 1251},
    {"Greek (ISO)", 28597},
    {"Greek (Windows)", 1253},
    {"Hebrew (DOS)", 862},
    {"Hebrew (ISO-Logical)", 38598},
    {"Hebrew (ISO-Visual)", 28598},
    {"Hebrew (Windows)", 1255},
    {"Japanese (EUC)", 51932},
    {"Japanese (JIS)", 50220},
    {"Japanese (Shift-JIS)", 932},
    {"Korean", 949},
    {"Thai (Windows)", 874},
    {"Turkish (ISO)", 28599},
    {"Turkish (Windows)", 1254},
    {"Unicode (UTF-8)", 65001},
    {"Vietnamese (Windows)", 1258},
    {"Western European (ISO)", 28591},
    {"Western European (Windows)", 1252},
}};

// The names records give these pages in CA, the one they are written with first. Matching
// ignores case and every character but letters and digits ("Shift-JIS", "shift_jis", "SJIS").
struct CharsetNames {
    int codePage;
    std::array<std::string_view, 6> names; // the first is written; empty entries end the list
};
constexpr CharsetNames kCharsetNames[] = {
    {708, {"ASMO-708"}},
    {720, {"DOS-720", "IBM720", "CP720"}},
    {28596, {"ISO-8859-6", "ISO_8859-6", "Arabic"}},
    {1256, {"windows-1256", "CP1256"}},
    {28594, {"ISO-8859-4", "Latin4"}},
    {1257, {"windows-1257", "CP1257"}},
    {852, {"IBM852", "CP852"}},
    {28592, {"ISO-8859-2", "Latin2"}},
    {1250, {"windows-1250", "CP1250"}},
    {936, {"GBK", "GB2312", "CP936", "EUC-CN", "GB_2312-80", "MS936"}},
    // GB18030 is no entry of the submenu; it is the superset of the page above that the Helper
    // writes, so its records read whole.
    {54936, {"GB18030"}},
    {52936, {"HZ-GB-2312", "HZ"}},
    {950, {"Big5", "CP950", "Big-Five"}},
    {866, {"IBM866", "CP866"}},
    {28595, {"ISO-8859-5", "Cyrillic"}},
    {20866, {"KOI8-R"}},
    {21866, {"KOI8-U"}},
    {1251, {"windows-1251", "CP1251"}},
    {28597, {"ISO-8859-7", "Greek"}},
    {1253, {"windows-1253", "CP1253"}},
    {862, {"DOS-862", "IBM862", "CP862"}},
    {38598, {"ISO-8859-8-I"}},
    {28598, {"ISO-8859-8", "Hebrew"}},
    {1255, {"windows-1255", "CP1255"}},
    {51932, {"EUC-JP"}},
    {50220, {"ISO-2022-JP"}},
    {932, {"Shift_JIS", "SJIS", "CP932", "MS_Kanji", "Windows-31J"}},
    {949, {"EUC-KR", "CP949", "KS_C_5601-1987", "UHC"}},
    {874, {"windows-874", "TIS-620", "CP874"}},
    {28599, {"ISO-8859-9", "Latin5"}},
    {1254, {"windows-1254", "CP1254"}},
    {65001, {"UTF-8", "UTF8"}},
    {1258, {"windows-1258", "CP1258"}},
    {28591, {"ISO-8859-1", "Latin1"}},
    {1252, {"windows-1252", "CP1252"}},
};

// Letters (upper-cased) and digits only.
std::string CharsetKey(std::string_view name)
{
    std::string key;
    for (char c : name) {
        if (c >= 'a' && c <= 'z')
            key += static_cast<char>(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            key += c;
    }
    return key;
}

// Message texts that name the groups of the submenu.
constexpr int kFirstGroupNameId = 60237;
constexpr int kLastGroupNameId = 60251;
// Longest group name taken from the string table.
constexpr std::size_t kMaxGroupNameLength = 259;

// Display names are ASCII, so widening each byte is their conversion in any ANSI code page.
std::wstring Widen(std::string_view ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

} // namespace

const CharsetCodePageMap& CharsetCodePageMap::Get()
{
    static const CharsetCodePageMap map;
    return map;
}

std::span<const Charset> CharsetCodePageMap::Entries() const
{
    return kCharsets;
}

int CharsetCodePageMap::CodePageAt(int index) const
{
    return index >= 0 && index < Count() ? kCharsets[static_cast<std::size_t>(index)].codePage : 0;
}

int CharsetCodePageMap::IndexOfCodePage(int codePage) const
{
    for (int i = 0; i < Count(); ++i)
        if (kCharsets[static_cast<std::size_t>(i)].codePage == codePage)
            return i;
    return -1;
}

std::vector<EncodingMenuItem> CharsetCodePageMap::BuildEncodingMenu(int firstId, const platform::StringTable& strings,
                                                                    const MessageTexts& texts) const
{
    // English group name (always the program's own text) -> the name in the interface language.
    std::map<std::wstring, std::wstring> groupNames;
    for (int id = kFirstGroupNameId; id <= kLastGroupNameId; ++id) {
        std::optional<std::wstring> english = strings.BuiltIn(static_cast<std::uint32_t>(id));
        if (!english)
            continue;
        // A language that lacks the name keeps the English one rather than showing a bare " (...)".
        const std::wstring& translated = texts.Text(id);
        groupNames[english->substr(0, kMaxGroupNameLength)] = translated.empty() ? *english : translated;
    }

    std::vector<EncodingMenuItem> items;
    std::string_view previous;
    for (int i = 0; i < Count(); ++i) {
        std::string_view name = kCharsets[static_cast<std::size_t>(i)].displayName;
        std::wstring wideName = Widen(name);
        std::wstring caption = wideName;
        std::size_t split = wideName.find(L" (");
        std::wstring group = split == std::wstring::npos ? wideName : wideName.substr(0, split);
        if (auto found = groupNames.find(group); found != groupNames.end())
            caption = found->second + (split == std::wstring::npos ? std::wstring() : wideName.substr(split));

        // Entries whose names share their first three letters form one group ("Chinese ...").
        bool separator = i == 0 || name.substr(0, 3) != previous.substr(0, 3);
        items.push_back({firstId + i, std::move(caption), separator});
        previous = name;
    }
    return items;
}

int CharsetCodePageMap::FillEncodingMenu(IEncodingMenuSink& menu, int firstId, const platform::StringTable& strings,
                                         const MessageTexts& texts) const
{
    int appended = 0;
    for (const EncodingMenuItem& item : BuildEncodingMenu(firstId, strings, texts)) {
        if (item.separatorBefore)
            menu.AppendSeparator();
        menu.AppendItem(item.commandId, item.caption);
        ++appended;
    }
    return appended;
}

int CodePageOfCharsetName(std::string_view name)
{
    const std::string key = CharsetKey(name);
    if (key.empty())
        return 0;
    for (const CharsetNames& entry : kCharsetNames)
        for (std::string_view known : entry.names)
            if (!known.empty() && CharsetKey(known) == key)
                return entry.codePage;
    return 0;
}

std::string_view CharsetNameOfCodePage(int codePage)
{
    for (const CharsetNames& entry : kCharsetNames)
        if (entry.codePage == codePage)
            return entry.names.front();
    return {};
}
