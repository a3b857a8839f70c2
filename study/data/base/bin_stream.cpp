/*
 * Encodes and decodes the stored forms behind the stream classes: integers and doubles as
 * little-endian bytes, strings as a 16-bit length followed by raw bytes, and int lists as a 32-bit
 * count followed by their entries. The typed reads and writes of CBinReader and CBinWriter convert
 * values to bytes and hand them to a subclass's virtual Read or Write, which the memory, string
 * and C-file streams implement. A memory reader also exposes its block through the protected
 * fields, so Take copies from it directly; every other reader goes through Read. Failures come
 * back as false, and BytesLeft lets the int-list read reject a damaged count before it allocates
 * anything.
 */
#include "study/data/base/bin_stream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <sys/stat.h>

namespace {

// The largest value a 16-bit length field can hold; WriteString and StoredStringSize both test
// against it.
constexpr int kMaxStoredString = 65535;
// Int lists from streams that cannot tell their length grow by this many entries at a time, so a
// damaged count fails at the end of the data instead of asking for a huge block.
constexpr std::size_t kIntListStep = 1024;

// Places byte i into bits 8*i to 8*i+7 of an unsigned value and casts the result to T, so the sign
// comes only from the top byte; for example, 78 56 34 12 gives 0x12345678, and FE FF read as int16
// gives -2.
template <typename T>
T FromLittleEndian(const std::uint8_t* bytes)
{
    std::make_unsigned_t<T> value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<std::make_unsigned_t<T>>(bytes[i]) << (8 * i);
    return static_cast<T>(value);
}

// Emits the low byte first. Converting to unsigned beforehand keeps the shifts of negative values
// defined, so -2 as int16 becomes FE FF.
template <typename T>
void ToLittleEndian(T value, std::uint8_t* bytes)
{
    auto u = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

} // namespace

// ---- reader ----

inline bool CBinReader::Take(int length, std::uint8_t* bytes)
{
    // Readers other than memory readers have no block and take the virtual path.
    if (!block)
        return Read(length, bytes);
    // Written as a subtraction so that position plus length cannot overflow. For a 10-byte block
    // at position 8, a 4-byte read fails (2 < 4) and the position stays at 8.
    if (blockPosition < 0 || blockSize - blockPosition < length)
        return false;
    std::memcpy(bytes, block + blockPosition, static_cast<std::size_t>(length));
    blockPosition += length;
    return true;
}

bool CBinReader::ReadByte(std::uint8_t& value)
{
    return Take(1, &value);
}

bool CBinReader::ReadShort(std::int16_t& value)
{
    std::uint8_t bytes[2];
    if (!Take(2, bytes))
        return false;
    value = FromLittleEndian<std::int16_t>(bytes);
    return true;
}

bool CBinReader::ReadInt(std::int32_t& value)
{
    std::uint8_t bytes[4];
    if (!Take(4, bytes))
        return false;
    value = FromLittleEndian<std::int32_t>(bytes);
    return true;
}

bool CBinReader::ReadDouble(double& value)
{
    std::uint8_t bytes[8];
    if (!Take(8, bytes))
        return false;
    value = std::bit_cast<double>(FromLittleEndian<std::uint64_t>(bytes));
    return true;
}

bool CBinReader::ReadIntArray(std::vector<std::int32_t>& values)
{
    values.clear();
    std::int32_t count = 0;
    if (!ReadInt(count))
        return false;
    // A zero or negative count is an empty list and succeeds without reading entries, so any bytes
    // after a negative count stay unread.
    if (count <= 0)
        return true;
    // Computed in 64 bits so that a count near INT32_MAX times 4 cannot overflow. A known
    // remainder smaller than this fails before any allocation.
    const std::int64_t needed = std::int64_t{count} * 4;
    const std::int64_t left = BytesLeft();
    if (left >= 0 && needed > left)
        return false;
    const auto total = static_cast<std::size_t>(count);
    // A stream that knows its remainder is read in one piece. One that reports -1 is read
    // kIntListStep entries (4096 bytes) at a time, so the list grows only as data actually
    // arrives.
    const std::size_t step = left >= 0 ? total : kIntListStep;
    std::vector<std::uint8_t> bytes;
    while (values.size() < total) {
        const std::size_t n = std::min(step, total - values.size());
        bytes.resize(n * 4);
        if (!Read(static_cast<int>(bytes.size()), bytes.data())) {
            // A failed chunk discards what was already decoded, so on failure the list is empty.
            values.clear();
            return false;
        }
        const std::size_t start = values.size();
        values.resize(start + n);
        for (std::size_t i = 0; i < n; ++i)
            values[start + i] = FromLittleEndian<std::int32_t>(bytes.data() + 4 * i);
    }
    return true;
}

bool CBinReader::ReadString(std::string& text, int maximumLength)
{
    text.clear();
    std::uint8_t lengthBytes[2];
    if (!Read(2, lengthBytes))
        return false;
    // The length is unsigned 16-bit, so it lies in 0..65535, and it is checked against the
    // caller's limit before the buffer is sized.
    const int length = FromLittleEndian<std::uint16_t>(lengthBytes);
    if (length > maximumLength)
        return false;
    if (length == 0)
        return true;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    if (!Read(length, bytes.data()))
        return false;
    // c_str stops at the first NUL, so the stored bytes a, NUL, c give "a".
    text.assign(bytes.c_str()); // up to the first NUL
    return true;
}

// ---- writer ----

bool CBinWriter::WriteByte(int value)
{
    // Only the low 8 bits are kept: 0x1FF is stored as FF.
    const auto byte = static_cast<std::uint8_t>(value);
    return Write(1, &byte);
}

bool CBinWriter::WriteShort(int value)
{
    std::uint8_t bytes[2];
    // Keeps the low 16 bits, so -2 and 65534 both store FE FF.
    ToLittleEndian(static_cast<std::uint16_t>(value), bytes);
    return Write(2, bytes);
}

bool CBinWriter::WriteInt(std::int32_t value)
{
    std::uint8_t bytes[4];
    ToLittleEndian(value, bytes);
    return Write(4, bytes);
}

bool CBinWriter::WriteDouble(double value)
{
    std::uint8_t bytes[8];
    ToLittleEndian(std::bit_cast<std::uint64_t>(value), bytes);
    return Write(8, bytes);
}

bool CBinWriter::WriteString(std::string_view text)
{
    // Checked before the length is written, so an oversized text leaves the stream untouched.
    if (text.size() > static_cast<std::size_t>(kMaxStoredString))
        return false;
    if (!WriteShort(static_cast<int>(text.size())))
        return false;
    if (text.empty())
        return true;
    return Write(static_cast<int>(text.size()), text.data());
}

bool CBinWriter::WriteIntArray(const std::vector<std::int32_t>& values)
{
    // Keeps count * 4 within int, the length type of Write.
    if (values.size() > static_cast<std::size_t>(INT32_MAX / 4))
        return false;
    const auto count = static_cast<std::int32_t>(values.size());
    if (!WriteInt(count))
        return false;
    if (count == 0)
        return true;
    std::vector<std::uint8_t> bytes(values.size() * 4);
    for (std::size_t i = 0; i < values.size(); ++i)
        ToLittleEndian(values[i], bytes.data() + 4 * i);
    return Write(static_cast<int>(bytes.size()), bytes.data());
}

// An oversized text counts only its 2-byte length here, while WriteString refuses it.
int StoredStringSize(std::string_view text)
{
    if (text.size() > static_cast<std::size_t>(kMaxStoredString))
        return 2;
    return 2 + static_cast<int>(text.size());
}

// 4 bytes of count plus 4 per entry; {-1, 258} gives 12.
int StoredIntListSize(const std::vector<std::int32_t>& values)
{
    return 4 + 4 * static_cast<int>(values.size());
}

// ---- memory streams ----

void CMemReader::Attach(const void* buffer, int size)
{
    block = static_cast<const std::uint8_t*>(buffer);
    // A null buffer or a negative size gives an empty block, on which every read fails.
    blockSize = buffer ? std::max(size, 0) : 0;
    blockPosition = 0;
}

bool CMemReader::Seek(int newPosition)
{
    // The position must lie inside the block, so seeking to the end (position == size) fails.
    if (newPosition < 0 || newPosition >= blockSize)
        return false;
    blockPosition = newPosition;
    return true;
}

bool CMemReader::Read(int length, void* destination)
{
    if (length <= 0)
        return true;
    // The sum is taken in 64 bits so that a length near INT_MAX cannot wrap past the bounds check.
    if (blockPosition < 0 || !block || !destination || std::int64_t{blockPosition} + length > blockSize)
        return false;
    std::memcpy(destination, block + blockPosition, static_cast<std::size_t>(length));
    blockPosition += length;
    return true;
}

std::int64_t CMemReader::BytesLeft() const
{
    // Returns 0, not -1, for a detached or out-of-range reader, so ReadIntArray treats it as a
    // stream known to be empty.
    return block && blockPosition >= 0 && blockPosition <= blockSize ? blockSize - blockPosition : 0;
}

void CMemWriter::Attach(void* block, int blockSize)
{
    buffer = static_cast<std::uint8_t*>(block);
    // A null block or a negative size leaves nothing to write into, so every non-empty write
    // fails.
    size = block ? std::max(blockSize, 0) : 0;
    position = 0;
}

bool CMemWriter::Seek(int newPosition)
{
    if (newPosition < 0 || newPosition >= size)
        return false;
    position = newPosition;
    return true;
}

bool CMemWriter::Write(int length, const void* source)
{
    if (length <= 0)
        return true;
    // Same 64-bit bounds check as the reader's: the write either fits wholly or changes nothing.
    if (position < 0 || !buffer || !source || std::int64_t{position} + length > size)
        return false;
    std::memcpy(buffer + position, source, static_cast<std::size_t>(length));
    position += length;
    return true;
}

bool CStringWriter::Write(int length, const void* source)
{
    if (length <= 0)
        return true;
    if (!source)
        return false;
    // The string grows as needed, so only a null source fails.
    bytes.append(static_cast<const char*>(source), static_cast<std::size_t>(length));
    return true;
}

// ---- file streams ----

CFileReader::~CFileReader()
{
    if (file && owns)
        std::fclose(file);
}

void CFileReader::Attach(std::FILE* newFile)
{
    // Attach sets owns to 0, so a file taken by Attach is not closed by this reader; only an
    // earlier owned file is closed here.
    if (file && owns)
        std::fclose(file);
    file = newFile;
    owns = 0;
}

bool CFileReader::Seek(std::int64_t offset)
{
    // fseeko takes an off_t, so offsets beyond the range of long can be reached.
    return file && offset >= 0 && fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

bool CFileReader::Read(int length, void* destination)
{
    if (length <= 0 || !destination)
        return true;
    if (!file)
        return false;
    // A short read, at end of file or on error, fails; the file position has still advanced past
    // whatever was read.
    return std::fread(destination, 1, static_cast<std::size_t>(length), file) == static_cast<std::size_t>(length);
}

std::int64_t CFileReader::BytesLeft() const
{
    if (!file)
        return 0;
    struct stat info {};
    // Only a regular file has a meaningful size. Pipes, terminals and a failing fstat give -1,
    // which puts ReadIntArray on its stepped path.
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    const off_t at = ftello(file);
    if (at < 0)
        return -1;
    // Clamped at 0 when the position lies past the end; an 8-byte file read from offset 0 gives 8.
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(info.st_size) - at);
}

CFileWriter::~CFileWriter()
{
    if (file && owns)
        std::fclose(file);
}

void CFileWriter::Attach(std::FILE* newFile)
{
    if (file && owns)
        std::fclose(file);
    file = newFile;
    owns = 0;
}

bool CFileWriter::Seek(std::int64_t offset)
{
    return file && offset >= 0 && fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

bool CFileWriter::Write(int length, const void* source)
{
    // A null source counts as nothing to write and succeeds, just as a length of 0 does.
    if (length <= 0 || !source)
        return true;
    if (!file)
        return false;
    return std::fwrite(source, 1, static_cast<std::size_t>(length), file) == static_cast<std::size_t>(length);
}

// ---- byte buffer ----

bool CByteBuffer::Allocate(int newLength)
{
    // The old block is released first, so a failed allocation leaves the buffer empty rather than
    // holding the old bytes.
    Free();
    if (newLength <= 0)
        return true;
    // The nothrow form returns null instead of throwing, which turns exhaustion into a false
    // result with length still 0.
    data = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(newLength)];
    if (!data)
        return false;
    length = newLength;
    return true;
}

void CByteBuffer::Free()
{
    // delete[] on null does nothing, so Free on an empty buffer only resets the fields.
    delete[] data;
    Clear();
}

void CByteBuffer::Clear()
{
    // Only the fields are reset; the block now belongs to whoever took data.
    data = nullptr;
    length = 0;
}
