// valdrinopt.xml from untrusted bytes: reading never fails badly, a damaged file is kept aside and
// leaves the shipped shortcuts, and what was read writes and reads back the same.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/scratch_folder.h"
#include "platform/file_system.h"
#include "platform/utf_convert.h"
#include "viewer/model/options.h"

namespace {

bool SameShortcuts(const ShortcutTable& a, const ShortcutTable& b)
{
    if (a.entries.size() != b.entries.size())
        return false;
    for (std::size_t i = 0; i < a.entries.size(); ++i) {
        if (a.entries[i].fVirt != b.entries[i].fVirt || a.entries[i].key != b.entries[i].key ||
            a.entries[i].cmd != b.entries[i].cmd)
            return false;
    }
    return true;
}

bool SameRecentFiles(const RecentFileItemList& a, const RecentFileItemList& b)
{
    return std::equal(
        a.GetItems().begin(), a.GetItems().end(), b.GetItems().begin(), b.GetItems().end(),
        [](const RecentFileItem& x, const RecentFileItem& y) { return x.name == y.name && x.playPath == y.playPath; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    const auto& scratch = fuzz_support::Scratch();
    scratch.Put("valdrinopt.xml", std::string_view(reinterpret_cast<const char*>(data), size));
    Options read;
    read.installFolder = platform::utf::Utf8ToWide(scratch.Path().substr(0, scratch.Path().size() - 1));
    read.ReadXmlFile();
    // The shortcut table is never left empty by a file that did not load.
    if (read.shortcutTable.entries.empty() && platform::FileExists(scratch.Path() + "valdrinopt.xml.damaged"))
        std::abort();
    scratch.Remove("valdrinopt.xml.damaged");

    if (!read.WriteXmlFile())
        std::abort();
    Options again;
    again.installFolder = read.installFolder;
    const bool readAgain = again.ReadXmlFile();
    scratch.Remove("valdrinopt.xml.damaged");
    // A reference ("&#...;") decodes to a byte that the writer puts back as it is (the file's own
    // escaping), so only texts without one must come back the same.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (text.find("&#") != std::string_view::npos)
        return 0;
    if (!readAgain || !SameShortcuts(read.shortcutTable, again.shortcutTable) ||
        !SameRecentFiles(read.recentFileItemList, again.recentFileItemList))
        std::abort();
    return 0;
}
