#pragma once
// Binary streams under every chunked and record file of the Helper: little-endian integers,
// IEEE doubles, strings with a 16-bit length, int lists with a 32-bit count.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

class CBinReader {
public:
    virtual ~CBinReader() = default;
    // Exactly `length` bytes or failure; a length of 0 or less succeeds without transfer.
    virtual bool Read(int length, void* destination) = 0;
    // Bytes that can still be read, or -1 when the stream cannot tell.
    virtual std::int64_t BytesLeft() const { return -1; }

    bool ReadByte(std::uint8_t& value);
    bool ReadShort(std::int16_t& value);
    bool ReadInt(std::int32_t& value);
    bool ReadDouble(double& value);
    // A count of 0 or less gives an empty list; a count whose bytes exceed what is left fails
    // before anything is allocated.
    bool ReadIntArray(std::vector<std::int32_t>& values);
    // The text ends at the first NUL of the stored bytes. Every caller passes 65535.
    bool ReadString(std::string& text, int maximumLength);

protected:
    // A reader over memory keeps its block here, so the typed reads take their bytes without a
    // virtual call. Null for other readers.
    const std::uint8_t* block = nullptr;
    int blockSize = 0;
    int blockPosition = 0;

private:
    bool Take(int length, std::uint8_t* bytes);
};

class CBinWriter {
public:
    virtual bool Write(int length, const void* source) = 0;

    bool WriteByte(int value);
    bool WriteShort(int value);
    bool WriteInt(std::int32_t value);
    bool WriteDouble(double value);
    // Fails, writing nothing, for a text of more than 65535 bytes.
    bool WriteString(std::string_view text);
    bool WriteIntArray(const std::vector<std::int32_t>& values);

protected:
    ~CBinWriter() = default; // writers are used as local objects of their concrete type
};

// Sizes of the stored forms, for announcing chunk lengths before writing.
int StoredStringSize(std::string_view text);
int StoredIntListSize(const std::vector<std::int32_t>& values);

// Over a caller-owned block; never frees it.
class CMemReader : public CBinReader {
public:
    void Attach(const void* buffer, int size);
    bool Seek(int position); // 0 <= position < size
    bool Read(int length, void* destination) override;
    std::int64_t BytesLeft() const override;
    int Position() const { return blockPosition; }
    int Size() const { return blockSize; }
};

class CMemWriter : public CBinWriter {
public:
    void Attach(void* buffer, int size);
    bool Seek(int position); // 0 <= position < size
    bool Write(int length, const void* source) override;
    int Position() const { return position; }
    int Size() const { return size; }

private:
    std::uint8_t* buffer = nullptr;
    int size = 0;
    int position = 0;
};

// Appends to a string of its own, for files built whole in memory and written in one step.
class CStringWriter : public CBinWriter {
public:
    bool Write(int length, const void* source) override;
    const std::string& Bytes() const { return bytes; }

private:
    std::string bytes;
};

// Over a C stream. Attach takes a file the caller keeps closing; an owned file is closed on
// destruction and on the next Attach.
class CFileReader : public CBinReader {
public:
    CFileReader() = default;
    CFileReader(const CFileReader&) = delete;
    CFileReader& operator=(const CFileReader&) = delete;
    ~CFileReader() override;

    void Attach(std::FILE* file);
    bool Seek(std::int64_t offset); // from the start of the file
    bool Read(int length, void* destination) override;
    std::int64_t BytesLeft() const override;

private:
    std::FILE* file = nullptr;
    int owns = 1;
};

class CFileWriter : public CBinWriter {
public:
    CFileWriter() = default;
    CFileWriter(const CFileWriter&) = delete;
    CFileWriter& operator=(const CFileWriter&) = delete;
    ~CFileWriter();

    void Attach(std::FILE* file);
    bool Seek(std::int64_t offset);
    bool Write(int length, const void* source) override;

private:
    std::FILE* file = nullptr;
    int owns = 1;
};

// An owned block of bytes, moved between disk and the memory streams.
class CByteBuffer {
public:
    CByteBuffer() = default;
    CByteBuffer(const CByteBuffer&) = delete;
    CByteBuffer& operator=(const CByteBuffer&) = delete;
    ~CByteBuffer() { Free(); }

    // Uninitialised bytes; a length of 0 or less leaves the buffer empty and succeeds.
    bool Allocate(int length);
    void Free();
    // Forgets the block without freeing it, once its ownership has passed elsewhere.
    void Clear();

    std::uint8_t* data = nullptr;
    int length = 0;
};
