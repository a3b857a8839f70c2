// Play against GNU Go in the running Helper: started on a copy of the staged tree, the setup
// dialog answered as a user would, the board clicked through the room's board control.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>
#include <wx/filedlg.h>
#include <wx/uiaction.h>

#include "platform/file_system.h"
#include "study/room/gtp_reply.h"
#include "study/room/room_play_test_support.h"
#include "study/room/ui/room_file_commands.h"
#include "study/room/ui/room_wnd.h"
#include "study/shell/file_dlg_ext.h"
#include "study/shell/game_setup_dlg.h"
#include "study/shell/helper_test_support.h"
#include "study/shell/lib_search_test_support.h"
#include "study/shell/scripted_dialogs_test_support.h"
#include "study/shell/setup_dialogs_test_support.h"
#include "tests/support/gtp_test_engine.h"

namespace {

using room_play_test::GnuGoChildren;
using room_play_test::MainLineMoves;
using room_play_test::SameMoves;

constexpr int kDeadStonesCommand = 32817;

// GNU Go as referee of a finished game, under Chinese rules.
class Referee {
public:
    bool Start(const std::string& gnugo)
    {
        return engine_.Start(gnugo, {"--quiet", "--chinese-rules", "--level", "1"});
    }
    std::string Ask(const std::string& command) { return engine_.Exchange(command).value_or("?no answer"); }

private:
    test_support::GtpTestEngine engine_;
};

// The words of a reply after its "= ".
std::vector<std::string> ReplyWords(const std::string& reply)
{
    std::istringstream in(reply.rfind("= ", 0) == 0 ? reply.substr(2) : std::string());
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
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

    // "对弈" with the setup dialog answered: Black a human, White GNU Go at `engine`, level 1, 9 x 9,
    // Chinese rules with their komi.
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
            setup_test::Choose(*dialog, CGameSetupDlg::kRuleId, 0);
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
    // A click on the point, as the board control reports it; true when the game took the move.
    bool ClickPoint(int point)
    {
        CRoomCore& core = Room().Core();
        const std::size_t before = MainLineMoves(core.controller.GetRecord().Nodes).size();
        wxCommandEvent click(EVT_BOARD_CLICK, WM_BOARD_CLICK);
        click.SetInt(point);
        Room().GetEventHandler()->ProcessEvent(click);
        return MainLineMoves(core.controller.GetRecord().Nodes).size() > before;
    }
    // Clicks a legal point for Black.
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
        for (int p : points)
            if (ClickPoint(p))
                return true;
        return false;
    }
    // Clicks Black's move as the adviser would play it; where it would pass, a point of Black's own
    // territory, which changes no area count. The adviser learns the game's moves first.
    bool ClickAdvisedPoint(Referee& adviser, std::mt19937& random)
    {
        const std::vector<CMove> moves = MainLineMoves(Room().Core().controller.GetRecord().Nodes);
        const CBoardSize size(9, 9);
        for (; adviserMoves < moves.size(); ++adviserMoves) {
            const CMove& move = moves[adviserMoves];
            const std::string play =
                std::string("play ") + (move.colour == 1 ? "b " : "w ") + GtpVertex(size, move.pos);
            if (adviser.Ask(play) != "= ")
                return false;
        }
        const auto clickAny = [&](const std::vector<std::string>& vertices) {
            for (const std::string& vertex : vertices) {
                int point = -1;
                if (ParseGtpMove(vertex, size, point) == 1 && point >= 0 && ClickPoint(point))
                    return true;
            }
            return false;
        };
        if (clickAny(ReplyWords(adviser.Ask("reg_genmove b"))) ||
            clickAny(ReplyWords(adviser.Ask("final_status_list black_territory"))))
            return true;
        return ClickLegalPoint(random);
    }
    // Black clicks until the game is over and its box has come: legal points, or the adviser's.
    void PlayToTheEnd(unsigned seed, Referee* adviser = nullptr)
    {
        CRoomCore& core = Room().Core();
        std::mt19937 random(seed);
        adviserMoves = 0;
        const int boxes = GameOverBoxes();
        for (int turn = 0; turn < 400 && core.controller.IsPlaying(); ++turn) {
            Settle();
            if (core.controller.GetMover() != &core.blackHuman || core.GetSideToMove() != 1)
                continue;
            if (adviser)
                ASSERT_TRUE(ClickAdvisedPoint(*adviser, random)) << "no legal point for Black";
            else
                ASSERT_TRUE(ClickLegalPoint(random)) << "no legal point for Black";
        }
        for (int i = 0; i < 50 && GameOverBoxes() == boxes; ++i)
            Settle();
        Settle(30);
    }
    // Ctrl+Enter pressed on the board, as the user does.
    void PressCtrlEnter()
    {
        Room().Board().SetFocus();
        Settle();
        sim.Char(WXK_RETURN, wxMOD_CONTROL);
        Settle();
    }
    int GameOverBoxes() const
    {
        int n = 0;
        for (const auto& [text, caption] : messages.shown)
            n += text.rfind(HelperStrings().Get(61282), 0) == 0;
        return n;
    }
    std::string gnugo;
    wxUIActionSimulator sim;
    std::size_t adviserMoves = 0;
};

TEST_F(RoomPlayHelperTest, HumanAgainstGnuGoToTheEnd)
{
    StartGame(gnugo);
    CRoomCore& core = Room().Core();
    ASSERT_EQ(core.roomMode, RoomModePlaying);
    ASSERT_NO_FATAL_FAILURE(PlayToTheEnd(17));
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
    EXPECT_EQ(GnuGoChildren().size(), 0u);
}

TEST_F(RoomPlayHelperTest, ClosingTheRoomInMidGameLeavesNoEngine)
{
    StartGame(gnugo);
    std::mt19937 random(5);
    Settle();
    ASSERT_TRUE(ClickLegalPoint(random));
    Settle();
    EXPECT_EQ(GnuGoChildren().size(), 1u);
    Frame().CloseRoom(Frame().Rooms()[0], false);
    Settle();
    EXPECT_EQ(GnuGoChildren().size(), 0u);
}

TEST_F(RoomPlayHelperTest, AMissingEngineGivesOneBoxAtOnceAndTheRoomStaysUsable)
{
    StartGame("/nonexistent/gnugo");
    CRoomCore& core = Room().Core();
    // Nobody clicks: the box does not wait for Black's first move.
    for (int i = 0; i < 50 && GameOverBoxes() == 0; ++i)
        Settle();
    Settle(20);
    ASSERT_EQ(GameOverBoxes(), 1);
    EXPECT_NE(messages.shown.back().first.find(L"Unable to start"), std::wstring::npos);
    EXPECT_EQ(messages.shown.back().second, HelperStrings().Get(57344));
    EXPECT_FALSE(core.controller.IsPlaying());
    EXPECT_EQ(GnuGoChildren().size(), 0u);

    // The next game, with GNU Go where it is, is played in the same room.
    StartGame(gnugo);
    std::mt19937 random(3);
    Settle();
    ASSERT_TRUE(ClickLegalPoint(random));
    for (int i = 0; i < 100 && MainLineMoves(core.record.Nodes).size() < 2; ++i)
        Settle();
    EXPECT_EQ(MainLineMoves(core.record.Nodes).size(), 2u);
    EXPECT_EQ(GameOverBoxes(), 1);
    core.StopGame();
}

TEST_F(RoomPlayHelperTest, AFinishedGameIsCountedAsGnuGoCountsItThenSavedOrDiscardedAtCtrlEnter)
{
    Frame().SetSize(wxSize(1100, 850));
    Flush();
    StartGame(gnugo);
    CRoomCore& core = Room().Core();
    // Black's clicks come from a second GNU Go, which then referees: a close game, counted by both.
    const RuleSettings rules = core.controller.GetSetup().rules;
    ASSERT_EQ(rules.ruleType, 1);
    Referee referee;
    ASSERT_TRUE(referee.Start(gnugo));
    const CBoardSize size(9, 9);
    ASSERT_EQ(referee.Ask("boardsize 9"), "= ");
    // The area count's komi is in stones; GNU Go's in points.
    ASSERT_EQ(referee.Ask("komi " + std::to_string(rules.komi * 2)), "= ");
    ASSERT_NO_FATAL_FAILURE(PlayToTheEnd(29, &referee));
    ASSERT_FALSE(core.controller.IsPlaying());
    const std::vector<CMove> played = MainLineMoves(core.controller.GetRecord().Nodes);
    ASSERT_TRUE(SameMoves(MainLineMoves(core.record.Nodes), played));
    for (std::size_t i = adviserMoves; i < played.size(); ++i)
        ASSERT_EQ(
            referee.Ask(std::string("play ") + (played[i].colour == 1 ? "b " : "w ") + GtpVertex(size, played[i].pos)),
            "= ");

    // GNU Go's dead stones, marked with the dead-stone tool, and its score of the final position.
    std::map<std::string, int> points;
    for (int pos = 0; pos < 81; ++pos)
        points[GtpVertex(size, pos)] = pos;
    Command(kDeadStonesCommand);
    CBoardCtrlState& board = Room().Board().state;
    const std::vector<std::string> dead = ReplyWords(referee.Ask("final_status_list dead"));
    for (const std::string& vertex : dead) {
        ASSERT_EQ(points.count(vertex), 1u) << vertex;
        if (board.HasMark(points[vertex], kDeadStoneMark))
            continue; // its group is marked already
        wxCommandEvent click(EVT_BOARD_CLICK, WM_BOARD_CLICK);
        click.SetInt(points[vertex]);
        Room().GetEventHandler()->ProcessEvent(click);
    }
    for (const std::string& vertex : dead)
        EXPECT_TRUE(board.HasMark(points[vertex], kDeadStoneMark)) << vertex;
    const std::string score = referee.Ask("final_score");
    const std::vector<std::string> scoreWords = ReplyWords(score);
    ASSERT_EQ(scoreWords.size(), 1u) << score;
    const std::string& result = scoreWords.front();
    ASSERT_TRUE(result.size() > 2 && (result[0] == 'B' || result[0] == 'W') && result[1] == '+') << score;
    const std::size_t boxes = port.boxes.size();
    Command(ID_COUNT_SCORE);
    ASSERT_EQ(port.boxes.size(), boxes + 1);
    EXPECT_EQ(core.controller.winner, result[0] == 'B' ? 1 : 2) << score << "\n" << port.boxes.back().text;
    // The margin in stones is half GNU Go's in points.
    char margin[32];
    std::snprintf(margin, sizeof margin, "%.2f", std::stod(result.substr(2)) / 2);
    EXPECT_NE(port.boxes.back().text.find(platform::BytesToWide(margin, 65001)), std::wstring::npos)
        << score << "\n"
        << port.boxes.back().text;
    lib_search_test::SaveScreenshot(Frame(), "room_play_counted.png");

    // Ctrl+Enter asks; Cancel keeps the game.
    port.boxAnswers = {{IDCANCEL, false}};
    PressCtrlEnter();
    ASSERT_EQ(port.boxes.size(), boxes + 2);
    EXPECT_EQ(port.boxes.back().type & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));
    EXPECT_TRUE(SameMoves(MainLineMoves(core.record.Nodes), played));
    EXPECT_TRUE(core.IsModified());

    // Save writes game.sgg, then the new game replaces the finished one.
    const std::string file = (root / "game.sgg").string();
    {
        scripted_test::ScriptedDialogs dialogs;
        dialogs.Expect<wxFileDialog>([&](wxFileDialog& dlg) {
            dlg.SetPath(wxString::FromUTF8(file));
            for (int i = 0; i < 200 && dlg.GetPath() != wxString::FromUTF8(file); ++i) {
                wxYield();
                wxMilliSleep(10);
            }
            dlg.EndModal(wxID_OK);
        });
        port.boxAnswers = {{IDYES, false}};
        PressCtrlEnter();
    }
    EXPECT_EQ(port.boxes.size(), boxes + 3);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(core.record.Nodes.Count(), 1);
    EXPECT_FALSE(core.IsModified());

    // Reopened, it holds the game move for move.
    {
        scripted_test::ScriptedDialogs dialogs;
        dialogs.Expect<CFileDlgExt>([&](CFileDlgExt& dlg) {
            dlg.SetPath(wxString::FromUTF8(file));
            for (int i = 0; i < 200 && dlg.GetPath().empty(); ++i) {
                wxYield();
                wxMilliSleep(10);
            }
            dlg.EndModal(wxID_OK);
        });
        Command(ID_FILE_OPEN_RECORD);
    }
    Settle();
    EXPECT_EQ(core.path, file);
    EXPECT_TRUE(SameMoves(MainLineMoves(core.record.Nodes), played));
    EXPECT_FALSE(core.IsModified());

    // Another game to its end; Discard drops it and leaves the file as it was.
    const std::string saved = ui_test::ReadBytes(file);
    StartGame(gnugo);
    ASSERT_NO_FATAL_FAILURE(PlayToTheEnd(31));
    ASSERT_FALSE(core.controller.IsPlaying());
    ASSERT_TRUE(core.IsModified());
    const std::size_t before = port.boxes.size();
    port.boxAnswers = {{IDNO, false}};
    PressCtrlEnter();
    EXPECT_EQ(port.boxes.size(), before + 1);
    EXPECT_EQ(core.record.Nodes.Count(), 1);
    EXPECT_FALSE(core.IsModified());
    EXPECT_EQ(ui_test::ReadBytes(file), saved);
    core.StopGame();
}

TEST_F(RoomPlayHelperTest, TheRulesDialogSetsTheGameAndSavesTheDefaultRules)
{
    CRoomCore& core = Room().Core();
    scripted_test::ScriptedDialogs dialogs;
    // Japanese rules, 6.5, saved as the default.
    dialogs.Expect<CRulesDlg>([](CRulesDlg& dlg) {
        setup_test::Choose(dlg, CRulesDlg::kRuleId, 1);
        setup_test::Type(dlg, CRulesDlg::kKomiId, "6.5");
        ui_test::Click(dlg, CRulesDlg::kSaveAsDefaultId);
        ui_test::Click(dlg, wxID_OK);
    });
    Command(ID_EDIT_RULES);
    EXPECT_EQ(core.controller.GetSetup().rules.ruleType, 2);
    EXPECT_EQ(core.controller.GetSetup().rules.komi, 6.5);
    EXPECT_EQ(theRuleSettings.ruleType, 2);
    const std::string written = ui_test::ReadBytes(Custom("rule.ini"));
    EXPECT_NE(written.find("RULETYPE=2\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("KOMI=6.5\r\n"), std::string::npos) << written;

    // It opens on the game's rules; Cancel changes nothing.
    dialogs.Expect<CRulesDlg>([](CRulesDlg& dlg) {
        EXPECT_EQ(dynamic_cast<wxChoice*>(dlg.FindWindow(CRulesDlg::kRuleId))->GetSelection(), 1);
        EXPECT_EQ(setup_test::TextOf(dlg, CRulesDlg::kKomiId), "6.5");
        setup_test::Type(dlg, CRulesDlg::kKomiId, "0.5");
        ui_test::Click(dlg, wxID_CANCEL);
    });
    Command(ID_EDIT_RULES);
    EXPECT_EQ(core.controller.GetSetup().rules.komi, 6.5);

    // Chinese rules without the box: the game takes them, the default stays.
    dialogs.Expect<CRulesDlg>([](CRulesDlg& dlg) {
        setup_test::Choose(dlg, CRulesDlg::kRuleId, 0);
        setup_test::Type(dlg, CRulesDlg::kKomiId, "3.75");
        ui_test::Click(dlg, wxID_OK);
    });
    Command(ID_EDIT_RULES);
    EXPECT_EQ(core.controller.GetSetup().rules.ruleType, 1);
    EXPECT_EQ(core.controller.GetSetup().rules.komi, 3.75);
    EXPECT_EQ(theRuleSettings.ruleType, 2);
    EXPECT_EQ(ui_test::ReadBytes(Custom("rule.ini")), written);
}

} // namespace
