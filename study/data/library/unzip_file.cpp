/*
 * Unpacks the one file a zip or gzip archive holds, and computes a file's CRC-32, with zlib doing
 * the inflating and checksums. UnzipFile looks at the first bytes and sends a zip to
 * UnzipFirstEntry or a gzip to Gunzip. UnzipFirstEntry reads the first entry's local header, and
 * the central directory when flag bit 3 is set, into an Entry. Gunzip reads the declared length
 * from the trailer. Both compare the declared size with the cap before Output opens anything.
 * Output then enforces that size as a hard limit while it sums the CRC and writes through an
 * AtomicFileWriter, and the target is replaced only when UnzipFile calls Commit after every check
 * has passed.
 */
#include "study/data/library/unzip_file.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/file_system.h"

namespace {

// Record signatures of the zip format, read as little-endian 32-bit words; kZip64Marker is the
// all-ones value zip64 archives put in 32-bit size and offset fields.
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64Marker = 0xFFFFFFFF;
// Fixed lengths of the local header, central directory header and end record; names, extra fields
// and comments follow them, with their lengths stored inside.
constexpr int kLocalHeaderSize = 30;
constexpr int kCentralHeaderSize = 46;
constexpr int kEndRecordSize = 22;
// Buffer size for stored copies and for each inflate input and output pass.
constexpr std::size_t kChunk = 64 * 1024;

// Deleter that closes the stream; unique_ptr never calls it for a null pointer, so a failed fopen
// needs no special case.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Binary mode, so the bytes arrive unchanged; the File is null when fopen fails.
File OpenForReading(const std::string& path)
{
    return File(std::fopen(platform::NativePath(path).c_str(), "rb"));
}

// Decodes little-endian bytes: 0x34 0x12 gives 0x1234, and Le32 joins two halves, so 78 56 34 12
// gives 0x12345678.
std::uint32_t Le16(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
}

std::uint32_t Le32(const unsigned char* p)
{
    return Le16(p) | Le16(p + 2) << 16;
}

// Wraps the archive with 64-bit offsets (fseeko/ftello), and checks every positioned read against
// the size measured at Open.
class Source {
public:
    bool Open(const std::string& path)
    {
        file = OpenForReading(path);
        // Seeks to the end only to learn the size; ReadAt and Seek set the position again before
        // any read.
        if (!file || fseeko(file.get(), 0, SEEK_END) != 0)
            return false;
        size = ftello(file.get());
        return size >= 0;
    }
    // Refuses ranges outside the file before touching it, and subtracts rather than adds so huge
    // offsets cannot overflow: with size 100, offset 90 and length 20 it fails, since 20 > 10.
    bool ReadAt(std::int64_t offset, void* destination, std::size_t length)
    {
        if (offset < 0 || offset > size || static_cast<std::int64_t>(length) > size - offset)
            return false;
        return fseeko(file.get(), offset, SEEK_SET) == 0 && std::fread(destination, 1, length, file.get()) == length;
    }
    bool Seek(std::int64_t offset)
    {
        return offset >= 0 && offset <= size && fseeko(file.get(), offset, SEEK_SET) == 0;
    }
    // Up to `length` bytes from where the last read or seek ended.
    std::size_t ReadOn(void* destination, std::size_t length) { return std::fread(destination, 1, length, file.get()); }

    // Fixed at Open; all bounds checks use it, so bytes appended to the file later are never read.
    std::int64_t size = 0;

private:
    File file;
};

// The first entry of a zip archive as its headers describe it.
struct Entry {
    // 0 for stored and Z_DEFLATED (8) for deflated; ReadZipEntry refuses every other method.
    int method = 0;
    std::uint32_t crc = 0;
    std::int64_t compressedSize = 0;
    std::int64_t size = 0;
    // Where the entry's data begins: after the 30-byte header, the name and the extra field.
    std::int64_t dataOffset = 0;
};

// Stores the reason and returns false, so callers can write return Fail(...).
bool Fail(std::string& error, std::string text)
{
    error = std::move(text);
    return false;
}

// Walks the extra field's records (2-byte ID, 2-byte length, data) looking for ID 1, the zip64
// extended information; the at + 4 bound stops the walk before a record header that would run past
// the end.
bool HasZip64Field(const std::vector<unsigned char>& extra)
{
    for (std::size_t at = 0; at + 4 <= extra.size();) {
        if (Le16(&extra[at]) == 0x0001)
            return true;
        at += 4 + Le16(&extra[at + 2]);
    }
    return false;
}

// With flag bit 3 the local header has no CRC and sizes; the archive's directory has them.
bool ReadSizesFromDirectory(Source& source, Entry& entry, std::string& error)
{
    // The end record is 22 bytes plus a comment of at most 65535 bytes, so it lies within this
    // tail; a smaller file is read whole.
    const std::int64_t tailSize = std::min<std::int64_t>(source.size, kEndRecordSize + 65535);
    std::vector<unsigned char> tail(static_cast<std::size_t>(tailSize));
    if (!source.ReadAt(source.size - tailSize, tail.data(), tail.size()))
        return Fail(error, "the archive is cut short");
    std::int64_t end = -1;
    // Scans backwards from the last possible start, so the signature nearest the end of the file
    // is taken.
    for (std::int64_t at = tailSize - kEndRecordSize; at >= 0 && end < 0; --at)
        if (Le32(&tail[static_cast<std::size_t>(at)]) == kEndSignature)
            end = at;
    if (end < 0)
        return Fail(error, "the archive has no directory");
    const unsigned char* record = &tail[static_cast<std::size_t>(end)];
    // The end record holds the total entry count at offset 10, the directory size at 12 and the
    // directory offset at 16.
    const std::uint32_t count = Le16(record + 10);
    const std::uint32_t directorySize = Le32(record + 12);
    const std::uint32_t directoryOffset = Le32(record + 16);
    // An entry count of 0xFFFF or an all-ones offset means the real values live in zip64 records.
    if (directoryOffset == kZip64Marker || count == 0xFFFF)
        return Fail(error, "zip64 archives are not supported");
    const std::int64_t directoryEnd = static_cast<std::int64_t>(directoryOffset) + directorySize;
    std::int64_t at = directoryOffset;
    // Stops after count headers or when no whole header fits before the directory's end; a failed
    // read or a wrong signature also ends the walk and falls through to the failure below.
    for (std::uint32_t n = 0; n < count && at + kCentralHeaderSize <= directoryEnd; ++n) {
        unsigned char header[kCentralHeaderSize];
        if (!source.ReadAt(at, header, sizeof header) || Le32(header) != kCentralSignature)
            break;
        // Offset 42 holds the entry's local header offset; 0 picks the entry ReadZipEntry read at
        // the file's start.
        if (Le32(header + 42) == 0) {
            entry.crc = Le32(header + 16);
            const std::uint32_t compressed = Le32(header + 20);
            const std::uint32_t size = Le32(header + 24);
            if (compressed == kZip64Marker || size == kZip64Marker)
                return Fail(error, "zip64 entries are not supported");
            entry.compressedSize = compressed;
            entry.size = size;
            return true;
        }
        // Skips the variable parts: name length (28), extra length (30) and comment length (32).
        at += kCentralHeaderSize + Le16(header + 28) + Le16(header + 30) + Le16(header + 32);
    }
    return Fail(error, "the archive's directory does not list its first entry");
}

bool ReadZipEntry(Source& source, Entry& entry, std::string& error)
{
    // Reads the entry at offset 0, whose signature UnzipFile has already checked.
    unsigned char header[kLocalHeaderSize];
    if (!source.ReadAt(0, header, sizeof header))
        return Fail(error, "the archive is cut short");
    const std::uint32_t flags = Le16(header + 6);
    entry.method = static_cast<int>(Le16(header + 8));
    // Flag bit 0 marks encryption.
    if (flags & 1)
        return Fail(error, "the entry is encrypted");
    if (entry.method != 0 && entry.method != Z_DEFLATED)
        return Fail(error, "compression method " + std::to_string(entry.method) + " is not supported");
    // Name length is at 26 and extra length at 28, and the data follows both: a 1-byte name with a
    // 28-byte extra field puts the data at 30 + 1 + 28 = 59.
    std::vector<unsigned char> extra(Le16(header + 28));
    entry.dataOffset = kLocalHeaderSize + static_cast<std::int64_t>(Le16(header + 26)) + extra.size();
    if (!source.ReadAt(entry.dataOffset - static_cast<std::int64_t>(extra.size()), extra.data(), extra.size()))
        return Fail(error, "the archive is cut short");
    entry.crc = Le32(header + 14);
    const std::uint32_t compressed = Le32(header + 18);
    const std::uint32_t size = Le32(header + 22);
    // The extra field can declare zip64 even when the 32-bit fields hold ordinary values.
    if (compressed == kZip64Marker || size == kZip64Marker || HasZip64Field(extra))
        return Fail(error, "zip64 entries are not supported");
    entry.compressedSize = compressed;
    entry.size = size;
    // With flag bit 3 the local fields may be zero, so the directory's values replace them.
    if ((flags & 8) && !ReadSizesFromDirectory(source, entry, error))
        return false;
    // The compressed bytes must fit between dataOffset and the end of the file.
    if (entry.compressedSize > source.size - entry.dataOffset)
        return Fail(error, "the archive is cut short");
    // A stored entry is copied byte for byte, so both sizes must agree.
    if (entry.method == 0 && entry.compressedSize != entry.size)
        return Fail(error, "the stored entry's sizes differ");
    return true;
}

// The bytes unpacked so far, with their CRC, going to the temporary file beside the target.
struct Output {
    // Receives every unpacked byte; nothing reaches the target until UnzipFile calls Commit.
    platform::AtomicFileWriter file;
    std::int64_t limit = 0; // more bytes than this fail
    // Bytes accepted so far; UnzipFirstEntry compares it with the declared size afterwards.
    std::int64_t length = 0;
    // Running CRC-32 of the unpacked bytes, starting from zlib's initial value.
    uLong crc = crc32(0L, Z_NULL, 0);

    bool Put(const unsigned char* data, std::size_t size, std::string& error)
    {
        // Checked before writing, so an overlong stream stops at the first chunk that would pass
        // the limit: with limit 1000 and length 990, a chunk of 64 bytes fails.
        if (static_cast<std::int64_t>(size) > limit - length)
            return Fail(error, "the unpacked data is longer than the archive says");
        length += static_cast<std::int64_t>(size);
        crc = crc32_z(crc, data, size);
        if (!file.Write(std::string_view(reinterpret_cast<const char*>(data), size)))
            return Fail(error, "the unpacked file cannot be written");
        return true;
    }
};

// Reads sequentially from where Seek left the file; a short read means the data ends before its
// declared length.
bool CopyStored(Source& source, std::int64_t length, Output& output, std::string& error)
{
    std::vector<unsigned char> buffer(kChunk);
    while (length > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(length, kChunk));
        if (source.ReadOn(buffer.data(), want) != want)
            return Fail(error, "the archive is cut short");
        if (!output.Put(buffer.data(), want, error))
            return false;
        length -= static_cast<std::int64_t>(want);
    }
    return true;
}

// Inflates at most `inputLength` bytes of the source until the stream ends; with `wholeInput` the
// stream must end with the input.
bool Inflate(Source& source, std::int64_t inputLength, int windowBits, bool wholeInput, Output& output,
             std::string& error)
{
    // Zeroing the stream leaves zalloc and zfree null, so zlib uses its default allocator; cleanup
    // runs inflateEnd on every return path.
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK)
        return Fail(error, "the decompressor cannot start");
    std::unique_ptr<z_stream, int (*)(z_streamp)> cleanup(&stream, inflateEnd);
    std::vector<unsigned char> in(kChunk);
    std::vector<unsigned char> out(kChunk);
    for (;;) {
        // Refills only once zlib has used up all its input; a read of zero bytes marks the input
        // as exhausted so the loop cannot spin waiting for more.
        if (stream.avail_in == 0 && inputLength > 0) {
            const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(inputLength, kChunk));
            const std::size_t got = source.ReadOn(in.data(), want);
            inputLength -= static_cast<std::int64_t>(got);
            stream.next_in = in.data();
            stream.avail_in = static_cast<uInt>(got);
            if (got == 0)
                inputLength = 0;
        }
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        // Each pass yields at most one output chunk and hands it straight to Put, so the limit is
        // enforced chunk by chunk rather than after the whole stream.
        const int result = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = out.size() - stream.avail_out;
        if (produced > 0 && !output.Put(out.data(), produced, error))
            return false;
        // For gzip, input left over after the stream's end means a further stream follows.
        if (result == Z_STREAM_END) {
            if (wholeInput && (stream.avail_in > 0 || inputLength > 0))
                return Fail(error, "the archive holds more than one stream");
            return true;
        }
        // Z_BUF_ERROR alone only means no progress this pass and the loop refills; with no input
        // left it means the stream never finished.
        if (result == Z_BUF_ERROR && stream.avail_in == 0 && inputLength == 0)
            return Fail(error, "the compressed data is cut short");
        // zlib's own message is used when it gives one, such as "incorrect data check" for a gzip
        // CRC mismatch.
        if (result != Z_OK && result != Z_BUF_ERROR)
            return Fail(error, stream.msg ? stream.msg : "the compressed data is damaged");
    }
}

// The cap is checked before the output is opened, so an oversized entry creates no file. Raw
// deflate (-MAX_WBITS) matches zip's format, and wholeInput is false because compressedSize
// already bounds the input.
bool UnzipFirstEntry(Source& source, std::int64_t cap, Output& output, const std::string& target, std::string& error)
{
    Entry entry;
    if (!ReadZipEntry(source, entry, error))
        return false;
    if (entry.size > cap)
        return Fail(error, "the unpacked file would be larger than " + std::to_string(cap) + " bytes");
    if (!output.file.Open(target))
        return Fail(error, "the unpacked file cannot be created");
    output.limit = entry.size;
    if (!source.Seek(entry.dataOffset))
        return Fail(error, "the archive is cut short");
    const bool unpacked = entry.method == 0 ? CopyStored(source, entry.compressedSize, output, error)
                                            : Inflate(source, entry.compressedSize, -MAX_WBITS, false, output, error);
    if (!unpacked)
        return false;
    // Inflate can stop at the stream's end before producing the declared length, so the length is
    // checked here as well as the CRC.
    if (output.length != entry.size)
        return Fail(error, "the unpacked length differs from the archive's");
    if (static_cast<std::uint32_t>(output.crc) != entry.crc)
        return Fail(error, "the unpacked data's CRC differs from the archive's");
    return true;
}

bool Gunzip(Source& source, std::int64_t cap, Output& output, const std::string& target, std::string& error)
{
    // The trailer's length (modulo 2^32) tells an oversized file before anything is written.
    unsigned char trailer[4];
    // 18 bytes is the 10-byte header plus the 8-byte trailer, the least a gzip file can hold.
    if (source.size < 18 || !source.ReadAt(source.size - 4, trailer, sizeof trailer))
        return Fail(error, "the archive is cut short");
    const std::int64_t declared = Le32(trailer);
    if (declared > cap)
        return Fail(error, "the unpacked file would be larger than " + std::to_string(cap) + " bytes");
    if (!output.file.Open(target))
        return Fail(error, "the unpacked file cannot be created");
    // The declared length becomes the limit, so a file of 4 GiB + 5 bytes, whose trailer says 5,
    // fails as soon as a chunk passes 5 bytes. 16 + MAX_WBITS makes zlib expect the gzip wrapper.
    output.limit = declared;
    // zlib checks the gzip CRC and length itself, of one stream: a second one (as "cat a.gz b.gz"
    // makes) would be left out without a word, so it is refused.
    return source.Seek(0) && Inflate(source, source.size, 16 + MAX_WBITS, true, output, error);
}

} // namespace

int UnzipFile(std::string& error, const std::string& source, const std::string& target, std::int64_t cap)
{
    // Cleared first, so success always leaves error empty.
    error.clear();
    if (cap <= 0)
        cap = kUnzipDefaultCap;
    Source archive;
    if (!archive.Open(source)) {
        error = "the archive cannot be opened";
        return 0;
    }
    // Stays zero when the archive is under four bytes, so such files reach "not a zip or gzip
    // archive".
    unsigned char magic[4] = {};
    Output output;
    bool ok = false;
    if (archive.size >= 4 && archive.ReadAt(0, magic, sizeof magic) && Le32(magic) == kLocalSignature)
        ok = UnzipFirstEntry(archive, cap, output, target, error);
    else if (archive.size >= 2 && magic[0] == 0x1F && magic[1] == 0x8B)
        ok = Gunzip(archive, cap, output, target, error);
    else
        error = "not a zip or gzip archive";
    // Commit happens only after every length and CRC check; any earlier failure leaves the target
    // untouched.
    if (ok && !output.file.Commit()) {
        error = "the unpacked file cannot be written";
        ok = false;
    }
    return ok ? 1 : 0;
}

int FileCrc32(const std::string& path, std::uint32_t& crc)
{
    crc = 0;
    // Reset so that an fopen failure which sets no errno still reports ENOENT.
    errno = 0;
    File file = OpenForReading(path);
    if (!file)
        return errno ? errno : ENOENT;
    uLong value = crc32(0L, Z_NULL, 0);
    unsigned char block[4096];
    // A short read ends the loop at end of file or on error, and ferror tells the two apart; an
    // empty file keeps zlib's initial value, 0.
    for (;;) {
        const std::size_t got = std::fread(block, 1, sizeof block, file.get());
        value = crc32_z(value, block, got);
        if (got < sizeof block)
            break;
    }
    if (std::ferror(file.get()))
        return errno ? errno : EIO;
    crc = static_cast<std::uint32_t>(value);
    return 0;
}
