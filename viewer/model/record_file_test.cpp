/*
 * Tests the record-file functions: the format chosen from a path's extension, the path and number
 * helpers, and handicap placement. It also tests loading by format, with its refusals of text
 * without a game tree, of oversized files and of what is no regular file. The remaining tests
 * cover text formats cut at a NUL, and saving as SGF or as a GIB header only. Saving goes through
 * a write that leaves the old file in place on failure.
 */
#include "viewer/model/record_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/child_memory.h"
#include "tests/support/fifo_guard.h"
#include "tests/support/run_as_nobody.h"
#include "viewer/model/record_readers.h"
#include "viewer/model/record_test_support.h"
#include "viewer/model/sgf_writer.h"

using namespace record_test;

TEST(RecordFile, TypeFromExtension)
{
    // Extensions match ignoring ASCII case. Only a dot after the last separator counts, so a dot
    // in a folder name or a trailing separator gives no type, and g.sgf.gib is GIB.
    const struct {
        const wchar_t* path;
        int type;
    } cases[] = {
        {L"Record.SGF", RECORD_SGF},
        {L"a.mgt", RECORD_SGF},
        {L"game.VRN", RECORD_NONE},
        {L"x.bdx", RECORD_BDX},
        {L"x.Ngf", RECORD_NGF},
        {L"x.gos", RECORD_GOS},
        {L"x.gib", RECORD_GIB},
        {L"game.ugf", RECORD_UGF},
        {L"game.ugi", RECORD_UGF},
        {L"game.go", RECORD_GO},
        {L"game.gob", RECORD_NONE},
        {L"game", RECORD_NONE},
        {L"C:\\dir.x\\file", RECORD_NONE},
        {L"a.b/c", RECORD_NONE},
        {L"dir.sgf/", RECORD_NONE},
        {L"/home/u/g.sgf.gib", RECORD_GIB},
        {L"", RECORD_NONE},
        {L"sgf", RECORD_NONE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetRecordFileType(c.path), c.type) << Narrow(c.path);
}

TEST(RecordFile, PathPieces)
{
    // PathWithoutExtension cuts at the last dot even inside a folder name, where PathExtension
    // gives nothing. A trailing dot gives an empty extension.
    const struct {
        const wchar_t* path;
        const wchar_t* withoutExtension;
        const wchar_t* extension;
    } cases[] = {
        {L"C:\\games\\a.sgf", L"C:\\games\\a", L"sgf"},
        {L"C:\\dir.x\\file", L"C:\\dir", L""},
        {L"a/b.c/d", L"a/b", L""},
        {L"noext", L"noext", L""},
        {L"trailing.", L"trailing", L""},
        {L"two.dots.png", L"two.dots", L"png"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathWithoutExtension(c.path), c.withoutExtension) << Narrow(c.path);
        EXPECT_EQ(PathExtension(c.path), c.extension) << Narrow(c.path);
    }
}

TEST(RecordFile, SplitIntegers)
{
    const struct {
        const wchar_t* text;
        const wchar_t* delimiters;
        std::vector<int> numbers;
    } cases[] = {
        {L"19x13", L"xX", {19, 13}},
        {L" 9, -3,,abc,+7q", L",", {9, -3, 0, 7}},
        {L"99999999999 -99999999999", L" ", {INT_MAX, INT_MIN}},
        {L"\u0661\u0662,\t 5", L",", {0, 5}}, // only ASCII digits count
        {L"", L",", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitIntegers(c.text, c.delimiters), c.numbers) << Narrow(c.text);
}

namespace {

// Gives the root's AB points as letter pairs, column then row, with 'a' for 0, in the order they
// were added.
std::string Stones(const GameTree& tree)
{
    std::string out;
    for (const auto& property : *tree.nodes.front()) {
        auto* point = dynamic_cast<const PointValue*>(property->value.get());
        if (property->row == PROP_AB && point)
            out += (out.empty() ? "" : " ") +
                   std::string{static_cast<char>('a' + point->x), static_cast<char>('a' + point->y)};
    }
    return out;
}

} // namespace

TEST(RecordFile, PlaceHandicap)
{
    const struct {
        int count;
        int size;
        bool result;
        const char* stones;
    } cases[] = {
        {2, 19, true, "dp pd"},
        {3, 19, true, "dp pd dd"},
        {4, 19, true, "dp pd dd pp"},
        {5, 19, true, "dp pd dd pp jj"},
        {6, 19, true, "dp pd dd pp dj pj"},
        {7, 19, true, "dp pd dd pp jj dj pj"},
        {8, 19, true, "dp pd dd pp dj pj jp jd"},
        {9, 19, true, "dp pd dd pp jj dj pj jp jd"},
        {6, 13, true, "dj jd dd jj dg jg"}, // (3, 9), (9, 3), (3, 3), (9, 9), (3, 6), (9, 6)
        {2, 9, true, "cg gc"},
        {3, 11, true, "ci ic cc"},
        {4, 15, true, "dl ld dd ll"},
        {2, 17, true, "dn nd"},
        {0, 10, true, ""},
        {-2, 19, true, ""},
        {4, 10, false, ""},
        {1, 19, false, ""},
        {10, 19, false, ""},
        {2, 7, false, ""},
        {2, 21, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " stones on " << c.size);
        GameTree tree;
        AddText(AddNode(tree), PROP_GN, L"new");
        EXPECT_EQ(tree.PlaceHandicap(c.count, c.size), c.result);
        EXPECT_EQ(Stones(tree), c.stones);
    }
    // Without a root node there is nothing to hold the stones, so even a valid count and size
    // fail.
    GameTree empty;
    EXPECT_FALSE(empty.PlaceHandicap(2, 19));
}

TEST(RecordFile, LoadDispatchesByExtension)
{
    CodePageScope codePage(65001);
    TempFolder folder;
    // Zeros around one fixed 64-byte text field are enough for the GOS reader to accept the file.
    std::string gos = Bytes().Zeros(36).Fixed("gos game", 64).Zeros(128).data;
    const struct {
        const char* name;
        std::string bytes;
        bool result;
        std::vector<std::string> nodes;
    } cases[] = {
        {"a.sgf", "(;)", true, {""}},
        {"a.sgf", "", false, {""}},
        {"a.sgf", "no game tree here", false, {""}},
        // Parentheses without a node start: random bytes are not an empty record.
        {"a.sgf", "x(B[aa]) (y) ( \x01;", false, {""}},
        {"a.mgt", "junk (\r\n\t ;B[aa])", true, {"B=0,0"}},
        {"a.txt", "(:)", false, {""}},
        {"a.SGF", "(;C[x\\]y];B[aa])", true, {"C=x]y", "B=0,0"}},
        {"a.txt", "(;GN[plain text])", true, {"GN=plain text"}},
        // SGF takes every byte: a NUL inside a comment keeps what follows it.
        {"nul.sgf", std::string("(;C[a\0b];B[bb])", 15), true, {std::string("C=a\0b", 5), "B=1,1"}},
        {"a.gos", gos, true, {"GN=gos game PB= () PW= () DT= HA=0"}},
        {"a.bdx", "tiny", false, {""}}, // a failed reader still leaves one node
        {"a.go", std::string(139, '\0'), false, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::path path = folder / c.name;
        WriteFileBytes(path, c.bytes);
        GameTree tree;
        EXPECT_EQ(tree.LoadFile(WidePath(path), false), c.result);
        EXPECT_EQ(DescribeSequence(tree), c.nodes);
    }
}

TEST(RecordFile, TextFormatsEndAtTheFirstNul)
{
    CodePageScope codePage(65001);
    // The second move line follows a NUL. The NGF reader sees the text only up to it, so a single
    // move node joins the root.
    std::string ngf = "g\n19\nw\nb\nu\n0\nx\n5\nd\nx\nr\nx\nPM01BDDxx\n";
    ngf += std::string("\0", 1) + "PM02WEExx\n";
    GameTree tree;
    ASSERT_TRUE(tree.ParseText(RECORD_NGF, ngf, false));
    EXPECT_EQ(tree.nodes.size(), 2u);

    GameTree ugf;
    // The explicit length of 22 keeps the NUL and the second line in the bytes. Only the first
    // line's move is read.
    ASSERT_TRUE(ugf.ParseText(RECORD_UGF, std::string("AA,B1,1,0\n\0BB,W1,2,0\n", 22), false));
    EXPECT_EQ(DescribeSequence(ugf), (std::vector<std::string>{"", "B=0,0"}));
}

TEST(RecordFile, LoadRefusesHugeAndMissingFiles)
{
    TempFolder folder;
    std::filesystem::path huge = folder / "huge.sgf";
    WriteFileBytes(huge, "(;C[");
    // 200 MB is far over the 16 MB cap, so the size check refuses it before any read. Unlike a
    // refused SGF text, the tree then gets no node.
    std::filesystem::resize_file(huge, std::uintmax_t{200} * 1024 * 1024); // sparse: no disk used
    GameTree tree;
    EXPECT_FALSE(tree.LoadFile(WidePath(huge), false));
    EXPECT_TRUE(tree.nodes.empty());

    GameTree missing;
    // A missing file fails at the size query, so it too gets no node.
    EXPECT_FALSE(missing.LoadFile(WidePath(folder / "missing.sgf"), false));
    EXPECT_TRUE(missing.nodes.empty());
}

// The worst text under the cap, variations nested as deep as it allows with one empty property
// each, loads within 2 GB.
TEST(RecordFile, TheWorstFileUnderTheCapLoadsInBoundedMemory)
{
    if (test_support::kSanitized)
        GTEST_SKIP() << "sanitizers multiply the memory every allocation takes";
    TempFolder folder;
    const std::filesystem::path path = folder / "worst.sgf";
    {
        const std::string_view level = "(;A[]";
        // Each level takes 6 bytes with its closing parenthesis, and "(;" with the last ")" takes
        // 3. That gives (16777216-3)/6 = 2796202 levels and a file of 16777215 bytes.
        const std::size_t depth = (kMaxRecordFileBytes - 3) / (level.size() + 1);
        std::string text = "(;";
        text.reserve(kMaxRecordFileBytes);
        for (std::size_t i = 0; i < depth; ++i)
            text += level;
        text.append(depth + 1, ')');
        ASSERT_LE(text.size(), kMaxRecordFileBytes);
        WriteFileBytes(path, text);
    }
    const auto loaded = test_support::MeasureInChild([&] { return GameTree().LoadFile(WidePath(path), false); });
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE(loaded->succeeded);
    // 2L << 20 kilobytes is 2 GB.
    EXPECT_LT(loaded->peakKilobytes, 2L << 20) << loaded->peakKilobytes / 1024 << " MB";
}

// Valdrin given a FIFO or a device as its record gets the read error at once instead of hanging
// before its window appears.
TEST(RecordFile, LoadRefusesWhatIsNoRegularFile)
{
    TempFolder folder;
    const std::string fifo = (folder / "game.sgf").string();
    ASSERT_TRUE(test_support::MakeFifo(fifo));
    // Each path must be refused quickly. The load has to return, and return false, even though the
    // FIFO never gets a writer.
    for (const std::string& path : {fifo, std::string("/dev/zero"), std::string("/dev/null")}) {
        GameTree tree;
        bool loaded = true;
        EXPECT_TRUE(test_support::ReturnsWithoutAWriter(fifo, [&] { loaded = tree.LoadFile(WidePath(path), false); }))
            << path;
        EXPECT_FALSE(loaded) << path;
    }
}

TEST(RecordFile, SaveWritesSgfAndGibHeaderOnly)
{
    CodePageScope codePage(65001);
    TempFolder folder;
    GameTree record;
    Node& root = AddNode(record);
    AddText(root, PROP_GN, L"Title");
    AddPoint(AddNode(record), PROP_B, 3, 3);

    std::string sgf;
    WriteSgf(record, sgf);
    // MGT shares SGF's writer, so both files equal WriteSgf's output byte for byte.
    for (const char* name : {"a.sgf", "b.MGT"}) {
        ASSERT_TRUE(record.SaveFile(WidePath(folder / name))) << name;
        EXPECT_EQ(ReadFileBytes(folder / name), sgf) << name;
    }
    // BDX and NGF have no writer, .txt has no row, and GIB refuses a record with a move. No file
    // is created for any of them.
    for (const char* name : {"a.bdx", "a.ngf", "a.txt", "a.gib"}) {
        EXPECT_FALSE(record.SaveFile(WidePath(folder / name))) << name;
        EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    }

    // Without moves or setup stones nothing is lost: the GIB header is the whole file.
    GameTree header;
    AddText(AddNode(header), PROP_GN, L"Title");
    // The stone search also walks child variations, so a child with only a comment keeps GIB
    // allowed.
    AddText(AddNode(AddChild(header)), PROP_C, L"no stones anywhere");
    ASSERT_TRUE(header.SaveFile(WidePath(folder / "h.gib")));
    std::string expected;
    WriteGibHeader(header, expected);
    EXPECT_EQ(ReadFileBytes(folder / "h.gib"), expected);
    EXPECT_NE(expected.find("\\[MSU_Sub=Title\\]\r\n"), std::string::npos);

    // Any stone anywhere in the record refuses GIB.
    for (int row : {PROP_AB, PROP_AW, PROP_AE, PROP_W}) {
        GameTree stones;
        AddNode(stones);
        // The point lies in a child variation's node, so only a search that reaches the children
        // refuses it.
        AddPoint(AddNode(AddChild(stones)), row, 1, 1);
        EXPECT_FALSE(stones.SaveFile(WidePath(folder / "s.gib"))) << row;
        EXPECT_FALSE(std::filesystem::exists(folder / "s.gib")) << row;
    }
}

namespace {

GameTree& BigRecord(GameTree& tree)
{
    AddText(AddNode(tree), PROP_C, std::wstring(20000, L'x'));
    return tree;
}

} // namespace

TEST(RecordFile, FailedSaveLeavesTheOldFile)
{
    CodePageScope codePage(65001);
    TempFolder folder;
    std::filesystem::path target = folder / "old.sgf";
    const std::string old = "(;C[old record, kept byte for byte])";
    GameTree record;
    BigRecord(record);

    // A folder that denies writing (as root the save runs as nobody, whom the folder denies).
    WriteFileBytes(target, old);
    ::chmod(folder.Path().c_str(), 0755);
    // Root ignores the folder's mode, so the save runs in a child process as nobody, whom the 0755
    // folder denies. Otherwise the folder itself is made read-only.
    if (::geteuid() == 0) {
        EXPECT_EQ(test_support::RunInChild([&] {
                      return ::setgid(65534) == 0 && ::setuid(65534) == 0 && record.SaveFile(WidePath(target));
                  }),
                  0);
    } else {
        ::chmod(folder.Path().c_str(), 0555);
        EXPECT_FALSE(record.SaveFile(WidePath(target)));
        ::chmod(folder.Path().c_str(), 0755);
    }
    EXPECT_EQ(ReadFileBytes(target), old);

    // A disk that fills up during the write: a file size limit below the record's size.
    EXPECT_EQ(test_support::RunInChild([&] {
                  // Without this, SIGXFSZ would end the child when a write passes the limit. With
                  // it ignored, the write fails and the save returns false.
                  std::signal(SIGXFSZ, SIG_IGN);
                  rlimit limit{};
                  ::getrlimit(RLIMIT_FSIZE, &limit);
                  // 4096 bytes is below the record's 20006, so the write stops partway through.
                  limit.rlim_cur = 4096;
                  return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 && record.SaveFile(WidePath(target));
              }),
              0);
    EXPECT_EQ(ReadFileBytes(target), old);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"old.sgf"}) << "no temporary file is left behind";

    // The same save with room to spare replaces the file.
    EXPECT_EQ(test_support::RunInChild([&] { return record.SaveFile(WidePath(target)); }), 1);
    // The 20000 comment characters plus "(;C[" and "])" make 20006 bytes.
    EXPECT_EQ(ReadFileBytes(target).size(), 20000u + 6u);
}

TEST(RecordFile, WriteBufferToFileWritesEveryByte)
{
    TempFolder folder;
    std::filesystem::path target = folder / "raw.bin";
    // NUL, CR and LF bytes are kept as they are, and the second write replaces the file instead of
    // appending to it.
    const std::string bytes("a\r\nb\0c\n", 7);
    ASSERT_TRUE(WriteBufferToFile(WidePath(target), bytes));
    EXPECT_EQ(ReadFileBytes(target), bytes);
    ASSERT_TRUE(WriteBufferToFile(WidePath(target), "x"));
    EXPECT_EQ(ReadFileBytes(target), "x");
    // Nothing can be written inside a folder that does not exist, so the result is false.
    EXPECT_FALSE(WriteBufferToFile(WidePath(folder / "no_such_folder" / "f"), "x"));
}
