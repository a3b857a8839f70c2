// GoCustom.dat from untrusted bytes: a file that loads holds unique IDs in order, and saves and
// loads again to the same marks.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/scratch_folder.h"
#include "study/data/library/custom_marks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    const auto& scratch = fuzz_support::Scratch();
    const std::string path = scratch.Put("GoCustom.dat", std::string_view(reinterpret_cast<const char*>(data), size));
    CGoCustom marks;
    if (!marks.Load(path))
        return 0;
    const auto& entries = marks.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (marks.Find(entries[i].ID) != static_cast<int>(i))
            std::abort();
        if (i > 0 && CompareGameId(entries[i - 1].ID, entries[i].ID) >= 0)
            std::abort();
    }
    const std::string copy = scratch.Path() + "copy.dat";
    if (!marks.Save(copy))
        std::abort();
    CGoCustom again;
    if (!again.Load(copy) || again.Entries() != marks.Entries())
        std::abort();
    return 0;
}
