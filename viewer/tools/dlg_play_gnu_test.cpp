/*
 * Tests the GNU Go dialog against a fixture that resets the global options to a known game before
 * each case: White, board 19, level 10, handicap 0. The cases cover the handicap rule and the
 * range messages on OK, the opening values and spin limits, and the values handed back through
 * AskPlayGnu without touching the options. They also check that a browse saves the fields before
 * prompting. Message boxes and file prompts are recorded by the test port instead of being shown.
 */
#include "viewer/tools/dlg_play_gnu.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/spinbutt.h>

#include "viewer/tools/tools_test_support.h"
#include "viewer/tools/wx_tools_port.h"

namespace {

using tools_test::Field;
using tools_test::Type;

struct PlayGnuDialogTest : tools_test::ToolsTest {
    WxToolsPort tools;

    PlayGnuDialogTest()
    {
        // gnuIsBlack false makes the colour list open on item 1.
        Options& o = Options::Global();
        o.gnuExePath = L"/usr/games/gnugo";
        o.gnuIsBlack = false;
        o.gnuHandicap = 0;
        o.gnuBoardSize = 19;
        o.gnuLevel = 10;
    }
    // Types the fields, presses OK: whether the dialog closed, with the boxes shown meanwhile.
    bool TypeAndOk(std::initializer_list<std::pair<int, const wchar_t*>> fields)
    {
        // Cleared per call, so each check sees only the messages of that one dialog.
        port.boxes.clear();
        CDlgPlayGnu dialog(frame);
        bool closed = false;
        // A refused OK leaves the dialog modal, so Cancel is clicked to let RunModal return.
        ui_test::RunModal(dialog, [&] {
            for (const auto& [id, text] : fields)
                Type(dialog, id, text);
            ui_test::Click(dialog, wxID_OK);
            // Read before any Cancel below, so a refused OK reports false.
            closed = !dialog.IsModal();
            if (dialog.IsModal())
                ui_test::Click(dialog, wxID_CANCEL);
        });
        return closed;
    }
};

TEST_F(PlayGnuDialogTest, TheHandicapRuleAndTheRangesKeepTheDialogOpen)
{
    // Handicap 1: refused without a word.
    EXPECT_FALSE(TypeAndOk({{CDlgPlayGnu::kHandicapId, L"1"}}));
    // The silent refusal keeps the dialog open without any box.
    EXPECT_TRUE(port.boxes.empty());
    // A handicap needs an odd board of 9 to 19.
    EXPECT_FALSE(TypeAndOk({{CDlgPlayGnu::kHandicapId, L"9"}, {CDlgPlayGnu::kBoardSizeId, L"18"}}));
    // Handicap 9 on board 18 takes the odd-board path, giving one box with prompt id 60018.
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].promptId, 60018u);
    EXPECT_TRUE(TypeAndOk({{CDlgPlayGnu::kHandicapId, L"9"}, {CDlgPlayGnu::kBoardSizeId, L"19"}}));
    // Handicap 0 passes even on the even board 6.
    EXPECT_TRUE(TypeAndOk({{CDlgPlayGnu::kHandicapId, L"0"}, {CDlgPlayGnu::kBoardSizeId, L"6"}}));
    // Each TypeAndOk clears the boxes, so this covers only the last call.
    EXPECT_TRUE(port.boxes.empty());

    const struct {
        int id;
        const wchar_t* typed;
        const wchar_t* message;
    } ranges[] = {
        {CDlgPlayGnu::kBoardSizeId, L"4", L"Please enter an integer between 5 and 19."},
        {CDlgPlayGnu::kBoardSizeId, L"20", L"Please enter an integer between 5 and 19."},
        {CDlgPlayGnu::kLevelId, L"0", L"Please enter an integer between 1 and 10."},
        {CDlgPlayGnu::kLevelId, L"11", L"Please enter an integer between 1 and 10."},
        {CDlgPlayGnu::kHandicapId, L"10", L"Please enter an integer between 0 and 9."},
    };
    // Each out-of-range value keeps the dialog open with exactly one box naming the range, the
    // same limits as the spin buttons.
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.typed);
        EXPECT_FALSE(TypeAndOk({{r.id, r.typed}}));
        ASSERT_EQ(port.boxes.size(), 1u);
        EXPECT_EQ(port.boxes[0].text, r.message);
    }
}

TEST_F(PlayGnuDialogTest, OpensWithTheOptionsAndGivesTheChoiceBackOnOk)
{
    // The callback acts on the dialog that AskPlayGnu opens below.
    tools_test::WhenShown<CDlgPlayGnu>([](CDlgPlayGnu& dialog) {
        EXPECT_EQ(Field(dialog, CDlgPlayGnu::kPathId), L"/usr/games/gnugo");
        auto* colour = static_cast<wxChoice*>(dialog.FindWindow(CDlgPlayGnu::kColorId));
        ASSERT_EQ(colour->GetCount(), 2u);
        EXPECT_EQ(colour->GetString(0), "Black");
        EXPECT_EQ(colour->GetString(1), "White");
        EXPECT_EQ(colour->GetSelection(), 1); // the user is not Black
        EXPECT_EQ(Field(dialog, CDlgPlayGnu::kHandicapId), L"0");
        EXPECT_EQ(Field(dialog, CDlgPlayGnu::kBoardSizeId), L"19");
        EXPECT_EQ(Field(dialog, CDlgPlayGnu::kLevelId), L"10");
        const struct {
            int spin, min, max;
        } spins[] = {{CDlgPlayGnu::kHandicapSpinId, 0, 9},
                     {CDlgPlayGnu::kBoardSizeSpinId, 5, 19},
                     {CDlgPlayGnu::kLevelSpinId, 1, 10}};
        // Each spin must carry the range its field is checked against.
        for (const auto& s : spins) {
            auto* spin = static_cast<wxSpinButton*>(dialog.FindWindow(s.spin));
            ASSERT_NE(spin, nullptr);
            EXPECT_EQ(spin->GetMin(), s.min);
            EXPECT_EQ(spin->GetMax(), s.max);
        }
        // Item 0 comes back as userIsBlack true.
        colour->SetSelection(0);
        Type(dialog, CDlgPlayGnu::kPathId, L"/opt/gnugo");
        // Handicap 4 on the odd board 13 passes the rule, so OK closes.
        Type(dialog, CDlgPlayGnu::kHandicapId, L"4");
        Type(dialog, CDlgPlayGnu::kBoardSizeId, L"13");
        Type(dialog, CDlgPlayGnu::kLevelId, L"3");
        ui_test::Click(dialog, wxID_OK);
    });
    PlayGnuChoice choice;
    ASSERT_TRUE(tools.AskPlayGnu(choice));
    EXPECT_EQ(choice.exePath, L"/opt/gnugo");
    EXPECT_TRUE(choice.userIsBlack);
    EXPECT_EQ(choice.handicap, 4);
    EXPECT_EQ(choice.boardSize, 13);
    EXPECT_EQ(choice.level, 3);
    EXPECT_EQ(Options::Global().gnuLevel, 10); // the caller stores the choice

    // Stored options that break the handicap rule are pointed out as the dialog opens.
    Options::Global().gnuHandicap = 4;
    // Handicap 4 on board 18 takes the odd-board path while the fields load.
    Options::Global().gnuBoardSize = 18;
    // Cancel ends the dialog, yet the load has already shown message 60018 once.
    tools_test::WhenShown<CDlgPlayGnu>([](CDlgPlayGnu& dialog) { ui_test::Click(dialog, wxID_CANCEL); });
    EXPECT_FALSE(tools.AskPlayGnu(choice));
    EXPECT_EQ(port.CountId(60018), 1);
}

TEST_F(PlayGnuDialogTest, BrowseChecksTheFieldsFirstThenOffersEveryFile)
{
    CDlgPlayGnu dialog(frame);
    // Queues the answer the test port gives to the next open prompt.
    port.openAnswers.push_back({L"/usr/local/bin/gnugo"});
    ui_test::RunModal(dialog, [&] {
        // Handicap 10 is out of range, so this browse shows one box and no prompt.
        Type(dialog, CDlgPlayGnu::kHandicapId, L"10");
        ui_test::Click(dialog, CDlgPlayGnu::kBrowseId);
        EXPECT_EQ(port.boxes.size(), 1u);
        EXPECT_TRUE(port.openPrompts.empty());
        // Handicap 2 on board 19 passes, so this browse reaches the prompt.
        Type(dialog, CDlgPlayGnu::kHandicapId, L"2");
        ui_test::Click(dialog, CDlgPlayGnu::kBrowseId);
        ASSERT_EQ(port.openPrompts.size(), 1u);
        // The prompt starts from the saved path, still the one from the options.
        EXPECT_EQ(port.openPrompts[0].fileName, L"/usr/games/gnugo");
        EXPECT_EQ(port.openPrompts[0].filter, L"All Files (*.*)|*||");
        EXPECT_FALSE(port.openPrompts[0].multiple);
        // The queued answer lands in the path field.
        EXPECT_EQ(Field(dialog, CDlgPlayGnu::kPathId), L"/usr/local/bin/gnugo");
        ui_test::Click(dialog, wxID_CANCEL);
    });
}

} // namespace
