/*
 * Tests CRoomCore's editing paths: PlayAt, board clicks sent through OnBoardClick under the edit
 * mode chosen by SetEditMode, SetSideToMove, the mask and selection commands, and picture import.
 * Every test starts from the EditingTest fixture, which holds a root and two moves. The fixture's
 * constructor clears the modified flag, so each IsModified check sees only the edit under test.
 * EditDialogs stands in for the text and picture dialogs, and an empty optional field makes its
 * dialog return false. Board points are indexed through Point as x + 19 * y.
 */
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/room/room_core.h"
#include "study/room/room_test_fakes.h"

namespace {

// Index of column x, row y on a 19-wide board: Point(3, 15) is 3 + 15 * 19 = 288, and Point(15, 3)
// is 15 + 57 = 72.
int Point(int x, int y)
{
    return x + y * 19;
}

// Answers the two dialogs from its optional fields. While a field is empty the call returns false
// and leaves its out-parameters untouched, which the tests use as a cancelled dialog.
struct EditDialogs : room_test::FakeDialogs {
    bool MarkText(std::wstring& text) override
    {
        if (!markText)
            return false;
        text = *markText;
        return true;
    }
    // Copies the stored picture into position and gives pictureSide as the side value; pictureSide
    // starts at 0 until a test sets it.
    bool ImportBoardPicture(CBoard& position, int& sideToMove) override
    {
        if (!picture)
            return false;
        position = *picture;
        sideToMove = pictureSide;
        return true;
    }

    std::optional<std::wstring> markText;
    std::optional<CBoard> picture;
    int pictureSide = 0;
};

// A free-study room on a fresh record: the empty root (id 0), then Black at D4 and White at Q16.
struct EditingTest : testing::Test {
    // Create comes before the layout and the two moves. The closing SetModified(false) keeps those
    // setup moves out of every test's modified checks.
    EditingTest() : core(board, host, dialogs, view)
    {
        core.Create();
        board.SetClientSize(400, 400);
        board.RecalcLayout();
        EXPECT_TRUE(core.PlayAt(Point(3, 15)));
        EXPECT_TRUE(core.PlayAt(Point(15, 3)));
        core.SetModified(false);
    }

    std::string LabelText(int point) const
    {
        for (const auto& label : core.GetCurrentNode()->Labels)
            if (label.point == point)
                return label.text;
        return "<none>";
    }

    CBoardCtrlState board;
    room_test::FakeHost host;
    EditDialogs dialogs;
    room_test::FakeView view;
    // Declared after board, host, dialogs and view, so those members already exist when core's
    // constructor receives references to them.
    CRoomCore core;
};

TEST_F(EditingTest, MovesExtendTheRecordAndCountCaptures)
{
    EXPECT_EQ(core.record.Nodes.Count(), 3);
    // Colour 2 is the fixture's second move, White at Q16.
    EXPECT_EQ(core.GetCurrentNode()->Move.colour, 2);
    // Occupied and negative points are both refused, and neither adds a node.
    EXPECT_FALSE(core.PlayAt(Point(15, 3))); // occupied
    EXPECT_FALSE(core.PlayAt(-1));
    EXPECT_EQ(core.record.Nodes.Count(), 3);

    // Black surrounds the white stone at Q16 and takes it.
    for (const auto& [black, white] :
         {std::pair{Point(15, 2), Point(0, 0)}, {Point(14, 3), Point(0, 1)}, {Point(16, 3), Point(0, 2)}})
        ASSERT_TRUE(core.PlayAt(black) && core.PlayAt(white));
    // Black's three stones at (15, 2), (14, 3) and (16, 3), played while White answers on column
    // 0, leave this move at (15, 4) to take the last liberty of the stone at (15, 3).
    ASSERT_TRUE(core.PlayAt(Point(15, 4)));
    EXPECT_EQ(core.GetCurrentNode()->WhiteLost, 1);
    EXPECT_EQ(core.GetCurrentNode()->Captured, std::vector<int>{Point(15, 3)});
    EXPECT_EQ(board.position.GetPoint(Point(15, 3)), 0);
    EXPECT_TRUE(core.IsModified());
    // Moves played at the record's end are not a try, unlike the move played from node 1 in
    // WhileTryingSetupEditsChangeNothing.
    EXPECT_FALSE(core.IsTrying());
}

TEST_F(EditingTest, AddBlackMakesOneFreshBoardChild)
{
    const int moveNode = core.currentNode;
    core.SetEditMode(EditAddBlack);
    // From a move node, an add-black click makes a child node holding the whole position. The
    // clicked stone comes first in AddBlack, followed by the black stone already on the board.
    core.OnBoardClick(Point(9, 9));
    CGameNode* fresh = core.GetCurrentNode();
    ASSERT_NE(fresh->Id, moveNode);
    EXPECT_EQ(fresh->ParentId, moveNode);
    EXPECT_EQ(fresh->FreshBoard, 1);
    EXPECT_EQ(fresh->AddBlack, (std::vector<int>{Point(9, 9), Point(3, 15)}));
    EXPECT_EQ(fresh->AddWhite, std::vector<int>{Point(15, 3)});
    EXPECT_TRUE(core.IsModified());

    // A second click on the stone removes it from the same node.
    core.OnBoardClick(Point(9, 9));
    EXPECT_EQ(core.currentNode, fresh->Id);
    EXPECT_EQ(fresh->AddBlack, std::vector<int>{Point(3, 15)});
    // Four nodes: the fixture's three plus the one fresh-board child, since the second click edits
    // that child instead of adding another.
    EXPECT_EQ(core.record.Nodes.Count(), 4);
    // Add-white on a black stone empties the point.
    core.SetEditMode(EditAddWhite);
    // Add-white on a black stone removes it instead of turning it white.
    core.OnBoardClick(Point(3, 15));
    EXPECT_TRUE(fresh->AddBlack.empty());
    EXPECT_EQ(board.position.GetPoint(Point(3, 15)), 0);
}

TEST_F(EditingTest, WhileTryingSetupEditsChangeNothing)
{
    // Going back to node 1 and playing there starts a try, and setup edits must then leave both
    // the record and the shown node alone.
    core.GotoNode(1);
    ASSERT_TRUE(core.PlayAt(Point(10, 10)));
    ASSERT_TRUE(core.IsTrying());
    core.SetModified(false);
    const int count = core.record.Nodes.Count();
    const int shown = core.currentNode;

    core.SetEditMode(EditAddBlack);
    core.OnBoardClick(Point(5, 5));
    core.SetSideToMove(2);
    // A picture is ready, so the false from the import is due to the try and not to a cancelled
    // dialog.
    dialogs.picture = CBoard(19, 19);
    EXPECT_FALSE(core.ImportBoardPicture());
    EXPECT_EQ(core.record.Nodes.Count(), count);
    EXPECT_EQ(core.currentNode, shown);
    EXPECT_FALSE(core.IsModified());
}

TEST_F(EditingTest, FreeTextsAndTheirColours)
{
    core.SetEditMode(EditFreeText);
    struct Case {
        std::wstring text;
        COLORREF colour;
        // Each case gives a text, the colour expected on its label and the bytes expected in the
        // label. The last case, three characters long, is refused, while the empty text still
        // stores an empty label.
        const char* stored; // "<none>": nothing added
    };
    int x = 0;
    for (const Case& c : {Case{L"好!", 0x0000FF, "\xBA\xC3!"}, Case{L"?", 0xFF0000, "?"}, Case{L"a", 0, "a"},
                          Case{L"", 0, ""}, Case{L"黑白子", 0, "<none>"}}) {
        SCOPED_TRACE(std::string(c.stored));
        // One case per column along the top row, x from 0 to 4.
        const int point = Point(x++, 0);
        // Something on the point first: a longer text still clears it.
        board.AddMark(point, 0, ItemOrigin::Node);
        dialogs.markText = c.text;
        core.OnBoardClick(point);
        EXPECT_EQ(LabelText(point), c.stored);
        EXPECT_EQ(board.HasMark(point, 0), 0);
        for (const auto& label : core.GetCurrentNode()->Labels) {
            if (label.point == point) {
                EXPECT_EQ(label.colour, c.colour);
            }
        }
    }
    // Cancelled: nothing changes.
    core.SetModified(false);
    // With no text, the dialog returns false: the click on (10, 10) must neither add a label nor
    // set the modified flag.
    dialogs.markText.reset();
    core.OnBoardClick(Point(10, 10));
    EXPECT_FALSE(core.IsModified());
}

TEST_F(EditingTest, MarksAreStoredWithoutDisplayItems)
{
    // A new study game clears info flag 1: the node's items are on the board but not drawn.
    ASSERT_FALSE(core.infoFlags & InfoCommentary);
    CGameNode* node = core.GetCurrentNode();
    // The mark is pushed straight into the node, and GotoNode then loads it onto the board. The
    // second GotoNode repeats the load after move numbers are switched to all.
    node->Marks.push_back(BoardMark{0, Point(4, 4)});
    core.GotoNode(node->Id);
    core.moveNumbers = MoveNumbersAll;
    core.GotoNode(node->Id);
    // A display label on the board only; it must not find its way into the node when the node's
    // items are written.
    board.AddLabel(Point(8, 8), 0, "A"); // a branch letter the analysis shows
    ASSERT_EQ(board.showNodeItems, 0);

    core.SetEditMode(EditSquare);
    // Adding a square sets the commentary flag and turns on the node items. The new mark, type 2,
    // is appended after the existing type-0 mark.
    core.OnBoardClick(Point(6, 6));
    EXPECT_TRUE(core.infoFlags & InfoCommentary);
    EXPECT_EQ(board.showNodeItems, 1);
    ASSERT_EQ(node->Marks.size(), 2u);
    EXPECT_EQ(node->Marks[0].point, Point(4, 4));
    EXPECT_EQ(node->Marks[0].type, 0);
    EXPECT_EQ(node->Marks[1].point, Point(6, 6));
    EXPECT_EQ(node->Marks[1].type, 2);
    EXPECT_TRUE(node->Labels.empty()); // no move number, no branch letter
    EXPECT_TRUE(core.IsModified());

    core.SetEditMode(EditLetterLabel);
    // The first letter label placed on an empty node is "a".
    core.OnBoardClick(Point(7, 7));
    EXPECT_EQ(LabelText(Point(7, 7)), "a");
    EXPECT_EQ(node->Labels.size(), 1u);

    core.SetModified(false);
    // ClearAllMarks empties both the node's marks and its labels and sets the modified flag.
    core.ClearAllMarks();
    EXPECT_TRUE(node->Marks.empty());
    EXPECT_TRUE(node->Labels.empty());
    EXPECT_TRUE(core.IsModified());
    // The display's items stay on the board.
    EXPECT_FALSE(board.Labels().empty());
}

TEST_F(EditingTest, SideToMove)
{
    // After White's move Black is to move: asking for White adds a black pass.
    core.SetSideToMove(1);
    EXPECT_EQ(core.record.Nodes.Count(), 3);
    EXPECT_FALSE(core.IsModified());
    const int moveNode = core.currentNode;
    // Asking for White adds a child holding an invalid Black move, a pass, whose position equals
    // its parent's.
    core.SetSideToMove(2);
    CGameNode* pass = core.GetCurrentNode();
    EXPECT_EQ(pass->ParentId, moveNode);
    EXPECT_EQ(pass->Move.colour, 1);
    EXPECT_FALSE(pass->Move.IsValid());
    EXPECT_EQ(core.GetSideToMove(), 2);
    EXPECT_TRUE(board.position.Equals(core.record.Nodes.Find(moveNode)->Position));
    EXPECT_TRUE(core.IsModified());

    // On a fresh-board node the node itself changes.
    core.SetEditMode(EditAddBlack);
    // This click makes a fresh-board node, so the next SetSideToMove only sets NextSide on that
    // node and adds no node.
    core.OnBoardClick(Point(9, 9));
    const int count = core.record.Nodes.Count();
    core.SetSideToMove(2);
    EXPECT_EQ(core.record.Nodes.Count(), count);
    EXPECT_EQ(core.GetCurrentNode()->NextSide, 2);
}

TEST_F(EditingTest, MaskEditsAndSelection)
{
    CGameNode* node = core.GetCurrentNode();
    core.SetEditMode(EditMask);
    // The first mask click on an unmasked node gives RegionFlag 1 and 360 entries, which is 361
    // points less the clicked one. A second click on the same point goes back to flag 0 with an
    // empty region.
    core.OnBoardClick(Point(0, 0));
    EXPECT_EQ(node->RegionFlag, 1);
    EXPECT_EQ(node->Region.size(), 360u);
    core.OnBoardClick(Point(0, 0));
    EXPECT_EQ(node->RegionFlag, 0);
    EXPECT_TRUE(node->Region.empty());

    // SetWholeMask(0) gives flag 1 with an empty region, and InvertMask then flips the flag to 0.
    core.SetWholeMask(0);
    EXPECT_EQ(node->RegionFlag, 1);
    EXPECT_TRUE(node->Region.empty());
    core.InvertMask();
    EXPECT_EQ(node->RegionFlag, 0);

    // A drag over the top-left 2 x 2 points' centres.
    ASSERT_EQ(board.selectionMode, 0);
    core.ToggleSelectionMode();
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(board.PointCentre(Point(0, 0), x0, y0));
    ASSERT_TRUE(board.PointCentre(Point(1, 1), x1, y1));
    // The rectangle reaches 2 pixels past the centres of (0, 0) and (1, 1), so it takes in 4
    // points: 361 - 4 = 357 entries. (1, 1) is then 0 in the mask and (2, 2) is 1.
    board.selectionRect = RECT{x0 - 2, y0 - 2, x1 + 2, y1 + 2};
    core.OnSelectRect();
    EXPECT_EQ(node->RegionFlag, 1);
    EXPECT_EQ(node->Region.size(), 357u);
    EXPECT_EQ(board.mask.GetPoint(Point(1, 1)), 0);
    EXPECT_EQ(board.mask.GetPoint(Point(2, 2)), 1);

    // Dead stones end selection mode: a drag changes nothing, a click marks the group.
    core.SetEditMode(EditDeadStones);
    EXPECT_EQ(board.selectionMode, 0);
    EXPECT_EQ(host.cursors.back(), 2);
    core.OnSelectRect();
    EXPECT_EQ(node->Region.size(), 357u);
    // A click on the white stone puts the dead-stone mark on it and keeps the mask flag as it was.
    core.OnBoardClick(Point(15, 3));
    EXPECT_EQ(board.HasMark(Point(15, 3), kDeadStoneMark), 1);
    EXPECT_EQ(node->RegionFlag, 1);
}

TEST_F(EditingTest, PictureImportAddsAFreshBoardChild)
{
    CBoard picture(19, 19);
    picture.SetPoint(Point(2, 2), 1);
    picture.SetPoint(Point(3, 3), 2);
    dialogs.picture = picture;
    // The dialog's side value 1 arrives in the new node as NextSide 2.
    dialogs.pictureSide = 1;
    const int parent = core.currentNode;
    ASSERT_TRUE(core.ImportBoardPicture());
    const CGameNode* node = core.GetCurrentNode();
    EXPECT_EQ(node->ParentId, parent);
    EXPECT_EQ(node->FreshBoard, 1);
    EXPECT_EQ(node->NextSide, 2);
    EXPECT_EQ(node->AddBlack, std::vector<int>{Point(2, 2)});
    EXPECT_EQ(node->AddWhite, std::vector<int>{Point(3, 3)});
    EXPECT_TRUE(board.position.Equals(picture));
    EXPECT_TRUE(core.IsModified());

    // With no picture, the import reports false and adds no node.
    dialogs.picture.reset();
    const int count = core.record.Nodes.Count();
    EXPECT_FALSE(core.ImportBoardPicture());
    EXPECT_EQ(core.record.Nodes.Count(), count);
}

} // namespace
