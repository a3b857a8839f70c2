#include "study/data/positions/position_library_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "study/data/base/log_file.h"
#include "study/data/base/test_folder.h"
#include "study/data/positions/knowledge_store.h"
#include "study/data/positions/packaged_openings_test_support.h"
#include "study/data/positions/position_store.h"
#include "study/data/positions/stone_clusters.h"
#include "study/data/record/game_node.h"
#include "study/data/record/game_record.h"
#include "study/data/record/sgf_game_record.h"
#include "study/data/record/symmetry.h"
#include "tests/support/packaged_records.h"

namespace {

constexpr const char* kGobanFolder = test_support::kPackagedRecordFolder;

CGameRecord Game(const TestFolder& folder, const std::string& moves)
{
    CGameRecord record;
    EXPECT_TRUE(LoadSgfGameRecord(folder.Put("game.sgf", "(;GM[1]SZ[19]" + moves + ")"), record)) << moves;
    return record;
}

int Point(const char* letters)
{
    return (letters[0] - 'a') + (letters[1] - 'a') * 19;
}

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The library's position and statistics for a board and side, with the transform of the lookup.
struct Found {
    int id = -1;
    int transform = -1;
};

Found Lookup(const CPositionStore& store, const CBoard& board, int side, CPositionStat& stat)
{
    CPositionRecord query;
    query.board = board;
    query.side = static_cast<std::uint8_t>(side);
    Found found;
    stat.Clear();
    if (store.FindWithSymmetry(query, found.transform) != 1)
        return {};
    found.id = query.id;
    return found;
}

int Mapped(int point, int transform)
{
    CSymmetry symmetry(19, 19);
    symmetry.SetType(transform);
    return transform < 0 ? point : symmetry.TransformPos(point);
}

const CNextMoveStat* MoveOf(const CPositionStat& stat, int point)
{
    for (const auto& move : stat.moves) {
        if (move->move == point)
            return move.get();
    }
    return nullptr;
}

struct Libraries {
    explicit Libraries(const std::string& folder)
    {
        EXPECT_EQ(gfp.Open(folder + "GFP.dat", 0), 1);
        EXPECT_EQ(gfpStat.Open(folder + "GFPStat.dat", 0), 1);
        EXPECT_EQ(glp.Open(folder + "GLP.dat", 0), 1);
        EXPECT_EQ(glpStat.Open(folder + "GLPStat.dat", 0), 1);
    }
    CPositionStore gfp, glp;
    CPositionStatStore gfpStat, glpStat;
};

// Every move k <= limit of a game is in both libraries as the builder's reader sees them: the
// position before it is found in some orientation, and its statistics hold the game with the move
// mapped through the reported transform. The number of moves checked.
int CheckGame(const Libraries& libraries, int gameId, const CGameRecord& record, int limit)
{
    std::vector<CGameNode*> line;
    record.Nodes.GetMainLine(line);
    const CBoard empty(19, 19);
    int checked = 0;
    for (std::size_t i = 0; i < line.size() && checked < limit; ++i) {
        const CGameNode& node = *line[i];
        if (node.Move.colour != 1 && node.Move.colour != 2)
            continue;
        ++checked;
        const CBoard& before = i == 0 ? empty : line[i - 1]->Position;
        CPositionStat stat;
        const Found whole = Lookup(libraries.gfp, before, node.Move.colour, stat);
        EXPECT_GE(whole.id, 0) << "game " << gameId << " move " << checked;
        if (whole.id < 0)
            continue;
        EXPECT_EQ(libraries.gfpStat.ReadStat(whole.id, stat), 1);
        const CNextMoveStat* move = MoveOf(stat, Mapped(node.Move.pos, whole.transform));
        EXPECT_TRUE(move && move->HasGameRef(gameId, node.Id)) << "game " << gameId << " move " << checked;

        if (node.Move.pos < 0)
            continue;
        std::vector<std::unique_ptr<CBoard>> clusters;
        SplitClusters(before, clusters, 5);
        for (const auto& cluster : clusters) {
            int x = node.Move.pos % 19, y = node.Move.pos / 19;
            bool touches = false;
            for (int p = 0; p < 361; ++p)
                touches |= cluster->GetPoint(p) > 0 && std::abs(p % 19 - x) + std::abs(p / 19 - y) <= 5;
            if (!touches)
                continue;
            const Found local = Lookup(libraries.glp, *cluster, node.Move.colour, stat);
            EXPECT_GE(local.id, 0) << "game " << gameId << " move " << checked;
            EXPECT_EQ(libraries.glpStat.ReadStat(local.id, stat), 1);
            const CNextMoveStat* localMove = MoveOf(stat, Mapped(node.Move.pos, local.transform));
            EXPECT_TRUE(localMove && localMove->HasGameRef(gameId, node.Id))
                << "game " << gameId << " local move " << checked;
        }
    }
    return checked;
}

std::vector<std::string> GobanFiles()
{
    return test_support::PackagedRecords();
}

} // namespace

TEST(PositionLibraryBuilderTest, MirroredGamesShareTheirPositionsAndMapTheirMoves)
{
    TestFolder folder;
    // Game 2 is game 1 mirrored left to right; game 3 plays near its first stone.
    const CGameRecord one = Game(folder, ";B[pd];W[dp];B[pq];W[dd]");
    const CGameRecord two = Game(folder, ";B[dd];W[pp];B[dq];W[pd]");
    const CGameRecord three = Game(folder, ";B[pd];W[qf];B[nc]");
    CPositionLibraryBuilder builder(3);
    ASSERT_EQ(builder.AddGame(1, one), 1);
    ASSERT_EQ(builder.AddGame(2, two), 1);
    ASSERT_EQ(builder.AddGame(3, three), 1);
    // The empty board, then after pd (= dd mirrored), after pd dp, after pd qf.
    EXPECT_EQ(builder.WholePositionCount(), 4);
    // The lone stone at pd with white to move, and pd qf with black to move.
    EXPECT_EQ(builder.LocalPositionCount(), 2);
    ASSERT_EQ(builder.WriteLibraries(folder.Path()), 1);

    const Libraries libraries(folder.Path());
    CPositionStat stat;
    // The empty board keeps every opening point as played, most games first.
    const Found start = Lookup(libraries.gfp, CBoard(19, 19), 1, stat);
    EXPECT_EQ(start.transform, -1);
    ASSERT_EQ(libraries.gfpStat.ReadStat(start.id, stat), 1);
    ASSERT_EQ(stat.moves.size(), 2u);
    EXPECT_EQ(stat.moves[0]->move, Point("pd"));
    EXPECT_EQ(stat.moves[0]->games.size(), 2u);
    EXPECT_EQ(stat.moves[1]->move, Point("dd"));
    EXPECT_EQ(std::int32_t{stat.moves[1]->games[0].gameId}, 2);

    // After dd (game 2's orientation) white's answers of both games are one move, shown at pp.
    CBoard board(19, 19);
    board.SetPoint(Point("dd"), 1);
    const Found afterDd = Lookup(libraries.gfp, board, 2, stat);
    ASSERT_GE(afterDd.id, 0);
    ASSERT_EQ(libraries.gfpStat.ReadStat(afterDd.id, stat), 1);
    ASSERT_EQ(stat.moves.size(), 2u); // dp (games 1 and 2) and qf (game 3)
    CSymmetry back(19, 19);
    back.SetType(afterDd.transform);
    back.inverse = 1;
    EXPECT_EQ(afterDd.transform < 0 ? stat.moves[0]->move : back.TransformPos(stat.moves[0]->move), Point("pp"));
    EXPECT_EQ(stat.moves[0]->games.size(), 2u);

    for (const auto& [id, record] : {std::pair{1, &one}, std::pair{2, &two}, std::pair{3, &three}})
        EXPECT_EQ(CheckGame(libraries, id, *record, 3), 3);

    // The fourth moves lie beyond the limit: the position before them is not stored.
    board.SetPoint(Point("dd"), 1);
    board.SetPoint(Point("pp"), 2);
    board.SetPoint(Point("dq"), 1);
    EXPECT_LT(Lookup(libraries.gfp, board, 2, stat).id, 0);
}

TEST(PositionLibraryBuilderTest, EachFileWrittenAloneEqualsItsPartOfTheWhole)
{
    TestFolder together;
    TestFolder alone;
    const CGameRecord game = Game(together, ";B[pd];W[dp];B[qp];W[dd];B[fq];W[cn];B[kc]");
    const CGameRecord handicap = Game(together, "AB[pd][dp]HA[2];W[qp];B[oq];W[qn]");
    CPositionLibraryBuilder builder;
    builder.AddGame(5, game);
    builder.AddGame(9, handicap);
    ASSERT_EQ(builder.WriteLibraries(together.Path()), 1);
    using File = CPositionLibraryBuilder::LibraryFile;
    const struct {
        File file;
        const char* name;
    } cases[] = {
        {File::Gfp, "GFP.dat"}, {File::GfpStat, "GFPStat.dat"}, {File::Glp, "GLP.dat"}, {File::GlpStat, "GLPStat.dat"}};
    for (const auto& c : cases) {
        // A second builder over the same games, as a separate run would make it.
        CPositionLibraryBuilder apart;
        apart.AddGame(5, game);
        apart.AddGame(9, handicap);
        ASSERT_EQ(apart.WriteLibraryFile(alone.Path(), c.file), 1) << c.name;
        EXPECT_TRUE(Bytes(alone / c.name) == Bytes(together / c.name)) << c.name;
        std::filesystem::remove(alone / c.name);
        EXPECT_TRUE(std::filesystem::is_empty(alone.Path())) << c.name << " wrote another file";
    }
}

TEST(PositionLibraryBuilderTest, TheSameGamesGiveTheSameBytes)
{
    TestFolder folder;
    const CGameRecord game = Game(folder, ";B[pd];W[dp];B[qp];W[dd];B[fq];W[cn];B[kc]");
    const CGameRecord handicap = Game(folder, "AB[pd][dp]HA[2];W[qp];B[oq];W[qn]");
    std::string first[4];
    const char* names[4] = {"GFP.dat", "GFPStat.dat", "GLP.dat", "GLPStat.dat"};
    for (int run = 0; run < 2; ++run) {
        CPositionLibraryBuilder builder;
        builder.AddGame(5, game);
        builder.AddGame(9, handicap);
        ASSERT_EQ(builder.WriteLibraries(folder.Path()), 1);
        for (int i = 0; i < 4; ++i) {
            const std::string bytes = Bytes(folder / names[i]);
            EXPECT_GT(bytes.size(), 12000000u) << names[i];
            if (run == 0)
                first[i] = bytes;
            else
                EXPECT_TRUE(bytes == first[i]) << names[i];
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "GFP.dat.new"));

    // A folder that cannot be written to: nothing is made, 0.
    CPositionLibraryBuilder builder;
    builder.AddGame(5, game);
    EXPECT_EQ(builder.WriteLibraries(folder / "missing/"), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));

    // Boards other than 19 x 19 stay out of the libraries.
    CGameRecord small;
    ASSERT_TRUE(LoadSgfGameRecord(folder.Put("small.sgf", "(;GM[1]SZ[9];B[ee];W[cc])"), small));
    GameLibraryMoves moves;
    EXPECT_EQ(builder.AnalyseGame(small, moves), 0);
    EXPECT_TRUE(moves.whole.empty());
}

// With room for five positions a library: game 13 would bring two new whole-board positions where
// there is room for one, so it is left out of GFP whole (its first new position taken back), and
// so is game 14 though GFP knows its positions; GLP goes on and counts game 14. The notice comes
// once, on the notices and in the log.
TEST(PositionLibraryBuilderTest, AFullLibraryLeavesTheRestOutWithOneNotice)
{
    TestFolder folder;
    const CGameRecord games[] = {
        Game(folder, ";B[pd];W[dp];B[pp]"), // the empty board, pd, pd dp
        Game(folder, ";B[pd];W[qf];B[qc]"), // pd qf; locally pd, and pd qf
        Game(folder, ";B[jj];W[dp];B[pd]"), // jj fits, jj dp does not
        Game(folder, ";B[pd];W[qf];B[qc]"),
    };
    CLogFile log(folder / "log.txt");
    CPositionLibraryBuilder builder(3, 5);
    builder.SetLog(&log);
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(builder.AddGame(11 + i, games[i]), 1);
    log.CloseFile();

    const std::string notice = "GFP.dat is full at 4 positions: 2 games kept, game 13 and every later game left out";
    EXPECT_EQ(builder.Notices(), std::vector<std::string>{notice});
    const std::string logged = Bytes(folder / "log.txt");
    EXPECT_NE(logged.find(notice), std::string::npos) << logged;
    EXPECT_EQ(logged.find(notice), logged.rfind(notice));
    EXPECT_EQ(builder.WholePositionCount(), 4);
    EXPECT_EQ(builder.LocalPositionCount(), 2);

    ASSERT_EQ(builder.WriteLibraries(folder.Path()), 1);
    const Libraries libraries(folder.Path());
    CPositionStat stat;
    CBoard board(19, 19);
    board.SetPoint(Point("jj"), 1);
    EXPECT_LT(Lookup(libraries.gfp, board, 2, stat).id, 0); // taken back

    auto gameIds = [](const CPositionStat& read) {
        std::vector<int> ids;
        for (const auto& move : read.moves)
            for (const GameRef& ref : move->games)
                ids.push_back(std::int32_t{ref.gameId}); // a copy: the packed field may be misaligned
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    const Found start = Lookup(libraries.gfp, CBoard(19, 19), 1, stat);
    ASSERT_EQ(libraries.gfpStat.ReadStat(start.id, stat), 1);
    EXPECT_EQ(gameIds(stat), (std::vector<int>{11, 12}));
    CBoard lone(19, 19);
    lone.SetPoint(Point("pd"), 1);
    const Found local = Lookup(libraries.glp, lone, 2, stat);
    ASSERT_EQ(libraries.glpStat.ReadStat(local.id, stat), 1);
    EXPECT_EQ(gameIds(stat), (std::vector<int>{12, 14}));
    EXPECT_EQ(CheckGame(libraries, 12, games[1], 3), 3);
}

TEST(PositionLibraryBuilderTest, KnowledgeFilesAreMadeEmptyOnlyWhenMissing)
{
    TestFolder folder;
    ASSERT_EQ(CreateMissingKnowledgeFiles(folder.Path()), 1);
    const struct {
        const char* name;
        int slots;
    } files[] = {{"GFP2.dat", 1000724}, {"GPP.dat", 1000724}, {"GFPKnow.dat", 1000000}, {"GPPKnow.dat", 1000000}};
    for (const auto& file : files) {
        CRecordStore store;
        ASSERT_EQ(store.Open(folder / file.name, 1), 1) << file.name;
        EXPECT_EQ(store.SlotCount(), file.slots) << file.name;
        EXPECT_EQ(std::filesystem::file_size(folder / file.name), 22u + 12u * file.slots) << file.name;
    }

    // The user's knowledge survives a second staging.
    {
        CKnowledgeStore know;
        ASSERT_EQ(know.Open(folder / "GFPKnow.dat", 1), 1);
        CGameNode node;
        node.Id = 12;
        node.Comments = {{"", "keep me"}};
        RecordSlot slot;
        ASSERT_EQ(know.WriteEntry(node, slot), 1);
    }
    ASSERT_EQ(CreateMissingKnowledgeFiles(folder.Path()), 1);
    CKnowledgeStore know;
    ASSERT_EQ(know.Open(folder / "GFPKnow.dat", 0), 1);
    CGameNode node;
    ASSERT_EQ(know.ReadEntry(12, node), 1);
    EXPECT_EQ(node.Comments[0].Text, "keep me");
}

TEST(PositionLibraryBuilderTest, TheProfessionalGamesAreAllFoundWithTheirMoves)
{
    const std::vector<std::string> files = GobanFiles();
    if (files.size() != 596)
        GTEST_SKIP() << kGobanFolder << " does not hold the 596 games of goban-original-games";
    std::vector<CGameRecord> games(files.size());
    CPositionLibraryBuilder builder;
    for (std::size_t i = 0; i < files.size(); ++i) {
        ASSERT_TRUE(LoadSgfGameRecord(files[i], games[i])) << files[i];
        EXPECT_EQ(builder.AddGame(static_cast<int>(i) + 1, games[i]), 1) << files[i];
    }
    TestFolder folder;
    ASSERT_EQ(builder.WriteLibraries(folder.Path()), 1);
    const Libraries libraries(folder.Path());

    int moves = 0;
    for (std::size_t i = 0; i < games.size(); ++i)
        moves += CheckGame(libraries, static_cast<int>(i) + 1, games[i], 40);
    EXPECT_EQ(moves, 596 * 40);

    // The openings as an independent reader of the files counts them.
    const auto openings = positions_test::PackagedOpenings();
    if (!openings)
        GTEST_SKIP() << "python3 is not installed";
    const std::vector<positions_test::PackagedOpening>& expected = *openings;
    for (const positions_test::PackagedOpening& opening : expected)
        EXPECT_EQ(opening.ids.size(), static_cast<std::size_t>(opening.games)) << opening.point;
    ASSERT_GE(expected.size(), 2u);
    EXPECT_EQ(expected[0].point, Point("pd"));
    EXPECT_EQ(expected[1].point, Point("qd"));

    CPositionStat stat;
    const Found start = Lookup(libraries.gfp, CBoard(19, 19), 1, stat);
    ASSERT_EQ(start.transform, -1);
    ASSERT_EQ(libraries.gfpStat.ReadStat(start.id, stat), 1);
    ASSERT_EQ(stat.moves.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(stat.moves[i]->move, expected[i].point) << i;
        std::vector<int> read;
        for (const GameRef& ref : stat.moves[i]->games)
            read.push_back(std::int32_t{ref.gameId}); // a copy: the packed field may be misaligned
        EXPECT_EQ(read, expected[i].ids) << i;
    }
}
