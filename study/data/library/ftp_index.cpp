/*
 * Reads and writes the download index in its binary form through CBinReader and CBinWriter, and
 * reads the index version from an INI file. Entries are kept as owned pointers in file order, with
 * a map from the case-folded name to each entry's position. AddOrReplace is the only way entries
 * enter. So a file that repeats a name loads as one entry, holding the last copy's fields at the
 * first copy's position. Load checks the header and the count before reading any entry, and any
 * failure leaves the index empty.
 */
#include "study/data/library/ftp_index.h"

#include <cstdio>
#include <cstring>

#include "platform/file_system.h"
#include "platform/ini_file.h"
#include "study/data/base/bin_stream.h"
#include "study/data/base/program_paths.h"

namespace {

constexpr char kMagic[] = "ftpindex";
constexpr int kMagicField = 10;
// Only sets how much the map reserves; it does not limit the number of entries.
constexpr int kBuckets = 5000;
// The largest length a 16-bit length field can hold.
constexpr int kMaxNameLength = 65535;
// A name's length and the three numbers: no entry takes fewer bytes.
constexpr std::int64_t kMinEntryBytes = 2 + 12;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

int CFtpIndexEntry::Read(CBinReader& reader)
{
    // Read as an int32 and stored as a uint32 with the same bits; Write casts back the same way.
    std::int32_t crc = 0;
    const bool ok = reader.ReadString(Name, kMaxNameLength) && reader.ReadInt(FileSize) && reader.ReadInt(crc) &&
                    reader.ReadInt(ZipSize);
    if (!ok) {
        Clear();
        return 0;
    }
    Crc = static_cast<std::uint32_t>(crc);
    return 1;
}

int CFtpIndexEntry::Write(CBinWriter& writer) const
{
    const bool ok = writer.WriteString(Name) && writer.WriteInt(FileSize) &&
                    writer.WriteInt(static_cast<std::int32_t>(Crc)) && writer.WriteInt(ZipSize);
    return ok ? 1 : 0;
}

CFtpIndex::CFtpIndex()
{
    indexByName.reserve(kBuckets);
}

void CFtpIndex::Clear()
{
    entries.clear();
    indexByName.clear();
}

int CFtpIndex::Load(const std::string& path)
{
    Clear();
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(platform::NativePath(path).c_str(), "rb"));
    if (!file)
        return 0;
    CFileReader reader;
    reader.Attach(file.get());
    // sizeof kMagic is 9, so the comparison covers "ftpindex" and the zero after it; the tenth
    // byte is not checked.
    char magic[kMagicField] = {};
    double zero = -1.0;
    std::int32_t count = 0;
    bool ok = reader.Read(kMagicField, magic) && std::memcmp(magic, kMagic, sizeof kMagic) == 0 &&
              reader.ReadDouble(zero) && zero == 0.0 && reader.ReadInt(count) && count >= 0;
    // The count comes from a downloaded file: it must fit in the bytes that follow.
    const std::int64_t left = reader.BytesLeft();
    // A negative BytesLeft means the size is unknown, and the bound is skipped. Otherwise, with
    // 100 bytes left, at most 7 entries are allowed.
    ok = ok && (left < 0 || count <= left / kMinEntryBytes);
    for (std::int32_t n = 0; ok && n < count; ++n) {
        CFtpIndexEntry entry;
        ok = entry.Read(reader) == 1;
        if (ok)
            AddOrReplace(entry);
    }
    if (!ok) {
        Clear();
        return 0;
    }
    return 1;
}

int CFtpIndex::Save(const std::string& path) const
{
    CStringWriter writer;
    char magic[kMagicField] = {};
    // Only the 8 letters are copied; the other 2 bytes stay zero as padding.
    std::memcpy(magic, kMagic, sizeof kMagic - 1);
    bool ok = writer.Write(kMagicField, magic) && writer.WriteDouble(0.0) &&
              writer.WriteInt(static_cast<std::int32_t>(entries.size()));
    for (const auto& entry : entries)
        ok = ok && entry->Write(writer) == 1;
    // The file is written only when the whole image was built in memory.
    return ok && platform::WriteFileAtomically(path, writer.Bytes()) ? 1 : 0;
}

CFtpIndexEntry* CFtpIndex::Find(std::string_view name) const
{
    const auto found = indexByName.find(LowerCasePathKey(name));
    // The map holds positions in entries. They stay valid because entries are only appended, and
    // Clear empties both together.
    return found == indexByName.end() ? nullptr : entries[static_cast<std::size_t>(found->second)].get();
}

int CFtpIndex::AddOrReplace(const CFtpIndexEntry& entry)
{
    if (CFtpIndexEntry* existing = Find(entry.Name)) {
        *existing = entry;
        return 1;
    }
    // Registered with the position the entry is about to take.
    indexByName.emplace(LowerCasePathKey(entry.Name), static_cast<int>(entries.size()));
    entries.push_back(std::make_unique<CFtpIndexEntry>(entry));
    return 1;
}

int FtpIndexVersion(const std::string& iniPath)
{
    return platform::GetIniInt(iniPath, "Option", "version", -1);
}
