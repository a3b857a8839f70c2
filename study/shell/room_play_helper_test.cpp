// Play against GNU Go in the running Helper: started on a copy of the staged tree, the setup
// dialog answered as a user would, the board clicked through the room's board control.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "study/room/ui/room_wnd.h"
#include "study/shell/game_setup_dlg.h"
#include "study/shell/helper_test_support.h"
#include "study/shell/lib_search_test_support.h"
#include "study/shell/setup_dialogs_test_support.h"
#include "tests/support/gtp_test_engine.h"

namespace {

int GnuGoChildren()
{
    const std::string command = "pgrep -P " + std::to_string(::getpid()) + " gnugo";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    int count = 0;
    char line[64];
    while (std::fgets(line, sizeof line, pipe))
        ++count;
    ::pclose(pipe);
    return count;
}

std::vector<CMove> MainLineMoves(const CNodeTable& nodes)
{
    std::vector<CGameNode*> line;
    nodes.GetMainLine(line);
    std::vector<CMove> moves;
    for (const CGameNode* node : line)
        if (node->Move.IsValid())
            moves.push_back(node->Move);
    return moves;
}

struct RoomPlayHelperTest : helper_test::HelperAppTest {
    void SetUp() override
    {
        gnugo = test_support::GnuGoPath();
        if (gnugo.empty())
            GTEST_SKIP() << "GNU Go is not installed";
        ASSERT_TRUE(Start());
    }
    CRoomWnd& Room() { return *dynamic_cast<CRoomWnd*>(Frame().GetActiveRoom()->Window()); }

    // "对弈" with the setup dialog answered: Black a human, White GNU Go at `engine`, level 1, 9 x 9.
    void StartGame(const std::string& engine)
    {
        wxTheApp->CallAfter([engine] {
            CGameSetupDlg* dialog = nullptr;
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* found = dynamic_cast<CGameSetupDlg*>(window); found && found->IsModal())
                    dialog = found;
            if (!dialog) {
                ADD_FAILURE() << "the game setup did not open";
                return;
            }
            setup_test::Choose(*dialog->black, CPlayerPanel::kTypeId, 0);
            setup_test::Choose(*dialog->white, CPlayerPanel::kTypeId, 1);
            setup_test::Type(*dialog->white, CPlayerPanel::kPathId, engine);
            setup_test::Type(*dialog->white, CPlayerPanel::kLevelId, "1");
            setup_test::Type(*dialog, CGameSetupDlg::kBoardSizeId, "9");
            setup_test::Type(*dialog, CGameSetupDlg::kHandicapId, "0");
            ui_test::Click(*dialog, wxID_OK);
            if (dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
        });
        Command(ID_PLAY_GAME);
    }
    void Settle(int rounds = 10)
    {
        for (int i = 0; i < rounds; ++i) {
            Flush();
            wxMilliSleep(10);
        }
    }
    // Clicks a legal point for Black, as the board control reports a click.
    bool ClickLegalPoint(std::mt19937& random)
    {
        CRoomCore& core = Room().Core();
        CGameNode last;
        if (!core.controller.GetLastNode(last))
            return false;
        std::vector<int> points;
        for (int p = 0; p < last.Position.PointCount(); ++p)
            if (last.Position.GetPoint(p) == 0)
                points.push_back(p);
        std::shuffle(points.begin(), points.end(), random);
        for (int p : points) {
            const std::size_t before = MainLineMoves(core.controller.GetRecord().Nodes).size();
            wxCommandEvent click(EVT_BOARD_CLICK, WM_BOARD_CLICK);
            click.SetInt(p);
            Room().GetEventHandler()->ProcessEvent(click);
            if (MainLineMoves(core.controller.GetRecord().Nodes).size() > before)
                return true;
        }
        return false;
    }
    int GameOverBoxes() const
    {
        int n = 0;
        for (const auto& [text, caption] : messages.shown)
            n += text.rfind(HelperStrings().Get(61282), 0) == 0;
        return n;
    }
    std::string gnugo;
};

TEST_F(RoomPlayHelperTest, HumanAgainstGnuGoToTheEnd)
{
    StartGame(gnugo);
    CRoomCore& core = Room().Core();
    ASSERT_EQ(core.roomMode, RoomModePlaying);
    std::mt19937 random(17);
    for (int turn = 0; turn < 400 && core.controller.IsPlaying(); ++turn) {
        Settle();
        if (core.controller.GetMover() == &core.blackHuman && core.GetSideToMove() == 1)
            ASSERT_TRUE(ClickLegalPoint(random)) << "no legal point for Black";
    }
    for (int i = 0; i < 50 && GameOverBoxes() == 0; ++i)
        Settle();
    Settle(30);
    EXPECT_FALSE(core.controller.IsPlaying());
    EXPECT_EQ(GameOverBoxes(), 1);
    const std::vector<CMove> shown = MainLineMoves(core.record.Nodes);
    const std::vector<CMove> played = MainLineMoves(core.controller.GetRecord().Nodes);
    ASSERT_EQ(shown.size(), played.size());
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_TRUE(shown[i].pos == played[i].pos && shown[i].colour == played[i].colour) << i;
    EXPECT_TRUE(core.IsModified());
    lib_search_test::SaveScreenshot(Frame(), "room_play_finished.png");
    core.StopGame();
    EXPECT_EQ(GnuGoChildren(), 0);
}

TEST_F(RoomPlayHelperTest, ClosingTheRoomInMidGameLeavesNoEngine)
{
    StartGame(gnugo);
    std::mt19937 random(5);
    Settle();
    ASSERT_TRUE(ClickLegalPoint(random));
    Settle();
    EXPECT_EQ(GnuGoChildren(), 1);
    Frame().CloseRoom(Frame().Rooms()[0], false);
    Settle();
    EXPECT_EQ(GnuGoChildren(), 0);
}

} // namespace
