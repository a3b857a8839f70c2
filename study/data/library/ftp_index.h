#pragma once
// The download index: the data files the update server publishes (ftpindex.dat), with the size and
// CRC-32 of each file and the size of its compressed download, and the version file ftpindex.ini.
//
// ftpindex.dat, little-endian: "ftpindex" in 10 bytes padded with zeros, a double 0.0, int32 n,
// then n entries: Name (16-bit length and bytes), FileSize, Crc, ZipSize (32 bits each).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CBinReader;
class CBinWriter;

class CFtpIndexEntry {
public:
    // 1 on success; on any failure the entry is cleared and 0 returned.
    int Read(CBinReader& reader);
    // 1 when all four fields were written.
    int Write(CBinWriter& writer) const;
    void Clear() { *this = CFtpIndexEntry(); }

    std::string Name; // relative to the data root, "\" between folders as the server writes it
    std::int32_t FileSize = 0;
    std::uint32_t Crc = 0;
    std::int32_t ZipSize = 0;
};

// Owns its entries; names are unique without regard to the case of ASCII letters.
class CFtpIndex {
public:
    CFtpIndex();
    CFtpIndex(const CFtpIndex&) = delete;
    CFtpIndex& operator=(const CFtpIndex&) = delete;

    void Clear();
    // 1 on success. A missing file gives 0 and an empty index; any other failure clears the index
    // and gives 0.
    int Load(const std::string& path);
    // Written atomically: 1 when the whole file was written; otherwise the old file stays and 0.
    int Save(const std::string& path) const;
    // The entry of that name without regard to ASCII case, or null.
    CFtpIndexEntry* Find(std::string_view name) const;
    // Overwrites the four fields of the entry of that name, or appends a copy. Always 1.
    int AddOrReplace(const CFtpIndexEntry& entry);
    int CountEntries() const { return static_cast<int>(entries.size()); }
    const CFtpIndexEntry& GetAt(int index) const { return *entries[static_cast<std::size_t>(index)]; }

private:
    std::vector<std::unique_ptr<CFtpIndexEntry>> entries;
    std::unordered_map<std::string, int> indexByName; // by LowerCasePathKey of the name
};

// The "version" key of the section "Option" of an ftpindex.ini; -1 when the file or key is missing.
int FtpIndexVersion(const std::string& iniPath);
