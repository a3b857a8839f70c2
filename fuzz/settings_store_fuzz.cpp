// registry.reg from untrusted bytes: the store loads what it can, and once it has written the file
// itself, loading and writing again gives the same file byte for byte.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/scratch_folder.h"
#include "platform/file_system.h"
#include "platform/settings_store.h"

namespace {

// Visits every key below `path` (a bounded number), reading each value.
void Walk(const platform::SettingsStore& store, const std::wstring& path, int& budget)
{
    std::vector<std::wstring> pending{path};
    while (!pending.empty() && budget-- > 0) {
        const std::wstring key = pending.back();
        pending.pop_back();
        for (const auto& name : store.ValueNames(key)) {
            const auto value = store.QueryValue(key, name);
            if (!value)
                std::abort(); // a listed value is found by its name
            (void)value->AsString();
        }
        for (const auto& sub : store.SubKeys(key))
            pending.push_back(key + L"\\" + sub);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    const auto& scratch = fuzz_support::Scratch();
    const std::string path = scratch.Put("registry.reg", std::string_view(reinterpret_cast<const char*>(data), size));
    scratch.Remove("registry.reg.damaged");
    {
        platform::SettingsStore store(path);
        int budget = 10000;
        Walk(store, L"HKEY_CURRENT_USER", budget);
        Walk(store, L"HKEY_LOCAL_MACHINE", budget);
        store.SetValue(L"HKEY_CURRENT_USER\\Software\\Fuzz", L"written", platform::RegValue::FromDword(1));
        if (!store.Flush())
            std::abort();
    }
    const auto first = platform::ReadWholeFile(path, 1ull << 30);
    {
        platform::SettingsStore store(path);
        if (!store.Flush())
            std::abort();
    }
    if (!first || platform::ReadWholeFile(path, 1ull << 30) != first)
        std::abort();
    return 0;
}
