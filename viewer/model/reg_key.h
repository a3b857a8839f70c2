#pragma once
// One open key of the settings store with the reading rules the options rely on: a number is taken
// only from a 4-byte value, a binary record only when its size matches exactly, a text up to its
// first NUL whatever the value's kind.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings_store.h"
#include "platform/win32_types.h"

// Where Valdrin keeps its options: the application profile "Software\Brisvane\Valdrin", section "Option".
inline constexpr wchar_t kValdrinCompany[] = L"Brisvane";
inline constexpr wchar_t kValdrinApplication[] = L"Valdrin";
inline constexpr wchar_t kValdrinOptionSection[] = L"Option";
inline constexpr wchar_t kValdrinOptionKey[] = L"HKEY_CURRENT_USER\\Software\\Brisvane\\Valdrin\\Option";

class RegKey {
public:
    explicit RegKey(platform::SettingsStore& store = platform::SettingsStore::User()) : store_(store) {}
    ~RegKey() { Close(); }
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;

    // Closes the key held before and opens `keyPath`, creating it when it does not exist yet.
    bool Open(std::wstring_view keyPath);
    void Close() { keyPath_.clear(); }
    bool IsOpen() const { return !keyPath_.empty(); }

    // Every operation below fails, or gives its default, when no key is open.

    // The stored bytes and kind, whatever the kind.
    bool QueryBytes(std::wstring_view name, std::vector<std::uint8_t>& bytes, platform::RegKind& kind) const;
    // The stored number when the value is exactly 4 bytes long (of any kind), else the default.
    DWORD GetDword(std::wstring_view name, DWORD defaultValue) const;
    bool GetBool(std::wstring_view name, bool defaultValue) const;
    // UTF-16 units up to the first NUL, never past the stored size (an odd last byte is dropped).
    std::wstring GetString(std::wstring_view name, std::wstring_view defaultValue) const;
    // Copies only when the stored size equals `size`; otherwise false and the buffer is unchanged.
    bool GetBinary(std::wstring_view name, void* buffer, std::size_t size) const;

    bool SetValue(std::wstring_view name, const void* data, std::size_t size, platform::RegKind kind);
    bool SetDword(std::wstring_view name, DWORD value);
    bool SetBool(std::wstring_view name, bool value);
    // A string of 2 x (length + 1) bytes: the UTF-16 units and one NUL.
    bool SetString(std::wstring_view name, std::wstring_view text);
    bool SetBinary(std::wstring_view name, const void* data, std::size_t size);

private:
    platform::SettingsStore& store_;
    std::wstring keyPath_;
};

// A binary value of an application-profile section. `size` gives the buffer's size and returns the
// number of bytes read; a value longer than the buffer cannot be read.
bool ReadProfileBinary(const platform::AppProfile& profile, std::wstring_view section, std::wstring_view name,
                       void* buffer, std::size_t& size);
bool WriteProfileBinary(platform::AppProfile& profile, std::wstring_view section, std::wstring_view name,
                        const void* data, std::size_t size);
