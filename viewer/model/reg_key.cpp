/*
 * Reads and writes the values of one settings-store key for the options. Open records the key path
 * after creating the key; every getter and setter then goes through QueryBytes or SetValue with
 * that path. An empty path makes all of them fail or return their defaults. Numbers are four
 * little-endian bytes, strings are little-endian UTF-16 units ending in one NUL, and binary
 * records are raw bytes. The two profile functions open the section key on a temporary RegKey for
 * a single read or write.
 */
#include "viewer/model/reg_key.h"

#include <cstring>

#include "platform/utf_convert.h"

bool RegKey::Open(std::wstring_view keyPath)
{
    // Closing first means a failed open leaves the key closed rather than on its previous path.
    Close();
    // A store that cannot be written still holds the key for this run; reading it is what matters.
    store_.CreateKey(keyPath);
    // The path is kept only when the key exists after the create attempt, and an empty path never
    // opens.
    if (keyPath.empty() || !store_.KeyExists(keyPath))
        return false;
    keyPath_ = keyPath;
    return true;
}

bool RegKey::QueryBytes(std::wstring_view name, std::vector<std::uint8_t>& bytes, platform::RegKind& kind) const
{
    if (!IsOpen())
        return false;
    auto value = store_.QueryValue(keyPath_, name);
    if (!value)
        return false;
    bytes = std::move(value->data);
    kind = value->kind;
    return true;
}

DWORD RegKey::GetDword(std::wstring_view name, DWORD defaultValue) const
{
    std::vector<std::uint8_t> bytes;
    platform::RegKind kind{};
    if (!QueryBytes(name, bytes, kind) || bytes.size() != 4)
        return defaultValue;
    // The bytes are read little-endian: 2A 01 00 00 gives 0x2A + (0x01 << 8) = 298.
    return static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 | static_cast<DWORD>(bytes[2]) << 16 |
           static_cast<DWORD>(bytes[3]) << 24;
}

bool RegKey::GetBool(std::wstring_view name, bool defaultValue) const
{
    // The default passes through as 0 or 1, so with a default of true only a stored 4-byte zero
    // gives false.
    return GetDword(name, defaultValue ? 1 : 0) != 0;
}

std::wstring RegKey::GetString(std::wstring_view name, std::wstring_view defaultValue) const
{
    std::vector<std::uint8_t> bytes;
    platform::RegKind kind{};
    if (!QueryBytes(name, bytes, kind))
        return std::wstring(defaultValue);
    std::u16string units;
    // Pairs are read while two bytes remain, so 7 bytes give three units and the lone last byte is
    // dropped. A zero unit ends the text early.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        auto unit = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
        if (unit == 0)
            break;
        units += unit;
    }
    return platform::utf::Utf16ToWide(units);
}

bool RegKey::GetBinary(std::wstring_view name, void* buffer, std::size_t size) const
{
    std::vector<std::uint8_t> bytes;
    platform::RegKind kind{};
    if (!QueryBytes(name, bytes, kind) || bytes.size() != size)
        return false;
    // The copy is skipped for a zero size, so an empty match never touches the buffer.
    if (size > 0)
        std::memcpy(buffer, bytes.data(), size);
    return true;
}

bool RegKey::SetValue(std::wstring_view name, const void* data, std::size_t size, platform::RegKind kind)
{
    if (!IsOpen())
        return false;
    // The bytes are stored as given, under whatever kind the caller names.
    platform::RegValue value = platform::RegValue::FromBinary(data, size);
    value.kind = kind;
    return store_.SetValue(keyPath_, name, value);
}

bool RegKey::SetDword(std::wstring_view name, DWORD value)
{
    // 0xCC0000 is written as 00 00 CC 00, the order GetDword reads back.
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                   static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    return SetValue(name, bytes, sizeof bytes, platform::RegKind::Dword);
}

bool RegKey::SetBool(std::wstring_view name, bool value)
{
    return SetDword(name, value ? 1 : 0);
}

bool RegKey::SetString(std::wstring_view name, std::wstring_view text)
{
    std::u16string units = platform::utf::WideToUtf16(text);
    std::vector<std::uint8_t> bytes;
    // Room for every unit plus the terminating NUL: 2 x (n + 1) bytes.
    bytes.reserve(2 * (units.size() + 1));
    for (char16_t unit : units) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return SetValue(name, bytes.data(), bytes.size(), platform::RegKind::String);
}

bool RegKey::SetBinary(std::wstring_view name, const void* data, std::size_t size)
{
    return SetValue(name, data, size, platform::RegKind::Binary);
}

bool ReadProfileBinary(const platform::AppProfile& profile, std::wstring_view section, std::wstring_view name,
                       void* buffer, std::size_t& size)
{
    RegKey key(profile.Store());
    if (!key.Open(profile.SectionKey(section)))
        return false;
    std::vector<std::uint8_t> bytes;
    platform::RegKind kind{};
    // A value longer than the buffer fails before any copy, leaving the buffer and size unchanged;
    // a shorter value fills only its own length.
    if (!key.QueryBytes(name, bytes, kind) || bytes.size() > size)
        return false;
    if (!bytes.empty())
        std::memcpy(buffer, bytes.data(), bytes.size());
    // size now reports the bytes read, e.g. 3 for a 3-byte value read into a 92-byte buffer.
    size = bytes.size();
    return true;
}

bool WriteProfileBinary(platform::AppProfile& profile, std::wstring_view section, std::wstring_view name,
                        const void* data, std::size_t size)
{
    // A local key is opened on the section path, and its destructor closes it when the function
    // returns.
    RegKey key(profile.Store());
    if (!key.Open(profile.SectionKey(section)))
        return false;
    return key.SetBinary(name, data, size);
}
