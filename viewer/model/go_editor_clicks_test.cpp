/*
 * Drives a GoEditor through board clicks, passes, direct PlayMove calls, tool changes and mode
 * switches, then checks the described record, the current path, the undo counter, the modified
 * flag and the board cells. The ClickTest fixture's Start attaches an SGF text, moves to a node
 * and saves the undo index. Later checks can then count only the steps the test itself commits.
 * Most tests are tables of cases run in one loop under SCOPED_TRACE. Described points are
 * zero-based x,y pairs, so B[aa] reads as B=0,0 and a pass as -1,-1.
 */
#include "viewer/model/go_editor.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "viewer/model/go_editor_test_support.h"
#include "viewer/model/tree_test_support.h"

namespace {

using editor_test::CurrentPath;
using editor_test::NodeAt;
using record_test::Describe;
using record_test::DescribeTree;

// The number of nodes of the record's first sequence.
int MainSequenceLength(std::string_view sgf)
{
    // Only the root tree's own nodes are counted, not its variations, so subtracting one gives the
    // index of the last node before any fork.
    return static_cast<int>(tree_test::Parse(sgf)->nodes.size());
}

// Gives the editor, options and notification sink of EditorFixture three short views: the whole
// record, the current node and a copy of the board cells.
struct ClickTest : editor_test::EditorFixture {
    // Attaches the record and goes to the node, then forgets what the sink saw.
    void Start(std::string_view sgf, std::vector<int> children, int nodeIndex)
    {
        Attach(sgf);
        PlayPath path = Path(children, nodeIndex);
        // Navigation happens only when attaching did not already leave the editor on the requested
        // node.
        if (CurrentPath(editor) != path)
            GoTo(std::move(children), nodeIndex);
        // Snapshot taken after navigation, so undo-count checks see only the steps a test commits.
        undoBefore = editor.undoIndex;
    }
    std::string Record() const { return DescribeTree(*editor.root); }
    std::string Current() const { return Describe(*editor.GetCurrentNode()); }
    // Column-major, as the board keeps them.
    std::vector<std::uint32_t> Cells() const { return editor.cells; }

    // Stays -1 until Start runs. Tests that never call Start must not compare against it.
    int undoBefore = -1;
};

// ---- where a move goes ----

TEST_F(ClickTest, AMoveGoesWhereTheLineAndTheOptionSay)
{
    // kLine is one straight sequence. kFork splits after B[aa] into W[bb] and W[cc]. Both use a
    // 9x9 board.
    constexpr std::string_view kLine = "(;SZ[9];B[aa];W[bb])";
    constexpr std::string_view kFork = "(;SZ[9];B[aa](;W[bb])(;W[cc]))";
    struct Case {
        const char* name;
        std::string_view sgf;
        std::vector<int> children;
        int nodeIndex;
        bool autoBranch;
        int x, y;
        std::string record; // afterwards
        PlayPath current;
        bool committed;
    };
    // Each case gives the start node, the autoBranch option, the click, the expected record, the
    // expected path as {variation indexes, node index}, and whether a step was committed. Take
    // "inside a sequence splits it": at B=0,0, White's 4,4 differs from the recorded W=1,1. The
    // sequence forks, and the new move becomes the second variation at {{1},0}.
    const std::vector<Case> cases = {
        {"last node without variations appends",
         kLine,
         {},
         2,
         true,
         4,
         4,
         "(SZ=9:9; B=0,0; W=1,1; B=4,4)",
         {{}, 3},
         true},
        {"inside a sequence splits it", kLine, {}, 1, true, 4, 4, "(SZ=9:9; B=0,0(W=1,1)(W=4,4))", {{1}, 0}, true},
        {"end of a sequence with variations adds a child",
         kFork,
         {},
         1,
         true,
         4,
         4,
         "(SZ=9:9; B=0,0(W=1,1)(W=2,2)(W=4,4))",
         {{2}, 0},
         true},
        {"the recorded next move is followed", kLine, {}, 1, true, 1, 1, "(SZ=9:9; B=0,0; W=1,1)", {{}, 2}, false},
        {"the second variation's move is followed",
         kFork,
         {},
         1,
         true,
         2,
         2,
         "(SZ=9:9; B=0,0(W=1,1)(W=2,2))",
         {{1}, 0},
         false},
        {"without autoBranch a comment node takes the move",
         "(;SZ[9];B[aa];C[note])",
         {},
         2,
         false,
         4,
         4,
         "(SZ=9:9; B=0,0; C=note W=4,4)",
         {{}, 2},
         true},
        {"without autoBranch the root never takes a move",
         "(;SZ[9]C[root])",
         {},
         0,
         false,
         4,
         4,
         "(SZ=9:9 C=root; B=4,4)",
         {{}, 1},
         true},
        {"without autoBranch a move is inserted mid-line",
         kLine,
         {},
         1,
         false,
         4,
         4,
         "(SZ=9:9; B=0,0; W=4,4; W=1,1)",
         {{}, 2},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before Start so the option is in force when the click is handled.
        options->autoBranch = c.autoBranch;
        Start(c.sgf, c.children, c.nodeIndex);
        const std::string before = Record();
        editor.OnBoardClick(c.x, c.y);
        EXPECT_EQ(Record(), c.record);
        EXPECT_EQ(CurrentPath(editor), c.current);
        // A new move adds exactly one undo step. Following a move already in the record adds none.
        EXPECT_EQ(editor.undoIndex, undoBefore + (c.committed ? 1 : 0));
        if (c.committed) {
            EXPECT_TRUE(editor.modified);
            // One Undo must restore both the record text and the node that was shown before the
            // click.
            ASSERT_TRUE(editor.Undo());
            EXPECT_EQ(Record(), before);
            EXPECT_EQ(CurrentPath(editor), Path(c.children, c.nodeIndex));
        }
    }
}

TEST_F(ClickTest, PassPlaysTheSideToMoveAndSetsTheMoveNumbers)
{
    Start("(;SZ[9];B[aa])", {}, 1);
    ASSERT_TRUE(editor.Pass());
    // With Black's move at node 1, the pass goes to White and is recorded as -1,-1. That makes it
    // move 2 and gives the turn back to Black.
    EXPECT_EQ(Current(), "W=-1,-1");
    EXPECT_EQ(editor.moveCount, 2);
    EXPECT_TRUE(editor.blackToPlay);
    ASSERT_TRUE(editor.PlayMove(3, 3, PROP_B));
    // The cell holds the colour's property id in the high 16 bits and the move number in the low
    // bits. Here that is 3: B aa, the pass, then this move.
    EXPECT_EQ(editor.GetCell(3, 3), (std::uint32_t{PROP_B} << 16) | 3u);
    // On a 9x9 board x=9 is one past the edge. A single -1 coordinate is not a pass, because a
    // pass needs both coordinates at -1.
    EXPECT_FALSE(editor.PlayMove(9, 0, PROP_W)) << "off the board";
    EXPECT_FALSE(editor.PlayMove(-1, 4, PROP_W)) << "half a pass is off the board";
}

// The sound is chosen by how many stones the move took. No capture plays the move sound, two
// stones (a1 and b1 taken by W at c1) play the few-stones sound, and four stones (a1 to d1 taken
// by W at e1) play the many-stones sound.
TEST_F(ClickTest, APlayedMoveSoundsByWhatItCaptured)
{
    editor_test::SoundScope sound;
    options->MoveSoundFile = L"move.wav";
    options->deadStoneSoundFile3 = L"few.wav";
    options->deadStoneSoundFile5 = L"many.wav";
    struct Case {
        std::string_view sgf;
        int x, y;
        std::wstring file;
    };
    const std::vector<Case> cases = {
        {"(;SZ[9];B[ee])", 2, 2, L"move.wav"},
        {"(;SZ[9]AB[aa][ba]AW[ab][bb];B[ee])", 2, 0, L"few.wav"},
        {"(;SZ[9]AB[aa][ba][ca][da]AW[ab][bb][cb][db];B[ee])", 4, 0, L"many.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(record_test::Narrow(c.file));
        Start(c.sgf, {}, 1);
        editor.soundOn = true;
        sound.port.played.clear();
        // Moving the fake clock 1000 ms between cases keeps each sound clear of the previous one,
        // unlike the 150 ms step tested after the loop.
        sound.now += 1000;
        ASSERT_TRUE(editor.PlayMove(c.x, c.y, PROP_W));
        EXPECT_EQ(sound.port.played, std::vector<std::wstring>{c.file});
    }
    sound.now += 150;
    ASSERT_TRUE(editor.Pass());
    ASSERT_TRUE(editor.PlayMove(8, 8, PROP_W));
    EXPECT_EQ(sound.port.played.size(), 1u) << "a pass is silent, and 150 ms after the last sound nothing plays";
}

// ---- legality ----

TEST_F(ClickTest, OccupiedPointsAndSuicideAreRefusedAndLeaveTheBoardAsItWas)
{
    struct Case {
        const char* name;
        std::string_view sgf;
        int x, y, row;
    };
    const std::vector<Case> cases = {
        {"an earlier node's AB stone", "(;SZ[9]AB[ee];B[aa])", 4, 4, PROP_W},
        {"an earlier move", "(;SZ[9];B[aa];W[bb])", 0, 0, PROP_B},
        {"suicide of one stone", "(;SZ[9]AB[ba][ab])", 0, 0, PROP_W},
        {"suicide of a group", "(;SZ[9]AB[ca][bb][ab]AW[aa])", 1, 0, PROP_W},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts on the last node of its main sequence, so the test's stones are all on
        // the board.
        Start(c.sgf, {}, MainSequenceLength(c.sgf) - 1);
        const std::string record = Record();
        const auto cells = Cells();
        const int moves = editor.moveCount;
        // A refused move must leave everything untouched: cells, move count, captured list,
        // record, undo counter and modified flag.
        EXPECT_FALSE(editor.PlayMove(c.x, c.y, c.row));
        EXPECT_EQ(Cells(), cells);
        EXPECT_EQ(editor.moveCount, moves);
        EXPECT_EQ(editor.removedStones.size(), 0u);
        EXPECT_EQ(Record(), record);
        EXPECT_EQ(editor.undoIndex, undoBefore);
        EXPECT_FALSE(editor.modified);
    }
}

TEST_F(ClickTest, ACaptureWithoutOtherLibertiesIsPlayed)
{
    // W at a1 has no liberty of its own but takes the black stone at b1.
    Start("(;SZ[9]AB[ba][ab]AW[ca][bb])", {}, 0);
    // Black b1 has liberties only at a1 and c1, and c1 is White, so W at a1 removes it. Black a2
    // keeps its liberty at a3 and stays.
    ASSERT_TRUE(editor.PlayMove(0, 0, PROP_W));
    EXPECT_EQ(editor.GetCell(1, 0), 0u);
    EXPECT_EQ(editor.GetCell(0, 0) >> 16, std::uint32_t{PROP_W});
    EXPECT_EQ(editor.lastCaptured, 1);
    int black = 0, white = 0;
    // The single black stone taken shows up as one in the first count.
    editor.CountPrisoners(black, white);
    EXPECT_EQ(black, 1);
}

// Black has just taken the white stone at b2 with c2; White retaking at b2 would bring back the
// position before Black's move.
constexpr std::string_view kKo = "(;SZ[9]AB[ba][ab][bc]AW[ca][bb][db][cc];B[cb])";

TEST_F(ClickTest, AnImmediateKoRetakeIsRefusedOnlyAgainstTheEngine)
{
    struct Case {
        const char* name;
        std::string_view sgf;
        int mode;
        bool played;
    };
    const std::vector<Case> cases = {
        {"edit mode takes it: records may hold one", kKo, MODE_EDIT, true},
        {"against the engine it is refused", kKo, MODE_PLAY_ENGINE, false},
        {"after a move elsewhere it is no longer a retake",
         "(;SZ[9]AB[ba][ab][bc]AW[ca][bb][db][cc];B[cb];W[ee];B[ff])", MODE_PLAY_ENGINE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.sgf, {}, MainSequenceLength(c.sgf) - 1);
        // B[cb] took the white stone at b2, so the point must be empty before the retake is tried.
        ASSERT_EQ(editor.GetCell(1, 1), 0u) << "Black's capture";
        const auto cells = Cells();
        // The mode is set after Start, so the position is the same in every case and only the
        // retake rule differs.
        editor.mode = c.mode;
        EXPECT_EQ(editor.PlayMove(1, 1, PROP_W), c.played);
        if (c.played) {
            // White at b2 in turn takes Black's c2, which is left without liberties.
            EXPECT_EQ(editor.GetCell(2, 1), 0u) << "the retake takes c2";
            EXPECT_EQ(editor.GetCell(1, 1) >> 16, std::uint32_t{PROP_W});
        } else {
            EXPECT_EQ(Cells(), cells);
            EXPECT_EQ(editor.undoIndex, undoBefore);
        }
    }
}

TEST_F(ClickTest, AgainstTheEngineAClickIsHandedToTheDocument)
{
    Start(kKo, {}, 1);
    editor.mode = MODE_PLAY_ENGINE;
    const std::string record = Record();
    // In engine mode the editor only notifies the sink and leaves the record alone. The off-board
    // click sends nothing.
    editor.OnBoardClick(4, 4);
    editor.OnBoardClick(9, 4); // off the board: nothing
    EXPECT_EQ(sink.Take(), std::vector<std::string>{"OnBoardClicked(4,4)"});
    EXPECT_EQ(Record(), record);
}

// ---- tools ----

TEST_F(ClickTest, MarkerToolsToggleAndReplaceMarkersOfTheCurrentNode)
{
    // The start node already has CR at 4,4 and TR at 5,5. The circle tool removes the circle at
    // 4,4 and replaces the triangle at 5,5. The cross tool then adds MA at 6,6, so there are three
    // commits in all.
    Start("(;SZ[9];B[aa]CR[ee]TR[ff];W[bb])", {}, 1);
    editor.SetTool(TOOL_CIRCLE);
    editor.OnBoardClick(4, 4);
    EXPECT_EQ(Current(), "B=0,0 TR=5,5");
    editor.OnBoardClick(5, 5);
    EXPECT_EQ(Current(), "B=0,0 CR=5,5");
    editor.SetTool(TOOL_CROSS);
    editor.OnBoardClick(6, 6);
    EXPECT_EQ(Current(), "B=0,0 CR=5,5 MA=6,6");
    EXPECT_EQ(CurrentPath(editor), Path({}, 1)) << "markers stay in the node";
    EXPECT_EQ(editor.undoIndex, undoBefore + 3);
    EXPECT_EQ(editor.overlay[5 + 5 * 9].kind, MARKUP_CIRCLE);
}

TEST_F(ClickTest, TheDeleteToolClearsStonesAndMarkersAtThePointInOneStep)
{
    // The point 4,4 holds an AB stone, a label and a TB mark. The delete tool removes the stone
    // and the label in one undo step but keeps TB and the comment.
    Start("(;SZ[9];B[aa]AB[ee]LB[ee:x]TB[ee]C[keep];W[bb])", {}, 1);
    editor.SetTool(TOOL_DELETE_MARKER);
    editor.OnBoardClick(4, 4);
    EXPECT_EQ(Current(), "B=0,0 TB=4,4 C=keep");
    EXPECT_EQ(editor.GetCell(4, 4), 0u);
    EXPECT_EQ(editor.undoIndex, undoBefore + 1);
    editor.OnBoardClick(3, 3); // nothing there: nothing committed
    EXPECT_EQ(editor.undoIndex, undoBefore + 1);
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(Current(), "B=0,0 AB=4,4 LB=4,4:x TB=4,4 C=keep");
}

TEST_F(ClickTest, SetupStonesNeedTheRightKindOfPointAndAvoidMoveNodes)
{
    // Starting at the root, AB goes into the root itself, because the root holds no move.
    Start("(;SZ[9];B[aa];W[bb])", {}, 0);
    editor.SetTool(TOOL_ADD_BLACK);
    editor.OnBoardClick(4, 4);
    EXPECT_EQ(Current(), "SZ=9:9 AB=4,4") << "the root holds no move";
    editor.SetTool(TOOL_ADD_EMPTY);
    editor.OnBoardClick(5, 5);
    EXPECT_EQ(editor.undoIndex, undoBefore + 1) << "AE on an empty point is refused";

    // Node 2 holds W at 1,1. AW there is refused because the point is taken. AW on the empty 6,6
    // opens a new node after the move node.
    GoTo({}, 2);
    editor.SetTool(TOOL_ADD_WHITE);
    editor.OnBoardClick(1, 1);
    EXPECT_EQ(editor.undoIndex, undoBefore + 1) << "AW on a stone is refused";
    editor.OnBoardClick(6, 6);
    EXPECT_EQ(Record(), "(SZ=9:9 AB=4,4; B=0,0; W=1,1; AW=6,6)") << "a node with a move gets a new node after it";
    EXPECT_EQ(CurrentPath(editor), Path({}, 3));
    editor.SetTool(TOOL_ADD_EMPTY);
    // AE goes into the setup node just made and clears Black's 0,0.
    editor.OnBoardClick(0, 0);
    EXPECT_EQ(Current(), "AW=6,6 AE=0,0");
    EXPECT_EQ(editor.GetCell(0, 0), 0u);
    editor.SetTool(TOOL_ADD_WHITE);
    editor.OnBoardClick(6, 6);
    EXPECT_EQ(Current(), "AE=0,0") << "the same row at the point is taken away";
}

TEST_F(ClickTest, AReadOnlyRecordOnlyFollowsRecordedMoves)
{
    Start("(;SZ[9];B[aa];W[bb])", {}, 1);
    editor.readOnly = true;
    const std::string record = Record();
    // Relies on the tool ids running in one block from TOOL_MOVE to TOOL_DELETE_MARKER, so every
    // tool is tried on an empty point and on a stone.
    for (int tool = TOOL_MOVE; tool <= TOOL_DELETE_MARKER; ++tool) {
        editor.SetTool(tool);
        editor.OnBoardClick(4, 4);
        editor.OnBoardClick(0, 0);
    }
    EXPECT_EQ(Record(), record);
    EXPECT_EQ(editor.undoIndex, undoBefore);
    editor.SetTool(TOOL_MOVE);
    // Read-only still lets a click on the recorded next move, 1,1, go forward.
    editor.OnBoardClick(1, 1);
    EXPECT_EQ(CurrentPath(editor), Path({}, 2));
}

TEST_F(ClickTest, AnUnknownToolChangesNothing)
{
    Start("(;SZ[9];B[aa])", {}, 1);
    const std::string record = Record();
    for (int tool : {-1, 10, 12}) {
        // The field is written directly, bypassing SetTool, so the click handler itself meets the
        // values -1, 10 and 12.
        editor.tool = tool;
        testing::internal::CaptureStderr();
        editor.OnBoardClick(4, 4);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("unknown edit tool " + std::to_string(tool)),
                  std::string::npos);
    }
    EXPECT_EQ(Record(), record);
    EXPECT_EQ(editor.undoIndex, undoBefore);
    // An unknown tool sends nothing to the sink either.
    EXPECT_TRUE(sink.Take().empty());
}

TEST_F(ClickTest, SetToolRemembersOnlyMarkerToolsAsTheDefaultMarker)
{
    options->defaultMarker = TOOL_LABEL;
    // Setup, delete and move tools must leave defaultMarker as it was. Only the square tool that
    // follows changes it.
    for (int tool : {TOOL_ADD_BLACK, TOOL_DELETE_MARKER, TOOL_MOVE})
        editor.SetTool(tool);
    EXPECT_EQ(options->defaultMarker, TOOL_LABEL);
    editor.SetTool(TOOL_SQUARE);
    EXPECT_EQ(editor.tool, TOOL_SQUARE);
    EXPECT_EQ(options->defaultMarker, TOOL_SQUARE);
}

// ---- labels ----

TEST_F(ClickTest, AutomaticLabelsGoOnFromTheHighestFirstCharacter)
{
    struct Case {
        std::vector<std::wstring> labels;
        int startFrom;
        std::wstring next;
    };
    // The next label is the highest first character plus one. For example, B and A give C, and Z
    // gives the next code point, [. Empty labels are skipped. When the result would be a control
    // code, a surrogate, a noncharacter or beyond U+10FFFF, the start character is used instead.
    // For example, ~ plus one is 0x7f, so the start A is used. The start itself uses only its low
    // byte: 0x141 gives A, and -56 gives 0xC8. A start that is itself a control code falls back to
    // A.
    const std::vector<Case> cases = {
        {{}, 'A', L"A"},
        {{L"A"}, 'A', L"B"},
        {{L"B", L"A"}, 'A', L"C"},
        {{L"a"}, 'A', L"b"},
        {{L"Z"}, 'A', L"["},
        {{L"1", L"2"}, 'A', L"3"},
        {{L"", L"Q"}, 'A', L"R"},
        {{L"\u00ff"}, 'A', L"\u0100"},
        {{L"\u4e00"}, 'A', L"\u4e01"},
        {{L"~"}, 'A', L"A"},
        {{L"~"}, 200, L"\u00c8"},
        {{}, 200, L"\u00c8"},
        {{}, 0x141, L"A"},    // the low byte
        {{}, -56, L"\u00c8"}, // taken unsigned
        {{}, 0, L"A"},        // a control start
        {{}, 0x7f, L"A"},
        {{}, 0x9f, L"A"},
        {{L"\U0010ffff"}, 'a', L"a"},
        {{L"\ud7ff"}, 'a', L"a"}, // surrogates are no characters
        {{L"\ufffd"}, 'a', L"a"}, // nor is U+FFFE
        {{L"\u009e"}, 'a', L"a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(record_test::Narrow(c.next) + " from " + std::to_string(c.startFrom));
        Start("(;SZ[9])", {}, 0);
        // Each label goes on row 0 at column i, so labels never share a point.
        for (std::size_t i = 0; i < c.labels.size(); ++i)
            record_test::AddLabel(*editor.GetCurrentNode(), static_cast<int>(i), 0, c.labels[i]);
        // The root holds SZ plus one property per label.
        ASSERT_EQ(editor.GetCurrentNode()->size(), c.labels.size() + 1);
        options->autoLabelStartFrom = c.startFrom;
        EXPECT_EQ(editor.NextAutoLabel(), c.next);
    }
}

TEST_F(ClickTest, TheLabelToolPlacesAutomaticOrTypedLabels)
{
    Start("(;SZ[9];B[aa])", {}, 1);
    editor.SetTool(TOOL_LABEL);
    for (int x : {2, 3, 4})
        editor.OnBoardClick(x, 4);
    EXPECT_EQ(Current(), "B=0,0 LB=2,4:A LB=3,4:B LB=4,4:C");
    EXPECT_EQ(editor.overlay[3 + 4 * 9].kind, MARKUP_LABEL);
    EXPECT_EQ(editor.overlay[3 + 4 * 9].text, L"B");

    struct Port : IGoEditorUIHelper {
        std::vector<std::wstring> prompts;
        bool answer = true;
        std::wstring typed;
        bool AskText(const std::wstring& prompt, std::wstring& text) override
        {
            prompts.push_back(prompt);
            text = typed;
            return answer;
        }
    } port;
    editor.uiPort = &port;
    options->autoLabel = false;
    port.typed = L"xyz";
    editor.OnBoardClick(5, 5);
    EXPECT_EQ(port.prompts, std::vector<std::wstring>{L"Input Label:(Recommended max length:3)"});
    // Saved after the typed label is placed, so the next two clicks can be shown to commit
    // nothing.
    const int undone = editor.undoIndex;
    port.typed = L"";
    editor.OnBoardClick(6, 6);
    port.typed = L"q";
    port.answer = false;
    editor.OnBoardClick(7, 7);
    EXPECT_EQ(editor.undoIndex, undone) << "an empty text and a cancel place nothing";
    EXPECT_EQ(Current(), "B=0,0 LB=2,4:A LB=3,4:B LB=4,4:C LB=5,5:xyz");
    // The port lives on this test's stack, so the editor must not keep pointing at it.
    editor.uiPort = nullptr;
}

// ---- right-click undo, find, tutor, count, double click ----

TEST_F(ClickTest, RightClickUndoIsOfferedOnlyForTheMoveShown)
{
    Start("(;SZ[9];B[aa])", {}, 1);
    // Right-click undo is offered only while the shown node is the move just played. Navigating
    // away or adding a marker withdraws it, and undoing the marker brings it back.
    EXPECT_FALSE(editor.CanRightClickUndo());
    ASSERT_TRUE(editor.PlayMove(4, 4, PROP_W));
    EXPECT_TRUE(editor.CanRightClickUndo());
    ASSERT_TRUE(editor.MoveBack(false, 1));
    EXPECT_FALSE(editor.CanRightClickUndo()) << "after navigating";
    ASSERT_TRUE(editor.MoveForward(1));
    EXPECT_TRUE(editor.CanRightClickUndo());
    editor.SetTool(TOOL_TRIANGLE);
    editor.OnBoardClick(2, 2);
    EXPECT_FALSE(editor.CanRightClickUndo()) << "after a marker";
    ASSERT_TRUE(editor.Undo());
    EXPECT_TRUE(editor.CanRightClickUndo());
}

TEST_F(ClickTest, FindClickedMoveGoesToTheStoneAndEndsTheMode)
{
    // a1 by the root's AB, b2 on the path before, c3 later on the line, d4 only in another variation.
    constexpr std::string_view kRecord = "(;SZ[9]AB[aa];B[bb];W[ee](;B[cc];W[ff])(;B[dd]))";
    struct Case {
        int x, y;
        PlayPath found;
    };
    // Each stone leads to the node that placed it, even one only in another variation, such as d4
    // in variation 1. An empty point, 8,8, leaves the editor on the start node.
    const std::vector<Case> cases = {
        {0, 0, {{}, 0}}, {1, 1, {{}, 1}}, {2, 2, {{0}, 0}}, {3, 3, {{1}, 0}}, {8, 8, {{}, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Start(kRecord, {}, 2);
        editor.mode = MODE_FIND_MOVE;
        editor.OnBoardClick(c.x, c.y);
        EXPECT_EQ(CurrentPath(editor), c.found);
        EXPECT_EQ(editor.mode, MODE_EDIT);
    }
}

TEST_F(ClickTest, TutorModeFollowsRightGuessesAndShowsTheReply)
{
    constexpr std::string_view kRecord = "(;SZ[9];B[aa];W[bb];B[cc])";
    Start(kRecord, {}, 0);
    editor.mode = MODE_TUTOR;
    // A wrong guess stays at the root. The right guess, 0,0, jumps past Black's move to White's
    // recorded reply at node 2.
    editor.OnBoardClick(4, 4);
    EXPECT_EQ(CurrentPath(editor), Path({}, 0)) << "a wrong guess";
    editor.OnBoardClick(0, 0);
    EXPECT_EQ(CurrentPath(editor), Path({}, 2)) << "the reply is shown at once";
    editor.tutorOneSide = false;
    // With tutorOneSide off, the guess for Black's c3 lands on node 3 itself.
    editor.OnBoardClick(2, 2);
    EXPECT_EQ(CurrentPath(editor), Path({}, 3));
    EXPECT_FALSE(editor.TutorClick(-1, 0));
}

TEST_F(ClickTest, CountModeTogglesDeadGroupsAndCountsAgain)
{
    Start("(;SZ[9]KM[5.5]AB[aa][ba]AW[ee])", {}, 0);
    editor.mode = MODE_COUNT_TERRITORY;
    editor.OnBoardClick(4, 4);
    // Clicking the white stone marks its group dead. The sink gets the score change before the
    // board change, and one white stone counts as lost. A second click revives the group.
    EXPECT_EQ(sink.Take(), (std::vector<std::string>{"OnScoreChanged", "OnBoardChanged"}));
    ASSERT_EQ(editor.deadGroups.size(), 1u);
    EXPECT_FLOAT_EQ(editor.scoreResult.komi, 5.5f);
    EXPECT_EQ(editor.scoreResult.whiteLost, 1);
    editor.OnBoardClick(4, 4);
    EXPECT_TRUE(editor.deadGroups.empty());
    EXPECT_EQ(editor.scoreResult.whiteLost, 0);
}

TEST_F(ClickTest, ADoubleClickInTheMarginGoesToTheParentVariation)
{
    constexpr std::string_view kRecord = "(;SZ[9];B[aa](;W[bb];B[cc])(;W[dd]))";
    Start(kRecord, {0}, 1);
    // A double click on the board does not move. A margin double click, x = -1, is ignored in
    // count mode but in tutor mode climbs to the node before the fork.
    editor.OnBoardDoubleClick(4, 4);
    EXPECT_EQ(CurrentPath(editor), Path({0}, 1)) << "on the board";
    editor.mode = MODE_COUNT_TERRITORY;
    editor.OnBoardDoubleClick(-1, 4);
    EXPECT_EQ(CurrentPath(editor), Path({0}, 1)) << "count mode";
    editor.mode = MODE_TUTOR;
    editor.OnBoardDoubleClick(-1, 4);
    EXPECT_EQ(CurrentPath(editor), Path({}, 1));
}

TEST_F(ClickTest, AMoveInAVeryDeepRecordIsPlayedAndUndone)
{
    // A record 100000 nodes deep checks that going to the end, passing and undoing still work at
    // that depth.
    auto record = tree_test::DeepRecord(100000);
    editor.AttachRecord(record.release(), nullptr, true);
    ASSERT_TRUE(editor.GoToLastMove());
    const int moves = editor.moveCount;
    ASSERT_TRUE(editor.Pass());
    EXPECT_EQ(editor.moveCount, moves + 1);
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(editor.moveCount, moves);
}

} // namespace
