/*
 * Tests GoEditor's editing commands on small SGF records and checks each result as text. The
 * commands covered are deleting nodes, adding, merging and moving variations, whole-record
 * rewrites, single-node edits, game information, try play and a record attached for printing.
 * EditTest extends EditorFixture: Start attaches a record, walks to a node and records undoIndex,
 * so Committed tells whether the command under test pushed an undo step. Describe and DescribeTree
 * print a point as x,y counted from zero, so B[aa] reads B=0,0 and B[cc] reads B=2,2. Most tests
 * then Undo and check that the record text comes back unchanged.
 */
#include "viewer/model/go_editor.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/comma_locale.h"
#include "viewer/model/go_editor_test_support.h"
#include "viewer/model/sgf_writer.h"
#include "viewer/model/tree_test_support.h"

namespace {

using editor_test::CurrentPath;
using editor_test::NodeAt;
using editor_test::WriteRecord;
using record_test::Describe;
using record_test::DescribeTree;

struct EditTest : editor_test::EditorFixture {
    // Moves to node nodeIndex of the variation reached through the child indices in children,
    // skipping GoTo when attaching already lands there. undoBefore is read last, so nothing done
    // while attaching or moving is counted against the command under test.
    void Start(std::string_view sgf, std::vector<int> children, int nodeIndex)
    {
        Attach(sgf);
        PlayPath path = Path(children, nodeIndex);
        if (CurrentPath(editor) != path)
            GoTo(std::move(children), nodeIndex);
        undoBefore = editor.undoIndex;
    }
    std::string Record() const { return DescribeTree(*editor.root); }
    std::string Current() const { return Describe(*editor.GetCurrentNode()); }
    // Tests that run a second command after a GoTo outside Start reset undoBefore by hand first,
    // so this judges only that command.
    bool Committed() const { return editor.undoIndex != undoBefore; }

    // Stays -1 until Start runs; afterwards it is the undoIndex reached just before the command
    // under test.
    int undoBefore = -1;
};

// Ten moves on one line: B aa, W ba, B ca ... each node with its move only.
std::string TenMoves()
{
    std::string sgf = "(;SZ[19]";
    // Node i+1 holds move i, and parity picks the colour: nodes[5] is B[ea] (Describe prints
    // B=4,0) and nodes[9] is B[ia].
    for (int i = 0; i < 10; ++i)
        sgf += std::string(i % 2 ? ";W[" : ";B[") + static_cast<char>('a' + i) + "a]";
    return sgf + ")";
}

// ---- deleting ----

TEST_F(EditTest, DeleteTakesOutOneNodeAndUndoPutsItBack)
{
    // Node 5 holds B[ea]. Deleting it leaves the root plus nine moves, and the current node steps
    // back to node 4, W[da], printed W=3,0.
    Start(TenMoves(), {}, 5);
    const std::string before = Record();
    ASSERT_TRUE(editor.DeleteCurrentNode());
    EXPECT_EQ(CurrentPath(editor), Path({}, 4));
    EXPECT_EQ(editor.root->nodes.size(), 10u);
    EXPECT_EQ(Current(), "W=3,0");
    // Undo restores the current position as well as the record text.
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(Record(), before);
    EXPECT_EQ(CurrentPath(editor), Path({}, 5));

    GoTo({}, 0);
    // undoBefore is re-read after GoTo so Committed judges only the refused delete of the root.
    undoBefore = editor.undoIndex;
    EXPECT_FALSE(editor.DeleteCurrentNode()) << "the root node";
    EXPECT_FALSE(Committed());
    EXPECT_EQ(Record(), before);
}

TEST_F(EditTest, DeleteAtTheStartOfAVariationDependsOnTheLayout)
{
    // B[aa] has two variations, W[bb];B[cc] and W[dd], and W[dd] forks again into B[ee] and B[ff].
    // Every case deletes W[dd], the first node of the second variation.
    constexpr std::string_view kRecord = "(;SZ[9];B[aa](;W[bb];B[cc])(;W[dd](;B[ee])(;B[ff])))";
    struct Case {
        const char* name;
        bool branchMode;
        bool mergeIfOnlyOneChild;
        std::string record;
        PlayPath current;
    };
    // With branch layout the whole second variation goes; merging then folds the lone W[bb];B[cc]
    // into B[aa]'s sequence, and the cursor lands on B[aa]. With comment layout B[ee] takes
    // W[dd]'s place as the current node, and B[ff] is absent from the result.
    const std::vector<Case> cases = {
        {"branch layout deletes the variation and merges the sibling",
         true,
         true,
         "(SZ=9:9; B=0,0; W=1,1; B=2,2)",
         {{}, 1}},
        {"branch layout without merging", true, false, "(SZ=9:9; B=0,0(W=1,1; B=2,2))", {{}, 1}},
        {"comment layout puts the first child in its place",
         false,
         true,
         "(SZ=9:9; B=0,0(W=1,1; B=2,2)(B=4,4))",
         {{1}, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options->branchMode = c.branchMode;
        options->mergeIfOnlyOneChild = c.mergeIfOnlyOneChild;
        // Each case attaches kRecord afresh, so no case sees the previous one's edits.
        Start(kRecord, {1}, 0);
        const std::string before = Record();
        ASSERT_TRUE(editor.DeleteCurrentNode());
        EXPECT_EQ(Record(), c.record);
        EXPECT_EQ(CurrentPath(editor), c.current);
        // One delete is one undo step, whichever layout ran.
        EXPECT_EQ(editor.undoIndex, undoBefore + 1);
        ASSERT_TRUE(editor.Undo());
        EXPECT_EQ(Record(), before);
    }
}

TEST_F(EditTest, DeleteAllAfterCurrentKeepsTheLineUpToHere)
{
    constexpr std::string_view kRecord = "(;SZ[9];B[aa];W[bb](;B[cc])(;B[dd]))";
    // On B[cc], the last node of a variation, there is nothing after it: the call still returns
    // true but pushes no undo step.
    Start(kRecord, {0}, 0);
    ASSERT_TRUE(editor.DeleteAllAfterCurrent());
    EXPECT_FALSE(Committed()) << "the last node without variations";

    // On B[aa] the cut removes W[bb] and both variations below it, leaving SZ and B[aa] with the
    // cursor unchanged.
    Start(kRecord, {}, 1);
    const std::string before = Record();
    ASSERT_TRUE(editor.DeleteAllAfterCurrent());
    EXPECT_EQ(Record(), "(SZ=9:9; B=0,0)");
    EXPECT_EQ(CurrentPath(editor), Path({}, 1));
    EXPECT_EQ(editor.undoIndex, undoBefore + 1);
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(Record(), before);
}

// ---- adding, merging and moving variations ----

TEST_F(EditTest, AddBranchAppendsOrSplitsAndRefusesAnEmptyTree)
{
    constexpr std::string_view kRecord = "(;SZ[9];B[aa];W[bb])";
    Start(kRecord, {}, 2);
    // On W[bb], the last node, a null branch appends an empty variation (printed as ()), and goTo
    // true enters it at {0},0.
    ASSERT_TRUE(editor.AddBranch(nullptr, true));
    EXPECT_EQ(Record(), "(SZ=9:9; B=0,0; W=1,1())");
    EXPECT_EQ(CurrentPath(editor), Path({0}, 0));

    Start(kRecord, {}, 1);
    auto pasted = tree_test::Parse("(;B[ee];W[ff])");
    // On B[aa], mid-sequence, the sequence is split: W[bb] becomes the first variation and the
    // pasted B[ee];W[ff] the second.
    ASSERT_TRUE(editor.AddBranch(std::move(pasted), false));
    EXPECT_EQ(Record(), "(SZ=9:9; B=0,0(W=1,1)(B=4,4; W=5,5))");
    EXPECT_EQ(CurrentPath(editor), Path({}, 1)) << "goTo false stays";

    undoBefore = editor.undoIndex;
    // A tree with no nodes is refused and pushes no undo step.
    EXPECT_FALSE(editor.AddBranch(std::make_unique<GameTree>(), true));
    EXPECT_FALSE(Committed());
}

TEST_F(EditTest, MergeBranchToParentAndMergeSimilarNodes)
{
    Start("(;SZ[9];B[aa](;W[bb];B[cc])(;W[dd]))", {0}, 1);
    // From B[cc] inside the first variation, that variation's nodes join B[aa]'s sequence, and the
    // sibling W[dd] hangs below B[cc] as its only variation.
    ASSERT_TRUE(editor.MergeBranchToParent());
    EXPECT_EQ(Record(), "(SZ=9:9; B=0,0; W=1,1; B=2,2(W=3,3))");
    GoTo({}, 0);
    undoBefore = editor.undoIndex;
    // The root sequence has no parent: the call returns true but changes nothing.
    ASSERT_TRUE(editor.MergeBranchToParent());
    EXPECT_FALSE(Committed()) << "the root variation";

    // Two children of B[aa] start with W[bb]. They become one W[bb] that keeps C[x] and holds
    // B[cc] and B[dd] as variations, while W[ee] follows the merged child.
    Start("(;SZ[9];B[aa](;W[bb]C[x];B[cc])(;W[ee])(;W[bb];B[dd]))", {}, 1);
    ASSERT_TRUE(editor.MergeSimilarNodes());
    EXPECT_EQ(Record(), "(SZ=9:9; B=0,0(W=1,1 C=x(B=2,2)(B=3,3))(W=4,4))");
    EXPECT_EQ(CurrentPath(editor), Path({}, 1));
    Start("(;SZ[9];B[aa](;W[bb]))", {}, 1);
    ASSERT_TRUE(editor.MergeSimilarNodes());
    EXPECT_FALSE(Committed()) << "fewer than two children";
}

TEST_F(EditTest, MoveBranchExchangesNeighboursAndGoesToTheMovedOne)
{
    // Three single-node variations under B[aa], printed W=1,1, W=2,2 and W=3,3 in that order.
    constexpr std::string_view kRecord = "(;SZ[9];B[aa](;W[bb])(;W[cc])(;W[dd]))";
    Start(kRecord, {0}, 0);
    // Moving up from index 0 or down from the last index is a no-op that still returns true.
    ASSERT_TRUE(editor.MoveBranch(nullptr, true));
    EXPECT_FALSE(Committed()) << "up on the first child";
    Start(kRecord, {2}, 0);
    ASSERT_TRUE(editor.MoveBranch(nullptr, false));
    EXPECT_FALSE(Committed()) << "down on the last child";

    Start(kRecord, {0}, 0);
    // Down from {0} exchanges the first two variations, and the cursor follows W[bb] to index 1.
    ASSERT_TRUE(editor.MoveBranch(nullptr, false));
    EXPECT_EQ(Record(), "(SZ=9:9; B=0,0(W=2,2)(W=1,1)(W=3,3))");
    EXPECT_EQ(CurrentPath(editor), Path({1}, 0));
    EXPECT_EQ(Current(), "W=1,1");
    // Moving the third variation, W[dd], up exchanges it with W[bb] at index 1. The cursor path
    // stays {1},0, which now holds the moved W[dd], printed W=3,3.
    ASSERT_TRUE(editor.MoveBranch(editor.root->children[2].get(), true));
    EXPECT_EQ(Record(), "(SZ=9:9; B=0,0(W=2,2)(W=3,3)(W=1,1))");
    EXPECT_EQ(CurrentPath(editor), Path({1}, 0));
    EXPECT_EQ(Current(), "W=3,3");
}

// ---- whole-record rewrites ----

TEST_F(EditTest, DeleteAllCommentsDropsNodesThatHeldOnlyAComment)
{
    Start("(;SZ[9]C[root];B[aa]C[a];C[only](;C[alone])(;W[bb]C[b]))", {}, 1);
    // Every C goes. B[aa] keeps its move, the node holding only C[only] is dropped, and the
    // variation holding only C[alone] remains as an empty ().
    ASSERT_TRUE(editor.RemovePropertiesEverywhere("C", false));
    EXPECT_EQ(Record(), "(SZ=9:9; B=0,0()(W=1,1))");
    EXPECT_EQ(CurrentPath(editor), Path({}, 0));
    ASSERT_TRUE(editor.Undo());
    // With true the list names the properties to keep. Lowercase ids split by a comma, space or
    // tab still match SZ, B and W, so the comments go and the result equals the first one.
    ASSERT_TRUE(editor.RemovePropertiesEverywhere("sz, b\tw", true));
    EXPECT_EQ(Record(), "(SZ=9:9; B=0,0()(W=1,1))");
}

TEST_F(EditTest, FourRotationsGiveTheRecordBackWithTheCurrentNodeKept)
{
    // LB[fa] and the pass B[tt] are here to show that labels move with the board and a pass stays
    // -1,-1.
    constexpr std::string_view kRecord = "(;SZ[9]AB[ab];B[cd](;W[ee]LB[fa:x];B[tt])(;W[ih]))";
    Start(kRecord, {0}, 0);
    const std::string before = Record();
    // On 9 lines a quarter turn maps (x,y) to (8-y,x). For example, AB[ab] at 0,1 goes to 7,0,
    // B[cd] at 2,3 goes to 5,2, and the label at 5,0 goes to 8,5.
    ASSERT_TRUE(editor.TransformRecord(1, false, false));
    EXPECT_EQ(Record(), "(SZ=9:9 AB=7,0; B=5,2(W=4,4 LB=8,5:x; B=-1,-1)(W=1,8))");
    for (int turn = 2; turn <= 4; ++turn) {
        ASSERT_TRUE(editor.TransformRecord(1, false, false));
        EXPECT_EQ(CurrentPath(editor), Path({0}, 0));
    }
    EXPECT_EQ(Record(), before);
    // The flip maps x to 8-x, so the label at 8,5 after four turns is back at 5,0 and goes to 3,0.
    // W[ee] at 4,4 stays put.
    ASSERT_TRUE(editor.TransformRecord(0, true, false));
    EXPECT_EQ(Current(), "W=4,4 LB=3,0:x");
    // Four turns and one flip are five separate undo steps.
    EXPECT_EQ(editor.undoIndex, undoBefore + 5);
}

// Records larger than the board view shows (NGF holds 30 lines, UGF up to 52) turn on their own
// size: every point moves, and four quarter turns give the same bytes back.
TEST_F(EditTest, LargeRecordsRotateOnTheirOwnSize)
{
    struct Case {
        std::string record;
        std::string turnedOnce;
    };
    // The turn uses n-1 on an n-line board: on 30 lines W[BB] at 27,27 goes to (29-27,27) = 2,27,
    // and on 52 lines B[Za] at 51,0 goes to 51,51.
    const Case cases[] = {
        {"(;SZ[30];B[aa];W[BB];B[Da])", "(SZ=30:30; B=29,0; W=2,27; B=29,29)"},
        {"(;SZ[52];B[aa];W[ZZ];B[Za])", "(SZ=52:52; B=51,0; W=0,51; B=51,51)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        Start(c.record, {}, 0);
        std::string before;
        // The SGF bytes are compared, not Describe text, so the written coordinates must come back
        // exactly after four turns.
        WriteSgf(*editor.root, before);
        ASSERT_TRUE(editor.TransformRecord(1, false, false));
        EXPECT_EQ(Record(), c.turnedOnce);
        for (int turn = 2; turn <= 4; ++turn)
            ASSERT_TRUE(editor.TransformRecord(1, false, false));
        std::string after;
        WriteSgf(*editor.root, after);
        EXPECT_EQ(after, before);
    }
}

TEST_F(EditTest, AutoSetMoveNumbersAndPasteSgfReplaceTheRecord)
{
    Start(TenMoves(), {}, 7);
    // With 4, MN[1] lands on nodes 5 and 9, four moves apart, and the cursor returns to the root.
    ASSERT_TRUE(editor.AutoSetMoveNumbers(4, true));
    EXPECT_EQ(Describe(*editor.root->nodes[5]), "B=4,0 MN=1");
    EXPECT_EQ(Describe(*editor.root->nodes[9]), "B=8,0 MN=1");
    EXPECT_EQ(CurrentPath(editor), Path({}, 0));

    undoBefore = editor.undoIndex;
    const std::string before = Record();
    // Text without a game tree is refused and pushes no undo step.
    EXPECT_FALSE(editor.PasteSgf("no record here"));
    EXPECT_FALSE(Committed());
    EXPECT_EQ(Record(), before);
    // The explicit length keeps the embedded NUL and the text after it inside the view; the paste
    // still reads the tree in front of them.
    constexpr std::string_view clipboard{"(;SZ[9]AP[Other:1];B[ee])\0trailing", 35};
    ASSERT_TRUE(editor.PasteSgf(clipboard));
    // The pasted record replaces the old one whole, including its board size, which sets cx.
    EXPECT_EQ(Record(), "(SZ=9:9 AP=Other:1; B=4,4)");
    EXPECT_EQ(CurrentPath(editor), Path({}, 0));
    EXPECT_EQ(editor.cx, 9);
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(Record(), before);
}

// ---- one node ----

TEST_F(EditTest, HideAllStonesAddsANodeThatEmptiesTheBoard)
{
    Start("(;SZ[9];B[aa];W[bb])", {}, 0);
    // On the root no stone is on the board, so the call returns true but adds no node.
    ASSERT_TRUE(editor.HideAllStones());
    EXPECT_FALSE(Committed()) << "an empty board";
    Start("(;SZ[9]AW[ia];B[aa];W[bb];B[cc])", {}, 2);
    // From W[bb] the board holds B 0,0, W 1,1 and the root's AW[ia] at 8,0. The new node clears
    // each of them with AE.
    ASSERT_TRUE(editor.HideAllStones());
    EXPECT_EQ(Current(), "AE=0,0 AE=1,1 AE=8,0");
    EXPECT_EQ(CurrentPath(editor), Path({}, 3)) << "inserted right after the current node";
    // The node that was at index 3, B[cc], is pushed to index 4 by the insertion.
    EXPECT_EQ(Describe(*editor.root->nodes[4]), "B=2,2");
    EXPECT_TRUE(std::all_of(editor.cells.begin(), editor.cells.end(), [](std::uint32_t c) { return c == 0; }));
    ASSERT_TRUE(editor.Undo());
    // One Undo removes the inserted node, leaving the four original nodes.
    EXPECT_EQ(editor.root->nodes.size(), 4u);
}

TEST_F(EditTest, NamesCommentsAndMoveNumbersCommitOnlyChanges)
{
    Start("(;SZ[9];B[aa]N[name]C[text])", {}, 1);
    struct Step {
        const char* name;
        std::function<bool()> edit;
        bool commits;
        std::string node;
    };
    // A null node argument and this pointer both mean the current node; the steps mix the two.
    Node* node = editor.GetCurrentNode();
    // Names and comments commit only when the text changes, and an empty text removes N or C.
    // SetMoveNumber with set true commits even when MN already holds 7.
    const std::vector<Step> steps = {
        {"the same name", [&] { return editor.SetNodeName(node, L"name"); }, false, "B=0,0 N=name C=text"},
        {"a new name", [&] { return editor.SetNodeName(node, L"nam"); }, true, "B=0,0 N=nam C=text"},
        {"the same comment", [&] { return editor.SetComment(nullptr, L"text"); }, false, "B=0,0 N=nam C=text"},
        {"a longer comment", [&] { return editor.SetComment(nullptr, L"texts"); }, true, "B=0,0 N=nam C=texts"},
        {"no comment", [&] { return editor.SetComment(nullptr, L""); }, true, "B=0,0 N=nam"},
        {"no comment again", [&] { return editor.SetComment(node, L""); }, false, "B=0,0 N=nam"},
        {"no name", [&] { return editor.SetNodeName(node, L""); }, true, "B=0,0"},
        {"unset without MN", [&] { return editor.SetMoveNumber(nullptr, false, 0); }, false, "B=0,0"},
        {"set", [&] { return editor.SetMoveNumber(nullptr, true, 7); }, true, "B=0,0 MN=7"},
        {"set the same", [&] { return editor.SetMoveNumber(nullptr, true, 7); }, true, "B=0,0 MN=7"},
        {"unset", [&] { return editor.SetMoveNumber(node, false, 0); }, true, "B=0,0"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Taken per step, so each expectation counts only that step's commit.
        const int before = editor.undoIndex;
        EXPECT_TRUE(step.edit());
        EXPECT_EQ(editor.undoIndex, before + (step.commits ? 1 : 0));
        EXPECT_EQ(Current(), step.node);
        EXPECT_EQ(CurrentPath(editor), Path({}, 1));
    }
}

TEST_F(EditTest, HasMoveNumberHereNeedsEditModeAWritableRecordAndMN)
{
    Start("(;SZ[9];B[aa]MN[3];W[bb])", {}, 1);
    // MN[3] sits on B[aa]. The answer is true only in edit mode on a node with MN, in a writable
    // record or in try play.
    EXPECT_TRUE(editor.HasMoveNumberHere());
    editor.readOnly = true;
    EXPECT_FALSE(editor.HasMoveNumberHere());
    ASSERT_TRUE(editor.BeginTryPlay());
    EXPECT_TRUE(editor.HasMoveNumberHere());
    editor.mode = MODE_TUTOR;
    EXPECT_FALSE(editor.HasMoveNumberHere());
    editor.mode = MODE_EDIT;
    GoTo({}, 2);
    // W[bb] has no MN.
    EXPECT_FALSE(editor.HasMoveNumberHere());
}

TEST(CompareText16Test, ComparesCharactersAsUnsigned)
{
    struct Case {
        std::wstring a, b;
        std::size_t count;
        int result;
    };
    // Only the first count characters are compared, so abc and abd are equal at 2. Results are -1,
    // 0 or 1, and characters above ASCII sort after 'a'.
    const std::vector<Case> cases = {
        {L"abc", L"abc", 3, 0}, {L"abc", L"abd", 3, -1}, {L"abd", L"abc", 3, 1},       {L"abc", L"abd", 2, 0},
        {L"", L"", 0, 0},       {L"\u4e00", L"a", 1, 1}, {L"a", L"\U0001f600", 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareText16(c.a.c_str(), c.b.c_str(), c.count), c.result) << record_test::Narrow(c.a);
}

// ---- game information ----

std::vector<std::wstring> GameInfo(GoEditor& editor)
{
    std::vector<std::wstring> texts;
    editor.GetGameInfo(texts);
    return texts;
}

// Indices into GetGameInfo's text vector, whose rows start at kFirstGameInfoRow.
constexpr int kPW = PROP_PW - kFirstGameInfoRow;
constexpr int kKM = PROP_KM - kFirstGameInfoRow;

TEST_F(EditTest, EmptyGameInformationRemovesEveryProperty)
{
    std::string sgf = "(;SZ[9]";
    // Every game info property is written once; KM gets a number and the rest get "v".
    for (int row = kFirstGameInfoRow; row < kFirstGameInfoRow + kGameInfoRows; ++row)
        sgf += std::string(PropertyTable[static_cast<std::size_t>(row)].ID) + (row == PROP_KM ? "[6.5]" : "[v]");
    Start(sgf + ";B[aa])", {}, 1);
    // SZ plus one property per game info row.
    ASSERT_EQ(editor.root->nodes[0]->size(), 21u);
    // All-empty texts remove every game info property from the root but keep SZ.
    ASSERT_TRUE(editor.SetGameInfo(std::vector<std::wstring>(kGameInfoRows)));
    EXPECT_EQ(Describe(*editor.root->nodes[0]), "SZ=9:9");
    EXPECT_EQ(CurrentPath(editor), Path({}, 1)) << "the current node stays";
    EXPECT_TRUE(editor.modified);
}

TEST_F(EditTest, GameInformationAppliesOnlyWhatChanged)
{
    Start("(;SZ[9]KM[0.75]PB[Black];B[aa])", {}, 1);
    auto texts = GameInfo(editor);
    // The komi text shows one decimal, so 0.75 reads 0.8.
    ASSERT_EQ(texts[kKM], L"0.8");
    // Clears the events gathered so far, so the later check sees only what SetGameInfo sent.
    sink.Take();
    const std::size_t entries = editor.undoList.size();
    // Handing back the shown texts unchanged must not rewrite 0.75 as 0.8: no undo entry, no
    // modified flag and no event.
    ASSERT_TRUE(editor.SetGameInfo(texts));
    EXPECT_EQ(editor.undoIndex, undoBefore) << "nothing changed";
    EXPECT_EQ(editor.undoList.size(), entries);
    EXPECT_FALSE(editor.modified);
    EXPECT_TRUE(sink.Take().empty());
    EXPECT_EQ(Describe(*editor.root->nodes[0]), "SZ=9:9 KM=0.75 PB=Black");

    texts[kPW] = L"White";
    ASSERT_TRUE(editor.SetGameInfo(texts));
    EXPECT_EQ(Describe(*editor.root->nodes[0]), "SZ=9:9 KM=0.75 PB=Black PW=White");
    EXPECT_TRUE(editor.modified);
    EXPECT_EQ(editor.undoIndex, undoBefore + 1);

    struct Case {
        std::wstring text;
        double km;
    };
    // Parsing stops at the first text it cannot read. "x" gives 0, a leading space and exponent
    // give -32.5, and a fullwidth digit six gives 0.
    for (const Case& c : std::vector<Case>{{L"6.5", 6.5}, {L"x", 0.0}, {L" -3.25e1", -32.5}, {L"\uff16", 0.0}}) {
        texts[kKM] = c.text;
        ASSERT_TRUE(editor.SetGameInfo(texts));
        EXPECT_EQ(editor.GetKomi(), c.km) << record_test::Narrow(c.text);
    }
}

// A komi read as text ("6.5 points") is kept as written until the user changes it; the new number
// is then what the record holds.
TEST_F(EditTest, ChangedKomiReplacesTheTextItWasReadFrom)
{
    // Only the number at the front of "6.5 points" is shown.
    Start("(;SZ[9]KM[6.5 points];B[aa])", {}, 1);
    auto texts = GameInfo(editor);
    ASSERT_EQ(texts[kKM], L"6.5");
    texts[kKM] = L"7.5";
    // The new komi replaces the whole old text, including " points".
    ASSERT_TRUE(editor.SetGameInfo(texts));
    EXPECT_EQ(Describe(*editor.root->nodes[0]), "SZ=9:9 KM=7.5");
}

// The German decimal comma must not reach the komi.
TEST_F(EditTest, KomiIsReadWithoutTheLocale)
{
    // Read inside the scope and checked after it ends, so the check runs once the comma locale
    // guard has gone.
    double komi = 0;
    {
        test_support::CommaLocale locale;
        if (!locale.Missing().empty())
            GTEST_SKIP() << locale.Missing();
        ASSERT_TRUE(locale.Active());
        // Under a comma locale atof stops at the dot, giving 6.0. This proves the locale is active
        // while komi is read.
        ASSERT_EQ(std::atof("6.5"), 6.0) << "the locale is in effect";
        Start("(;SZ[9];B[aa])", {}, 1);
        auto texts = GameInfo(editor);
        texts[kKM] = L"6.5";
        EXPECT_TRUE(editor.SetGameInfo(texts));
        komi = editor.GetKomi();
    }
    EXPECT_EQ(komi, 6.5);
}

// ---- read-only records and try play ----

TEST_F(EditTest, CommentsOfAReadOnlyRecordAreRefusedOutsideTryPlay)
{
    Start("(;SZ[9];B[aa]C[old])", {}, 1);
    editor.readOnly = true;
    EXPECT_FALSE(editor.SetComment(nullptr, L"new"));
    EXPECT_FALSE(editor.modified);
    EXPECT_EQ(Current(), "B=0,0 C=old");
    ASSERT_TRUE(editor.BeginTryPlay());
    EXPECT_TRUE(editor.SetComment(nullptr, L"new"));
    EXPECT_EQ(Current(), "B=0,0 C=new");
}

TEST_F(EditTest, TryPlayOnAReadOnlyRecordLeavesItAsItWas)
{
    options->autoBranch = false;
    constexpr std::string_view kRecord = "(;SZ[9];B[aa];W[bb];B[cc])";
    Start(kRecord, {}, 1);
    editor.readOnly = true;
    // The written bytes, not just the description, must be identical once try play ends.
    const std::string bytes = WriteRecord(*editor.root);

    ASSERT_TRUE(editor.BeginTryPlay());
    EXPECT_EQ(sink.Take(), std::vector<std::string>{"OnBoardChanged"});
    EXPECT_FALSE(editor.BeginTryPlay()) << "already on";
    EXPECT_FALSE(options->autoBranch);
    // On B[aa] in mid-line, the click adds W at 4,4 as a second variation instead of overwriting
    // W[bb].
    editor.OnBoardClick(4, 4);
    EXPECT_EQ(Record(), "(SZ=9:9; B=0,0(W=1,1; B=2,2)(W=4,4))") << "mid-line moves branch during try play";
    editor.OnBoardClick(5, 5);
    ASSERT_TRUE(editor.SetComment(nullptr, L"tried"));
    EXPECT_TRUE(editor.modified);
    EXPECT_FALSE(editor.KeepTryPlay()) << "a read-only record keeps nothing";

    // Ending try play puts back the saved record, its modified flag, the cursor and autoBranch,
    // and sends OnBoardChanged.
    ASSERT_TRUE(editor.EndTryPlay());
    EXPECT_FALSE(editor.tryPlay);
    EXPECT_FALSE(editor.EndTryPlay());
    EXPECT_EQ(WriteRecord(*editor.root), bytes);
    EXPECT_FALSE(editor.modified);
    EXPECT_EQ(CurrentPath(editor), Path({}, 1));
    EXPECT_FALSE(options->autoBranch);
    EXPECT_EQ(sink.events.back(), "OnBoardChanged");
}

TEST_F(EditTest, TryPlayIsUndoneAsOneStepAndCanBeKept)
{
    constexpr std::string_view kRecord = "(;SZ[9];B[aa];W[bb])";
    Start(kRecord, {}, 2);
    // Set before try play so the test can see EndTryPlay restore it rather than clear it.
    editor.modified = true;
    const std::string before = Record();
    ASSERT_TRUE(editor.BeginTryPlay());
    ASSERT_TRUE(editor.PlayMove(4, 4, PROP_B));
    ASSERT_TRUE(editor.PlayMove(5, 5, PROP_W));
    const std::string tried = Record();
    // The record returns to its state before try play, but the tried moves stay in the undo
    // history as one step.
    ASSERT_TRUE(editor.EndTryPlay());
    EXPECT_EQ(Record(), before);
    EXPECT_TRUE(editor.modified) << "the flag of the start";
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(Record(), tried) << "undo brings the tried moves back";

    Start(kRecord, {}, 2);
    editor.mode = MODE_TUTOR;
    EXPECT_FALSE(editor.BeginTryPlay());
    editor.mode = MODE_EDIT;
    ASSERT_TRUE(editor.BeginTryPlay());
    ASSERT_TRUE(editor.PlayMove(4, 4, PROP_B));
    // Keeping drops the copy and leaves the tried move in the record.
    ASSERT_TRUE(editor.KeepTryPlay());
    EXPECT_FALSE(editor.tryPlay);
    EXPECT_FALSE(editor.tryPlayCopy);
    EXPECT_EQ(Record(), "(SZ=9:9; B=0,0; W=1,1; B=4,4)");
}

// ---- a borrowed record ----

std::vector<std::uint32_t> Cells(const GoEditor& editor)
{
    // Walks x in the outer loop, so the order is column by column; callers only compare two such
    // vectors.
    std::vector<std::uint32_t> cells;
    for (int x = 0; x < editor.cx; ++x)
        for (int y = 0; y < editor.cy; ++y)
            cells.push_back(editor.GetCell(x, y));
    return cells;
}

TEST_F(EditTest, EveryEditOfABorrowedRecordIsRefusedAndChangesNothing)
{
    // After the fourth node three variations, the first two starting alike.
    constexpr std::string_view kRecord = "(;SZ[9]GN[g];B[aa];W[bb]C[c];B[cc](;W[dd];B[ee])(;W[dd];B[ff])(;W[gg]))";
    // One text per game info row, differing from the record in the first row only.
    std::vector<std::wstring> info(20);
    info[0] = L"renamed";
    const struct {
        const char* name;
        PlayPath at;
        std::function<bool(GoEditor&)> edit;
    } cases[] = {
        {"add a branch inside a sequence", Path({}, 2), [](GoEditor& e) { return e.AddBranch(nullptr, true); }},
        {"add a branch at a fork", Path({}, 3), [](GoEditor& e) { return e.AddBranch(nullptr, false); }},
        {"merge into the parent", Path({0}, 1), [](GoEditor& e) { return e.MergeBranchToParent(); }},
        {"merge similar variations", Path({}, 3), [](GoEditor& e) { return e.MergeSimilarNodes(); }},
        {"move a variation", Path({0}, 0), [](GoEditor& e) { return e.MoveBranch(nullptr, false); }},
        {"remove properties", Path({}, 2), [](GoEditor& e) { return e.RemovePropertiesEverywhere("C", false); }},
        {"rotate", Path({1}, 1), [](GoEditor& e) { return e.TransformRecord(1, false, false); }},
        {"flip", Path({1}, 1), [](GoEditor& e) { return e.TransformRecord(0, true, false); }},
        {"move numbers", Path({}, 2), [](GoEditor& e) { return e.AutoSetMoveNumbers(1, true); }},
        {"paste", Path({}, 2), [](GoEditor& e) { return e.PasteSgf("(;SZ[9];B[ee])"); }},
        {"game information", Path({}, 2), [&info](GoEditor& e) { return e.SetGameInfo(info); }},
        {"node name", Path({}, 2), [](GoEditor& e) { return e.SetNodeName(nullptr, L"name"); }},
        {"comment", Path({}, 2), [](GoEditor& e) { return e.SetComment(nullptr, L"new"); }},
        {"move number", Path({}, 2), [](GoEditor& e) { return e.SetMoveNumber(nullptr, true, 7); }},
        {"hide all stones", Path({}, 3), [](GoEditor& e) { return e.HideAllStones(); }},
        {"delete a node", Path({}, 2), [](GoEditor& e) { return e.DeleteCurrentNode(); }},
        {"delete all after", Path({}, 2), [](GoEditor& e) { return e.DeleteAllAfterCurrent(); }},
        {"play a move", Path({}, 3), [](GoEditor& e) { return e.PlayMove(4, 4, PROP_W); }},
        {"place a marker", Path({}, 3), [](GoEditor& e) { return e.AddMarkerAt(4, 4, PROP_CR); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case parses its own record and builds a fresh editor, so a case that wrongly
        // succeeded cannot spoil the next one.
        const auto owned = editor_test::Parse(kRecord);
        GoEditor printer;
        // The editor points at a tree held by owned rather than taking it; every check below
        // compares against that tree.
        printer.AttachRecord(owned.get(), nullptr, true, false);
        ASSERT_TRUE(printer.GoToPath(c.at));
        const std::string before = DescribeTree(*owned);
        const std::vector<std::uint32_t> board = Cells(printer);
        const std::size_t history = printer.historyList.size();
        const int historyIndex = printer.historyIndex;

        // Beyond the refusal, the root pointer, tree, cursor, board, flags, undo list and
        // navigation history must all be as before.
        EXPECT_FALSE(c.edit(printer));
        EXPECT_EQ(printer.root, owned.get());
        EXPECT_EQ(DescribeTree(*owned), before);
        EXPECT_EQ(CurrentPath(printer), c.at);
        EXPECT_EQ(Cells(printer), board);
        EXPECT_FALSE(printer.modified);
        EXPECT_TRUE(printer.undoList.empty());
        EXPECT_EQ(printer.undoIndex, -1);
        EXPECT_EQ(printer.historyList.size(), history);
        EXPECT_EQ(printer.historyIndex, historyIndex);
    }

    // Ending try play cannot put the copy back: try play goes on with it.
    const auto owned = editor_test::Parse(kRecord);
    GoEditor printer;
    printer.AttachRecord(owned.get(), nullptr, true, false);
    ASSERT_TRUE(printer.GoToPath(Path({}, 2)));
    ASSERT_TRUE(printer.BeginTryPlay());
    const std::string kept = DescribeTree(*printer.tryPlayCopy);
    // The refusal keeps try play running with its copy untouched, and the borrowed root and the
    // empty undo list stay unchanged.
    EXPECT_FALSE(printer.EndTryPlay());
    EXPECT_TRUE(printer.tryPlay);
    ASSERT_TRUE(printer.tryPlayCopy);
    EXPECT_EQ(DescribeTree(*printer.tryPlayCopy), kept);
    EXPECT_EQ(printer.root, owned.get());
    EXPECT_TRUE(printer.undoList.empty());
}

// ---- current line ----

TEST_F(EditTest, TheCurrentLineIsOneGameTreeUpToTheCurrentNode)
{
    Start("(;SZ[19]GN[g];B[aa];W[bb];B[cc];W[dd](;B[ee])(;B[ff]))", {}, 3);
    std::string line;
    ASSERT_TRUE(editor.GetCurrentLineSgf(line));
    // Only the path from the root to the current node is written: later nodes and the other
    // variation are left out.
    EXPECT_EQ(line, "(;SZ[19]GN[g];B[aa];W[bb];B[cc])");

    GoTo({1}, 0);
    ASSERT_TRUE(editor.GetCurrentLineSgf(line));
    // From {1},0 the line passes through W[dd] and takes B[ff], the chosen variation.
    EXPECT_EQ(line, "(;SZ[19]GN[g];B[aa];W[bb];B[cc];W[dd];B[ff])");

    Start("(;SZ[21];B[];W[ab])", {}, 2);
    ASSERT_TRUE(editor.GetCurrentLineSgf(line));
    // On boards over 19 lines tt is a real point, so a pass must be written as B[].
    EXPECT_EQ(line, "(;SZ[21];B[];W[ab])") << "on a large board a pass is written empty";
}

TEST_F(EditTest, VeryDeepRecordsAreCopiedWrittenAndRewritten)
{
    constexpr int kDepth = 100000;
    editor.AttachRecord(tree_test::DeepRecord(kDepth).release(), nullptr, true);
    ASSERT_TRUE(editor.GoToLastMove());
    std::string line;
    ASSERT_TRUE(editor.GetCurrentLineSgf(line));
    // The root plus one node per move gives kDepth+1 semicolons.
    EXPECT_EQ(std::count(line.begin(), line.end(), ';'), kDepth + 1);
    ASSERT_TRUE(editor.BeginTryPlay());
    // A half turn is run in try play; the move count must survive both the rewrite and the restore
    // on EndTryPlay.
    ASSERT_TRUE(editor.TransformRecord(2, false, false));
    EXPECT_EQ(editor.moveCount, kDepth + 1);
    ASSERT_TRUE(editor.EndTryPlay());
    EXPECT_EQ(editor.moveCount, kDepth + 1);
    // Deleting after the last move and removing comments must also finish on the full depth.
    ASSERT_TRUE(editor.DeleteAllAfterCurrent());
    ASSERT_TRUE(editor.RemovePropertiesEverywhere("C", false));
}

} // namespace
