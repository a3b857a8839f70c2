/*
 * Checks the statistics record against blocks built byte by byte by a separate encoder, so Read
 * and Write are compared with the file layout rather than with each other. The tests cover parsing
 * and writing in file order, refusal of every truncated or over-counted block, the move ordering,
 * and win and loss counting through a game row table. They also cover the store: round trips, ids
 * without records, damaged blocks, and readers on other threads while records are rewritten.
 * StatStoreTest makes a new store with kSlotCount slots for each test.
 */
#include "study/data/positions/position_stat_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "study/data/base/bin_stream.h"
#include "study/data/base/test_folder.h"
#include "study/data/record/gofile_row.h"

namespace {

std::unique_ptr<CNextMoveStat> Move(int point, std::vector<GameRef> games)
{
    auto move = std::make_unique<CNextMoveStat>();
    move->move = static_cast<std::int16_t>(point);
    move->games = std::move(games);
    return move;
}

// Builds references for games firstGame, firstGame + 1, and so on, with node ids from 10 and flags
// alternating 0 and 1. Refs(25) ends with node 34.
std::vector<GameRef> Refs(int count, int firstGame = 1)
{
    std::vector<GameRef> refs;
    for (int i = 0; i < count; ++i)
        refs.push_back({firstGame + i, 10 + i, static_cast<std::uint8_t>(i % 2)});
    return refs;
}

// The block of a record, written the way the statistics files hold it, byte by byte.
std::string Block(int id, const std::vector<std::pair<int, std::vector<GameRef>>>& moves)
{
    std::string bytes;
    // Writes low byte first, truncated to `size` bytes, so point -1 written as 2 bytes becomes two
    // 0xFF bytes.
    auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>(value >> (8 * i));
    };
    put(static_cast<std::uint32_t>(id), 4);
    put(static_cast<std::uint32_t>(moves.size()), 4);
    for (const auto& [point, refs] : moves) {
        put(static_cast<std::uint32_t>(point), 2);
        put(static_cast<std::uint32_t>(refs.size()), 4);
        for (const GameRef& ref : refs) {
            put(static_cast<std::uint32_t>(ref.gameId), 4);
            put(static_cast<std::uint32_t>(ref.nodeId), 4);
            put(ref.flag, 1);
        }
    }
    return bytes;
}

bool Parse(const std::string& bytes, CPositionStat& stat)
{
    CMemReader reader;
    reader.Attach(bytes.data(), static_cast<int>(bytes.size()));
    return stat.Read(reader);
}

std::vector<int> Points(const CPositionStat& stat)
{
    std::vector<int> points;
    for (const auto& move : stat.moves)
        points.push_back(move->move);
    return points;
}

class StatStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(store.Create(folder / "GFPStat.dat", CPositionStatStore::kSlotCount), 1); }

    TestFolder folder;
    CPositionStatStore store;
};

} // namespace

TEST(PositionStatTest, ReadsTheStoredBlockInFileOrder)
{
    // A negative game number and an empty move at point -1 show that Read keeps the stored values
    // without checking them.
    const std::vector<GameRef> a = {{7, 3, 1}, {-5, 0, 0}};
    const std::vector<GameRef> b = {{123456, 99, 0}};
    CPositionStat stat;
    ASSERT_TRUE(Parse(Block(42, {{72, a}, {-1, {}}, {300, b}}), stat));
    EXPECT_EQ(stat.id, 42);
    EXPECT_EQ(Points(stat), (std::vector<int>{72, -1, 300}));
    ASSERT_EQ(stat.moves[0]->games.size(), 2u);
    // The braced copy takes the value out of the packed field before EXPECT_EQ binds it by
    // reference.
    EXPECT_EQ(std::int32_t{stat.moves[0]->games[0].gameId}, 7);
    EXPECT_EQ(std::int32_t{stat.moves[0]->games[0].nodeId}, 3);
    EXPECT_EQ(stat.moves[0]->games[0].flag, 1);
    EXPECT_EQ(std::int32_t{stat.moves[0]->games[1].gameId}, -5);
    EXPECT_TRUE(stat.moves[1]->games.empty());
    EXPECT_EQ(std::int32_t{stat.moves[2]->games[0].gameId}, 123456);
    // 2 + 0 + 1 references.
    EXPECT_EQ(stat.TotalGames(), 3);

    // What Write makes is what the files hold.
    std::string written(static_cast<std::size_t>(stat.GetDiskSize()), '\0');
    // The buffer is sized by GetDiskSize: 8 + (6 + 18) + 6 + (6 + 9) = 53 bytes. Write must fill
    // it exactly for the result to equal Block.
    CMemWriter writer;
    writer.Attach(written.data(), static_cast<int>(written.size()));
    ASSERT_TRUE(stat.Write(writer));
    EXPECT_EQ(written, Block(42, {{72, a}, {-1, {}}, {300, b}}));
}

TEST(PositionStatTest, RefusesEveryBlockThatDoesNotHoldWhatItsCountsSay)
{
    // 8 + (6 + 27) + (6 + 18) = 65 bytes.
    const std::string good = Block(5, {{60, Refs(3)}, {61, Refs(2)}});
    CPositionStat stat;
    // Every shorter prefix, including the empty one, must fail and must reset both the id preset
    // to 77 and the moves.
    for (std::size_t length = 0; length < good.size(); ++length) {
        stat.id = 77;
        EXPECT_FALSE(Parse(good.substr(0, length), stat)) << length;
        EXPECT_EQ(stat.id, -1);
        EXPECT_TRUE(stat.moves.empty());
    }
    ASSERT_TRUE(Parse(good, stat));

    // Copies `value` in host byte order, which matches the low-byte-first block on little-endian
    // hosts.
    auto withInt = [&](std::size_t offset, std::uint32_t value) {
        std::string bad = good;
        std::memcpy(bad.data() + offset, &value, 4);
        return bad;
    };
    // Offset 4 is the move count, 10 the first move's reference count (8 + 2), and 43 the second
    // move's (8 + 33 + 2). A move count of 3 passes the size check (57 bytes / 6) and then fails
    // on the missing third move. Three references in the second move leave 18 bytes for 27, so
    // they are refused up front.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"move count far above the block", withInt(4, 0x7fffffff)},
        {"negative move count", withInt(4, 0xffffffff)},
        {"one move more than stored", withInt(4, 3)},
        {"reference count far above the block", withInt(10, 0x7fffffff)},
        {"negative reference count", withInt(10, 0x80000000)},
        {"one reference more than the last move stores", withInt(43, 3)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(Parse(c.bytes, stat)) << c.what;
}

// The move with 5 references comes first, then the three moves with 3 in descending point order
// 200, 100, -1, and the empty move last. 5 + 3 + 3 + 3 = 14 games.
TEST(PositionStatTest, SortsMostGamesFirstThenTheHigherPoint)
{
    CPositionStat stat;
    stat.moves.push_back(Move(100, Refs(3))); // A
    stat.moves.push_back(Move(50, Refs(5)));  // B
    stat.moves.push_back(Move(200, Refs(3))); // C, above A
    stat.moves.push_back(Move(-1, Refs(3)));
    stat.moves.push_back(Move(7, {}));
    stat.SortMoves();
    EXPECT_EQ(Points(stat), (std::vector<int>{50, 200, 100, -1, 7}));
    EXPECT_EQ(stat.TotalGames(), 14);

    // An empty record sorts without change and totals 0.
    CPositionStat empty;
    EXPECT_EQ(empty.TotalGames(), 0);
    empty.SortMoves();
    EXPECT_TRUE(empty.moves.empty());
}

// The rows say game 1 black won, game 2 white won, game 3 has result 0, game 5 result -1 and game
// 6 black won, all placed in a table of 20.
TEST(PositionStatTest, CountsWinsAndLossesForTheSideToMove)
{
    CGoFileRowList rows;
    rows.ResetSize(20);
    const struct {
        int id;
        int resultType;
    } games[] = {{1, 1}, {2, 2}, {3, 0}, {5, -1}, {6, 1}};
    for (const auto& game : games) {
        auto row = std::make_unique<CGoFileRow>();
        row->ID = game.id;
        row->ResultType = static_cast<std::int16_t>(game.resultType);
        ASSERT_EQ(rows.PlaceById(row), 1);
    }
    // Black won, white won, a draw and a game without a row.
    CNextMoveStat move;
    // Game 4 has no row. For side 1, game 1 is a win, game 2 a loss, and games 3 and 4 count for
    // neither, with a total of 4; side 2 is the mirror case.
    move.games = {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}};
    const struct {
        int side;
        int total, wins, losses;
    } expected[] = {{1, 4, 1, 1}, {2, 4, 1, 1}};
    for (const auto& e : expected) {
        // The outputs are preset to -1 to show that CountResults writes all three.
        int total = -1, wins = -1, losses = -1;
        EXPECT_EQ(move.CountResults(rows, e.side, total, wins, losses), 1);
        EXPECT_EQ(total, e.total) << e.side;
        EXPECT_EQ(wins, e.wins) << e.side;
        EXPECT_EQ(losses, e.losses) << e.side;
    }

    // The record sums its moves; an unknown result and an ID beyond the table count as neither.
    CPositionStat stat;
    stat.moves.push_back(std::make_unique<CNextMoveStat>());
    stat.moves.back()->Assign(move);
    // Games 6 then 5 run downward, so 5 and the references after it take the GetAt path; 1000 lies
    // beyond the table and -1 below it. For side 2 the first move gives 1 win and 1 loss, game 6
    // adds a loss and game 5's result -1 adds nothing: 8, 1, 2.
    stat.moves.push_back(Move(3, {{6, 2, 0}, {5, 2, 0}, {1000, 2, 0}, {-1, 2, 0}}));
    int total = 0, wins = 0, losses = 0;
    stat.CountResults(rows, 2, total, wins, losses);
    EXPECT_EQ(total, 8);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(losses, 2);
    // The totals are not reset here because CountResults zeroes them itself. For side 1: 1 win
    // plus game 6 makes 2 wins, and 1 loss.
    stat.CountResults(rows, 1, total, wins, losses);
    EXPECT_EQ(wins, 2);
    EXPECT_EQ(losses, 1);
}

// Both numbers must match and the flag is ignored. Assign copies point and references, and Clear
// restores point -1.
TEST(PositionStatTest, FindsAGameRefWhateverItsFlag)
{
    CNextMoveStat move;
    move.games = {{10, 4, 1}, {11, 5, 0}};
    EXPECT_EQ(move.HasGameRef(10, 4), 1);
    EXPECT_EQ(move.HasGameRef(11, 5), 1);
    EXPECT_EQ(move.HasGameRef(10, 5), 0);
    EXPECT_EQ(move.HasGameRef(12, 4), 0);

    CNextMoveStat copy;
    copy.Assign(move);
    EXPECT_EQ(copy.move, move.move);
    ASSERT_EQ(copy.games.size(), 2u);
    EXPECT_EQ(std::int32_t{copy.games[1].nodeId}, 5);
    copy.Clear();
    EXPECT_EQ(copy.move, -1);
    EXPECT_TRUE(copy.games.empty());
}

// 999999 is the highest id the store takes.
TEST_F(StatStoreTest, ARecordWrittenReadsBackAndIdsWithoutSlotsReadNothing)
{
    CPositionStat stat;
    stat.id = 999999;
    stat.moves.push_back(Move(72, Refs(25)));
    stat.moves.push_back(Move(60, Refs(3, 500)));
    RecordSlot slot;
    ASSERT_EQ(store.WriteStat(stat, slot), 1);
    // 8 + (6 + 25 × 9) + (6 + 3 × 9) = 272 bytes.
    EXPECT_EQ(slot.length, 8 + 6 + 25 * 9 + 6 + 3 * 9);

    CPositionStat read;
    ASSERT_EQ(store.ReadStat(999999, read), 1);
    EXPECT_EQ(read.id, 999999);
    EXPECT_EQ(Points(read), (std::vector<int>{72, 60}));
    // Refs(3, 500) numbers the games 500, 501 and 502. The first move's 25th reference has node 10
    // + 24.
    EXPECT_EQ(std::int32_t{read.moves[1]->games[2].gameId}, 502);
    EXPECT_EQ(std::int32_t{read.moves[0]->games[24].nodeId}, 34);
    CPositionStat atSlot;
    ASSERT_EQ(store.ReadStatAt(slot, atSlot), 1);
    // 25 + 3 references.
    EXPECT_EQ(atSlot.TotalGames(), 28);

    // No statistics: the record is left empty.
    for (int id : {-1, 1000000, 0, 5}) {
        CPositionStat none;
        none.moves.push_back(Move(1, Refs(1)));
        EXPECT_EQ(store.ReadStat(id, none), 0) << id;
        EXPECT_EQ(none.id, -1);
        EXPECT_TRUE(none.moves.empty());
    }
    // Writes with ids outside 0..999999 are refused.
    stat.id = 1000000;
    EXPECT_EQ(store.WriteStat(stat, slot), 0);
    stat.id = -1;
    EXPECT_EQ(store.WriteStat(stat, slot), 0);

    // A closed store reads nothing; reopened in mode 0 it finds the record written before.
    store.Close();
    EXPECT_EQ(store.ReadStat(999999, read), 0);
    ASSERT_EQ(store.Open(folder / "GFPStat.dat", 0), 1);
    EXPECT_EQ(store.ReadStat(999999, read), 1);
}

TEST_F(StatStoreTest, ADamagedStoredBlockIsRefused)
{
    // The block is 8 + 6 + 36 = 50 bytes. Without its last byte, 35 bytes follow the move header
    // for 4 references of 9 bytes, so the count is refused.
    const std::string good = Block(3, {{40, Refs(4)}});
    const std::string cut = good.substr(0, good.size() - 1);
    RecordSlot slot;
    // StoreRecord takes raw bytes, bypassing WriteStat.
    ASSERT_EQ(store.StoreRecord(3, cut.data(), static_cast<int>(cut.size()), slot), 1);
    CPositionStat stat;
    EXPECT_EQ(store.ReadStat(3, stat), 0);
    EXPECT_TRUE(stat.moves.empty());
    EXPECT_EQ(store.ReadStatAt(slot, stat), 0);

    // The whole block, stored again, reads back.
    ASSERT_EQ(store.StoreRecord(3, good.data(), static_cast<int>(good.size()), slot), 1);
    EXPECT_EQ(store.ReadStat(3, stat), 1);
    EXPECT_EQ(stat.TotalGames(), 4);
}

// Every read must succeed and give one version whole: one move at point v % 361, and 20 or 30
// references, all of game v and of the record's id as node. A failed read counts as torn too.
TEST_F(StatStoreTest, ReadersOnOtherThreadsSeeOneWholeRecordWhileItIsReplaced)
{
    // Records 5 and 6 are rewritten in turn in two sizes that can take each other's freed blocks,
    // so a block a reader found for one record soon holds the other. Version v has 20 or 30
    // references (by its parity), all of game v.
    auto version = [](int id, int v) {
        CPositionStat stat;
        stat.id = id;
        // 8 + 6 + 20 × 9 = 194 bytes, or 8 + 6 + 30 × 9 = 284 bytes.
        stat.moves.push_back(Move(v % 361, std::vector<GameRef>(20 + 10 * (v % 2), GameRef{v, id, 0})));
        return stat;
    };
    RecordSlot slot;
    ASSERT_EQ(store.WriteStat(version(5, 0), slot), 1);
    ASSERT_EQ(store.WriteStat(version(6, 1), slot), 1);

    std::atomic<bool> done{false};
    std::atomic<int> torn{0}, reads{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&, t] {
            // Thread t starts at id 5 + t % 2 and switches with 11 - id on every pass.
            for (int id = 5 + t % 2; !done; id = 11 - id) {
                CPositionStat stat;
                bool whole = store.ReadStat(id, stat) == 1 && stat.id == id && stat.moves.size() == 1;
                if (whole) {
                    const auto& games = stat.moves[0]->games;
                    const int v = games.empty() ? -1 : games[0].gameId;
                    whole = v >= 0 && games.size() == static_cast<std::size_t>(20 + 10 * (v % 2)) &&
                            stat.moves[0]->move == v % 361;
                    for (const GameRef& ref : games)
                        whole = whole && ref.gameId == v && ref.nodeId == id;
                }
                torn += whole ? 0 : 1;
                ++reads;
            }
        });
    }
    // Write v stores id 5 + v % 2 at version v / 2. Each id gets versions 1 to 2999 in turn, and
    // its size changes with every write.
    for (int v = 2; v < 6000; ++v)
        ASSERT_EQ(store.WriteStat(version(5 + v % 2, v / 2), slot), 1);
    // Waits for at least 100 reads before stopping, so the check never passes on no samples.
    while (reads < 100)
        std::this_thread::yield();
    done = true;
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(torn, 0);
}
