/*
 * Checks the tree pane inside a running test app whose test rooms record each node they are moved
 * to in log. The tests cover the ten-slot limit and slot reuse, selection delivery and the room's
 * own switch, and which trees stay visible when rooms are detached or closed.
 */
#include "study/shell/tree_pane.h"

#include <gtest/gtest.h>

#include "study/shell/helper_test_support.h"
#include "study/shell/shell_test_rooms.h"

using namespace helper_test;

namespace {

struct TreePaneTest : HelperAppTest {
    TestRoomLog log;
    // The fixture fails at setup if the app with the test rooms cannot start.
    void SetUp() override { ASSERT_TRUE(Start(TestRooms(log))); }
    CTreePane& Pane() const { return *Frame().GetTreePane(); }
    TestRoom* Room(std::size_t i) const { return RoomOf(Frame().Rooms()[i]); }
    int ShownTrees() const
    {
        int shown = 0;
        for (int i = 0; i < CTreePane::kSlots; ++i)
            shown += Pane().Tree(i)->IsShown();
        return shown;
    }
};

} // namespace

TEST_F(TreePaneTest, TenRoomsHaveTreesAndTheEleventhNone)
{
    for (int i = 0; i < 10; ++i)
        Command(kNewRoomCommand);
    // The starting room plus ten new ones makes eleven rooms, so the first ten fill every slot.
    ASSERT_EQ(Frame().Rooms().size(), 11u);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_NE(Room(i)->tree, nullptr) << i;
    EXPECT_EQ(Room(10)->tree, nullptr);
    EXPECT_EQ(Pane().FindRoomTree(Frame().Rooms()[10]), nullptr);
    // The active eleventh room shows no tree; activating another shows its own.
    EXPECT_EQ(ShownTrees(), 0);
    Frame().ActivateRoom(Frame().Rooms()[3]);
    EXPECT_EQ(ShownTrees(), 1);
    EXPECT_TRUE(Pane().FindRoomTree(Frame().Rooms()[3])->IsShown());
    // The id is kFirstTreeId plus the slot.
    EXPECT_EQ(Pane().Tree(3)->GetId(), 103);

    // A freed slot goes to the next new room.
    Frame().CloseRoom(Frame().Rooms()[0]);
    Command(kNewRoomCommand);
    EXPECT_NE(RoomOf(Frame().GetActiveChild())->tree, nullptr);
}

TEST_F(TreePaneTest, SelectionsMoveTheRoomButEmptyingATreeMovesNone)
{
    Command(kNewRoomCommand);
    TestRoom* first = Room(0);
    TestRoom* second = Room(1);
    const RoomTreeItem a = second->tree->AppendItem(kNoTreeItem, L"1", 0, 1, 11);
    const RoomTreeItem b = second->tree->AppendItem(a, L"2", 2, 3, 12);
    EXPECT_EQ(second->tree->GetFirstChild(kNoTreeItem), a);
    EXPECT_EQ(second->tree->GetFirstChild(a), b);
    EXPECT_EQ(second->tree->GetItemText(b), L"2");
    second->tree->SelectItem(b);
    // Selecting b moves the room to 12, the last value given when b was appended.
    EXPECT_EQ(log.nodes, std::vector<int>{12});
    EXPECT_EQ(second->tree->GetCaretItem(), b);

    // The room's own switch holds selections back.
    second->host.SetTreeSelectionNotify(false);
    second->tree->SelectItem(a);
    EXPECT_EQ(log.nodes, std::vector<int>{12});
    second->host.SetTreeSelectionNotify(true);

    // The second room's tree is shown; closing it empties the tree and moves no room.
    wxTreeCtrl* tree = Pane().FindRoomTree(&second->host);
    ASSERT_TRUE(tree->IsShown());
    // DetachRoom hides nothing by itself, and letThrough_ keeps the emptying from logging a node.
    Pane().DetachRoom(&second->host);
    EXPECT_TRUE(tree->IsShown());
    EXPECT_EQ(tree->GetCount(), 0u);
    EXPECT_EQ(log.nodes, std::vector<int>{12});
    // The first room activated shows its own tree.
    Frame().ActivateRoom(Frame().Rooms()[0]);
    EXPECT_FALSE(tree->IsShown());
    EXPECT_TRUE(Pane().FindRoomTree(&first->host)->IsShown());
}

TEST_F(TreePaneTest, ClosingAnotherRoomShowsTheLastShownTreeAndTheLastRoomHidesAll)
{
    Command(kNewRoomCommand);
    Command(kNewRoomCommand);
    Frame().ActivateRoom(Frame().Rooms()[1]);
    wxTreeCtrl* shown = Pane().FindRoomTree(Frame().Rooms()[1]);
    ASSERT_TRUE(shown->IsShown());
    // Closing a room other than the shown one keeps the shown tree visible.
    Frame().CloseRoom(Frame().Rooms()[2]);
    EXPECT_TRUE(shown->IsShown());
    EXPECT_EQ(ShownTrees(), 1);
    while (!Frame().Rooms().empty())
        Frame().CloseRoom(Frame().Rooms()[0]);
    EXPECT_EQ(ShownTrees(), 0);
}
