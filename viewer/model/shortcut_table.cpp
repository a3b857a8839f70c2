/*
 * Converts between key codes and key names through two lookup maps built on first use, and uses
 * them to write ACCEL entries as texts such as "Ctrl+Shift+F5" and to read such texts back.
 * KeyName and KeyCode each call FillKeyMaps first, so no setup call is needed. AccelText and
 * ParseKeyText reach the maps only through those two methods.
 */
#include "viewer/model/shortcut_table.h"

#include "viewer/model/wide_string_utils.h"

namespace {

struct KeyRow {
    const wchar_t* name;
    std::uint16_t code;
};

// Named keys besides the digits and letters; F1-F16 follow in consecutive codes.
constexpr KeyRow kNamedKeys[] = {
    {L"BACK", 0x08},     {L"TAB", 0x09},      {L"RETURN", 0x0D},   {L"ESCAPE", 0x1B},  {L"SPACE", 0x20},
    {L"PAGEUP", 0x21},   {L"PAGEDOWN", 0x22}, {L"END", 0x23},      {L"HOME", 0x24},    {L"LEFT", 0x25},
    {L"UP", 0x26},       {L"RIGHT", 0x27},    {L"DOWN", 0x28},     {L"INSERT", 0x2D},  {L"DELETE", 0x2E},
    {L"MULTIPLY", 0x6A}, {L"ADD", 0x6B},      {L"SUBTRACT", 0x6D}, {L"DECIMAL", 0x6E}, {L"DIVIDE", 0x6F},
};
constexpr std::uint16_t kF1 = 0x70;
constexpr int kFunctionKeyCount = 16;

} // namespace

void ShortcutTable::FillKeyMaps() const
{
    // Both maps are filled in the same pass, so a non-empty nameByCode_ means both are ready and
    // later calls return at once.
    if (!nameByCode_.empty())
        return;
    auto add = [this](const std::wstring& upperName, std::uint16_t code) {
        // Names are stored upper-case; KeyCode upper-cases its input before lookup, so any ASCII
        // case finds them.
        codeByName_[upperName] = code;
        // Display form: first letter as it is, the rest lower-case ("PAGEUP" -> "Pageup").
        nameByCode_[code] = upperName.substr(0, 1) + ToLowerWide(std::wstring_view(upperName).substr(1));
    };
    for (const KeyRow& row : kNamedKeys)
        add(row.name, row.code);
    // kF1 is 0x70, so F16 gets 0x70 + 15 = 0x7F.
    for (int i = 0; i < kFunctionKeyCount; ++i)
        add(L"F" + std::to_wstring(i + 1), static_cast<std::uint16_t>(kF1 + i));
    // Digits and letters use their own character value as the code ('0' is 0x30, 'A' is 0x41), so
    // lower-case letters get no entry.
    for (wchar_t c = L'0'; c <= L'9'; ++c)
        add(std::wstring(1, c), c);
    for (wchar_t c = L'A'; c <= L'Z'; ++c)
        add(std::wstring(1, c), c);
}

std::wstring ShortcutTable::KeyName(std::uint16_t keyCode) const
{
    FillKeyMaps();
    auto found = nameByCode_.find(keyCode);
    return found == nameByCode_.end() ? std::wstring() : found->second;
}

std::uint16_t ShortcutTable::KeyCode(std::wstring_view name) const
{
    FillKeyMaps();
    auto found = codeByName_.find(ToUpperWide(name));
    // 0 stands for "no key"; AccelText shows nothing for a key of 0.
    return found == codeByName_.end() ? 0 : found->second;
}

std::wstring ShortcutTable::AccelText(const ACCEL& accel) const
{
    if (accel.key == 0)
        return {};
    std::wstring text;
    if (accel.fVirt & FCONTROL)
        text += L"Ctrl+";
    if (accel.fVirt & FALT)
        text += L"Alt+";
    if (accel.fVirt & FSHIFT)
        text += L"Shift+";
    // Without FVIRTKEY the key value is appended as a character, so 'q' stays lower-case and gets
    // no name lookup.
    if (accel.fVirt & FVIRTKEY)
        text += KeyName(accel.key);
    else
        text += static_cast<wchar_t>(accel.key);
    return text;
}

ACCEL ShortcutTable::ParseKeyText(std::wstring_view text) const
{
    ACCEL accel{};
    // FVIRTKEY is set before any piece is read, so AccelText always treats a parsed key as a code,
    // never as a character.
    std::uint8_t flags = FVIRTKEY;
    for (const std::wstring& piece : SplitWide(text, L"+ ")) {
        std::wstring upper = ToUpperWide(piece);
        // For "A+B" the key is first set to 'A' and then overwritten by 'B'.
        if (upper == L"CTRL")
            flags |= FCONTROL;
        else if (upper == L"ALT")
            flags |= FALT;
        else if (upper == L"SHIFT")
            flags |= FSHIFT;
        else
            accel.key = KeyCode(upper);
    }
    accel.fVirt = flags;
    // The command is left for the caller to fill in.
    accel.cmd = 0;
    return accel;
}
