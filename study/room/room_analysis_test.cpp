/*
 * Checks the room's analysis against position, statistics and knowledge stores created in a test
 * folder. Libraries sets the program-wide settings, language and game rows, and afterwards closes
 * the stores and restores them. Store writes one position with its moves and game references,
 * SetResult gives those games results, and Show builds a record move by move and goes to its last
 * node. The tests then read the board's display items, the candidates and the pane text. The
 * MoveCandidates tests use the candidate list and the pattern result without any store.
 */
#include "study/room/room_analysis.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "study/data/app/helper_strings.h"
#include "study/data/app/settings_files.h"
#include "study/data/app/study_objects.h"
#include "study/data/base/test_folder.h"
#include "study/data/positions/knowledge_store.h"
#include "study/data/positions/position_stat_store.h"
#include "study/data/positions/position_store.h"
#include "study/data/positions/stone_clusters.h"
#include "study/data/record/symmetry.h"
#include "study/room/room_test_fakes.h"
#include "tests/support/comma_locale.h"

namespace {

using room_test::TestRoom;

int Point(int x, int y)
{
    // Column x and row y, counted from 0.
    return x + y * 19;
}

// A move of a stored position: its point (in the stored orientation) and its games.
struct StoredMove {
    int point;
    std::vector<int> games;
};

// The games 1..n, as many of them as given.
std::vector<int> Games(int first, int count)
{
    // Ids from first to first + count - 1, so Games(101, 20) is 101 to 120.
    std::vector<int> games;
    for (int i = 0; i < count; ++i)
        games.push_back(first + i);
    return games;
}

// A rotation by 90 degrees: the transposition with one mirror.
int QuarterTurn()
{
    // Searches types 0 to 6 for a transposition with exactly one mirror; -1 means none was found.
    for (int type = 0; type < 7; ++type) {
        CSymmetry symmetry(19, 19);
        symmetry.SetType(type);
        if (symmetry.transpose && symmetry.flipX != symmetry.flipY)
            return type;
    }
    return -1;
}

CBoard Turned(const CBoard& board, int type)
{
    CSymmetry symmetry(19, 19);
    symmetry.SetType(type);
    CBoard out;
    // The board as it would be stored under that symmetry.
    symmetry.TransformBoard(board, out);
    return out;
}

int TurnedPoint(int point, int type)
{
    CSymmetry symmetry(19, 19);
    symmetry.SetType(type);
    // The forward transform, the opposite of the inverse that ShownPoint applies.
    return symmetry.TransformPos(point);
}

// The program-wide stores and rows on files of a test folder, closed and emptied at the end; the
// program-wide settings come back too.
struct Libraries : testing::Test {
    Libraries()
    {
        // Statistics count results from these rows; 2000 covers every game id used here.
        theGoFileRows.ResetSize(2000);
        // 0.98 lets the share check leave the tail of a move list unmarked.
        theStudySettings.GFPPer = 0.98;
        theStudySettings.GLPPer = 0.98;
        // With branch letters and the cue off, only statistics items are on the board.
        theStudySettings.ShowBranch = 0;
        theStudySettings.ShowCue = 0;
        // The Chinese interface gives the summary word that the expected texts use.
        UiLanguage = kUiSimplifiedChinese;
    }
    ~Libraries() override
    {
        CloseAll();
        theStudySettings = study;
        UiLanguage = language;
    }

    static void CloseAll()
    {
        // Every store a test may have opened is closed, so each case starts with none.
        for (CRecordStore* store : std::initializer_list<CRecordStore*>{
                 &theGfpStore, &theGfpStatStore, &theGlpStore, &theGlpStatStore, &theGfp2Store, &theGfpKnowStore})
            store->Close();
        theGoFileRows.Clear();
    }

    void CreateWholeBoard()
    {
        ASSERT_EQ(theGfpStore.Create(folder / "GFP.dat", CPositionStoreBase::kSlotCount), 1);
        ASSERT_EQ(theGfpStatStore.Create(folder / "GFPStat.dat", 1000), 1);
    }
    void CreateLocal()
    {
        ASSERT_EQ(theGlpStore.Create(folder / "GLP.dat", CPositionStoreBase::kSlotCount), 1);
        ASSERT_EQ(theGlpStatStore.Create(folder / "GLPStat.dat", 1000), 1);
    }

    // Stores a position with the moves played there; its id.
    static int Store(CPositionStore& positions, CPositionStatStore& statistics, const CBoard& board, int side,
                     const std::vector<StoredMove>& moves)
    {
        CPositionRecord record;
        record.board.Assign(board);
        record.side = static_cast<std::uint8_t>(side);
        EXPECT_EQ(positions.InsertRecord(record), 1);
        CPositionStat stat;
        stat.id = record.id;
        // Node ids run on across all moves, so every game reference is distinct; the third field
        // is always 0.
        int node = 1;
        for (const StoredMove& move : moves) {
            auto next = std::make_unique<CNextMoveStat>();
            next->move = static_cast<std::int16_t>(move.point);
            for (int game : move.games)
                next->games.push_back({game, node++, 0});
            stat.moves.push_back(std::move(next));
        }
        RecordSlot slot;
        EXPECT_EQ(statistics.WriteStat(stat, slot), 1);
        return record.id;
    }

    // Game results: 1 black won, 2 white won, 0 unknown.
    static void SetResult(int gameId, int result)
    {
        auto row = std::make_unique<CGoFileRow>();
        row->ID = gameId;
        row->ResultType = static_cast<std::int16_t>(result);
        EXPECT_EQ(theGoFileRows.PlaceById(row), 1);
    }
    static void SetResults(const std::vector<int>& games, int result)
    {
        for (int game : games)
            SetResult(game, result);
    }

    // The room on a record of these moves from an empty 19 x 19 board, at its last node.
    void Show(TestRoom& room, const std::vector<int>& points)
    {
        room.core.Create();
        room.core.ClearGame();
        auto root = std::make_unique<CGameNode>();
        // A fresh empty board with black to move.
        root->FreshBoard = 1;
        root->NextSide = 1;
        root->Position = CBoard(19, 19);
        room.core.record.Nodes.Add(root);
        int parent = 0;
        int colour = 1;
        for (int point : points) {
            auto node = std::make_unique<CGameNode>();
            node->ParentId = parent;
            node->Move = CMove(colour, point);
            node->ComputePosition(CBoardSize(19, 19), room.core.record.Nodes.Find(parent));
            room.core.record.Nodes.Add(node);
            // The node just added has the largest id and becomes the next parent.
            parent = room.core.record.Nodes.MaxId();
            colour = 3 - colour;
        }
        // The tests read the analysis drawn after this step.
        room.core.GotoNode(parent);
    }

    static CBoard Position(const std::vector<int>& points)
    {
        CBoard board(19, 19);
        int colour = 1;
        for (int point : points) {
            // Stones alternate colours, black first, with no captures, giving the position the
            // same moves reach in Show.
            board.SetPoint(point, colour);
            colour = 3 - colour;
        }
        return board;
    }

    static std::vector<std::pair<int, std::string>> FreeTexts(const CBoardCtrlState& board)
    {
        std::vector<std::pair<int, std::string>> texts;
        // The point and text of each free text, in the order they were added.
        for (const auto& shown : board.FreeTexts())
            texts.emplace_back(shown.item.point, shown.item.text);
        return texts;
    }
    static std::vector<std::pair<int, std::string>> Labels(const CBoardCtrlState& board)
    {
        std::vector<std::pair<int, std::string>> labels;
        for (const auto& shown : board.Labels())
            labels.emplace_back(shown.item.point, shown.item.text);
        return labels;
    }

    TestFolder folder;
    StudySettings study = theStudySettings;
    int language = UiLanguage;
};

// Three black and two white stones with no symmetry of their own; black to move.
const std::vector<int> kOpening{Point(3, 3), Point(15, 3), Point(16, 15), Point(2, 15), Point(9, 4)};

TEST_F(Libraries, LettersFollowTheirGamesShareAndColoursTheirResults)
{
    const CBoard position = Position(kOpening);
    // 60, 30, 5, 5 games: the share before the fourth is 0.95, so all four get letters. 60, 30, 9,
    // 1: 0.99 before the fourth, which keeps its line and its candidate but gets no letter.
    struct Case {
        std::vector<int> counts;
        int letters;
    };
    for (const Case& c : {Case{{60, 30, 5, 5}, 4}, Case{{60, 30, 9, 1}, 3}}) {
        // Each case starts from new, empty stores and rows.
        CloseAll();
        theGoFileRows.ResetSize(2000);
        CreateWholeBoard();
        std::vector<StoredMove> moves;
        int game = 1;
        for (std::size_t i = 0; i < c.counts.size(); ++i) {
            // Equal counts list the larger point first.
            moves.push_back({Point(13 - static_cast<int>(i), 10), Games(game, c.counts[i])});
            game += c.counts[i];
        }
        // Stored with side 2, which must match the side the room has to move after kOpening.
        Store(theGfpStore, theGfpStatStore, position, 2, moves);
        TestRoom room;
        Show(room, kOpening);
        std::vector<std::pair<int, std::string>> expected;
        for (int i = 0; i < c.letters; ++i)
            expected.emplace_back(Point(13 - i, 10), std::string(1, static_cast<char>('A' + i)));
        EXPECT_EQ(FreeTexts(room.board), expected);
        ASSERT_EQ(room.core.moveCandidates.size(), c.counts.size());
        for (std::size_t i = 0; i < c.counts.size(); ++i) {
            const CMoveCandidate& candidate = *room.core.moveCandidates[i];
            EXPECT_EQ(candidate.index, static_cast<int>(i));
            EXPECT_EQ(candidate.label, std::string(1, static_cast<char>('A' + i)));
            EXPECT_EQ(candidate.games, c.counts[i]);
            EXPECT_EQ(candidate.kind, 1);
            EXPECT_EQ(candidate.move.move, Point(13 - static_cast<int>(i), 10));
        }
        const std::wstring text = room.core.GetAnalysisText();
        // D is the fourth move, at Point(10, 10).
        EXPECT_NE(text.find(L"D(L09)"), std::wstring::npos) << text;
        // The host's analysis pane receives the same text.
        EXPECT_EQ(room.host.ownPanes.analysis, text);
    }
}

TEST_F(Libraries, ColoursAndFaintnessFollowResultsAndGames)
{
    CreateWholeBoard();
    CreateLocal();
    // White to move. 20 games white won 15: red; 20 games white lost 15: blue; 20 games split
    // evenly: black; 7 games white won all: red but faint.
    // Equal counts list the larger point first.
    const std::vector<StoredMove> moves{{Point(13, 10), Games(1, 20)},
                                        {Point(12, 10), Games(101, 20)},
                                        {Point(11, 10), Games(201, 20)},
                                        {Point(10, 10), Games(301, 7)}};
    // For the first move, white won games 1 to 15 and black won 16 to 20, so white, the side to
    // move, wins 15 of 20: red.
    SetResults(Games(1, 15), 2);
    SetResults(Games(16, 5), 1);
    // Black won 101 to 115, so white lost 15 of 20: blue.
    SetResults(Games(101, 15), 1);
    SetResults(Games(116, 5), 2);
    // 10 wins and 10 losses fall in the even band: black.
    SetResults(Games(201, 10), 1);
    SetResults(Games(211, 10), 2);
    // White won all 7 games, fewer than kFewGames: red but faint on the global path.
    SetResults(Games(301, 7), 2);
    const std::vector<int> line{Point(3, 3)};
    Store(theGfpStore, theGfpStatStore, Position(line), 2, moves);
    theStudySettings.GFPPer = 1.0;
    TestRoom room;
    Show(room, line);
    ASSERT_EQ(room.board.FreeTexts().size(), 4u);
    const COLORREF colours[] = {kStatRed, kStatBlue, kStatBlack, kStatRed};
    const int faint[] = {0, 0, 0, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(room.board.FreeTexts()[i].item.colour, colours[i]) << i;
        EXPECT_EQ(room.board.FreeTexts()[i].item.faint, faint[i]) << i;
        EXPECT_EQ(room.board.FreeTexts()[i].origin, ItemOrigin::Display);
    }

    // The same moves as local statistics: the 7-game move is black there.
    theStudySettings.GLPPer = 1.0;
    std::vector<std::unique_ptr<CBoard>> clusters;
    // A single stone makes one cluster, which is stored as the local position.
    ASSERT_EQ(SplitClusters(Position(line), clusters, 5), 1);
    Store(theGlpStore, theGlpStatStore, *clusters[0], 2, moves);
    // Called directly, since RefreshAnalysis skips local statistics while global letters are on
    // the board.
    room.core.ShowLocalStatistics();
    ASSERT_EQ(room.board.Labels().size(), 4u);
    const COLORREF local[] = {kStatRed, kStatBlue, kStatBlack, kStatBlack};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(room.board.Labels()[i].item.colour, local[i]) << i;
        // A single cluster, so every label ends in 1.
        EXPECT_EQ(std::string(room.board.Labels()[i].item.text), (std::string{static_cast<char>('A' + i), '1'}));
    }
    EXPECT_EQ(room.core.moveCandidates.back()->kind, 0);
    EXPECT_NE(room.core.GetAnalysisText().find(L"---------------------------\r\n"), std::wstring::npos);
}

TEST_F(Libraries, TheTwentySeventhLetterIsSmallA)
{
    CreateWholeBoard();
    theStudySettings.GFPPer = 1.0;
    std::vector<StoredMove> moves;
    for (int i = 0; i < 28; ++i)
        moves.push_back({Point(i % 19, 10 + i / 19), Games(1 + i * 100, 30 - i)});
    Store(theGfpStore, theGfpStatStore, CBoard(19, 19), 1, moves);
    TestRoom room;
    Show(room, {});
    const auto texts = FreeTexts(room.board);
    ASSERT_EQ(texts.size(), 28u);
    // After 26 labels A to Z, the next two are small letters.
    EXPECT_EQ(texts[25].second, "Z");
    EXPECT_EQ(texts[26].second, "a");
    EXPECT_EQ(texts[27].second, "b");
    EXPECT_EQ(NextLabelLetter('z'), 'A');
}

TEST_F(Libraries, APositionStoredTurnedShowsItsLettersAndKnowledgeWhereTheMovesStand)
{
    const int turn = QuarterTurn();
    ASSERT_GE(turn, 0);
    CreateWholeBoard();
    const CBoard shown = Position(kOpening);
    const int a = Point(16, 3);
    const int b = Point(9, 15);
    // Position and points are stored turned, so the room must match through the symmetry and draw
    // the letters back on a and b.
    Store(theGfpStore, theGfpStatStore, Turned(shown, turn), 2,
          {{TurnedPoint(a, turn), Games(1, 6)}, {TurnedPoint(b, turn), Games(11, 3)}});
    TestRoom room;
    Show(room, kOpening);
    EXPECT_EQ(FreeTexts(room.board), (std::vector<std::pair<int, std::string>>{{a, "A"}, {b, "B"}}));
    EXPECT_EQ(room.core.moveCandidates[0]->move.move, a);

    // A knowledge entry stored the same way: its marks and labels on the shown points, its comment
    // in the pane, and nothing of the statistics.
    ASSERT_EQ(theGfp2Store.Create(folder / "GFP2.dat", CPositionStoreBase::kSlotCount), 1);
    ASSERT_EQ(theGfpKnowStore.Create(folder / "GFPKnow.dat", 1000), 1);
    CPositionRecord known;
    known.board.Assign(Turned(shown, turn));
    known.side = 2;
    ASSERT_EQ(theGfp2Store.InsertRecord(known), 1);
    CGameNode entry;
    entry.Id = known.id;
    // Mark type 3 at the turned point a.
    entry.Marks.push_back({3, static_cast<std::int32_t>(TurnedPoint(a, turn))});
    BoardLabel label;
    label.point = TurnedPoint(b, turn);
    label.colour = 0xFF0000;
    std::strcpy(label.text, "X");
    entry.Labels.push_back(label);
    entry.Comments.push_back({"", "\xB6\xA8\xCA\xBD"}); // 定式 in GB
    RecordSlot slot;
    ASSERT_EQ(theGfpKnowStore.WriteEntry(entry, slot), 1);
    // Cue and branch letters are on, to show that a drawn knowledge entry still suppresses them.
    theStudySettings.ShowCue = 1;
    theStudySettings.ShowBranch = 1;
    TestRoom known_room;
    Show(known_room, kOpening);
    // A next move, so that a cue and a branch letter would show.
    const int last = known_room.core.currentNode;
    auto next = std::make_unique<CGameNode>();
    next->ParentId = last;
    next->Move = CMove(2, Point(10, 10));
    next->ComputePosition(CBoardSize(19, 19), known_room.core.record.Nodes.Find(last));
    known_room.core.record.Nodes.Add(next);
    known_room.core.moveNumbers = MoveNumbersNone;
    // With the knowledge flag set, going to the node again draws the entry in place of statistics.
    known_room.core.infoFlags |= InfoGlobalKnowledge;
    known_room.core.GotoNode(last);
    ASSERT_EQ(known_room.board.Marks().size(), 1u);
    EXPECT_EQ(known_room.board.Marks()[0].item.point, a);
    EXPECT_EQ(known_room.board.Marks()[0].item.type, 3);
    EXPECT_EQ(known_room.board.Marks()[0].origin, ItemOrigin::Display);
    EXPECT_EQ(Labels(known_room.board), (std::vector<std::pair<int, std::string>>{{b, "X"}}));
    // No free texts and no candidates: the statistics did not run.
    EXPECT_TRUE(known_room.board.FreeTexts().empty());
    EXPECT_TRUE(known_room.core.moveCandidates.empty());
    // The GB comment becomes the whole pane text.
    EXPECT_EQ(known_room.core.GetAnalysisText(), L"定式");
}

TEST_F(Libraries, TheSummaryLineIsTheSameUnderACommaLocale)
{
    CreateWholeBoard();
    // 100 games: black won 55, lost 40, 5 unknown.
    SetResults(Games(1, 55), 1);
    SetResults(Games(56, 40), 2);
    Store(theGfpStore, theGfpStatStore, CBoard(19, 19), 1,
          {{Point(3, 3), Games(1, 70)}, {Point(15, 3), Games(71, 30)}});
    // 55 and 40 of 100 games, one decimal each, with a point as the separator even under the comma
    // locale.
    const std::wstring expected = L"总计,总:0100,赢:0055(55.0%), 负:0040(40.0%)\r\n";
    for (bool comma : {false, true}) {
        std::optional<test_support::CommaLocale> locale;
        if (comma)
            locale.emplace();
        TestRoom room;
        Show(room, {});
        const std::wstring text = room.core.GetAnalysisText();
        EXPECT_EQ(text.substr(0, expected.size()), expected) << "comma " << comma;
        // The first move's 70 games hold all 55 wins and 15 losses, and 55 / 70 rounds to 79%.
        EXPECT_NE(text.find(L"A(D16),总:0070(70%),赢:0055(79%), 负:0015\r\n"), std::wstring::npos)
            << std::string(text.begin(), text.end());
    }
    EXPECT_EQ(StatisticsSumWord(kUiEnglish), L"Sum");
    EXPECT_EQ(StatisticsSumWord(kUiTraditionalChinese), L"總計");
}

TEST_F(Libraries, MissingOrBrokenFilesGiveNothingQuietly)
{
    // GFP.dat missing, GLPStat.dat cut short: the stores do not open, every lookup fails.
    CreateLocal();
    const std::vector<int> line{Point(3, 3), Point(16, 16)};
    std::vector<std::unique_ptr<CBoard>> clusters;
    SplitClusters(Position(line), clusters, 5);
    Store(theGlpStore, theGlpStatStore, *clusters[0], 1, {{Point(5, 3), Games(1, 20)}});
    // Closed before the file is cut to 10 bytes.
    theGlpStatStore.Close();
    std::filesystem::resize_file(folder / "GLPStat.dat", 10);
    const std::string before = folder.Get("GLPStat.dat");
    // Opening the cut file fails, and so does opening the missing GFP.dat.
    EXPECT_EQ(theGlpStatStore.Open(folder / "GLPStat.dat", 0), 0);
    EXPECT_EQ(theGfpStore.Open(folder / "GFP.dat", 0), 0);
    TestRoom room;
    Show(room, line);
    room.core.SetMoveNumberMode(MoveNumbersNone);
    EXPECT_TRUE(room.board.FreeTexts().empty());
    EXPECT_TRUE(room.board.Labels().empty());
    EXPECT_EQ(room.core.GetAnalysisText(), L"");
    // The failed open leaves the cut file unchanged, and no GFP.dat is created.
    EXPECT_EQ(folder.Get("GLPStat.dat"), before);
    EXPECT_FALSE(std::filesystem::exists(folder / "GFP.dat"));
}

TEST_F(Libraries, OtherBoardSizesGetNoKnowledgeAndNoStatistics)
{
    CreateWholeBoard();
    Store(theGfpStore, theGfpStatStore, CBoard(19, 19), 1, {{Point(3, 3), Games(1, 20)}});
    TestRoom room;
    room.core.Create();
    room.core.ClearGame();
    auto root = std::make_unique<CGameNode>();
    root->NextSide = 1;
    root->Position = CBoard(13, 13);
    room.core.record.Nodes.Add(root);
    room.core.GotoNode(0);
    EXPECT_TRUE(room.board.FreeTexts().empty());
    // ShowKnowledge refuses a 13 x 13 board.
    EXPECT_EQ(room.core.ShowKnowledge(), 0);
    EXPECT_EQ(room.core.GetAnalysisText(), L"");
    // The empty 19 x 19 board of a new game finds it.
    room.core.NewStudyGame();
    EXPECT_EQ(FreeTexts(room.board), (std::vector<std::pair<int, std::string>>{{Point(3, 3), "A"}}));
}

TEST_F(Libraries, BranchLettersAndTheCueAreShownButNeverStored)
{
    theStudySettings.ShowBranch = 1;
    theStudySettings.ShowCue = 1;
    TestRoom room;
    Show(room, {Point(3, 3)});
    // Three children of the first move, one of them twice on the same point, and a pass.
    CGameRecord& record = room.core.record;
    const int parent = room.core.currentNode;
    // Five children, two of them on the same point and one a pass (-1).
    for (int point : {Point(15, 15), Point(15, 3), Point(15, 15), -1, Point(3, 15)}) {
        auto node = std::make_unique<CGameNode>();
        node->ParentId = parent;
        node->Move = CMove(2, point);
        node->ComputePosition(CBoardSize(19, 19), record.Nodes.Find(parent));
        record.Nodes.Add(node);
    }
    // Commentary only, so no statistics letters join the branch letters.
    room.core.infoFlags = InfoCommentary;
    room.core.moveNumbers = MoveNumbersNone;
    room.core.GotoNode(parent);
    // The repeated point keeps its first letter and the pass gets none, so the third distinct move
    // is "c".
    EXPECT_EQ(Labels(room.board), (std::vector<std::pair<int, std::string>>{
                                      {Point(15, 15), "a"}, {Point(15, 3), "b"}, {Point(3, 15), "c"}}));
    for (const auto& label : room.board.Labels())
        EXPECT_EQ(label.item.colour, kStatRed);
    ASSERT_EQ(room.board.Marks().size(), 1u);
    // The cue, mark type 0, sits on the first child's point.
    EXPECT_EQ(room.board.Marks()[0].item, (BoardMark{0, Point(15, 15)}));
    // An edit on the board stores only what the user put there.
    room.board.ToggleTriangle(Point(10, 10));
    // Display items are not stored with the node; only the user's triangle comes back.
    EXPECT_EQ(room.board.GetNodeMarks(), (std::vector<BoardMark>{{3, Point(10, 10)}}));
    EXPECT_TRUE(room.board.GetNodeLabels().empty());

    std::vector<CMove> moves;
    EXPECT_EQ(room.core.GetChildMoves(moves), 1);
    // Four moves: the pass is dropped and the repeat is kept.
    EXPECT_EQ(moves.size(), 4u);
    int colour = 0, point = -1;
    EXPECT_EQ(room.core.GetFirstChildMove(colour, point), 1);
    EXPECT_EQ(point, Point(15, 15));
    // The last node added is a leaf, so both queries return 0.
    room.core.GotoNode(record.Nodes.MaxId());
    EXPECT_EQ(room.core.GetChildMoves(moves), 0);
    EXPECT_EQ(room.core.GetFirstChildMove(colour, point), 0);
}

TEST(MoveCandidates, CountAndSortOrdersByReferencesThenByTheLargerPoint)
{
    CGoFileRowList rows;
    rows.ResetSize(100);
    for (int id : {1, 2, 3}) {
        auto row = std::make_unique<CGoFileRow>();
        row->ID = id;
        // Black won games 1 and 2, and white won game 3.
        row->ResultType = static_cast<std::int16_t>(id == 3 ? 2 : 1);
        rows.PlaceById(row);
    }
    CMoveCandidateList list;
    list.colour = 1;
    EXPECT_EQ(list.AddGame(40, {1, 7, 0}), 1);
    // The third field differs but the game and node match, so the reference is refused.
    EXPECT_EQ(list.AddGame(40, {1, 7, 1}), 0) << "the same game and node";
    EXPECT_EQ(list.AddGame(40, {1, 8, 0}), 1);
    EXPECT_EQ(list.AddGame(50, {2, 1, 0}), 1);
    EXPECT_EQ(list.AddGame(60, {3, 1, 0}), 1);
    EXPECT_EQ(list.AddGame(60, {2, 2, 0}), 1);
    EXPECT_EQ(list.AddGame(70, {3, 3, 0}), 1);
    list.CountAndSort(rows);
    std::vector<int> order;
    for (const auto& candidate : list.candidates)
        order.push_back(candidate->move.move);
    // 60 and 40 have two references each, with the larger point first; 70 and 50 follow with one
    // each.
    EXPECT_EQ(order, (std::vector<int>{60, 40, 70, 50}));
    const CMoveCandidate& sixty = *list.FindByMove(60);
    // For black, game 3 is a loss and game 2 a win.
    EXPECT_EQ(sixty.games, 2);
    EXPECT_EQ(sixty.wins, 1);
    EXPECT_EQ(sixty.losses, 1);
    EXPECT_EQ(list.FindByMove(60 + 65536), &sixty) << "points compare as 16-bit values";
    EXPECT_EQ(list.FindByMove(41), nullptr);
    EXPECT_EQ(list.ContainsGame(1, 8), 1);
    EXPECT_EQ(list.ContainsGame(1, 9), 0);

    CMoveCandidateList copy;
    copy.CopyFrom(list);
    // Clearing the source leaves the copy intact.
    list.Clear();
    ASSERT_EQ(copy.candidates.size(), 4u);
    EXPECT_EQ(copy.colour, 1);
    EXPECT_EQ(copy.candidates[1]->move.games.size(), 2u);
    EXPECT_TRUE(list.candidates.empty());
}

TEST(MoveCandidates, ThePatternDialogsResultIsDrawnInTheStatisticsColours)
{
    TestRoom room;
    room.core.Create();
    CMoveCandidateList result;
    auto add = [&](int point, const char* label, int games, int wins, int losses) {
        auto candidate = std::make_unique<CMoveCandidate>();
        candidate->move.move = static_cast<std::int16_t>(point);
        candidate->label = label;
        candidate->games = games;
        candidate->wins = wins;
        candidate->losses = losses;
        result.candidates.push_back(std::move(candidate));
    };
    add(Point(3, 3), "A", 20, 15, 5);
    add(Point(4, 4), "B", 20, 5, 15);
    // A pass, which is not drawn.
    add(-1, "C", 5, 1, 1);
    // 2 wins of 4 games is even: black, and not faint.
    add(Point(5, 5), "D", 4, 2, 2);
    room.board.AddMark(Point(9, 9), 0);
    const int redraws = room.view.redraws;
    // With no result from the host, the existing mark stays.
    room.core.OnStatsReady(); // no dialog: nothing
    EXPECT_EQ(room.board.Marks().size(), 1u);
    room.host.patternResult = &result;
    room.core.OnStatsReady();
    // A result clears the display items, the earlier mark included.
    EXPECT_TRUE(room.board.Marks().empty());
    ASSERT_EQ(room.board.FreeTexts().size(), 3u);
    const std::vector<std::tuple<int, COLORREF, std::string>> expected{
        {Point(3, 3), kStatRed, "A"}, {Point(4, 4), kStatBlue, "B"}, {Point(5, 5), kStatBlack, "D"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const BoardFreeText& text = room.board.FreeTexts()[i].item;
        EXPECT_EQ(std::tuple(text.point, text.colour, std::string(text.text)), expected[i]);
        EXPECT_EQ(text.faint, 0);
    }
    // Exactly one redraw for the whole result.
    EXPECT_EQ(room.view.redraws, redraws + 1);

    room.core.SearchPattern();
    room.core.ShowStatisticsDetails();
    EXPECT_EQ(room.host.patternDialogs, 1);
    EXPECT_EQ(room.host.markerDialogs, 1);
}

} // namespace
