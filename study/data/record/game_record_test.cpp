/*
 * Tests CGameRecord's SGG images end to end. It checks exact bytes for an empty record and a
 * hand-laid one-move record, and round trips field by field through files, memory blocks at an
 * offset and FILE streams. It also covers board-size bounds and refusal of damaged or oversized
 * input. Image and Load wrap WriteSggToMemory and ReadSggFromMemory, IsEmpty checks the
 * empty-on-failure rule, and PutInt patches 32-bit fields at known offsets of the golden image.
 * Damage and memory tests run in child processes, some under an address-space limit, and a seeded
 * mutation loop checks that whatever loads also saves and reloads to the same bytes.
 */
#include "study/data/record/game_record.h"

#include <gtest/gtest.h>

#include "tests/support/child_memory.h"
#include "tests/support/file_size_cap.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "platform/codepage.h"
#include "platform/file_system.h"
#include "study/data/base/test_folder.h"
#include "study/data/record/gb_keywords.h"

#if defined(__SANITIZE_ADDRESS__)
// Set for GCC's sanitizer macro or, where __has_feature exists, for Clang's address_sanitizer
// feature.
#define SGG_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SGG_TEST_ASAN 1
#endif
#endif

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes FromHex(std::string_view hex)
{
    Bytes bytes;
    int high = -1;
    for (char c : hex) {
        // Only digits and upper-case A to F count; spaces and anything else are skipped, and an
        // odd last digit is dropped.
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (v < 0)
            continue;
        if (high < 0) {
            high = v;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    return bytes;
}

Bytes ToBytes(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

Bytes Image(const CGameRecord& record, int position = 0)
{
    const int size = record.GetSggSize();
    // Prefilled with 0xEE. The returned bytes start at position, so an image written at an offset
    // compares with one written at 0.
    Bytes block(static_cast<std::size_t>(position + size), 0xEE);
    CMemWriter w;
    w.Attach(block.data(), static_cast<int>(block.size()));
    EXPECT_TRUE(record.WriteSggToMemory(w, position));
    return Bytes(block.begin() + position, block.end());
}

bool Load(CGameRecord& record, const Bytes& image)
{
    CMemReader r;
    r.Attach(image.data(), static_cast<int>(image.size()));
    return record.ReadSggFromMemory(r, 0);
}

bool IsEmpty(const CGameRecord& r)
{
    // Compares against a default-constructed record: default information, no tags and no nodes.
    return r.Info == CGameInfo() && r.Tags.Count() == 0 && r.Nodes.Count() == 0;
}

void PutInt(Bytes& b, std::size_t at, std::uint32_t v)
{
    // Overwrites four bytes, lowest first; callers keep at + 4 within the vector.
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The empty record, byte for byte.
const char kEmptyRecordHex[] =
    "73 67 67 66 69 6C 65 00 00 00  00 00 00 00 00 00 00 00"
    "00 03000000 00000000 3C000000 06000000 01000000 42000000 16000000 02000000 58000000 06000000 FF"
    "00 00000000 FF"
    "00 01000000 00000000 54000000 04000000 FF 00000000"
    "00 00000000 FF";

// Black "A" and one node (id 0, no parent, Black at point 60), laid out by hand:
// record directory at 18, information at 60 (21 bytes), tags at 81 (22), nodes at 103 (63),
// the node's own image at 121 (45 bytes: directory of two entries, chunk 0 at 151, move at 163).
const char kOneMoveRecordHex[] =
    "73 67 67 66 69 6C 65 00 00 00  00 00 00 00 00 00 00 00"
    "00 03000000 00000000 3C000000 15000000 01000000 51000000 16000000 02000000 67000000 3F000000 FF"
    "00 01000000 10000000 4E000000 03000000 FF  01 00 41"
    "00 01000000 00000000 63000000 04000000 FF  00000000"
    "00 01000000 00000000 79000000 2D000000 FF"
    "00 02000000 00000000 97000000 0C000000 03000000 A3000000 03000000 FF"
    "00000000 FFFFFFFF 00000000  01 3C 00";

CGameRecord OneMoveRecord()
{
    CGameRecord r;
    r.Info.Black = "A";
    auto node = std::make_unique<CGameNode>();
    node->Move = CMove(1, 60);
    r.Nodes.Add(node);
    // Written out, this record matches kOneMoveRecordHex byte for byte.
    return r;
}

// Every information field away from its default, three tags, and nodes that use every chunk tag.
CGameRecord FullRecord()
{
    CGameRecord r;
    CGameInfo& i = r.Info;
    i.ID = 12345;
    i.LangType = 1;
    i.AppType = 1;
    i.BoardWidth = 13;
    i.BoardHeight = 13;
    i.Event = "Event";
    i.Level = 2;
    i.Name = "Final";
    i.GameDate = "2001-02-03";
    i.Site = "Tokyo";
    i.GameMediaType = 1;
    i.TimeLimit = "3h";
    i.RuleText = std::string(gb_keywords::kJapan) + "\xB9\xE6\xD4\xF2";
    i.RuleType = 2;
    i.Komi = 6.5;
    i.Handicap = 2;
    i.Black = "B";
    i.BlackRank = "9p";
    i.BlackType = 2;
    i.White = "W";
    i.WhiteRank = "8p";
    i.WhiteType = 1;
    i.Result = "B+R";
    i.ResultType = 1;
    i.TotalCount = 3;
    i.Author = "au";
    i.Source = "src";
    for (int id = 0; id < 3; ++id) {
        auto tag = std::make_unique<CGameTag>();
        tag->ID = id;
        tag->NodeId = id;
        tag->TagType = 3 + id;
        // Tag 1 gets an empty message so that an empty string also round-trips.
        tag->Message = id == 1 ? "" : "good";
        r.Tags.tags.push_back(std::move(tag));
    }

    auto root = std::make_unique<CGameNode>();
    root->NodeName = "start";
    root->FreshBoard = 1;
    root->AddBlack = {0, 14};
    root->AddWhite = {1};
    root->AddEmpty = {2};
    root->NextSide = 2;
    // Nodes are added root first, so parent ids 0 and 1 name nodes already in the table: first and
    // variation sit under the root, and last sits under first.
    r.Nodes.Add(root);
    auto first = std::make_unique<CGameNode>();
    first->ParentId = 0;
    first->Move = CMove(2, 27);
    first->Judgement = 4;
    first->Assessment = 0.6;
    first->Marks = {{0, 28}, {3, 29}};
    BoardLabel label;
    label.point = 30;
    label.colour = 0x123456;
    std::memcpy(label.text, "ABCD", 4);
    first->Labels = {label};
    first->Frames = {{0, 40, 0xFF, 2, 1}, {3, 4, 0, 1, 0}};
    first->Comments = {{"me", "first comment"}, {"you", "second"}};
    first->RegionFlag = 1;
    first->Region = {0, 1, 13, 14};
    r.Nodes.Add(first);
    auto variation = std::make_unique<CGameNode>();
    variation->ParentId = 0;
    variation->Move = CMove(1, 100);
    r.Nodes.Add(variation);
    auto last = std::make_unique<CGameNode>();
    last->ParentId = 1;
    last->Move = CMove(1, 50);
    r.Nodes.Add(last);
    return r;
}

// Compares, by id, only the stored fields; the positions are rebuilt on load and are left out.
void ExpectSameStoredNodes(const CNodeTable& a, const CNodeTable& b)
{
    ASSERT_EQ(a.Count(), b.Count());
    for (const auto& an : a.Nodes()) {
        const CGameNode* bn = b.Find(an->Id);
        ASSERT_NE(bn, nullptr) << an->Id;
        EXPECT_EQ(an->ParentId, bn->ParentId);
        EXPECT_EQ(an->Children, bn->Children);
        EXPECT_EQ(an->NodeName, bn->NodeName);
        EXPECT_EQ(an->FreshBoard, bn->FreshBoard);
        EXPECT_FALSE(an->Move.Differs(bn->Move));
        EXPECT_EQ(an->Judgement, bn->Judgement);
        EXPECT_EQ(an->Assessment, bn->Assessment);
        EXPECT_EQ(an->AddBlack, bn->AddBlack);
        EXPECT_EQ(an->AddWhite, bn->AddWhite);
        EXPECT_EQ(an->AddEmpty, bn->AddEmpty);
        EXPECT_EQ(an->Marks, bn->Marks);
        EXPECT_EQ(an->Labels, bn->Labels);
        EXPECT_EQ(an->Frames, bn->Frames);
        EXPECT_EQ(an->Comments, bn->Comments);
        EXPECT_EQ(an->RegionFlag, bn->RegionFlag);
        EXPECT_EQ(an->Region, bn->Region);
    }
}

TEST(GameRecordTest, EmptyRecordIsTheGoldenNinetyFourBytes)
{
    TestFolder folder;
    const std::string path = folder / "empty.sgg";
    CGameRecord empty;
    EXPECT_EQ(empty.GetSggSize(), 94);
    ASSERT_TRUE(empty.SaveSgg(path));
    EXPECT_EQ(ToBytes(folder.Get("empty.sgg")), FromHex(kEmptyRecordHex));

    CGameRecord loaded = OneMoveRecord();
    // Loading the empty image into a one-move record leaves nothing of the one move.
    ASSERT_TRUE(loaded.LoadSgg(path));
    EXPECT_TRUE(IsEmpty(loaded));
}

TEST(GameRecordTest, HandLaidOutRecordMatchesTheWriterAndTheReader)
{
    const Bytes golden = FromHex(kOneMoveRecordHex);
    ASSERT_EQ(golden.size(), 166u);
    const CGameRecord record = OneMoveRecord();
    EXPECT_EQ(record.GetSggSize(), 166);
    EXPECT_EQ(Image(record), golden);

    CGameRecord loaded;
    ASSERT_TRUE(Load(loaded, golden));
    EXPECT_EQ(loaded.Info.Black, "A");
    ASSERT_EQ(loaded.Nodes.Count(), 1);
    const CGameNode* node = loaded.Nodes.Find(0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Move.colour, 1);
    EXPECT_EQ(node->Move.pos, 60);
    // Loading rebuilt the position.
    EXPECT_EQ(node->Position.GetPoint(60), 1);
    // Black moved at the only node, so White is to move.
    EXPECT_EQ(node->NextSide, 2);
}

TEST(GameRecordTest, FullRecordRoundTripsFieldByField)
{
    const CGameRecord record = FullRecord();
    TestFolder folder;
    const std::string path = folder / "full.sgg";
    ASSERT_TRUE(record.SaveSgg(path));
    const Bytes onDisk = ToBytes(folder.Get("full.sgg"));
    EXPECT_EQ(static_cast<int>(onDisk.size()), record.GetSggSize());

    CGameRecord fromFile;
    ASSERT_TRUE(fromFile.LoadSgg(path));
    EXPECT_TRUE(fromFile.Info == record.Info);
    EXPECT_TRUE(fromFile.Tags == record.Tags);
    ExpectSameStoredNodes(fromFile.Nodes, record.Nodes);
    // Loading decides the side to move of every node, which is stored from then on: a loaded
    // record saves to one image, again and again.
    const Bytes resaved = Image(fromFile);
    CGameRecord reloaded;
    ASSERT_TRUE(Load(reloaded, resaved));
    // The second save equals the first byte for byte.
    EXPECT_EQ(Image(reloaded), resaved);

    // In a memory block the image sits at any position, with offsets counted from the block start.
    const int at = 37;
    Bytes block(static_cast<std::size_t>(at + record.GetSggSize()), 0);
    CMemWriter w;
    w.Attach(block.data(), static_cast<int>(block.size()));
    ASSERT_TRUE(record.WriteSggToMemory(w, at));
    CGameRecord fromMemory;
    CMemReader r;
    r.Attach(block.data(), static_cast<int>(block.size()));
    // The reader is given the same offset 37, since the image's own offsets count from the block
    // start.
    ASSERT_TRUE(fromMemory.ReadSggFromMemory(r, at));
    EXPECT_TRUE(fromMemory.Info == record.Info);
    EXPECT_TRUE(fromMemory.Tags == record.Tags);
    ExpectSameStoredNodes(fromMemory.Nodes, record.Nodes);

    // Positions are rebuilt on the record's own 13x13 board.
    const CGameNode* last = fromMemory.Nodes.Find(3);
    EXPECT_EQ(last->Position.width, 13);
    EXPECT_EQ(last->Position.GetPoint(50), 1);
    EXPECT_EQ(last->Position.GetPoint(27), 2);
    EXPECT_EQ(last->Position.GetPoint(14), 1);
    EXPECT_EQ(fromMemory.Nodes.Find(0)->NextSide, 2); // stored, kept

    // A block too small for the image is refused.
    Bytes small(static_cast<std::size_t>(record.GetSggSize() - 1));
    w.Attach(small.data(), static_cast<int>(small.size()));
    // One byte short is enough for the write to be refused.
    EXPECT_FALSE(record.WriteSggToMemory(w, 0));
}

TEST(GameRecordTest, ChunkTreeThroughFilesEqualsTheMemoryImage)
{
    const CGameRecord record = FullRecord();
    const Bytes image = Image(record);
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // The header is written by hand and the chunk tree by the base WriteToFile at offset 18;
    // together they must equal the memory image.
    ASSERT_EQ(std::fwrite(image.data(), 1, CGameRecord::kHeaderSize, f), 18u);
    ASSERT_TRUE(record.WriteToFile(f, CGameRecord::kHeaderSize, -1));
    std::fflush(f);
    Bytes onDisk(image.size());
    std::rewind(f);
    ASSERT_EQ(std::fread(onDisk.data(), 1, onDisk.size(), f), onDisk.size());
    EXPECT_EQ(onDisk, image);

    CGameRecord back;
    // ReadFromFile reads only the chunk tree at 18, without looking at the header.
    ASSERT_TRUE(back.ReadFromFile(f, CGameRecord::kHeaderSize));
    EXPECT_TRUE(back.Info == record.Info);
    ExpectSameStoredNodes(back.Nodes, record.Nodes);
    std::fclose(f);
}

TEST(GameRecordTest, BoardSizeOfTheRecordIsUsedAndBounded)
{
    CGameRecord record = OneMoveRecord();
    record.Info.BoardWidth = 9;
    record.Info.BoardHeight = 9;
    CGameRecord loaded;
    ASSERT_TRUE(Load(loaded, Image(record)));
    EXPECT_EQ(loaded.Nodes.Find(0)->Position.width, 9);
    EXPECT_EQ(loaded.Nodes.Find(0)->Position.height, 9);

    record.Info.BoardWidth = 0;
    record.Info.BoardHeight = -4;
    ASSERT_TRUE(Load(loaded, Image(record)));
    // A width of 0 and a height of -4 both fall back to 19.
    EXPECT_EQ(loaded.Nodes.Find(0)->Position.width, 19);
    EXPECT_EQ(loaded.Nodes.Find(0)->Position.height, 19);

    record.Info.BoardWidth = 52;
    record.Info.BoardHeight = 52;
    EXPECT_TRUE(Load(loaded, Image(record)));
    record.Info.BoardHeight = 53;
    // 53 points a side is past the limit of 52, and the failed load empties the record.
    EXPECT_FALSE(Load(loaded, Image(record)));
    EXPECT_TRUE(IsEmpty(loaded));
}

// Runs `body` in a child process whose address space may grow by only a few MB (not under
// AddressSanitizer, which reserves its shadow memory up front).
void InBoundedChild(const std::function<std::string()>& body)
{
    auto run = [&] {
#ifndef SGG_TEST_ASAN
        std::ifstream status("/proc/self/status");
        std::string line;
        long vmKb = 0;
        while (std::getline(status, line)) {
            if (line.rfind("VmSize:", 0) == 0)
                vmKb = std::stol(line.substr(7));
        }
        // VmSize is in kilobytes; the limit is the current size plus 8 MiB, converted to bytes.
        const rlim_t limit = static_cast<rlim_t>(vmKb + 8 * 1024) * 1024;
        const rlimit as{limit, limit};
        setrlimit(RLIMIT_AS, &as);
#endif
        std::string failure;
        try {
            failure = body();
        } catch (const std::exception& e) {
            failure = std::string("exception: ") + e.what();
        }
        if (!failure.empty()) {
            std::fprintf(stderr, "%s\n", failure.c_str());
            std::fflush(stderr);
            // _exit ends the child without running atexit handlers or static destructors; a
            // failure message goes to stderr with exit code 1.
            _exit(1);
        }
        _exit(0);
    };
    // EXPECT_EXIT runs run() in a separate process and requires exit code 0.
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

std::string RefusedQuickly(const std::string& name, const Bytes& image)
{
    // Starts non-empty so the emptiness check shows that a failed load clears the record.
    CGameRecord record = OneMoveRecord();
    const auto start = std::chrono::steady_clock::now();
    const bool loaded = Load(record, image);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    if (loaded)
        return name + ": loaded";
    if (!IsEmpty(record))
        return name + ": record not emptied";
    // Each refusal must take at most 100 ms.
    if (elapsed > std::chrono::milliseconds(100))
        return name + ": too slow";
    return {};
}

TEST(GameRecordTest, DamagedImagesAreRefusedQuicklyAndCheaply)
{
    const Bytes golden = FromHex(kOneMoveRecordHex);
    struct Case {
        const char* name;
        std::function<Bytes()> make;
    };
    auto patched = [golden](std::function<void(Bytes&)> f) {
        return [golden, f] {
            Bytes b = golden;
            f(b);
            return b;
        };
    };
    auto written = [](std::function<void(CGameRecord&)> f) {
        return [f] {
            CGameRecord r = OneMoveRecord();
            f(r);
            return Image(r);
        };
    };
    // Offsets are into kOneMoveRecordHex. Bytes 16 and 17 are the top of the double at 10. Byte 19
    // is the record directory's count, 47 its third entry's tag (18 + 5 + 2 * 12) and 59 its FF
    // (18 + 1 + 4 + 3 * 12). Byte 65 is the information directory's first tag (60 + 5), and 99 is
    // the tag list's count. Bytes 104 and 126 are the node table's count and the node's first tag,
    // and 150 is the node directory's FF (121 + 1 + 4 + 2 * 12). Bytes 151 and 159 are the node's
    // first field and its children count.
    const std::vector<Case> cases = {
        {"double at 10 is 1.0", patched([](Bytes& b) { b[16] = 0xF0, b[17] = 0x3F; })},
        {"byte 7 not zero", patched([](Bytes& b) { b[7] = 'x'; })},
        {"information chunk tag 27", patched([](Bytes& b) { PutInt(b, 65, 27); })},
        {"record directory ends in FE", patched([](Bytes& b) { b[59] = 0xFE; })},
        {"node directory ends in FE", patched([](Bytes& b) { b[150] = 0xFE; })},
        {"record directory count", patched([](Bytes& b) { PutInt(b, 19, 0x7FFFFFFF); })},
        {"node table directory count", patched([](Bytes& b) { PutInt(b, 104, 0x7FFFFFFF); })},
        {"children list count", patched([](Bytes& b) { PutInt(b, 159, 0x7FFFFFFF); })},
        {"tag list count", patched([](Bytes& b) { PutInt(b, 99, 0x7FFFFFFF); })},
        {"marks count", patched([](Bytes& b) {
             PutInt(b, 126, 9); // the node's first chunk becomes its marks
             PutInt(b, 151, 0x7FFFFFFF);
         })},
        {"record member named twice", patched([](Bytes& b) { PutInt(b, 47, 1); })},
        {"record tag 3", patched([](Bytes& b) { PutInt(b, 47, 3); })},
        {"node cycle 0-1-0", written([](CGameRecord& r) {
             // The new node names node 0 as both its parent and its child, a loop of two.
             auto child = std::make_unique<CGameNode>();
             child->ParentId = 0;
             child->Children = {0};
             r.Nodes.Add(child);
         })},
        {"board width 30000", written([](CGameRecord& r) { r.Info.BoardWidth = 30000; })},
        {"header only", patched([](Bytes& b) { b.resize(18); })},
        {"nothing", [] { return Bytes(); }},
    };
    InBoundedChild([&]() -> std::string {
        for (const Case& c : cases) {
            std::string failure = RefusedQuickly(c.name, c.make());
            if (!failure.empty())
                return failure;
        }
        const Bytes full = Image(FullRecord());
        // Every proper prefix of the full image, down to 0 bytes, must be refused as well.
        for (std::size_t length = 0; length < full.size(); ++length) {
            std::string failure =
                RefusedQuickly("cut at " + std::to_string(length),
                               Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length)));
            if (!failure.empty())
                return failure;
        }
        return {};
    });
}

TEST(GameRecordTest, SeededMutationsNeverCrash)
{
    const Bytes base = Image(FullRecord());
    // The fixed seed makes every round repeatable.
    std::mt19937 random(20261217);
    // 18 is the header size and 60 the first member's offset in these images (18 + 1 + 4 + 3 * 12
    // + 1).
    const std::uint32_t interesting[] = {0, 1, 0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, 18, 60, 0xFF, 0x10000};
    int loaded = 0;
    for (int round = 0; round < 10000; ++round) {
        Bytes b = base;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits && !b.empty(); ++e) {
            const std::size_t at = random() % b.size();
            // Each edit flips a bit, sets a byte, writes a 32-bit value, cuts the image or inserts
            // a byte.
            switch (random() % 5) {
            case 0: b[at] ^= static_cast<std::uint8_t>(1u << (random() % 8)); break;
            case 1: b[at] = static_cast<std::uint8_t>(random()); break;
            case 2:
                if (at + 4 <= b.size())
                    PutInt(b, at, interesting[random() % std::size(interesting)]);
                break;
            case 3: b.resize(at); break;
            case 4: b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(random())); break;
            }
        }
        CGameRecord record;
        if (!Load(record, b)) {
            // A failed load must still leave the record empty.
            ASSERT_TRUE(IsEmpty(record)) << "round " << round;
            continue;
        }
        ++loaded;
        // What loads saves, and the saved image loads to the same image again.
        const Bytes again = Image(record);
        // The written image is exactly GetSggSize bytes long.
        ASSERT_EQ(static_cast<int>(again.size()), record.GetSggSize()) << "round " << round;
        CGameRecord second;
        ASSERT_TRUE(Load(second, again)) << "round " << round;
        ASSERT_EQ(Image(second), again) << "round " << round;
    }
    EXPECT_GT(loaded, 0); // some mutations hit bytes that do not matter
}

TEST(GameRecordTest, DeepMainLineOnAnOrdinaryThread)
{
    constexpr int kDepth = 200000;
    TestFolder folder;
    const std::string path = folder / "deep.sgg";
    bool ok = false;
    // The deep line is built, saved, reloaded, walked and removed on a std::thread with its
    // default stack.
    std::thread worker([&] {
        CGameRecord record;
        for (int i = 0; i < kDepth; ++i) {
            auto node = std::make_unique<CGameNode>();
            node->ParentId = i - 1;
            if (i < 300) // the rest of the line are nodes without a move
                node->Move = CMove(1 + i % 2, (i * 7) % 361);
            if (!record.Nodes.Add(node))
                return;
        }
        if (!record.SaveSgg(path))
            return;
        record.Clear();
        if (!record.LoadSgg(path) || record.Nodes.Count() != kDepth)
            return;
        std::vector<CGameNode*> line;
        if (record.Nodes.GetMainLine(line) != kDepth || line.back()->Id != kDepth - 1)
            return;
        record.Nodes.RebuildPositions(CBoardSize());
        std::vector<CGameNode*> ancestors;
        // The ancestors exclude the node itself: 199,999 for the last node.
        if (record.Nodes.GetAncestors(line.back(), ancestors) != kDepth - 1)
            return;
        // Removing the root's subtree empties the table.
        record.Nodes.RemoveSubtree(0);
        if (record.Nodes.Count() != 0)
            return;
        CGameRecord again;
        ok = again.LoadSgg(path) && again.Nodes.Count() == kDepth;
    }); // `again` is destroyed on the worker too
    worker.join();
    EXPECT_TRUE(ok);
}

using test_support::FileSizeCap;

// The worst files under the SGG cap: the most nodes the file holds (bare nodes, each a position of
// its own) on the largest board, and on 19 x 19 the most nodes whose positions are allowed. Loading either stays within
// a gigabyte; a record with more positions than allowed is refused before they are built.
TEST(GameRecordTest, TheWorstFilesUnderTheCapLoadInBoundedMemory)
{
    if (test_support::kSanitized)
        GTEST_SKIP() << "sanitizers multiply the memory every allocation takes";
    TestFolder folder;
    // 256 MiB over 361 points gives 743,588 nodes.
    const int mostAt19 = static_cast<int>(CGameRecord::kMaxPositionBytes / (19 * 19));
    const struct {
        int side;
        int nodes; // 0: as many as the file cap takes
        bool loads;
    } cases[] = {{52, 0, false}, {19, mostAt19, true}, {19, mostAt19 + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.side) + " x " + std::to_string(c.side) + ", nodes " + std::to_string(c.nodes));
        const std::string path = folder / "worst.sgg";
        // Made in a child, so this process's heap stays small for the child that loads it.
        const auto made = test_support::MeasureInChild([&] {
            CGameRecord record;
            record.Info.BoardWidth = static_cast<std::int16_t>(c.side);
            record.Info.BoardHeight = static_cast<std::int16_t>(c.side);
            const int perNode = 42; // the bytes of a bare node, as measured from the writer
            // (32 MiB - 4096) / 42 gives 798,817 bare nodes. On 52 x 52 (2,704 points) that is far
            // past the position limit, so the first case must fail to load.
            const int count = c.nodes > 0 ? c.nodes : static_cast<int>((CGameRecord::kMaxSggFileSize - 4096) / perNode);
            for (int i = 0; i < count; ++i) {
                auto node = std::make_unique<CGameNode>();
                record.Nodes.Add(node);
            }
            return record.SaveSgg(path);
        });
        ASSERT_TRUE(made && made->succeeded);
        // The written file itself stays within kMaxSggFileSize.
        ASSERT_LE(platform::FileSize(path).value_or(0), CGameRecord::kMaxSggFileSize);
        const auto loaded = test_support::MeasureInChild([&] { return CGameRecord().LoadSgg(path); });
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(loaded->succeeded, c.loads);
        // Peak memory is in kilobytes, and 1 << 20 of them is a gigabyte.
        EXPECT_LT(loaded->peakKilobytes, 1L << 20) << loaded->peakKilobytes / 1024 << " MB";
    }
}

TEST(GameRecordTest, FailedSaveLeavesTheOldFileAlone)
{
    TestFolder folder;
    const std::string path = folder / "game.sgg";
    ASSERT_TRUE(OneMoveRecord().SaveSgg(path));
    const std::string before = folder.Get("game.sgg");
    {
        FileSizeCap cap(100);
        // Under FileSizeCap(100) the full record's save fails. The unchanged bytes and a folder
        // holding only game.sgg show that no other file is left behind.
        EXPECT_FALSE(FullRecord().SaveSgg(path));
    }
    EXPECT_EQ(folder.Get("game.sgg"), before);
    const auto entries = platform::ListFolder(folder.Path());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "game.sgg");

    // A text too long to store fails before the file is touched.
    CGameRecord tooLong = OneMoveRecord();
    tooLong.Info.Event.assign(70000, 'e');
    // A 70,000-character event makes the save fail, and the file keeps its old bytes.
    EXPECT_FALSE(tooLong.SaveSgg(path));
    EXPECT_EQ(folder.Get("game.sgg"), before);

    // With no cap in force, the same save succeeds and replaces the file.
    EXPECT_TRUE(FullRecord().SaveSgg(path));
    EXPECT_NE(folder.Get("game.sgg"), before);

    CGameRecord missing = OneMoveRecord();
    // A missing file fails to load and still empties the record.
    EXPECT_FALSE(missing.LoadSgg(folder / "absent.sgg"));
    EXPECT_TRUE(IsEmpty(missing));
}

TEST(RuleTypeTest, FirstKeywordInOrderDecides)
{
    using namespace gb_keywords;
    const std::string rules = "\xB9\xE6\xD4\xF2"; // "规则"
    // In the second case Japan comes first in the text, but China wins because it is tried first.
    struct Case {
        std::string text;
        int type;
    } cases[] = {
        {std::string(kChina) + rules, 1},
        {std::string(kJapan) + " " + std::string(kChina), 1},
        {std::string(kJapan) + rules +
             "\xA3\xA8"
             "6.5"
             "\xA3\xA9",
         2},
        {"(" + std::string(kKorea) + ")", 3},
        {std::string(kIng) + rules, 4},
        {"Japanese", -1},
        {"", -1},
        // A keyword's bytes that straddle two characters are no keyword: "xD6" "D0B9" "FAx".
        {"\xB0\xD6\xD0\xB9\xFA\xB0", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RuleTypeFromText(c.text), c.type) << c.text;
}

TEST(RuleTypeTest, KeywordsAreTheirTextsInCodePage936)
{
    EXPECT_EQ(platform::BytesToWide(gb_keywords::kChina, 936), L"中国");
    // Each keyword's bytes must convert to its text and back again in code page 936.
    for (const gb_keywords::Keyword& k : gb_keywords::kAllKeywords) {
        EXPECT_EQ(platform::BytesToWide(k.gb, 936), k.text);
        EXPECT_EQ(platform::WideToBytes(k.text, 936), k.gb);
    }
}

} // namespace
