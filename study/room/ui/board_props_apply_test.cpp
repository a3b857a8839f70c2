#include "study/room/ui/board_props_apply.h"

#include <filesystem>

#include <gtest/gtest.h>
#include <wx/frame.h>

#include "platform/file_system.h"
#include "tests/support/temp_folder.h"

namespace {

// A board control in a frame, with the program folder P in a temporary data root whose image set
// is the repository's own.
struct BoardPropsApplyTest : testing::Test {
    test_support::TempFolder root{"board-props"};
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "room", wxPoint(0, 0), wxSize(420, 420));
    CBoardCtrl* board = nullptr;

    BoardPropsApplyTest()
    {
        namespace fs = std::filesystem;
        const fs::path resources = fs::path(__FILE__).parent_path() / "../../../resources/helper";
        fs::create_directories(root.Path() / "bin");
        fs::create_directories(root.Path() / "BoardTemplate");
        fs::copy(resources / "StoneBase", root.Path() / "BoardTemplate/StoneBase", fs::copy_options::recursive);
        platform::OverrideProgramFolder(root / "bin");
        board = new CBoardCtrl(frame, 100);
        frame->Show();
        board->state.SetBoard(CBoard(19, 19));
        board->RecalcLayout();
    }
    ~BoardPropsApplyTest() override
    {
        frame->Destroy();
        platform::OverrideProgramFolder("");
    }
};

TEST_F(BoardPropsApplyTest, FlagsStyleAndBrightnessReachTheBoardAtOnce)
{
    ASSERT_FALSE(board->pictures.BoardImage().IsOk());
    const BoardLayout before = board->state.layout;

    ApplyBoardProps(*board, {0, 0, 0, 1, 0, 200});
    const BoardSettings& s = board->state.settings;
    EXPECT_EQ(s.BoardStyle, 1);
    EXPECT_EQ(s.ShowScale, 0);
    EXPECT_EQ(s.ShowGraphBoardFrame, 0);
    EXPECT_EQ(s.EmphasizeBoard, 0);
    EXPECT_EQ(s.GraphBoardLight, 72);
    // The image set's pictures were loaded, and the layout lost the coordinates' margin.
    EXPECT_TRUE(board->pictures.BoardImage().IsOk());
    EXPECT_NE(board->state.layout, before);
}

TEST_F(BoardPropsApplyTest, PicturesAreLoadedAgainOnlyForANewStyleOrBrightness)
{
    ApplyBoardProps(*board, {1, 1, 1, 1, 0, 128});
    const struct {
        BoardPropsValues values;
        bool reloaded;
    } cases[] = {
        {{0, 1, 0, 1, 0, 128}, false}, // flags only
        {{0, 1, 0, 1, 1, 128}, false}, // the save flag is the caller's
        {{0, 1, 0, 1, 0, 127}, true},
        {{1, 1, 1, 1, 0, 127}, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(board->pictures.ResampledStone(1, 20).IsOk());
        board->pictures.resampleCount = 0;
        ApplyBoardProps(*board, c.values);
        // Loading the pictures again forgets the stones made from the old ones.
        board->pictures.ResampledStone(1, 20);
        EXPECT_EQ(board->pictures.resampleCount, c.reloaded ? 1 : 0) << c.values.style << "/" << c.values.brightness;
    }
}

} // namespace
