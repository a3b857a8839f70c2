/*
 * Drives the score command through a fixture that is its own score host and prompt. It owns a
 * frame, a board control and a play controller, records each message box with the marks and items
 * the board held at that moment, and counts title updates. A fixed 19 x 19 position gives known
 * regions. The tests check territory marks, result text and winner under rule types 1 to 3, an
 * unsupported rule type and a tied territory count, and then how Windows line breaks are shown.
 */
#include "study/room/ui/score_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <wx/frame.h>

#include "platform/utf_convert.h"
#include "study/data/app/helper_strings.h"

namespace {

// A player whose every call does nothing; the fixture gives one to each colour.
class IdlePlayer : public CGamePlayer {
public:
    void NewGame(const RuleSettings&) override {}
    void Stop() override {}
    void PlayMove(const CMove&) override {}
    void SetPosition(const CBoard&, int) override {}
    void RequestMove() override {}
};

// Answers the box at once, keeping what the board showed while it was open.
struct ShownBox {
    std::wstring text;
    std::vector<int> blackMarks, whiteMarks;
    BoardItems items;
};

struct ScoreWindow : testing::Test, IScoreHost, IRoomPrompts {
    // The board control is the frame's child, so destroying the frame in the destructor also
    // removes the board.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "score", wxPoint(0, 0), wxSize(400, 400));
    CBoardCtrl* board = new CBoardCtrl(frame, 100);
    CPlayController controller;
    IdlePlayer black, white;
    std::vector<ShownBox> boxes;
    int titles = 0;
    // What CurrentCaptures returns: false makes the count ignore blackLost and whiteLost.
    bool hasNode = true;
    int blackLost = 0, whiteLost = 0;

    ScoreWindow() { frame->Show(); }
    ~ScoreWindow() override
    {
        controller.StopPlayers();
        frame->Destroy();
    }

    void Setup(int ruleType, double komi)
    {
        GameSetup setup;
        setup.rules.ruleType = ruleType;
        setup.rules.komi = komi;
        // Each call starts a new game on the same controller, as the second test does after the
        // rule type 4 case.
        ASSERT_EQ(controller.Start(setup, &black, &white), 1);
    }

    // Black owns the 6 x 10 corner at the top left, White the 5 x 11 corner at the bottom right;
    // a black pair sits in White's corner; every stone is put on the control.
    void Position()
    {
        CBoard position(19, 19);
        const auto wall = [&](int x0, int y0, int x1, int y1, int colour) {
            for (int x = x0; x <= x1; ++x)
                for (int y = y0; y <= y1; ++y)
                    position.SetPoint(position.XYToPos(x, y), colour);
        };
        // Black's wall is column 6 for rows 0-10 plus row 10 for columns 0-6, which is 11 + 7 - 1
        // = 17 stones around a 60-point region, so 77 by area.
        wall(6, 0, 6, 10, 1);
        wall(0, 10, 6, 10, 1);
        // White's wall is column 13 for rows 7-18 plus row 7 for columns 13-18, which is 12 + 6 -
        // 1 = 17 stones around a 55-point region.
        wall(13, 7, 13, 18, 2);
        wall(13, 7, 18, 7, 2);
        // The pair at (15,12) and (16,12) lies inside White's region, so its points are among
        // White's 55 once it is marked dead.
        wall(15, 12, 16, 12, 1);
        board->state.SetBoard(position);
    }

    void Items()
    {
        // One item of each kind (two marks, a label, free text and a frame), so the test can see
        // that all of them vanish while the box is open and come back afterwards.
        board->state.AddNodeItems({BoardMark{0, 3}}, {BoardLabel{40, 0xFF0000, "A"}}, {});
        board->state.AddFreeText(50, 0x00FF00, 1, "12");
        board->state.AddMark(200, 2);
        BoardFrame frameItem{};
        board->state.AddFrame(frameItem);
    }

    CBoardCtrl& ScoreBoard() override { return *board; }
    CPlayController& ScoreController() override { return controller; }
    bool CurrentCaptures(int& b, int& w) override
    {
        b = blackLost;
        w = whiteLost;
        return hasNode;
    }
    void PostTitleChanged() override { ++titles; }
    IRoomPrompts& ScorePrompts() override { return *this; }
    const platform::StringTable& ScoreStrings() override { return HelperStrings(); }

    // The snapshot has to be taken here, because the score code clears the territory marks as soon
    // as ShowMessage returns.
    void ShowMessage(const std::wstring& text) override
    {
        ShownBox box{text, {}, {}, board->state.SaveItems()};
        board->state.GetMarkPoints(kBlackTerritoryMark, box.blackMarks);
        board->state.GetMarkPoints(kWhiteTerritoryMark, box.whiteMarks);
        boxes.push_back(std::move(box));
    }
    std::wstring PromptOpenFile(const FilePrompt&) override { return {}; }

    // The expected points for colour 1 or 2 are its enclosed region, plus its wall stones unless
    // regionsOnly is set. Black gets 60 points, or 77 with the wall.
    std::vector<int> Points(int value, bool regionsOnly) const
    {
        std::vector<int> points;
        const CBoard& position = board->state.position;
        for (int x = 0; x < 19; ++x) {
            for (int y = 0; y < 19; ++y) {
                const bool black = x <= 5 && y <= 9, white = x >= 14 && y >= 8;
                const bool wallBlack = (x == 6 && y <= 10) || (y == 10 && x <= 6);
                const bool wallWhite = (x == 13 && y >= 7) || (y == 7 && x >= 13);
                if ((value == 1 && (black || (!regionsOnly && wallBlack))) ||
                    (value == 2 && (white || (!regionsOnly && wallWhite))))
                    points.push_back(position.XYToPos(x, y));
            }
        }
        std::sort(points.begin(), points.end());
        return points;
    }
};

std::vector<int> Sorted(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

TEST_F(ScoreWindow, ShowsEachSidesPointsWhileTheBoxIsOpenAndPutsTheItemsBack)
{
    // Each pass resets the recorded boxes and the title count; Setup restarts the controller and
    // Position replaces the board.
    for (int ruleType : {1, 2, 3}) {
        SCOPED_TRACE(ruleType);
        boxes.clear();
        titles = 0;
        Setup(ruleType, 0.5);
        Position();
        board->state.ClearItems();
        Items();
        board->state.ToggleDeadGroup(board->state.position.XYToPos(15, 12));
        blackLost = 4;
        whiteLost = 3;
        const BoardItems before = board->state.SaveItems();

        CountScoreByRule(*this);
        ASSERT_EQ(boxes.size(), 1u);
        const bool area = ruleType == 1;
        // Territory rules (2 and 3) expect only the enclosed regions, while area rule 1 also
        // expects the walls.
        EXPECT_EQ(Sorted(boxes[0].blackMarks), Points(1, !area));
        EXPECT_EQ(Sorted(boxes[0].whiteMarks), Points(2, !area));
        // Only the territory marks while the box is open.
        EXPECT_TRUE(boxes[0].items.labels.empty() && boxes[0].items.freeTexts.empty() && boxes[0].items.frames.empty());
        EXPECT_EQ(boxes[0].items.marks.size(), boxes[0].blackMarks.size() + boxes[0].whiteMarks.size());
        // Once the box has closed, the board holds exactly what it held before counting, including
        // the dead-stone mark.
        EXPECT_TRUE(board->state.SaveItems() == before);
        EXPECT_EQ(titles, 1);
        // The controller's result text must equal the message's last line.
        EXPECT_EQ(platform::utf::Utf8ToWide(controller.resultText),
                  boxes[0].text.substr(boxes[0].text.rfind(L'\n') + 1));
        // Black wins under every rule type: 63 to 61.5 by territory.
        EXPECT_EQ(controller.winner, 1);
        if (!area) {
            // Two dead black stones to White's 4 captures; Black's 3 captures.
            EXPECT_NE(boxes[0].text.find(L"60(空)+3(白子)=63"), std::wstring::npos)
                << platform::utf::WideToUtf8(boxes[0].text);
            EXPECT_NE(boxes[0].text.find(L"55(空)+6(黑子)+0.5(贴目)=61.5"), std::wstring::npos)
                << platform::utf::WideToUtf8(boxes[0].text);
        } else {
            EXPECT_NE(boxes[0].text.find(L"黑: 77-0.50(贴子)=76.50"), std::wstring::npos)
                << platform::utf::WideToUtf8(boxes[0].text);
        }
    }
}

TEST_F(ScoreWindow, CountsNothingUnderAnotherRuleTypeAndKeepsTheWinnerOnATie)
{
    // Rule type 4 has no counting method, so only string 9 is shown, and the winner, the result
    // text and the title stay as they were.
    Setup(4, 6.5);
    Position();
    controller.winner = 2;
    controller.resultText = "earlier";
    CountScoreByRule(*this);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, HelperStrings().Get(9));
    EXPECT_EQ(titles, 0);
    EXPECT_EQ(controller.winner, 2);
    EXPECT_EQ(controller.resultText, "earlier");

    // A tie: Black 60 + 0, White 55 + 2 dead + 3; no node, so no captures.
    boxes.clear();
    Setup(2, 3);
    Position();
    board->state.ToggleDeadGroup(board->state.position.XYToPos(15, 12));
    hasNode = false;
    blackLost = whiteLost = 9;
    // Black's 60 + 0 meets White's 55 + 2 + 3, and the count writes no winner, so the 2 set here
    // survives.
    controller.winner = 2;
    CountScoreTerritory(*this);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(controller.winner, 2);
    EXPECT_EQ(controller.resultText, "平局  ");
    EXPECT_NE(boxes[0].text.find(L"55(空)+2(黑子)+3.0(贴目)=60.0"), std::wstring::npos);
}

TEST(RoomPrompts, ShowsWindowsLineBreaksAsOne)
{
    EXPECT_EQ(PlainLineBreaks(L"a:\r\nb\r\n\r\nc\n"), L"a:\nb\n\nc\n");
    // Only the \r\n pair becomes \n; the lone \r before it stays.
    EXPECT_EQ(PlainLineBreaks(L"\r\r\n"), L"\r\n");
}
