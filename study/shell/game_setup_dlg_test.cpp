/*
 * Drives CGameSetupDlg and CRulesDlg modally through the shared DialogTest fixture. Each test runs
 * its steps inside RunModal, acts on controls by id with Type, Choose and Click, and checks the
 * dialog's public fields once it has closed. The fixture's messages and port record the message
 * boxes the dialogs raise, so a test can count how many refusals an OK produced. Expected labels
 * come from the helper string table rather than literal text.
 */
#include "study/shell/game_setup_dlg.h"

#include <gtest/gtest.h>

#include "study/shell/logic/setup_rules.h"
#include "study/shell/setup_dialogs_test_support.h"

namespace {

using namespace setup_test;
using ui_test::Click;
using ui_test::RunModal;

using GameSetupDlgTest = DialogTest;

// Looks up a string-table entry by id as a wxString, so a control's text is compared with whatever
// the loaded table holds.
wxString Label(std::uint32_t id)
{
    return wxString(HelperStrings().Get(id));
}

// The komi field follows the rule choice. Index 0 shows 3.75 with the stones label, and index 1
// shows 6.5 with the points label. After OK the dialog keeps the values of the last rule chosen,
// not the 7 typed before it.
TEST_F(GameSetupDlgTest, ChoosingARuleSetsItsKomiAndLabel)
{
    CGameSetupDlg dlg(nullptr);
    const int result = RunModal(dlg, [&] {
        EXPECT_EQ(TextOf(dlg, CGameSetupDlg::kKomiLabelId), Label(kIdsKomiStones));
        EXPECT_EQ(TextOf(dlg, CGameSetupDlg::kKomiId), "3.75");
        Choose(dlg, CGameSetupDlg::kRuleId, 1);
        EXPECT_EQ(TextOf(dlg, CGameSetupDlg::kKomiLabelId), Label(kIdsKomiPoints));
        EXPECT_EQ(TextOf(dlg, CGameSetupDlg::kKomiId), "6.5");
        // Going back replaces a komi typed meanwhile.
        Type(dlg, CGameSetupDlg::kKomiId, "7");
        Choose(dlg, CGameSetupDlg::kRuleId, 0);
        EXPECT_EQ(TextOf(dlg, CGameSetupDlg::kKomiLabelId), Label(kIdsKomiStones));
        EXPECT_EQ(TextOf(dlg, CGameSetupDlg::kKomiId), "3.75");
        Click(dlg, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dlg.ruleIndex, 0);
    EXPECT_EQ(dlg.komi, 3.75);
}

// Each case types a handicap and a board size, then presses OK. A refused OK leaves the dialog
// modal, so the loop cancels it to let RunModal return. Handicap 2 on size 10 gives one
// kIdsHandicapBoard message, while 2 on 9 and 0 on 10 pass. Sizes 4 and 20, handicaps 10 and -1,
// and the unreadable "x" each give one data-exchange box instead.
TEST_F(GameSetupDlgTest, OkChecksHandicapAndBoardSize)
{
    const struct {
        const char* handicap;
        const char* size;
        bool accepted;
        int handicapMessages; // string 1
        int rangeMessages;    // the data exchange's message
    } cases[] = {
        {"2", "10", false, 1, 0},  {"2", "9", true, 0, 0},    {"1", "19", true, 0, 0},
        {"0", "10", true, 0, 0},   {"0", "4", false, 0, 1},   {"0", "20", false, 0, 1},
        {"10", "19", false, 0, 1}, {"-1", "19", false, 0, 1}, {"x", "19", false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.handicap << " on " << c.size);
        // Both recorders are cleared so that each case's counts start at zero.
        messages.texts.clear();
        port.boxes.clear();
        CGameSetupDlg dlg(nullptr);
        bool stayedOpen = false;
        const int result = RunModal(dlg, [&] {
            Type(dlg, CGameSetupDlg::kHandicapId, c.handicap);
            Type(dlg, CGameSetupDlg::kBoardSizeId, c.size);
            Click(dlg, wxID_OK);
            // Reading IsModal right after OK tells a refusal apart from an accepted close.
            stayedOpen = dlg.IsModal();
            if (stayedOpen)
                Click(dlg, wxID_CANCEL);
        });
        EXPECT_EQ(result, c.accepted ? wxID_OK : wxID_CANCEL);
        EXPECT_EQ(stayedOpen, !c.accepted);
        EXPECT_EQ(messages.Count(kIdsHandicapBoard), c.handicapMessages);
        // The total of message texts must equal the handicap count, so no other message may appear
        // in any case.
        EXPECT_EQ(messages.texts.size(), static_cast<std::size_t>(c.handicapMessages));
        EXPECT_EQ(static_cast<int>(port.boxes.size()), c.rangeMessages);
        // Only accepted cases are parsed with stoi, and their strings are all numbers.
        if (c.accepted) {
            EXPECT_EQ(dlg.handicap, std::stoi(c.handicap));
            EXPECT_EQ(dlg.boardSize, std::stoi(c.size));
        }
    }
}

// Holds what one player panel shows: its type selection, name, path, level text and book tick. The
// defaulted == compares them as a whole.
struct PanelValues {
    int type;
    wxString name;
    wxString path;
    wxString level;
    bool book;
    bool operator==(const PanelValues&) const = default;
};

// Reads the panel's controls rather than its fields, so it sees the values before any UpdateData
// runs.
PanelValues Shown(CPlayerPanel& panel)
{
    auto* book = static_cast<wxCheckBox*>(panel.FindWindow(CPlayerPanel::kUseBookId));
    return {Selection(panel, CPlayerPanel::kTypeId), TextOf(panel, CPlayerPanel::kNameId),
            TextOf(panel, CPlayerPanel::kPathId), TextOf(panel, CPlayerPanel::kLevelId), book->GetValue()};
}

// Counts how many of the seven engine controls are visible. The expectation flags a panel that
// shows only some of them, and the result is true when any are shown.
bool EngineControlsShown(CPlayerPanel& panel)
{
    int shown = 0;
    const int ids[] = {CPlayerPanel::kEngineLabelId, CPlayerPanel::kPathId,  CPlayerPanel::kBrowseId,
                       CPlayerPanel::kLevelLabelId,  CPlayerPanel::kLevelId, CPlayerPanel::kLevelSpinId,
                       CPlayerPanel::kUseBookId};
    for (const int id : ids)
        shown += setup_test::Shown(panel, id);
    EXPECT_TRUE(shown == 0 || shown == static_cast<int>(std::size(ids))) << shown << " engine controls shown";
    return shown > 0;
}

// Black starts as type 1 and White as type 0, both with path gnugo, level 1 and the book ticked. A
// swap exchanges all five shown values, and the engine controls follow the type. A second swap
// puts each side back. The fields after OK match the restored screen.
TEST_F(GameSetupDlgTest, PanelsStartAsTheTemplateSaysAndSwapAllFiveValues)
{
    CGameSetupDlg dlg(nullptr);
    const int result = RunModal(dlg, [&] {
        CPlayerPanel& black = *dlg.black;
        CPlayerPanel& white = *dlg.white;
        EXPECT_EQ(Shown(black), (PanelValues{1, Label(kIdsBlackPlayerName), "gnugo", "1", true}));
        EXPECT_EQ(Shown(white), (PanelValues{0, Label(kIdsWhitePlayerName), "gnugo", "1", true}));
        EXPECT_TRUE(EngineControlsShown(black));
        // A human White keeps its hidden engine values.
        EXPECT_FALSE(EngineControlsShown(white));

        Type(black, CPlayerPanel::kNameId, "B");
        Type(black, CPlayerPanel::kPathId, "/opt/gnugo");
        Type(black, CPlayerPanel::kLevelId, "5");
        // Clicking the box that starts ticked clears it, which is why Black ends with useBook 0.
        Click(black, CPlayerPanel::kUseBookId);
        Type(white, CPlayerPanel::kNameId, "W");
        Type(white, CPlayerPanel::kPathId, "/usr/games/gnugo");
        Type(white, CPlayerPanel::kLevelId, "3");
        const PanelValues blackBefore = Shown(black);
        const PanelValues whiteBefore = Shown(white);

        // After this swap Black is type 0 and shows White's typed values, with its engine controls
        // hidden.
        Click(dlg, CGameSetupDlg::kSwapId);
        EXPECT_EQ(Shown(black), whiteBefore);
        EXPECT_EQ(Shown(white), blackBefore);
        EXPECT_FALSE(EngineControlsShown(black));
        EXPECT_TRUE(EngineControlsShown(white));

        Click(dlg, CGameSetupDlg::kSwapId);
        EXPECT_EQ(Shown(black), blackBefore);
        EXPECT_EQ(Shown(white), whiteBefore);
        EXPECT_TRUE(EngineControlsShown(black));
        EXPECT_FALSE(EngineControlsShown(white));

        // Turning the human into an engine shows what it kept.
        Choose(white, CPlayerPanel::kTypeId, 1);
        EXPECT_TRUE(EngineControlsShown(white));
        Choose(white, CPlayerPanel::kTypeId, 0);
        Click(dlg, wxID_OK);
    });
    ASSERT_EQ(result, wxID_OK);
    EXPECT_EQ(dlg.black->typeIndex, 1);
    EXPECT_EQ(dlg.black->name, L"B");
    EXPECT_EQ(dlg.black->path, L"/opt/gnugo");
    EXPECT_EQ(dlg.black->level, 5);
    EXPECT_EQ(dlg.black->useBook, 0);
    EXPECT_EQ(dlg.white->typeIndex, 0);
    EXPECT_EQ(dlg.white->name, L"W");
    EXPECT_EQ(dlg.white->path, L"/usr/games/gnugo");
    EXPECT_EQ(dlg.white->level, 3);
    EXPECT_EQ(dlg.white->useBook, 1);
}

// White is a human, so its level 99 does not block OK. Black's engine level 0 raises one
// data-exchange box and keeps the dialog open until 10 is typed. White's stored level stays 1, not
// the typed 99.
TEST_F(GameSetupDlgTest, AHumanPlayersUnreadableLevelIsNoReasonToRefuse)
{
    CGameSetupDlg dlg(nullptr);
    const int result = RunModal(dlg, [&] {
        Type(*dlg.white, CPlayerPanel::kLevelId, "99");
        Type(*dlg.black, CPlayerPanel::kLevelId, "0");
        Click(dlg, wxID_OK);
        // The engine's level is checked: Black stays to be mended.
        EXPECT_TRUE(dlg.IsModal());
        EXPECT_EQ(port.boxes.size(), 1u);
        Type(*dlg.black, CPlayerPanel::kLevelId, "10");
        Click(dlg, wxID_OK);
    });
    ASSERT_EQ(result, wxID_OK);
    EXPECT_EQ(dlg.black->level, 10);
    EXPECT_EQ(dlg.white->level, 1);
}

// Each menu command sets the board-size text to the size its case pairs it with. The popupMenu
// hook records the offered ids and checks where the menu appears. It then returns the scripted
// answer. Answering wxID_NONE leaves the last size, 15, which OK stores.
TEST_F(GameSetupDlgTest, BoardSizeMenuSetsTheChosenSize)
{
    const struct {
        int command;
        const char* shown;
    } cases[] = {{32874, "19"}, {32875, "5"}, {32876, "9"}, {32877, "11"}, {32878, "13"}, {32879, "15"}};
    CGameSetupDlg dlg(nullptr);
    std::vector<int> offered;
    int answer = wxID_NONE;
    dlg.popupMenu = [&](wxMenu& menu, const wxPoint& at) {
        offered.clear();
        for (const wxMenuItem* item : menu.GetMenuItems())
            offered.push_back(item->GetId());
        const wxRect button = dlg.FindWindow(CGameSetupDlg::kBoardSizeMenuId)->GetRect();
        // The menu opens at the button's left edge, two pixels below its bottom.
        EXPECT_EQ(at, wxPoint(button.GetLeft(), button.GetBottom() + 2));
        return answer;
    };
    RunModal(dlg, [&] {
        for (const auto& c : cases) {
            answer = c.command;
            Click(dlg, CGameSetupDlg::kBoardSizeMenuId);
            EXPECT_EQ(TextOf(dlg, CGameSetupDlg::kBoardSizeId), c.shown) << c.command;
        }
        EXPECT_EQ(offered, (std::vector<int>{32874, 32875, 32876, 32877, 32878, 32879}));
        // No choice changes nothing.
        answer = wxID_NONE;
        Click(dlg, CGameSetupDlg::kBoardSizeMenuId);
        EXPECT_EQ(TextOf(dlg, CGameSetupDlg::kBoardSizeId), "15");
        Click(dlg, wxID_OK);
    });
    EXPECT_EQ(dlg.boardSize, 15);
}

using RulesDlgTest = DialogTest;

// Each dialog starts with rule 1 and komi 7.5. With no rule chosen, OK keeps that komi. Choosing
// rule 0 or 2 replaces it with 3.75 or 6.5. Ticking the save box, done only in the second case,
// yields saveAsDefault 1.
TEST_F(RulesDlgTest, ShowsTheRoomsKomiUntilTheUserChoosesARule)
{
    const struct {
        int chooseRule; // -1: none
        bool tickSave;
        int rule;
        double komi;
        int save;
    } cases[] = {{-1, false, 1, 7.5, 0}, {0, true, 0, 3.75, 1}, {2, false, 2, 6.5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chooseRule);
        CRulesDlg dlg(nullptr);
        dlg.ruleIndex = 1;
        dlg.komi = 7.5;
        const int result = RunModal(dlg, [&] {
            EXPECT_EQ(Selection(dlg, CRulesDlg::kRuleId), 1);
            EXPECT_EQ(TextOf(dlg, CRulesDlg::kKomiId), "7.5");
            EXPECT_EQ(TextOf(dlg, CRulesDlg::kKomiLabelId), Label(kIdsKomiPoints));
            if (c.chooseRule >= 0)
                Choose(dlg, CRulesDlg::kRuleId, c.chooseRule);
            if (c.tickSave)
                Click(dlg, CRulesDlg::kSaveAsDefaultId);
            Click(dlg, wxID_OK);
        });
        ASSERT_EQ(result, wxID_OK);
        EXPECT_EQ(dlg.ruleIndex, c.rule);
        EXPECT_EQ(dlg.komi, c.komi);
        EXPECT_EQ(dlg.saveAsDefault, c.save);
    }
}

// The rule choice holds exactly three entries, in the string-table order Chinese, Japanese,
// Korean.
TEST_F(RulesDlgTest, OffersTheThreeRulesOfTheStringTable)
{
    CRulesDlg dlg(nullptr);
    RunModal(dlg, [&] {
        auto* rules = static_cast<wxChoice*>(dlg.FindWindow(CRulesDlg::kRuleId));
        ASSERT_EQ(rules->GetCount(), 3u);
        EXPECT_EQ(rules->GetString(0), Label(kIdsChineseRule));
        EXPECT_EQ(rules->GetString(1), Label(kIdsJapaneseRule));
        EXPECT_EQ(rules->GetString(2), Label(kIdsKoreanRule));
        Click(dlg, wxID_CANCEL);
    });
}

} // namespace
