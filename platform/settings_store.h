#pragma once
// The per-user settings store that stands in for the registry, kept in the text form of registry
// export files at $XDG_CONFIG_HOME/brisvane/registry.reg (default ~/.config). Key paths start with
// "HKEY_CURRENT_USER\" or "HKEY_LOCAL_MACHINE\" and are case-insensitive, as are value names.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class RegKind : std::uint32_t { String = 1, ExpandString = 2, Binary = 3, Dword = 4, MultiString = 7, Qword = 11 };

// A value keeps its kind and its exact bytes; strings are UTF-16LE bytes as the writer gave them
// (with or without terminating NULs).
struct RegValue {
    RegKind kind = RegKind::Binary;
    std::vector<std::uint8_t> data;

    static RegValue FromDword(std::uint32_t v);
    static RegValue FromQword(std::uint64_t v);
    static RegValue FromString(std::wstring_view s); // UTF-16LE with one terminating NUL
    static RegValue FromBinary(const void* bytes, std::size_t size);
    std::wstring AsString() const; // UTF-16LE data up to the first NUL
};

class SettingsStore {
public:
    // The store of the current user (the file above), loaded on first use.
    static SettingsStore& User();
    // A store on a given file; tests use it.
    explicit SettingsStore(std::string filePath);

    bool KeyExists(std::wstring_view keyPath) const;
    bool CreateKey(std::wstring_view keyPath);
    bool DeleteKey(std::wstring_view keyPath);                                               // with its subkeys
    bool SetValue(std::wstring_view keyPath, std::wstring_view name, const RegValue& value); // creates the key
    std::optional<RegValue> QueryValue(std::wstring_view keyPath, std::wstring_view name) const;
    bool DeleteValue(std::wstring_view keyPath, std::wstring_view name);
    std::vector<std::wstring> ValueNames(std::wstring_view keyPath) const;
    std::vector<std::wstring> SubKeys(std::wstring_view keyPath) const;

    // Changes are written atomically: at once; or, while a Batch lives, once at its end; or, with a
    // write scheduler, once by the task it was handed (the program runs it on its next event-loop
    // turn), whatever changed until then. A change whose write failed stays to be written by the
    // next one. The user's store writes what is left when the process exits.
    class Batch {
    public:
        explicit Batch(SettingsStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SettingsStore& store_;
    };
    bool Flush();          // false when the file could not be written
    bool FlushIfChanged(); // the same, only when something is waiting to be written

    // Called with the write task whenever a change finds none scheduled; empty: write at once.
    using WriteScheduler = std::function<void(std::function<void()> write)>;
    void SetWriteScheduler(WriteScheduler scheduler);

    // Reloads from the file (used after the environment changes in tests).
    void Reload();
    // The file the store is kept in.
    std::string FilePath() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

// The application-profile functions: values under
// "HKEY_CURRENT_USER\Software\<company>\<application>\<section>" of the user's store.
class AppProfile {
public:
    AppProfile(std::wstring company, std::wstring application, SettingsStore& store = SettingsStore::User());
    int GetInt(std::wstring_view section, std::wstring_view entry, int defaultValue) const;
    bool WriteInt(std::wstring_view section, std::wstring_view entry, int value);
    std::wstring GetString(std::wstring_view section, std::wstring_view entry, std::wstring_view defaultValue) const;
    bool WriteString(std::wstring_view section, std::wstring_view entry, std::wstring_view value);
    std::optional<std::vector<std::uint8_t>> GetBinary(std::wstring_view section, std::wstring_view entry) const;
    bool WriteBinary(std::wstring_view section, std::wstring_view entry, const void* bytes, std::size_t size);
    std::wstring SectionKey(std::wstring_view section) const;
    SettingsStore& Store() const { return store_; }

private:
    std::wstring base_;
    SettingsStore& store_;
};

} // namespace platform
