/*
 * Tests the pattern search against records saved as SGG files in a temporary library, then the
 * worker sharing its results, the labelling, row and status texts, the refresh rule, the opening
 * pattern and a run over the staged professional games. GameBuilder grows a record node by node
 * from a root with id 0; LibraryFixture saves each record where the library looks for its id, can
 * fill and open go.mdb, and Search runs one search into a fresh state. Describe renders the
 * results as text, so each test compares a whole result in one string.
 */
#include "study/shell/logic/pattern_stat_search.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/child_process.h"
#include "study/data/base/program_paths.h"
#include "study/data/base/test_folder.h"
#include "study/data/library/database_fixture.h"
#include "study/data/library/game_library.h"
#include "study/data/library/odbc_database.h"
#include "study/data/library/pattern_search_games.h"
#include "study/data/positions/packaged_openings_test_support.h"
#include "study/data/record/game_record.h"
#include "study/data/record/symmetry.h"

namespace {

// The index of point (x, y) on a 19 wide board: Pt(3, 2) is 41.
int Pt(int x, int y)
{
    return x + y * 19;
}

// Where the given point lands under symmetry type `type` on a 19 x 19 board.
int Turn(int type, int point)
{
    CSymmetry symmetry(19, 19);
    symmetry.SetType(type);
    return symmetry.TransformPos(point);
}

// A record built node by node: each node a move or set-up stones under a parent.
struct GameBuilder {
    CGameRecord record;
    GameBuilder()
    {
        // The root is the first node, which the tests address as 0.
        auto root = std::make_unique<CGameNode>();
        record.Nodes.Add(root);
    }
    // Returns the table's largest id as the new node's id: after the root, the first move is 1 and
    // its answer 2.
    int Move(int parent, int colour, int point)
    {
        auto node = std::make_unique<CGameNode>();
        node->ParentId = parent;
        node->Move = CMove(colour, point);
        record.Nodes.Add(node);
        return record.Nodes.MaxId();
    }
    // The added black stone makes the node more than a plain move.
    int Setup(int parent, int colour, int point, int stone)
    {
        const int id = Move(parent, colour, point);
        record.Nodes.Find(id)->AddBlack.push_back(stone);
        return id;
    }
    CGameRecord& Done()
    {
        // Every node's position is rebuilt on a 19 x 19 board before the record is handed out.
        record.Nodes.RebuildPositions(CBoardSize(19, 19));
        return record;
    }
};

// "point:game/node ..." a line per candidate, in the results' order.
std::string Describe(const CMoveCandidateList& list)
{
    std::ostringstream text;
    for (const auto& candidate : list.candidates) {
        text << candidate->move.move << ":";
        for (const GameRef& ref : candidate->move.games)
            text << " " << ref.gameId << "/" << ref.nodeId;
        text << "\n";
    }
    return text.str();
}

// A library of SGG files under a temporary data root, with a go.mdb of their rows.
struct LibraryFixture : testing::Test {
    void SetUp() override
    {
        // Each test gets its own go.mdb and data root in the temporary folder.
        ASSERT_TRUE(CreateDatabaseFromSchema(folder / "go.mdb", "go_mdb.sql"));
        library.SetDataRoot(folder.Path());
    }
    void Save(int id, CGameRecord& record)
    {
        std::string file;
        library.GameFilePath(id, file);
        ASSERT_EQ(CreateDirTree(file), 1);
        ASSERT_TRUE(record.SaveSgg(file));
    }
    void OpenDatabase(const std::string& rows)
    {
        // Only tests that need rows call this; the rows are inserted before the database is opened
        // and given to the library.
        ASSERT_TRUE(RunSqlite(folder / "go.mdb", rows));
        ASSERT_EQ(MdbOpen(folder / "go.mdb", db), 1) << db.GetLastError();
        library.SetDatabase(&db);
    }
    std::string Search(const std::vector<int>& ids, const PatternQuery& query)
    {
        PatternSearchState state;
        // Fixed at 1, so the search always runs to the end of the list.
        const std::atomic<int> running{1};
        SearchPatternGames(ids, query, library, state, running);
        return Describe(state.results);
    }

    TestFolder folder;
    CDatabase db;
    CGameLibrary library;
};

// A 19 x 19 pattern holding one stone, with `side` as the colour whose moves are gathered.
PatternQuery OneStone(int colour, int point, int side)
{
    PatternQuery query;
    query.pattern = CBoard(19, 19);
    query.pattern.SetPoint(point, colour);
    query.side = side;
    return query;
}

using PatternSearch = LibraryFixture;

// One game shows a black stone at (3,2) on its main line and, turned, in a variation; White
// answers differently in each.
TEST_F(PatternSearch, AGameCountsOnceWholeBoardButEveryOrientationUnderAMask)
{
    // Under the whole board the main line matches first and the found flag stops the other
    // orientations, so only White's answer at (5,3) is listed. A mask of ones compares the same
    // points but searches all eight orientations, so the variation's answer is found as well.
    const int type = 2;
    GameBuilder game;
    const int answer = game.Move(game.Move(0, 1, Pt(3, 2)), 2, Pt(5, 3));
    const int turnedAnswer = game.Move(game.Move(0, 1, Turn(type, Pt(3, 2))), 2, Turn(type, Pt(9, 9)));
    Save(1, game.Done());

    PatternQuery query = OneStone(1, Pt(3, 2), 2);
    EXPECT_EQ(Search({1}, query), std::to_string(Pt(5, 3)) + ": 1/" + std::to_string(answer) + "\n");

    query.useMask = true;
    query.mask = CBoard(19, 19);
    query.mask.Fill(1);
    EXPECT_EQ(Search({1}, query), std::to_string(Pt(5, 3)) + ": 1/" + std::to_string(answer) + "\n" +
                                      std::to_string(Pt(9, 9)) + ": 1/" + std::to_string(turnedAnswer) + "\n")
        << "the turned answer is taken back to the pattern's orientation";

    // Listed twice, the game still adds each node once.
    EXPECT_EQ(Search({1, 1}, query), Search({1}, query));
}

// Black holds (3,2) and White is to move: a Black move, a set-up node or a child that still shows
// the masked corner add nothing; a White move inside the 7 x 7 corner does.
TEST_F(PatternSearch, OnlyPlainMovesOfTheSideToMoveThatLeaveThePatternCount)
{
    struct Case {
        const char* name;
        bool masked;
        std::function<int(GameBuilder&, int matched)> follow; // the follow-up's id, -1 none expected
    };
    const Case cases[] = {
        {"White answers", false, [](GameBuilder& g, int at) { return g.Move(at, 2, Pt(15, 15)); }},
        {"Black plays again", false,
         [](GameBuilder& g, int at) {
             g.Move(at, 1, Pt(15, 15));
             return -1;
         }},
        {"a set-up node", false,
         [](GameBuilder& g, int at) {
             g.Setup(at, 2, Pt(15, 15), Pt(16, 16));
             return -1;
         }},
        // Outside the mask White's move keeps the corner as it was: that node shows the pattern too.
        {"a child showing the pattern", true,
         [](GameBuilder& g, int at) {
             g.Move(g.Move(at, 2, Pt(15, 15)), 1, Pt(2, 3));
             return -1;
         }},
        {"a child changing the corner", true, [](GameBuilder& g, int at) { return g.Move(at, 2, Pt(2, 3)); }},
    };
    int id = 0;
    for (const Case& c : cases) {
        // Each case saves its game under a new id.
        ++id;
        GameBuilder game;
        const int matched = game.Move(0, 1, Pt(3, 2));
        const int follow = c.follow(game, matched);
        Save(id, game.Done());
        PatternQuery query = OneStone(1, Pt(3, 2), 2);
        if (c.masked) {
            query.useMask = true;
            query.mask = CBoard(19, 19);
            for (int x = 0; x < 7; ++x)
                for (int y = 0; y < 7; ++y)
                    query.mask.SetPoint(Pt(x, y), 1);
        }
        std::string expected;
        if (follow >= 0) {
            const CGameNode* node = game.record.Nodes.Find(follow);
            expected = std::to_string(node->Move.pos) + ": " + std::to_string(id) + "/" + std::to_string(follow) + "\n";
        }
        EXPECT_EQ(Search({id}, query), expected) << c.name;
    }
}

// Many records put the first move into the first node; it was played on the empty board.
TEST_F(PatternSearch, AMoveInTheFirstNodeFollowsTheEmptyBoard)
{
    // The root carries Black's move at (15,3) and White answers at (3,3).
    GameBuilder game;
    game.record.Nodes.GetRoot()->Move = CMove(1, Pt(15, 3));
    game.Move(0, 2, Pt(3, 3));
    Save(1, game.Done());
    PatternQuery empty;
    empty.pattern = CBoard(19, 19);
    empty.side = 1;
    // With Black to move the root's move follows the empty board, node 0; with White to move
    // nothing follows an empty position.
    EXPECT_EQ(Search({1}, empty), std::to_string(Pt(15, 3)) + ": 1/0\n");
    empty.side = 2;
    EXPECT_EQ(Search({1}, empty), "");
}

// Games 1 and 4 are saved, 2 has no file and 3 holds a broken file: only 1 and 4 add their node 2
// answers, and searched stops at index 3.
TEST_F(PatternSearch, GamesThatDoNotReadAreSkipped)
{
    for (int id : {1, 4}) {
        GameBuilder game;
        game.Move(game.Move(0, 1, Pt(3, 3)), 2, Pt(id, 10));
        Save(id, game.Done());
    }
    std::string damaged;
    library.GameFilePath(3, damaged);
    ASSERT_EQ(CreateDirTree(damaged), 1);
    std::ofstream(damaged, std::ios::binary) << "sggfile\0\0 not a game";

    PatternSearchState state;
    const std::atomic<int> running{1};
    SearchPatternGames({1, 2, 3, 4}, OneStone(1, Pt(3, 3), 2), library, state, running);
    EXPECT_EQ(Describe(state.results), std::to_string(Pt(1, 10)) + ": 1/2\n" + std::to_string(Pt(4, 10)) + ": 4/2\n");
    EXPECT_EQ(state.searched.load(), 3);
    EXPECT_EQ(state.newResults, 1);

    // A search that is not running reads nothing.
    PatternSearchState stopped;
    // A flag of 0 stops the loop before the first game, so nothing is read or added.
    const std::atomic<int> stopping{0};
    EXPECT_EQ(SearchPatternGames({1, 4}, OneStone(1, Pt(3, 3), 2), library, stopped, stopping), 0);
    EXPECT_TRUE(stopped.results.candidates.empty());
}

TEST_F(PatternSearch, TutorialsAreSearchedBeforeProblems)
{
    // For argument 2 the list gives the AppType 2 games 6 and 8, then the AppType 3 game 5, and
    // leaves out the AppType 1 game 7.
    OpenDatabase("INSERT INTO GoFile(ID, AppType) VALUES (5,3),(6,2),(7,1),(8,2);");
    for (int id : {5, 6, 7, 8}) {
        GameBuilder game;
        game.Move(game.Move(0, 1, Pt(3, 3)), 2, Pt(16, 16));
        Save(id, game.Done());
    }
    std::vector<int> ids;
    ListPatternSearchGames(library, 2, ids);
    EXPECT_EQ(Search(ids, OneStone(1, Pt(3, 3), 2)), std::to_string(Pt(16, 16)) + ": 6/2 8/2 5/2\n");
}

TEST_F(PatternSearch, GameRowsComeFromTheTableOrTheLibraryAndMissingOnesAreLeftOut)
{
    // Game 1's row is taken from the table, game 2's empty row is read from the database, and game
    // 3 has no table row.
    OpenDatabase("INSERT INTO GoFile(ID, AppType, Event, Name) VALUES (2,1,'read','game two');");
    CGoFileRowList table;
    table.ResetSize(4);
    for (int id : {1, 2}) {
        auto row = std::make_unique<CGoFileRow>();
        row->ID = id;
        row->Event = id == 1 ? "known" : "";
        table.PlaceById(row);
    }
    CMoveCandidate candidate;
    candidate.move.games = {{3, 9, 0}, {2, 7, 0}, {1, 5, 1}};
    CGoFileRowList rows;
    CandidateGameRows(&candidate, table, library, rows);
    ASSERT_EQ(rows.GetSize(), 2) << "game 3 has no row";
    EXPECT_EQ(rows.GetAt(0)->ID, 2);
    EXPECT_EQ(rows.GetAt(0)->Name, "game two");
    EXPECT_EQ(rows.GetAt(0)->LastBoardKey, 7);
    EXPECT_EQ(rows.GetAt(1)->Event, "known");
    EXPECT_EQ(rows.GetAt(1)->LastBoardKey, 5);
    EXPECT_EQ(table.GetAt(1)->LastBoardKey, -1) << "the table's rows stay as they are";

    CandidateGameRows(nullptr, table, library, rows);
    EXPECT_EQ(rows.GetSize(), 0);
}

// Many games searched on the worker while this thread takes the results as the dialog's timer
// does; under TSan this shows the sharing is sound.
TEST_F(PatternSearch, TheWorkerSharesItsResultsUnderTheLock)
{
    // Twenty games each open with Black at (3,3) and a White answer at (id % 19, 12): games 1 and
    // 20 share x 1, giving 19 points, and the list repeats the twenty games 30 times, 600 entries
    // in all.
    for (int id = 1; id <= 20; ++id) {
        GameBuilder game;
        int at = game.Move(0, 1, Pt(3, 3));
        at = game.Move(at, 2, Pt(id % 19, 12));
        for (int k = 0; k < 30; ++k)
            at = game.Move(at, 1 + k % 2, Pt(k % 19, 14 + k / 19));
        Save(id, game.Done());
    }
    std::vector<int> ids;
    for (int round = 0; round < 30; ++round)
        for (int id = 1; id <= 20; ++id)
            ids.push_back(id);

    PatternSearchState state;
    CPatternStatWorker worker(state, library);
    ASSERT_TRUE(worker.StartSearch(ids, OneStone(1, Pt(3, 3), 2)));
    // The second start fails while the first search is running.
    EXPECT_FALSE(worker.StartSearch(ids, OneStone(1, Pt(3, 3), 2))) << "one search at a time";
    CMoveCandidateList shown;
    int polls = 0;
    // The test polls as the dialog's timer would, until the worker's state falls below 0.
    while (worker.state.load() >= 0) {
        TakePatternResults(state, 2, CGoFileRowList(), shown);
        EXPECT_LE(state.searched.load(), state.total.load());
        ++polls;
    }
    TakePatternResults(state, 2, CGoFileRowList(), shown);
    EXPECT_GT(polls, 0);
    EXPECT_EQ(state.total.load(), 600);
    // The last index of the 600 entries, since searched is stored before each game.
    EXPECT_EQ(state.searched.load(), 599);
    ASSERT_EQ(shown.candidates.size(), 19u);
    int references = 0;
    for (const auto& candidate : shown.candidates)
        references += static_cast<int>(candidate->move.games.size());
    EXPECT_EQ(references, 20) << "each game and node once";
    // The point shared by games 1 and 20 is the only one with two games, so it is sorted first.
    EXPECT_EQ(shown.candidates[0]->move.games.size(), 2u) << "most games first";

    // Stopped at once, a second search leaves what it found so far and ends.
    ASSERT_TRUE(worker.StartSearch(ids, OneStone(1, Pt(3, 3), 2)));
    worker.Stop(-1);
    EXPECT_EQ(worker.state.load(), -1);
    EXPECT_LE(state.searched.load(), 599);
}

TEST(PatternStatRules, LabelsRunThroughBothAlphabetsAndAgain)
{
    CMoveCandidateArray candidates;
    // Fifty-three candidates run through both alphabets and one letter further.
    for (int i = 0; i < 53; ++i)
        candidates.push_back(std::make_unique<CMoveCandidate>());
    LabelCandidates(candidates);
    EXPECT_EQ(candidates[0]->label, "A");
    EXPECT_EQ(candidates[25]->label, "Z");
    EXPECT_EQ(candidates[26]->label, "a");
    EXPECT_EQ(candidates[51]->label, "z");
    EXPECT_EQ(candidates[52]->label, "A");
    EXPECT_EQ(candidates[52]->index, 52);
}

TEST(PatternStatRules, RowsShowPointsOnThePatternsOwnBoard)
{
    CMoveCandidate candidate;
    candidate.label = "B";
    // Index 56 is x 2, y 6 on a 9 wide board but x 18, y 2 on a 19 wide one, so the same move
    // gives a different point text on each size.
    candidate.move.move = static_cast<std::int16_t>(2 + 6 * 9); // C3 on a 9 x 9 board
    candidate.games = 3;
    candidate.wins = 1;
    EXPECT_EQ(PatternCandidateRow(candidate, CBoardSize(9, 9)), L"B(C03),总:0003,赢:0001(33%)");
    EXPECT_EQ(PatternCandidateRow(candidate, CBoardSize(19, 19)), L"B(T17),总:0003,赢:0001(33%)");
    EXPECT_EQ(MarkerCandidateRow(candidate), L"B,总:0003,赢:0001(33%)");
    candidate.games = 0;
    candidate.wins = 0;
    EXPECT_EQ(MarkerCandidateRow(candidate), L"B,总:0000,赢:0000(00%)");
    EXPECT_EQ(PatternStatusText(120, 7, 2), L"总谱:120, 已搜索:7, 用时:2分");
}

TEST(PatternStatRules, ATickRefreshesFiveSecondsAfterTheLastAndStopAlways)
{
    struct Case {
        bool byStop;
        bool fresh;
        std::uint32_t now;
        std::uint32_t last;
        bool due;
    };
    // Exactly 5000 ms is due and 4999 ms is not; without new results nothing is due however late;
    // Stop is always due; across the wrap 4596 ms is not due and 5096 ms is.
    const Case cases[] = {
        {false, true, 10'000, 5'000, true},     {false, true, 9'999, 5'000, false},
        {false, false, 90'000, 5'000, false},   {true, false, 5'001, 5'000, true},
        {false, true, 500, 0xFFFFF000u, false}, {false, true, 1'000, 0xFFFFF000u, true}, // the tick count wraps
    };
    for (const Case& c : cases)
        EXPECT_EQ(RefreshDue(c.byStop, c.fresh, c.now, c.last), c.due) << c.now << " " << c.last;
}

TEST(PatternStatRules, TheOpeningPatternCarriesTheMoveAndTheOrientation)
{
    CBoard pattern(19, 19);
    pattern.SetPoint(Pt(3, 2), 1);
    CBoard mask(19, 19);
    mask.SetPoint(Pt(0, 0), 1);
    CMoveCandidate candidate;
    candidate.move.move = static_cast<std::int16_t>(Pt(5, 3));

    // No candidate, orientation -1 and no mask: the pattern is returned as given and the mask is
    // not used.
    OpeningPattern plain = MakeOpeningPattern(pattern, 2, nullptr, -1, 0, mask);
    EXPECT_TRUE(plain.pattern.Equals(pattern));
    EXPECT_EQ(plain.useMask, 0);

    const int type = 4;
    // White's move at (5,3) is played, then the pattern and the mask are both turned by type 4.
    OpeningPattern turned = MakeOpeningPattern(pattern, 2, &candidate, type, 1, mask);
    CBoard expected(19, 19);
    expected.SetPoint(Turn(type, Pt(3, 2)), 1);
    expected.SetPoint(Turn(type, Pt(5, 3)), 2);
    EXPECT_TRUE(turned.pattern.Equals(expected));
    EXPECT_EQ(turned.useMask, 1);
    EXPECT_EQ(turned.mask.GetPoint(Turn(type, Pt(0, 0))), 1);
    // (0,0) stays set only when type 4 maps that corner onto itself.
    EXPECT_EQ(turned.mask.GetPoint(Pt(0, 0)), Turn(type, Pt(0, 0)) == Pt(0, 0) ? 1 : 0);
}

// The staged library (scripts/stage imports the packaged professional games): the empty board with
// Black to move gives each game's first move, as a reader of the record files counts them.
TEST(PatternSearchStaged, TheEmptyBoardGivesTheProfessionalsFirstMoves)
{
    // The staged build folder is found from this source file's place; without it the test is
    // skipped.
    const std::filesystem::path stage =
        (std::filesystem::path(__FILE__).parent_path() / "../../../build/stage").lexically_normal();
    CDatabase db;
    if (MdbOpen((stage / "bin" / "go.mdb").string(), db) != 1)
        GTEST_SKIP() << "scripts/stage makes the library under " << stage;
    const auto openings = positions_test::PackagedOpenings();
    if (!openings)
        GTEST_SKIP() << "python3 is not installed";
    // Pairs of game count and point, which the sorted candidates must match in order.
    const std::vector<std::pair<int, int>> expected = positions_test::GamesAndPoints(*openings); // games, point
    ASSERT_GE(expected.size(), 2u);

    CGameLibrary library;
    library.SetDatabase(&db);
    library.SetDataRoot(stage.string() + "/");
    std::vector<int> ids;
    // More than 596 games must be listed for argument 0.
    ASSERT_GT(ListPatternSearchGames(library, 0, ids), 596);
    PatternSearchState state;
    const std::atomic<int> running{1};
    PatternQuery query;
    query.pattern = CBoard(19, 19);
    query.side = 1;
    SearchPatternGames(ids, query, library, state, running);
    CMoveCandidateList shown;
    TakePatternResults(state, 1, CGoFileRowList(), shown);

    std::vector<std::pair<int, int>> found;
    std::set<int> games;
    int references = 0;
    for (const auto& candidate : shown.candidates) {
        found.emplace_back(candidate->games, candidate->move.move);
        for (const GameRef& ref : candidate->move.games)
            games.insert(std::int32_t{ref.gameId}); // a copy: the packed field may be misaligned
        references += static_cast<int>(candidate->move.games.size());
    }
    EXPECT_EQ(found, expected);
    // The distinct games equal the references, so no game adds more than one first move.
    EXPECT_EQ(static_cast<int>(games.size()), references) << "each game counted once";
}

} // namespace
