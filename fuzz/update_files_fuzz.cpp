// The update's downloaded files from untrusted bytes: a patch file, a download index and an
// archive. Each must fail cleanly, or load into something that saves and loads back the same.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "study/data/library/database_patch.h"
#include "study/data/library/ftp_index.h"
#include "study/data/library/unzip_file.h"

namespace {

// Creates one temporary folder per fuzzing process on first use, with mkdtemp filling in the six X
// characters, and keeps it for every later input. The trailing "/" lets callers append file names
// directly.
const std::string& Folder()
{
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "update_files_fuzz.XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return pattern + "/";
    }();
    return folder;
}

// Rejected patch input is ignored. Accepted input must save, load back with the same row and
// player counts, and match row by row through operator== and byte for byte over the player array.
void CheckPatch(const std::string& input)
{
    CGoMdbPatch patch;
    if (!patch.Load(input))
        return;
    const std::string saved = Folder() + "patch.dat";
    CGoMdbPatch again;
    if (!patch.Save(saved) || !again.Load(saved) || again.Rows.GetCount() != patch.Rows.GetCount() ||
        again.Players.size() != patch.Players.size())
        std::abort();
    for (int i = 0; i < patch.Rows.GetCount(); ++i)
        if (!(*again.Rows.GetAt(i) == *patch.Rows.GetAt(i)))
            std::abort();
    // The empty case is skipped so memcmp is not handed the data pointer of an empty vector.
    if (!patch.Players.empty() &&
        std::memcmp(again.Players.data(), patch.Players.data(), patch.Players.size() * sizeof(PlayerRecord)) != 0)
        std::abort();
}

// A loaded index must survive a save and reload with every entry's name, sizes and CRC equal. Find
// on each name must also return that very entry of the original index.
void CheckIndex(const std::string& input)
{
    CFtpIndex index;
    if (!index.Load(input))
        return;
    const std::string saved = Folder() + "index.dat";
    CFtpIndex again;
    if (!index.Save(saved) || !again.Load(saved) || again.CountEntries() != index.CountEntries())
        std::abort();
    for (int i = 0; i < index.CountEntries(); ++i) {
        const CFtpIndexEntry& a = index.GetAt(i);
        const CFtpIndexEntry& b = again.GetAt(i);
        if (a.Name != b.Name || a.FileSize != b.FileSize || a.Crc != b.Crc || a.ZipSize != b.ZipSize ||
            index.Find(a.Name) != &a)
            std::abort();
    }
}

// Either outcome must be consistent. A successful unzip leaves the error text empty and a file at
// target that FileCrc32 can read. A failed unzip must explain itself in the error text.
void CheckArchive(const std::string& input)
{
    std::string error;
    const std::string target = Folder() + "unpacked";
    if (UnzipFile(error, input, target, 1 << 20)) {
        std::uint32_t crc = 0;
        if (!error.empty() || FileCrc32(target, crc) != 0)
            std::abort();
    } else if (error.empty()) {
        std::abort();
    }
}

} // namespace

// Inputs over 1 MiB are skipped. The loaders take file paths, so the bytes are written to one file
// in the shared folder, overwritten for each input. That same file is then offered to all three
// readers in turn.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    const std::string input = Folder() + "input";
    std::ofstream(input, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    CheckPatch(input);
    CheckIndex(input);
    CheckArchive(input);
    return 0;
}
