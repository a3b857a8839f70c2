#pragma once
// Unpacking a downloaded archive into the one file it holds, and the CRC-32 of a file.
#include <cstdint>
#include <string>

// The largest file UnzipFile writes when the caller gives no cap.
inline constexpr std::int64_t kUnzipDefaultCap = std::int64_t{2} << 30;

// The first entry of a zip archive (stored or deflated), or a gzip file of one stream, into `target`: 1 on
// success; 0 with a reason in `error`. The result is unpacked beside the target and renamed over
// it only when its CRC-32 and length match the archive's, so a failure leaves an existing target
// as it was. Names inside the archive are never used. `cap` bounds the result (0 or below:
// kUnzipDefaultCap); a declared size above it fails before anything is written. Encrypted, zip64
// and other methods' entries are refused.
int UnzipFile(std::string& error, const std::string& source, const std::string& target, std::int64_t cap = 0);

// The CRC-32 of zip and gzip over the whole file: 0 with the value in `crc`; otherwise the system's
// error number (2 for a missing file or folder) and 0 in `crc`. An empty file has the CRC 0.
int FileCrc32(const std::string& path, std::uint32_t& crc);
