/*
 * Checks that CPatternSearchEngine gives the very results of PlainPatternSearch, with and without
 * the move cache, for professional games, for hand-made records of odd shapes, for damaged cache
 * files and for a search stopped early. Library keeps each game as an SGG image and reads it again
 * on every load, so both searches start from the same records. Describe turns results into text,
 * so one string comparison checks the candidates, their order and the order of every candidate's
 * references. Fast and Plain wrap the two searches with the library as loader.
 */
#include "study/data/positions/pattern_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "study/data/base/test_folder.h"
#include "study/data/positions/game_move_cache.h"
#include "study/data/record/game_record.h"
#include "study/data/record/sgf_game_record.h"
#include "tests/support/packaged_records.h"

namespace {

// Games as the library keeps them: SGG images, loaded again for every search.
struct Library {
    // A std::map keyed by game id, so Ids gives the ids in ascending order.
    std::map<int, std::string> images;

    void Put(int id, const CGameRecord& record)
    {
        // The buffer is sized to the record's SGG size before the writer is attached to it, so the
        // writer works within exactly that many bytes.
        std::string image(static_cast<std::size_t>(record.GetSggSize()), '\0');
        CMemWriter writer;
        writer.Attach(image.data(), static_cast<int>(image.size()));
        // ASSERT_TRUE in a void helper only returns from Put; the failure is still recorded for
        // the test.
        ASSERT_TRUE(record.WriteSggToMemory(writer, 0));
        images[id] = image;
    }
    // False for an id never put; this is how an id in a search list that the library lacks ends up
    // skipped.
    bool Load(int id, CGameRecord& record) const
    {
        const auto it = images.find(id);
        if (it == images.end())
            return false;
        CMemReader reader;
        reader.Attach(it->second.data(), static_cast<int>(it->second.size()));
        return record.ReadSggFromMemory(reader, 0);
    }
    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (const auto& [id, image] : images)
            ids.push_back(id);
        return ids;
    }
    // The move cache of every game, each stamped with its id as its size.
    void WriteCache(const std::string& path) const
    {
        // Every game goes through Load first, so the cache is built from the same reloaded records
        // that the searches see.
        CGameMoveCacheWriter writer;
        ASSERT_TRUE(writer.Open(path));
        for (const auto& [id, image] : images) {
            CGameRecord record;
            ASSERT_TRUE(Load(id, record));
            // The stamp {id, 0} is what the test's stampOf must return for the cache to count as
            // current for that game.
            ASSERT_TRUE(writer.AddGame(id, {static_cast<std::uint64_t>(id), 0}, record));
        }
        ASSERT_TRUE(writer.Commit());
    }
};

// Results as text, candidate by candidate: "point: game/node/flag ...".
std::string Describe(const CPatternResults& results)
{
    // The flag goes through int so it prints as a number next to the game and node ids.
    std::ostringstream text;
    for (const auto& candidate : results.Candidates()) {
        text << candidate->move << ":";
        for (const GameRef& ref : candidate->games)
            text << " " << ref.gameId << "/" << ref.nodeId << "/" << int{ref.flag};
        text << "\n";
    }
    return text.str();
}

// The total of game references over all candidates; the tests use it to tell whether a search
// found anything.
int References(const CPatternResults& results)
{
    int count = 0;
    for (const auto& candidate : results.Candidates())
        count += static_cast<int>(candidate->games.size());
    return count;
}

std::string Plain(const Library& library, const PatternQuery& query, const std::vector<int>& ids)
{
    CPatternResults results;
    PlainPatternSearch(
        query, ids, [&library](int id, CGameRecord& r) { return library.Load(id, r); }, results);
    return Describe(results);
}

// counts is optional; an empty stampOf leaves the cache trusted, and a null cache makes every game
// load.
std::string Fast(const Library& library, const PatternQuery& query, const std::vector<int>& ids,
                 const CGameMoveCache* cache, int threads, CPatternSearchEngine::Counts* counts = nullptr,
                 CPatternSearchEngine::StampOf stampOf = {})
{
    CPatternSearchEngine::Options options;
    options.threads = threads;
    options.cache = cache;
    options.stampOf = std::move(stampOf);
    options.load = [&library](int id, CGameRecord& r) { return library.Load(id, r); };
    CPatternResults results;
    const auto read = CPatternSearchEngine::Search(query, ids, options, results);
    if (counts)
        *counts = read;
    return Describe(results);
}

// The 7 x 7 area with its top left corner at (x, y).
CBoard Area(int x, int y)
{
    // Assumes a 19 x 19 board; x and y in 0..12 keep all 7 x 7 points on it, since 12 + 6 = 18.
    CBoard mask(19, 19);
    for (int row = y; row < y + 7; ++row)
        for (int column = x; column < x + 7; ++column)
            mask.SetPoint(column + row * 19, 1);
    return mask;
}

// Only colours 1 and 2 are swapped and the mask is left alone; side 1 becomes 2 and 2 becomes 1
// through 3 - side.
PatternQuery SwapColours(PatternQuery query)
{
    for (auto& point : query.pattern.points)
        point = point == 1 ? 2 : point == 2 ? 1 : point;
    query.side = 3 - query.side;
    return query;
}

// The position before move `move` of a game's main line, with the colour of that move to play.
PatternQuery PositionBefore(const CGameRecord& record, int move)
{
    // Counts only nodes with a valid move, so move 0 is the first real move; when it sits on the
    // first node, or the line is shorter, the pattern stays an empty 19 x 19 board and side keeps
    // its default.
    std::vector<CGameNode*> line;
    record.Nodes.GetMainLine(line);
    PatternQuery query;
    query.pattern = CBoard(19, 19);
    int played = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (!line[i]->Move.IsValid())
            continue;
        if (played++ == move) {
            if (i > 0)
                query.pattern = line[i - 1]->Position;
            query.side = line[i]->Move.colour;
            break;
        }
    }
    return query;
}

TEST(PatternSearchTest, TheEngineFindsWhatThePlainSearchFindsInTheProfessionalGames)
{
    const std::vector<std::string> files = test_support::PackagedRecords();
    // The test needs exactly this set of games, since the counts below assume 596 of them.
    if (files.size() != 596)
        GTEST_SKIP() << "the 596 games of goban-original-games are not installed";
    Library library;
    std::vector<CGameRecord> games(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        ASSERT_TRUE(LoadSgfGameRecord(files[i], games[i])) << files[i];
        // Ids run from 1, so games[i] is library game i + 1.
        library.Put(static_cast<int>(i) + 1, games[i]);
    }
    TestFolder folder;
    library.WriteCache(folder / "GameMoves.cache");
    CGameMoveCache cache;
    ASSERT_TRUE(cache.Open(folder / "GameMoves.cache"));
    EXPECT_EQ(cache.GameCount(), 596);

    struct Case {
        const char* name;
        PatternQuery query;
    };
    std::vector<Case> cases;
    cases.push_back({"empty board", PositionBefore(games[0], 0)});
    cases.push_back({"whole board after 4 moves", PositionBefore(games[3], 4)});
    // 7 x 7 areas around the next move, which lies in a corner, on a side or in the centre.
    const struct {
        int game, move;
    } areas[] = {{10, 12}, {40, 30}, {100, 40}, {200, 80}, {300, 20}, {450, 150}};
    for (const auto& area : areas) {
        const CGameRecord& game = games[static_cast<std::size_t>(area.game)];
        PatternQuery query = PositionBefore(game, area.move);
        std::vector<CGameNode*> line;
        game.Nodes.GetMainLine(line);
        int point = -1;
        // Walks the main line as PositionBefore does, stopping at the move-th valid move and
        // taking its point.
        for (int i = 0, played = 0; i < static_cast<int>(line.size()) && point < 0; ++i)
            if (line[static_cast<std::size_t>(i)]->Move.IsValid() && played++ == area.move)
                point = line[static_cast<std::size_t>(i)]->Move.pos;
        ASSERT_GE(point, 0);
        query.useMask = true;
        // The area is centred on the move where the board allows and is pushed inward at edges: a
        // move at column 2, row 16 gives x = clamp(-1) = 0 and y = clamp(13) = 12, columns 0..6
        // and rows 12..18, which still contain it.
        query.mask = Area(std::clamp(point % 19 - 3, 0, 12), std::clamp(point / 19 - 3, 0, 12));
        cases.push_back({"area around a move", query});
    }
    // An empty area: every node whose area is empty matches, so a game matches many times over.
    PatternQuery empty;
    empty.pattern = CBoard(19, 19);
    empty.useMask = true;
    // Area(6, 6) covers rows and columns 6..12, with the centre point (9, 9) in its middle.
    empty.mask = Area(6, 6);
    cases.push_back({"empty centre", empty});
    // Taken before the loop, so only the nine original cases get a swapped copy and the copies are
    // not swapped again.
    const std::size_t plainCases = cases.size();
    for (std::size_t i = 0; i < plainCases; ++i)
        cases.push_back({"colours swapped", SwapColours(cases[i].query)});

    const std::vector<int> ids = library.Ids();
    int withResults = 0;
    for (const Case& c : cases) {
        CPatternResults plainResults;
        PlainPatternSearch(
            c.query, ids, [&library](int id, CGameRecord& r) { return library.Load(id, r); }, plainResults);
        const std::string expected = Describe(plainResults);
        // The comparison adds 1 for each case whose plain search found any reference.
        withResults += References(plainResults) > 0;

        CPatternSearchEngine::Counts counts;
        // With a current cache, every one of the 596 games must come from it and none be loaded.
        EXPECT_EQ(Fast(library, c.query, ids, &cache, 2, &counts), expected) << c.name;
        EXPECT_EQ(counts.fromCache, 596) << c.name;
        EXPECT_EQ(counts.loaded, 0) << c.name;
        EXPECT_EQ(Fast(library, c.query, ids, &cache, 3), expected) << c.name;
        // The index of c in cases; only the first three cases are also run without a cache, where
        // every game is loaded.
        if (&c - cases.data() < 3)
            EXPECT_EQ(Fast(library, c.query, ids, nullptr, 2), expected) << c.name;
    }
    // At least half of the 18 cases must find something, so the equality checks above compare more
    // than empty results.
    EXPECT_GE(withResults, 9);

    // Games whose files changed since the cache was made are loaded; the results stay.
    CPatternSearchEngine::Counts counts;
    // Multiples of 7 get a stamp that differs from the cached {id, 0}, and multiples of 11 report
    // the file missing; both must be loaded, while every other id matches the cache.
    const auto stampOf = [](int id) -> std::optional<platform::FileStamp> {
        if (id % 7 == 0)
            return platform::FileStamp{static_cast<std::uint64_t>(id), 1};
        if (id % 11 == 0)
            return std::nullopt;
        return platform::FileStamp{static_cast<std::uint64_t>(id), 0};
    };
    EXPECT_EQ(Fast(library, cases[2].query, ids, &cache, 2, &counts, stampOf), Plain(library, cases[2].query, ids));
    // Inclusion and exclusion: 85 multiples of 7 plus 54 of 11, minus the 7 multiples of 77
    // counted twice, gives 132 loaded games.
    EXPECT_EQ(counts.loaded, 596 / 7 + 596 / 11 - 596 / 77);
    EXPECT_EQ(counts.fromCache + counts.loaded, 596);

    // A list naming games twice, in another order, with an id the library lacks.
    std::vector<int> shuffled = {300, 5, 17, 5, 999999, 300, 1};
    for (int i = 1; i <= 596; i += 3)
        shuffled.push_back(i);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Fast(library, cases[i].query, shuffled, &cache, 2), Plain(library, cases[i].query, shuffled))
            << cases[i].name;
}

// Records of every odd shape the node table allows, searched for the positions of their own nodes.
CGameRecord Record(int size, const std::vector<std::function<void(CNodeTable&)>>& steps)
{
    // Each step inserts one node, and positions are rebuilt only after all are in, so nodes may be
    // given in any order.
    CGameRecord record;
    record.Info.BoardWidth = record.Info.BoardHeight = static_cast<std::int16_t>(size);
    for (const auto& step : steps)
        step(record.Nodes);
    record.Nodes.RebuildPositions(CBoardSize(size, size));
    return record;
}

// The lambda captures its arguments by value, so they are still there when Record runs the step
// later.
std::function<void(CNodeTable&)> Node(int id, int parent, std::vector<int> children, CMove move = {},
                                      std::vector<int> black = {}, std::vector<int> white = {}, int fresh = 0,
                                      bool comment = false)
{
    return [=](CNodeTable& table) {
        auto node = std::make_unique<CGameNode>();
        node->Id = id;
        node->ParentId = parent;
        node->Children = children;
        node->Move = move;
        node->AddBlack = black;
        node->AddWhite = white;
        node->FreshBoard = fresh;
        if (comment)
            node->Comments = {{"", "note"}};
        table.Insert(std::move(node));
    };
}

TEST(PatternSearchTest, OddRecordsReplayToTheirPositionsAndSearchAlike)
{
    // Adding p moves a point one row down: p + 1 is diagonally below 1, and 2 * p lies two rows
    // below 0.
    const int p = 19; // a point one row down
    std::vector<std::pair<const char*, CGameRecord>> records;
    records.emplace_back(
        "branches, captures, comments",
        Record(19, {Node(0, -1, {1}), Node(1, 0, {2, 5}, CMove(1, 1)), Node(2, 1, {3}, CMove(2, 0), {}, {}, 0, true),
                    Node(3, 2, {4}, CMove(1, p)), Node(4, 3, {}, CMove(2, 2)), Node(5, 1, {6}, CMove(2, p + 1)),
                    Node(6, 5, {7}, CMove(1, 0)), Node(7, 6, {}, CMove(2, 2 * p))}));
    // Mirror images in two branches: a whole-board pattern found in the first is not looked for
    // in other orientations, a masked one is.
    records.emplace_back(
        "mirrored branches",
        Record(19, {Node(0, -1, {1, 3}), Node(1, 0, {2}, CMove(1, 3 * 19 + 3)), Node(2, 1, {}, CMove(2, 5 * 19 + 3)),
                    Node(3, 0, {4}, CMove(1, 3 * 19 + 15)), Node(4, 3, {}, CMove(2, 5 * 19 + 15))}));
    // Node 2 starts a fresh board and adds a black stone, 500 is off the 19 x 19 board, and 61 is
    // played onto a set-up stone.
    records.emplace_back("set-up, fresh boards, refused and off-board moves",
                         Record(19, {Node(0, -1, {1}, {}, {60, 61}, {62}), Node(1, 0, {2}, CMove(1, 60)),
                                     Node(2, 1, {3}, CMove(2, 70), {80}, {}, 1), Node(3, 2, {4}, CMove(1, 500)),
                                     Node(4, 3, {}, CMove(2, 61))}));
    records.emplace_back("ids out of order, a child twice, a child missing, table order not tree order",
                         Record(19, {Node(40, 7, {}, CMove(2, 5)), Node(7, 3, {40, 40, 99}, CMove(1, 4)),
                                     Node(3, -1, {7, 12}), Node(12, 3, {}, CMove(1, 4))}));
    records.emplace_back("duplicate ids and parents in a circle",
                         Record(19, {Node(0, -1, {1}), Node(1, 0, {}, CMove(1, 10)), Node(1, 0, {}, CMove(1, 11)),
                                     Node(5, 6, {}, CMove(1, 12)), Node(6, 5, {}, CMove(2, 13))}));
    // Node 2 names parent 8, which no node has, so no root reaches it.
    records.emplace_back("a small board with a node no root reaches",
                         Record(9, {Node(0, -1, {1}), Node(1, 0, {}, CMove(1, 40)), Node(2, 8, {}, CMove(2, 3))}));

    Library library;
    TestFolder folder;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const CGameRecord& record = records[i].second;
        // The cached game replays to every node's position.
        std::string bytes;
        EncodeCachedGame(record, bytes);
        CachedGame game;
        ASSERT_TRUE(DecodeCachedGame(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), game))
            << records[i].first;
        ASSERT_EQ(game.nodes.size(), static_cast<std::size_t>(record.Nodes.Count()));
        std::vector<std::vector<std::uint8_t>> boards(game.nodes.size());
        for (std::size_t k = 0; k < game.nodes.size(); ++k) {
            const CachedGame::Node& node = game.nodes[k];
            // A node without a base starts from an empty board of its own size; otherwise it
            // copies its base's board, which must already be filled.
            boards[k] = node.base < 0 ? std::vector<std::uint8_t>(static_cast<std::size_t>(node.width * node.height), 0)
                                      : boards[static_cast<std::size_t>(node.base)];
            // The node's changes are the slice firstChange .. firstChange + changeCount of the
            // game's shared change list.
            for (std::uint32_t c = node.firstChange; c < node.firstChange + node.changeCount; ++c)
                boards[k][static_cast<std::size_t>(game.changes[c].point)] = game.changes[c].value;
            // arrayIndex leads back to the record's node the cached node was made from, so its
            // rebuilt position can be compared.
            const CGameNode& original = *record.Nodes.At(node.arrayIndex);
            EXPECT_EQ(boards[k], original.Position.points) << records[i].first << " node " << k;
            EXPECT_EQ(node.id, original.Id);
            EXPECT_EQ(node.plain, original.IsPlainMove() ? 1 : 0);
        }
        library.Put(static_cast<int>(i) + 1, record);
    }
    library.WriteCache(folder / "GameMoves.cache");
    CGameMoveCache cache;
    ASSERT_TRUE(cache.Open(folder / "GameMoves.cache"));

    // Every node's position as a whole-board pattern and, masked to its top left corner, for both
    // sides to move.
    const std::vector<int> ids = library.Ids();
    int searches = 0, found = 0;
    for (const auto& [name, record] : records) {
        for (const auto& node : record.Nodes.Nodes()) {
            for (int side : {1, 2}) {
                for (bool masked : {false, true}) {
                    PatternQuery query;
                    query.pattern = node->Position;
                    query.side = side;
                    query.useMask = masked;
                    query.mask = CBoard(node->Position.width, node->Position.height);
                    // The mask is the top four rows: 4 * width points, 76 on a 19 x 19 board and
                    // 36 on 9 x 9.
                    for (int pos = 0; pos < 4 * node->Position.width; ++pos)
                        query.mask.SetPoint(pos, 1);
                    CPatternResults plainResults;
                    PlainPatternSearch(
                        query, ids, [&library](int id, CGameRecord& r) { return library.Load(id, r); }, plainResults);
                    EXPECT_EQ(Fast(library, query, ids, &cache, 2), Describe(plainResults)) << name;
                    ++searches;
                    found += References(plainResults) > 0;
                }
            }
        }
    }
    // Patterns come from the records' own nodes, yet many queries find nothing; a third at least
    // must find something.
    EXPECT_GE(found, searches / 3);
}

TEST(PatternSearchTest, DamagedCachesAreRefusedOrFallBackToTheRecords)
{
    CGameRecord record = Record(19, {Node(0, -1, {1}), Node(1, 0, {2}, CMove(1, 60)), Node(2, 1, {3}, CMove(2, 61)),
                                     Node(3, 2, {}, CMove(1, 62))});
    std::string bytes;
    EncodeCachedGame(record, bytes);
    CachedGame game;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // Every proper prefix of the encoded game must be refused, including the empty one.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(DecodeCachedGame(data, cut, game)) << cut;

    Library library;
    library.Put(1, record);
    TestFolder folder;
    library.WriteCache(folder / "GameMoves.cache");
    const std::string good = folder.Get("GameMoves.cache");
    CGameMoveCache cache;
    // Files cut to 0 bytes, 7 bytes, one byte short and half length must all fail to open.
    for (std::size_t cut : {std::size_t{0}, std::size_t{7}, good.size() - 1, good.size() / 2}) {
        folder.Put("cut.cache", good.substr(0, cut));
        EXPECT_FALSE(cache.Open(folder / "cut.cache")) << cut;
    }

    // Flipped bytes: a game the cache no longer gives is loaded; nothing breaks.
    PatternQuery query;
    // Black's stone at 60 with white to move, which node 2's white move at 61 answers.
    query.pattern = record.Nodes.At(1)->Position;
    query.side = 2;
    const std::string expected = Plain(library, query, {1});
    // A non-empty expectation keeps the comparisons below from passing on two empty results.
    ASSERT_NE(expected, "");
    // A fixed seed makes the damaged files the same on every run.
    std::mt19937 random(57);
    for (int round = 0; round < 300; ++round) {
        std::string damaged = good;
        for (int flips = 1 + round % 3; flips > 0; --flips)
            damaged[8 + random() % (good.size() - 8 - 28)] ^= static_cast<char>(1 + random() % 255);
        folder.Put("damaged.cache", damaged);
        // Damage that Open already refuses is skipped; only files that open reach the search.
        if (!cache.Open(folder / "damaged.cache"))
            continue;
        CPatternSearchEngine::Counts counts;
        const std::string found = Fast(library, query, {1}, &cache, 2, &counts);
        // Results are compared only when the damaged game was loaded instead of read from the
        // cache; otherwise the search only has to finish.
        if (counts.loaded == 1)
            EXPECT_EQ(found, expected);
    }

    // Without a cache file, every game is loaded.
    EXPECT_FALSE(cache.Open(folder / "missing.cache"));
    CPatternSearchEngine::Counts counts;
    EXPECT_EQ(Fast(library, query, {1}, &cache, 2, &counts), expected);
    EXPECT_EQ(counts.loaded, 1);
}

TEST(PatternSearchTest, AStopKeepsTheResultsOfTheGamesSearched)
{
    Library library;
    CGameRecord record = Record(19, {Node(0, -1, {1}), Node(1, 0, {}, CMove(1, 60))});
    for (int id = 1; id <= 1000; ++id)
        library.Put(id, record);
    PatternQuery query;
    // An empty whole board with black to move matches each game's root, whose next move is black's
    // at 60, so every game gives one reference.
    query.pattern = CBoard(19, 19);
    query.side = 1;
    const std::vector<int> ids = library.Ids();

    CPatternSearchEngine::Options options;
    options.load = [&library](int id, CGameRecord& r) { return library.Load(id, r); };
    int asked = 0, searched = 0;
    // keepGoing says yes twice and no from the third call on, so the search stops long before 1000
    // games.
    options.keepGoing = [&asked] { return ++asked < 3; };
    options.progress = [&searched](int n) { searched = n; };
    CPatternResults results;
    CPatternSearchEngine::Search(query, ids, options, results);
    EXPECT_LT(References(results), 1000);
    // Each game gives exactly one reference, so the last progress count must equal the references
    // kept.
    EXPECT_EQ(References(results), searched);
    // What was kept is the first games' references, in order.
    if (!results.Candidates().empty()) {
        // All references share the point 60, so there is at most one candidate, and its games must
        // be 1, 2, 3 and so on.
        const auto& games = results.Candidates()[0]->games;
        for (std::size_t i = 0; i < games.size(); ++i)
            EXPECT_EQ(std::int32_t{games[i].gameId}, static_cast<int>(i) + 1); // a copy: the field is packed
    }
}

} // namespace
