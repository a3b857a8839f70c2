/*
 * Tests range listing, and checks that a cache-backed search gives the same candidates as a plain
 * search that loads every game. The cache must serve only games whose file stamp is unchanged
 * since the cache was written. The fixture builds a database with six GoFile rows of mixed AppType
 * and saves one SGG file per game. A search run after a game is rewritten or deleted must still
 * match the plain search.
 */
#include "study/data/library/pattern_search_games.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "study/data/base/program_paths.h"
#include "study/data/base/test_folder.h"
#include "study/data/library/database_fixture.h"
#include "study/data/library/game_library.h"
#include "study/data/library/odbc_database.h"
#include "study/data/positions/game_move_cache.h"
#include "study/data/record/game_record.h"

namespace {

// A game of black moves at the given points, white answering one point lower each time.
CGameRecord Game(const std::vector<int>& points)
{
    CGameRecord record;
    auto root = std::make_unique<CGameNode>();
    record.Nodes.Add(root);
    int parent = 0;
    for (int point : points) {
        // Each black stone at point is followed by a white stone at point + 19; a game of {60} is
        // therefore black 60, white 79.
        for (const CMove& move : {CMove(1, point), CMove(2, point + 19)}) {
            auto node = std::make_unique<CGameNode>();
            node->ParentId = parent;
            node->Move = move;
            record.Nodes.Add(node);
            // Each new node hangs from the node just added, chaining all moves into one line of
            // play.
            parent = record.Nodes.MaxId();
        }
    }
    record.Nodes.RebuildPositions(CBoardSize(19, 19));
    return record;
}

std::string Describe(const CPatternResults& results)
{
    std::ostringstream text;
    for (const auto& candidate : results.Candidates()) {
        // One line per candidate: its move, then every game/node reference that reached it. A
        // whole result set thus becomes one comparable string.
        text << candidate->move << ":";
        for (const GameRef& ref : candidate->games)
            text << " " << ref.gameId << "/" << ref.nodeId;
        text << "\n";
    }
    return text.str();
}

class PatternSearchGamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder / "go.mdb";
        ASSERT_TRUE(CreateDatabaseFromSchema(path, "go_mdb.sql"));
        // Games 1, 2 and 12 are AppType 1; games 6 and 9 are 2; game 8 is 3. The range
        // expectations below rest on this mix.
        ASSERT_TRUE(RunSqlite(path, "INSERT INTO GoFile(ID, AppType) VALUES (1,1),(2,1),(6,2),(8,3),(9,2),(12,1);"));
        ASSERT_EQ(MdbOpen(path, db), 1) << db.GetLastError();
        library.SetDatabase(&db);
        library.SetDataRoot(folder.Path());
        // Games 1, 2 and 12 open at the same point, in other orientations; 6, 8, 9 elsewhere.
        Save(1, Game({60, 300}));
        Save(2, Game({72, 200}));
        Save(6, Game({60}));
        Save(8, Game({100}));
        Save(9, Game({60, 62}));
        Save(12, Game({288, 40}));
    }

    // Writes to the path the library derives for the id, so later stamp checks and loads read this
    // same file.
    void Save(int id, const CGameRecord& record)
    {
        std::string file;
        library.GameFilePath(id, file);
        ASSERT_EQ(CreateDirTree(file), 1);
        ASSERT_TRUE(record.SaveSgg(file));
    }

    TestFolder folder;
    std::string path;
    CDatabase db;
    CGameLibrary library;
};

TEST_F(PatternSearchGamesTest, RangesListTheirGamesInSearchOrder)
{
    std::vector<int> ids;
    EXPECT_EQ(ListPatternSearchGames(library, 0, ids), 6);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 6, 8, 9, 12}));
    EXPECT_EQ(ListPatternSearchGames(library, 1, ids), 3);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 12}));
    EXPECT_EQ(ListPatternSearchGames(library, 2, ids), 3);
    // Problem 8 comes after tutorials 6 and 9 because range 2 appends problems to tutorials.
    EXPECT_EQ(ids, (std::vector<int>{6, 9, 8})); // tutorials before problems
    // Range 3 is not a known range, so nothing is listed.
    EXPECT_EQ(ListPatternSearchGames(library, 3, ids), 0);
}

// The cache made at staging serves the games it holds as they are; a game saved since is loaded
// again, so its new moves count and its old ones do not.
TEST_F(PatternSearchGamesTest, GamesChangedSinceStagingAreReadFromTheirFiles)
{
    std::vector<int> ids;
    ListPatternSearchGames(library, 0, ids);
    // Stages the cache: each game is stored with the stamp its file has right now.
    CGameMoveCacheWriter writer;
    ASSERT_TRUE(writer.Open(folder / kGameMoveCacheFile));
    for (int id : ids) {
        CGameRecord record;
        ASSERT_EQ(library.GetGame(id, record), 1);
        const auto stamp = GameFileStamp(library, id);
        ASSERT_TRUE(stamp);
        ASSERT_TRUE(writer.AddGame(id, *stamp, record));
    }
    ASSERT_TRUE(writer.Commit());
    CGameMoveCache cache;
    ASSERT_TRUE(cache.Open(folder / kGameMoveCacheFile));

    PatternQuery query;
    query.pattern = CBoard(19, 19);
    query.pattern.SetPoint(60, 1);
    query.side = 2;
    auto search = [&](const CGameMoveCache* from, CPatternSearchEngine::Counts& counts) {
        CPatternResults results;
        // Fresh options are built on each call; the cache pointer alone decides whether stored
        // moves may be used.
        counts = CPatternSearchEngine::Search(query, ids, LibrarySearchOptions(library, from), results);
        return Describe(results);
    };
    auto plain = [&] {
        CPatternResults results;
        PlainPatternSearch(
            query, ids, [this](int id, CGameRecord& record) { return library.GetGame(id, record) == 1; }, results);
        return Describe(results);
    };
    CPatternSearchEngine::Counts counts;
    const std::string before = plain();
    EXPECT_EQ(search(&cache, counts), before);
    // All six files are unchanged since staging, so every game is served from the cache.
    EXPECT_EQ(counts.fromCache, 6);
    // White's answers below the stone, taken back to the pattern's orientation (game 12's from above).
    EXPECT_EQ(before, "79: 1/2 2/2 6/2 9/2\n41: 12/2\n");

    // Resaving changes game 9's file stamp, so its cached entry no longer matches.
    Save(9, Game({40})); // no longer opens at 60
    const std::string after = plain();
    EXPECT_NE(after, before);
    EXPECT_EQ(search(&cache, counts), after);
    // The other five stamps still match; only game 9 is read again from its file.
    EXPECT_EQ(counts.fromCache, 5);
    EXPECT_EQ(counts.loaded, 1);

    std::string file;
    library.GameFilePath(8, file);
    // With its file gone, game 8 has neither a stamp nor a record. It never matched, because it
    // opens at 100, so the result stays the same while the counts drop to five.
    platform::DeleteFile(file);
    EXPECT_EQ(search(&cache, counts), after); // game 8 is gone: neither cached nor loaded
    EXPECT_EQ(counts.fromCache + counts.loaded, 5);
}

} // namespace
