// The room's analysis in the running Helper, on a copy of the staged tree.
#include <vector>

#include <gtest/gtest.h>
#include <wx/aui/auibar.h>

#include "study/room/ui/room_wnd.h"
#include "study/shell/helper_test_support.h"
#include "study/shell/lib_search_test_support.h"

namespace {

// The two-letter labels of the local statistics.
int LocalLabels(const CBoardCtrlState& board)
{
    int count = 0;
    for (const auto& label : board.Labels())
        count += label.origin == ItemOrigin::Display && label.item.text[0] >= 'A' && label.item.text[0] <= 'z' &&
                 label.item.text[1] >= '1' && label.item.text[1] <= '9' && label.item.text[2] == 0;
    return count;
}

struct HelperRoomAnalysis : helper_test::HelperAppTest {};

TEST_F(HelperRoomAnalysis, ANewRoomAndAStagedGameShowTheirStatistics)
{
    HelperAppTest& helper = *this;
    ASSERT_TRUE(helper.Start());
    helper.Flush();
    CChildFrame* child = helper.Frame().GetActiveChild();
    ASSERT_NE(child, nullptr);
    auto* room = dynamic_cast<CRoomWnd*>(child->Room()->Window());
    ASSERT_NE(room, nullptr);
    CRoomCore& core = room->Core();
    const CBoardCtrlState& board = room->Board().state;

    // A new room: info flags 4 and 8, the professionals' first moves on the empty board.
    EXPECT_EQ(core.infoFlags & (InfoGlobalStatistics | InfoLocalStatistics),
              InfoGlobalStatistics | InfoLocalStatistics);
    const std::size_t letters = board.FreeTexts().size();
    EXPECT_GE(letters, 2u);
    lib_search_test::SaveScreenshot(helper.Frame(), "new_room_statistics.png");
    helper.Command(32872);
    EXPECT_TRUE(board.FreeTexts().empty());
    EXPECT_FALSE(helper.Update(32872).checked);
    helper.Command(32872);
    EXPECT_EQ(board.FreeTexts().size(), letters);
    EXPECT_EQ(child->AnalysisText().rfind(StatisticsSumWord(UiLanguage) + L",", 0), 0u)
        << "the summary line reaches the frame";
    EXPECT_EQ(child->AnalysisText(), core.GetAnalysisText());
    EXPECT_TRUE(helper.Update(32872).checked);

    // A staged game at move 5. Its own position is in the whole-board library too, so the global
    // letters come first; with them off the local ones show.
    const helper_test::fs::path game = helper_test::fs::path("GoFile") / "0" / "00000001.sgg";
    helper_test::fs::create_directories((root / game).parent_path());
    helper_test::fs::copy_file(helper_test::StagedBin() / ".." / game, root / game);
    core.ClearGame();
    ASSERT_EQ(theGameLibrary.ReadGame(1, core.record), 1);
    core.RefreshTree();
    std::vector<CGameNode*> line;
    core.record.Nodes.GetMainLine(line);
    ASSERT_GT(line.size(), 6u);
    CGameNode* fifth = nullptr;
    int moves = 0;
    for (CGameNode* node : line)
        if (node->Move.IsValid() && ++moves == 5) {
            fifth = node;
            break;
        }
    ASSERT_NE(fifth, nullptr);
    core.GotoNode(fifth->Id);
    EXPECT_FALSE(board.FreeTexts().empty());
    EXPECT_EQ(child->AnalysisText().rfind(StatisticsSumWord(UiLanguage) + L",", 0), 0u) << "the summary line";
    helper.Command(32872);
    EXPECT_GT(LocalLabels(board), 0);
    EXPECT_NE(child->AnalysisText().find(L"---------------------------"), std::wstring::npos);
    lib_search_test::SaveScreenshot(helper.Frame(), "staged_game_move5_local.png");
}

} // namespace
