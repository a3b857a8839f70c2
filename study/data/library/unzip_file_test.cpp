/*
 * Tests UnzipFile and FileCrc32 against archives that zip, gzip, unzip and Python's zipfile build
 * in a TestFolder, each run as a child process, and against zip and gzip files assembled byte by
 * byte. The fixture skips its tests when the tools are missing. The cases check that the original
 * bytes come back, that names inside an archive never decide where output goes, that every bad
 * archive fails and leaves the old target with nothing beside it, that oversized results fail
 * within a second, and that CRCs agree with unzip's listing.
 */
#include "study/data/library/unzip_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include "platform/child_process.h"
#include "study/data/base/test_folder.h"

namespace {

using Stream = platform::ChildProcess::Stream;

// Runs a tool without a shell; its standard output goes to `outputFile` when one is given (a pipe,
// as "tool | cat > file" would give it). The exit code, or nothing when the tool is missing.
std::optional<int> RunTool(const std::vector<std::string>& argv, const std::string& workDir,
                           const std::string& outputFile = {})
{
    // FindExecutable gives an empty path for a missing tool, and the caller then receives nullopt
    // instead of an exit code.
    std::vector<std::string> command = argv;
    command[0] = platform::FindExecutable(argv[0]);
    platform::ChildProcess child;
    if (command[0].empty() || !child.Start(command, workDir))
        return std::nullopt;
    // Closing the input means a tool that reads standard input sees its end at once.
    child.CloseInput();
    std::string output;
    // Collects output until Read returns an empty chunk or no chunk; it is written to the file
    // only after that, so the tool always writes into a pipe and can never seek in its output.
    while (const auto chunk = child.Read(Stream::Output, 65536, std::chrono::seconds(60))) {
        if (chunk->empty())
            break;
        output += *chunk;
    }
    if (!outputFile.empty())
        std::ofstream(outputFile, std::ios::binary).write(output.data(), static_cast<std::streamsize>(output.size()));
    return child.Wait(std::chrono::seconds(60));
}

std::string RandomBytes(std::size_t size, unsigned seed)
{
    // A fixed seed gives the same bytes on every run.
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

// Some text a compressor shrinks, then bytes it cannot.
std::string MixedContent()
{
    // The repeated lines compress well and the random tail hardly at all, so the compressors face
    // both kinds of data in one file.
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "line " + std::to_string(i) + " of the data file\r\n";
    return text + RandomBytes(70000, 7);
}

// Writes into bytes the caller has already sized.
void PutLe16(std::string& bytes, std::size_t at, std::uint32_t value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void PutLe32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    PutLe16(bytes, at, value & 0xFFFF);
    PutLe16(bytes, at + 2, value >> 16);
}

// Four little-endian bytes, used for the gzip trailer.
std::string Le32(std::uint32_t value)
{
    std::string bytes(4, '\0');
    PutLe32(bytes, 0, value);
    return bytes;
}

// A raw deflate stream of `mebibytes` MiB of zeros, made quickly: one fully flushed MiB repeated
// (a full flush makes each copy decodable without what came before), then the final block.
std::string DeflatedZeros(int mebibytes)
{
    // Raw deflate (-MAX_WBITS), as zip stores it. The 1 MiB output buffer is far larger than one
    // compressed MiB of zeros, and 64 bytes is enough for the final block that Z_FINISH emits.
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY), Z_OK);
    std::string zeros(1 << 20, '\0');
    std::string block(1 << 20, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(zeros.data());
    stream.avail_in = static_cast<uInt>(zeros.size());
    stream.next_out = reinterpret_cast<Bytef*>(block.data());
    stream.avail_out = static_cast<uInt>(block.size());
    EXPECT_EQ(deflate(&stream, Z_FULL_FLUSH), Z_OK);
    block.resize(block.size() - stream.avail_out);
    std::string last(64, '\0');
    stream.next_out = reinterpret_cast<Bytef*>(last.data());
    stream.avail_out = static_cast<uInt>(last.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    last.resize(last.size() - stream.avail_out);
    deflateEnd(&stream);
    std::string all;
    // 1024 copies decode to 1 GiB, from a stream far shorter than its output.
    for (int i = 0; i < mebibytes; ++i)
        all += block;
    return all + last;
}

// crc32_combine appends the CRC of another MiB of zeros to the running value without hashing the
// bytes again.
std::uint32_t CrcOfZeros(int mebibytes)
{
    const std::string zeros(1 << 20, '\0');
    uLong one = crc32(0L, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uInt>(zeros.size()));
    uLong all = crc32(0L, Z_NULL, 0);
    for (int i = 0; i < mebibytes; ++i)
        all = crc32_combine(all, one, 1 << 20);
    return static_cast<std::uint32_t>(all);
}

// A zip archive of one deflated entry whose headers say what the caller says.
std::string ZipOf(const std::string& name, const std::string& deflated, std::uint32_t crc, std::uint32_t size)
{
    // Local header: version 20, method 8 at offset 8, CRC at 14, sizes at 18 and 22, name length
    // at 26, and flags left 0, so the sizes are read from here.
    std::string local(30, '\0');
    PutLe32(local, 0, 0x04034b50);
    PutLe16(local, 4, 20);
    PutLe16(local, 8, 8);
    PutLe32(local, 14, crc);
    PutLe32(local, 18, static_cast<std::uint32_t>(deflated.size()));
    PutLe32(local, 22, size);
    PutLe16(local, 26, static_cast<std::uint32_t>(name.size()));
    // Central header: method at 10, CRC at 16, sizes at 20 and 24, name length at 28; its local
    // header offset at 42 stays 0, so it lists the first entry.
    std::string central(46, '\0');
    PutLe32(central, 0, 0x02014b50);
    PutLe16(central, 4, 20);
    PutLe16(central, 6, 20);
    PutLe16(central, 10, 8);
    PutLe32(central, 16, crc);
    PutLe32(central, 20, static_cast<std::uint32_t>(deflated.size()));
    PutLe32(central, 24, size);
    PutLe16(central, 28, static_cast<std::uint32_t>(name.size()));
    const std::string entry = local + name + deflated;
    // End record: entry counts at 8 and 10, directory size at 12 and directory offset at 16, which
    // is where the entry ends.
    std::string end(22, '\0');
    PutLe32(end, 0, 0x06054b50);
    PutLe16(end, 8, 1);
    PutLe16(end, 10, 1);
    PutLe32(end, 12, static_cast<std::uint32_t>(central.size() + name.size()));
    PutLe32(end, 16, static_cast<std::uint32_t>(entry.size()));
    return entry + central + name + end;
}

std::string GzipOf(const std::string& deflated, std::uint32_t crc, std::uint32_t size)
{
    // A 10-byte gzip header (magic, method 8, no flags), then the deflate data, the CRC and the
    // length.
    return std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) + deflated + Le32(crc) + Le32(size);
}

// Sorted names, so a leftover temporary file or an escaped output shows up in a comparison.
std::vector<std::string> Names(const TestFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class UnzipFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // zip and gzip build the archives and python3 writes the crafted ones; the CRC test also
        // runs unzip, and a missing unzip fails that ASSERT.
        if (platform::FindExecutable("zip").empty() || platform::FindExecutable("gzip").empty() ||
            platform::FindExecutable("python3").empty())
            GTEST_SKIP() << "zip, gzip or python3 is not installed (scripts/deps installs them)";
    }

    // `python3 -c script` in the folder.
    void Python(const std::string& script) { ASSERT_EQ(RunTool({"python3", "-c", script}, folder.Path()), 0); }

    // A fresh folder for each test.
    TestFolder folder;
};

TEST_F(UnzipFileTest, ArchivesOfTheUsualToolsGiveTheOriginalBytes)
{
    const std::string content = MixedContent();
    folder.Put("f", content);
    folder.Put("empty", "");
    ASSERT_EQ(RunTool({"zip", "-q", "-0", "stored.zip", "f"}, folder.Path()), 0);
    ASSERT_EQ(RunTool({"zip", "-q", "-9", "best.zip", "f"}, folder.Path()), 0);
    // With "-" zip writes to standard output, a pipe, so it cannot go back to fill in the header
    // and sets flag bit 3, as the ASSERTs below confirm.
    ASSERT_EQ(RunTool({"zip", "-q", "-", "f"}, folder.Path(), folder / "streamed.zip"), 0);
    ASSERT_EQ(RunTool({"zip", "-q", "-0", "-", "f"}, folder.Path(), folder / "streamed0.zip"), 0);
    // An empty file zipped at level 9 must still unpack to an empty target.
    ASSERT_EQ(RunTool({"zip", "-q", "-9", "empty.zip", "empty"}, folder.Path()), 0);
    ASSERT_EQ(RunTool({"gzip", "-9", "-c", "f"}, folder.Path(), folder / "f.gz"), 0);
    // Sizes and CRC after the data (flag bit 3), as a pipe makes zip write them.
    ASSERT_EQ(folder.Get("streamed.zip")[6] & 8, 8);
    ASSERT_EQ(folder.Get("streamed0.zip")[6] & 8, 8);

    // Each case pairs an archive with the bytes its target must hold afterwards.
    const struct {
        const char* archive;
        const std::string& expected;
    } cases[] = {
        {"stored.zip", content},    {"best.zip", content}, {"streamed.zip", content},
        {"streamed0.zip", content}, {"empty.zip", ""},     {"f.gz", content},
    };
    for (const auto& c : cases) {
        folder.Put("target", "the old file");
        // Preset so the test shows that UnzipFile clears it on success.
        std::string error = "stale";
        EXPECT_EQ(UnzipFile(error, folder / c.archive, folder / "target"), 1) << c.archive << ": " << error;
        EXPECT_EQ(error, "") << c.archive;
        EXPECT_TRUE(folder.Get("target") == c.expected) << c.archive;
    }
    // Only the inputs and the target remain, so no temporary file was left.
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"best.zip", "empty", "empty.zip", "f", "f.gz", "stored.zip",
                                                       "streamed.zip", "streamed0.zip", "target"}));
}

TEST_F(UnzipFileTest, NamesInsideTheArchiveAreNeverUsed)
{
    // The process ID makes the escape name unique to this run, so an earlier run cannot leave a
    // false result.
    const std::string escape = "brisvane-zipslip-" + std::to_string(::getpid());
    Python("import zipfile\n"
           "with zipfile.ZipFile('slip.zip', 'w', zipfile.ZIP_DEFLATED) as z:\n"
           "    z.writestr(zipfile.ZipInfo('../../" +
           escape +
           "'), b'first entry')\n"
           "    z.writestr(zipfile.ZipInfo('/tmp/" +
           escape + "'), b'second entry')\n");
    std::string error;
    // The target takes the first entry's bytes; the second entry and both names are ignored.
    EXPECT_EQ(UnzipFile(error, folder / "slip.zip", folder / "target"), 1) << error;
    EXPECT_EQ(folder.Get("target"), "first entry");
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"slip.zip", "target"}));
    EXPECT_FALSE(std::filesystem::exists("/tmp/" + escape));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "../../" + escape));
    EXPECT_FALSE(std::filesystem::exists("../../" + escape));
}

TEST_F(UnzipFileTest, BadArchivesFailAndKeepTheOldTarget)
{
    const std::string content = MixedContent();
    folder.Put("f", content);
    ASSERT_EQ(RunTool({"zip", "-q", "-9", "good.zip", "f"}, folder.Path()), 0);
    ASSERT_EQ(RunTool({"zip", "-q", "-P", "secret", "secret.zip", "f"}, folder.Path()), 0);
    ASSERT_EQ(RunTool({"gzip", "-9", "-c", "f"}, folder.Path(), folder / "good.gz"), 0);
    Python("import zipfile\n"
           "with zipfile.ZipFile('zip64.zip', 'w', zipfile.ZIP_DEFLATED) as z:\n"
           "    with z.open('f', 'w', force_zip64=True) as w:\n"
           "        w.write(open('f', 'rb').read())\n");
    const std::string good = folder.Get("good.zip");
    const std::string gz = folder.Get("good.gz");
    std::string crcFlipped = good;
    // Byte 15 lies in the local header's CRC (offsets 14 to 17), so the header no longer matches
    // the data.
    crcFlipped[15] = static_cast<char>(crcFlipped[15] ^ 0x01);
    std::string otherMethod = good;
    // Method field at offset 8 set to 12, a method UnzipFile refuses.
    PutLe16(otherMethod, 8, 12);
    std::string dataFlipped = good;
    // Flips a byte in the middle of the file; any reason is accepted, since "" is found in every
    // string.
    dataFlipped[dataFlipped.size() / 2] = static_cast<char>(dataFlipped[dataFlipped.size() / 2] ^ 0x55);
    std::string gzCrcFlipped = gz;
    // The trailer is the CRC and then the length; size - 6 falls in the CRC's third byte, so zlib
    // reports its check failure.
    gzCrcFlipped[gz.size() - 6] = static_cast<char>(gzCrcFlipped[gz.size() - 6] ^ 0x01);

    // What the archive is, its bytes, and a word of the reason it is refused.
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } archives[] = {
        {"text file", "this is not an archive\r\n", "not a zip"},
        {"one CRC byte flipped", crcFlipped, "CRC"},
        {"encrypted", folder.Get("secret.zip"), "encrypted"},
        {"zip64 entry", folder.Get("zip64.zip"), "zip64"},
        {"method 12", otherMethod, "method 12"},
        {"damaged data", dataFlipped, ""},
        {"cut short", good.substr(0, good.size() / 2), "cut short"},
        {"gzip with its CRC flipped", gzCrcFlipped, "incorrect data check"},
        {"gzip cut short", gz.substr(0, gz.size() / 2), ""},
        {"two gzip streams", gz + gz, "more than one stream"},
        {"empty file", "", "not a zip"},
    };
    for (const auto& [what, bytes, reason] : archives) {
        folder.Put("archive", bytes);
        // The NUL byte makes the comparison check the whole old content.
        const std::string old("old\0target", 10);
        folder.Put("target", old);
        std::string error;
        EXPECT_EQ(UnzipFile(error, folder / "archive", folder / "target"), 0) << what;
        EXPECT_NE(error, "") << what;
        EXPECT_NE(error.find(reason), std::string::npos) << what << ": " << error;
        EXPECT_EQ(folder.Get("target"), old) << what;
        // The 7 names are f, good.zip, secret.zip, good.gz, zip64.zip, archive and target.
        EXPECT_EQ(Names(folder).size(), 7u) << what; // nothing left beside the target
    }
    std::string error;
    // A missing archive fails at opening.
    EXPECT_EQ(UnzipFile(error, folder / "missing.zip", folder / "target"), 0);
    EXPECT_NE(error, "");
    // The target's folder does not exist, so the unpacked file cannot be created.
    EXPECT_EQ(UnzipFile(error, folder / "good.zip", folder / "no folder/target"), 0);
    EXPECT_NE(error, "");
}

TEST_F(UnzipFileTest, OversizedResultsStopEarlyAndWriteNothing)
{
    const int mebibytes = 1024;
    const std::string zeros = DeflatedZeros(mebibytes);
    const std::uint32_t crc = CrcOfZeros(mebibytes);
    // 1024 << 20 is 2^30, which still fits in 32 bits.
    const std::uint32_t size = static_cast<std::uint32_t>(mebibytes) << 20;
    const std::int64_t oneMiB = 1 << 20;
    // The first two fail the declared size against a 1 MiB cap before any file is made; the last
    // two declare 1000 bytes and fail when Put meets that limit at the first chunk, long before 1
    // GiB.
    const struct {
        const char* what;
        std::string archive;
        std::int64_t cap;
    } cases[] = {
        {"1 GiB of zeros zipped, 1 MiB cap", ZipOf("zeros", zeros, crc, size), oneMiB},
        {"1 GiB of zeros gzipped, 1 MiB cap", GzipOf(zeros, crc, size), oneMiB},
        {"declares 1000 bytes, holds 1 GiB", ZipOf("zeros", zeros, crc, 1000), 0},
        {"gzip declaring 1000 bytes, holding 1 GiB", GzipOf(zeros, crc, 1000), 0},
    };
    for (const auto& c : cases) {
        folder.Put("bomb", c.archive);
        std::string error;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(UnzipFile(error, folder / "bomb", folder / "target", c.cap), 0) << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.what;
        EXPECT_NE(error, "") << c.what;
        // Only the archive remains: no target and no temporary file were created.
        EXPECT_EQ(Names(folder), std::vector<std::string>{"bomb"}) << c.what;
    }
    // The same stream within the cap is whole.
    folder.Put("small.zip", ZipOf("zeros", DeflatedZeros(2), CrcOfZeros(2), 2u << 20));
    std::string error;
    // A cap equal to the size passes, since only a size above the cap fails.
    EXPECT_EQ(UnzipFile(error, folder / "small.zip", folder / "target", 2 << 20), 1) << error;
    EXPECT_TRUE(folder.Get("target") == std::string(2 << 20, '\0'));
}

TEST_F(UnzipFileTest, FileCrcMatchesTheArchiveTool)
{
    folder.Put("empty", "");
    folder.Put("text", "The quick brown fox jumps over the lazy dog");
    folder.Put("blocks", RandomBytes(4096 * 3, 1));
    folder.Put("mixed", MixedContent());
    ASSERT_EQ(RunTool({"zip", "-q", "all.zip", "empty", "text", "blocks", "mixed"}, folder.Path()), 0);
    // unzip -v prints each entry's CRC-32 as the seventh of eight columns.
    ASSERT_EQ(RunTool({"unzip", "-v", "all.zip"}, folder.Path(), folder / "listing"), 0);
    // Length Method Size Cmpr Date Time CRC-32 Name
    std::map<std::string, std::string> listed;
    std::istringstream listing(folder.Get("listing"));
    for (std::string line; std::getline(listing, line);) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;)
            words.push_back(word);
        // Keeps the 8-column rows, skipping the heading (which has "Method") and the dashed
        // separator lines; the totals line has fewer columns.
        if (words.size() == 8 && words[1] != "Method" && words[0][0] != '-')
            listed[words[7]] = words[6];
    }
    ASSERT_EQ(listed.size(), 4u) << folder.Get("listing");
    for (const auto& [name, crcText] : listed) {
        // Preset to 1 so the test shows that FileCrc32 overwrites it.
        std::uint32_t crc = 1;
        EXPECT_EQ(FileCrc32(folder / name, crc), 0) << name;
        char text[16];
        // Eight lower-case hex digits, the form unzip prints.
        std::snprintf(text, sizeof text, "%08x", crc);
        EXPECT_EQ(text, crcText) << name;
    }
    std::uint32_t crc = 1;
    EXPECT_EQ(FileCrc32(folder / "empty", crc), 0);
    EXPECT_EQ(crc, 0u);
    crc = 1;
    // A missing file reports 2 and resets crc to 0.
    EXPECT_EQ(FileCrc32(folder / "missing", crc), 2);
    EXPECT_EQ(crc, 0u);
    crc = 1;
    EXPECT_EQ(FileCrc32(folder / "no folder\\missing", crc), 2);
    EXPECT_EQ(crc, 0u);
}

} // namespace
