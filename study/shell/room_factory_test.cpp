#include "study/shell/room_factory.h"

#include <gtest/gtest.h>
#include <wx/dcscreen.h>

#include <chrono>
#include <set>
#include <thread>

#include "platform/child_process.h"
#include "study/data/record/sgf_game_record.h"
#include "study/shell/helper_test_support.h"
#include "study/shell/tree_pane.h"

using namespace helper_test;

namespace {

struct RealRoomTest : HelperAppTest {
    void SetUp() override { ASSERT_TRUE(Start()); }
    // The dynamic_cast gives null for any room that is not a CShellRoomWnd.
    CShellRoomWnd* Room(std::size_t i) const { return dynamic_cast<CShellRoomWnd*>(Frame().Rooms()[i]->Room()); }
    CShellRoomWnd* Active() const { return dynamic_cast<CShellRoomWnd*>(Frame().GetActiveRoom()); }
};

} // namespace

TEST_F(RealRoomTest, TheFirstRoomShowsItsEmptyBoard)
{
    Flush();
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Frame().Rooms()[0]->GetCaption(), L"100 Room( " + Active()->GetTitleText() + L" )");
    CBoardCtrl& board = Active()->Board();
    ASSERT_TRUE(board.IsShownOnScreen());
    ASSERT_GT(board.GetSize().x, 100);
    ASSERT_GT(board.GetSize().y, 100);
    // The painted board: grid lines and wood, not one flat colour.
    board.Refresh();
    board.Update();
    Flush();
    const wxRect area = board.GetScreenRect();
    // The bitmap is copied from the screen, so it holds what was actually painted; the inner block
    // ends the memory DC before the bitmap is converted.
    wxBitmap shot(area.width, area.height);
    {
        wxMemoryDC memory(shot);
        wxScreenDC screen;
        memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    const wxImage image = shot.ConvertToImage();
    std::set<unsigned> colours;
    // Every third pixel in each direction is sampled and packed as 0xRRGGBB; for example, red 200,
    // green 150, blue 100 gives 0xC89664.
    for (int y = 0; y < image.GetHeight(); y += 3)
        for (int x = 0; x < image.GetWidth(); x += 3)
            colours.insert(image.GetRed(x, y) << 16 | image.GetGreen(x, y) << 8 | image.GetBlue(x, y));
    EXPECT_GT(colours.size(), 3u);
    // Its variation tree is the one the pane shows.
    EXPECT_NE(Active()->Core().GetTreeSink(), nullptr);
    EXPECT_TRUE(Frame().GetTreePane()->FindRoomTree(Frame().Rooms()[0])->IsShown());
}

TEST_F(RealRoomTest, RoomsOpenAndCloseWithTheirQuestion)
{
    Command(kNewRoomCommand);
    Command(kNewRoomCommand);
    EXPECT_EQ(TabTexts(), (std::vector<std::wstring>{L"100 Room", L"101 Room", L"102 Room"}));
    Room(1)->Core().SetModified(true);
    Frame().ActivateRoom(Frame().Rooms()[1]);
    // Cancel keeps the modified room: one box is shown and there are still three rooms.
    port.boxAnswers = {{IDCANCEL, false}};
    Command(kCloseRoomCommand);
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(Frame().Rooms().size(), 3u);
    port.boxAnswers = {{IDNO, false}};
    Command(kCloseRoomCommand);
    EXPECT_EQ(port.boxes.size(), 2u);
    Command(kNewRoomCommand);
    // Room 101 closed after No; the new room is numbered 103, so numbers are not reused.
    EXPECT_EQ(TabTexts(), (std::vector<std::wstring>{L"100 Room", L"102 Room", L"103 Room"}));
    // 32815 goes to the room itself (the frame has no handler of its own).
    Room(2)->Core().SetModified(true);
    port.boxAnswers = {{IDNO, false}};
    Command(32815);
    EXPECT_EQ(port.boxes.size(), 3u);
    EXPECT_FALSE(Room(2)->Core().IsModified());
}

TEST_F(RealRoomTest, AnEleventhRoomHasNoTree)
{
    for (int i = 0; i < 10; ++i)
        Command(kNewRoomCommand);
    // The ten new rooms plus the first make eleven.
    ASSERT_EQ(Frame().Rooms().size(), 11u);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_NE(Room(i)->Core().GetTreeSink(), nullptr) << i;
    EXPECT_EQ(Room(10)->Core().GetTreeSink(), nullptr);
}

TEST_F(RealRoomTest, TheRoomsGameGoesToValdrin)
{
    const fs::path viewer = root / "Valdrin";
    const fs::path record = temp.Path() / "viewer.txt";
    fs::create_directories(viewer);
    // The script writes its arguments one per line to a .new file and then renames it, so the poll
    // never reads a half-written record.
    ui_test::WriteBytes(viewer / "valdrin", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + record.string() +
                                                ".new'\nmv '" + record.string() + ".new' '" + record.string() + "'\n");
    fs::permissions(viewer / "valdrin", fs::perms::owner_all);
    const auto waitForRecord = [&] {
        // Waits up to 1000 × 10 ms; gives "none" if the record never appears.
        for (int i = 0; i < 1000 && !fs::exists(record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return fs::exists(record) ? ui_test::ReadBytes(record) : std::string("none");
    };

    // A new room holds no game: no file.
    Command(32911);
    // An empty record means the viewer was started with no arguments.
    EXPECT_EQ(waitForRecord(), "");
    EXPECT_FALSE(fs::exists(root / "temp"));

    fs::remove(record);
    const auto tree = CSgfFile().ReadFromBytes("(;GM[1]SZ[19];B[pd];W[dp])");
    ASSERT_TRUE(tree && GameRecordFromSgfTree(*tree, Active()->Core().record));
    Command(32911);
    EXPECT_EQ(waitForRecord(), (root / "temp" / "temp.sgf").string() + "\n");
    CGameRecord back;
    ASSERT_TRUE(LoadSgfGameRecord((root / "temp" / "temp.sgf").string(), back));
    // The root node plus B[pd] and W[dp] make three nodes.
    EXPECT_EQ(back.Nodes.Count(), 3);
}
