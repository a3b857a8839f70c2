// Language files from untrusted bytes: every text read is safe to show and to format, whatever its
// conversions; a translation whose conversions differ from the built-in text is never used.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/scratch_folder.h"
#include "platform/message_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    const auto& scratch = fuzz_support::Scratch();
    scratch.Put("Fuzz.lang", std::string_view(reinterpret_cast<const char*>(data), size));
    platform::StringTable table;
    table.SetBuiltIn({{1, L"Move %d of %s"}, {2, L"%d%%"}, {3, L"plain"}, {60100, L"Comment "}});
    if (!table.LoadLanguageFile(scratch.Path(), "Fuzz"))
        return 0;
    for (const std::uint32_t id : {1u, 2u, 3u, 60100u, 0u, 4294967295u}) {
        (void)table.Get(id);
        (void)table.MenuText(id);
        (void)table.DialogText(100, id);
        const std::wstring text = platform::FormatMessage(table, id, {7LL, L"black"});
        // The built-in text's conversions decide: id 1 always shows its number and its text.
        if (id == 1 && (text.find(L'7') == std::wstring::npos || text.find(L"black") == std::wstring::npos))
            std::abort();
    }
    return 0;
}
