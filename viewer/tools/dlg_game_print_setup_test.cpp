/*
 * Tests the print setup dialog through WxToolsPort::SetupPrint, working on a copy of the global
 * print group. The cases cover radio selection and count-field enabling for each page type,
 * refusal of out-of-range counts with one message box and an unchanged group, OK writing all ten
 * values while Cancel writes none, and the Default button's templates. WhenShown sets the steps to
 * run on the dialog before SetupPrint opens it.
 */
#include "viewer/tools/dlg_game_print_setup.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>

#include "viewer/tools/tools_test_support.h"
#include "viewer/tools/wx_tools_port.h"

namespace {

using Dlg = CDlgGamePrintSetup;
using tools_test::Field;
using tools_test::Type;

struct PrintSetupTest : tools_test::ToolsTest {
    WxToolsPort tools;
    // A copy, so the tests never change the global options.
    PrintOptions print = Options::Global().printOptions;

    // Radio buttons and check boxes both have GetValue but are unrelated classes, so the
    // dynamic_cast picks the right one.
    static bool Checked(Dlg& dialog, int id)
    {
        wxWindow* control = dialog.FindWindow(id);
        if (auto* radio = dynamic_cast<wxRadioButton*>(control))
            return radio->GetValue();
        return static_cast<wxCheckBox*>(control)->GetValue();
    }
};

// Compares the ten values the dialog edits.
bool SameGroup(const PrintOptions& a, const PrintOptions& b)
{
    return a.pageType == b.pageType && a.fixedMoveCount == b.fixedMoveCount && a.figurePerPage == b.figurePerPage &&
           a.showMoveNumber == b.showMoveNumber && a.showMarkers == b.showMarkers && a.showCoord == b.showCoord &&
           a.title == b.title && a.subTitle == b.subTitle && a.header == b.header && a.footer == b.footer;
}

TEST_F(PrintSetupTest, ThePageTypeSelectsItsRadioAndOnlyPagingByMovesTakesACount)
{
    const int radios[] = {Dlg::kCurrentBoardId, Dlg::kByMoveCountId, Dlg::kByMoveNumbersId};
    for (int type = 0; type < 3; ++type) {
        SCOPED_TRACE(type);
        print.pageType = type;
        tools_test::WhenShown<Dlg>([&](Dlg& dialog) {
            for (int radio : radios)
                EXPECT_EQ(Checked(dialog, radio), radio == radios[type]) << radio;
            // Only type 1 (by move count) starts with the count enabled; the clicks then switch it
            // on and off.
            EXPECT_EQ(dialog.FindWindow(Dlg::kMoveCountId)->IsEnabled(), type == 1);
            ui_test::Click(dialog, Dlg::kByMoveCountId);
            EXPECT_TRUE(dialog.FindWindow(Dlg::kMoveCountId)->IsEnabled());
            ui_test::Click(dialog, Dlg::kByMoveNumbersId);
            EXPECT_FALSE(dialog.FindWindow(Dlg::kMoveCountId)->IsEnabled());
            ui_test::Click(dialog, wxID_CANCEL);
        });
        EXPECT_FALSE(tools.SetupPrint(print));
    }
}

TEST_F(PrintSetupTest, CountsOutOfRangeAreRefusedAndTheGroupStaysAsItWas)
{
    // Each counted field is tried just outside and at its edges: 0 and 7 against 1 to 6, and 0 and
    // 100000 against 1 to 100000.
    const struct {
        int field;
        const wchar_t* typed;
        const wchar_t* message; // empty: accepted
    } cases[] = {
        {Dlg::kFiguresPerPageId, L"7", L"Please enter an integer between 1 and 6."},
        {Dlg::kFiguresPerPageId, L"0", L"Please enter an integer between 1 and 6."},
        {Dlg::kFiguresPerPageId, L"6", L""},
        {Dlg::kMoveCountId, L"0", L"Please enter an integer between 1 and 100000."},
        {Dlg::kMoveCountId, L"100000", L""},
    };
    const PrintOptions before = print;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Cleared so each case counts only its own message boxes.
        port.boxes.clear();
        PrintOptions edited = before;
        // An empty expected message marks a case that is accepted.
        const bool refused = *c.message != 0;
        tools_test::WhenShown<Dlg>([&](Dlg& dialog) {
            // The title is typed first, so any write made before the refusal would show up in the
            // group.
            Type(dialog, Dlg::kTitleId, L"typed before the refused field is read");
            Type(dialog, c.field, c.typed);
            ui_test::Click(dialog, wxID_OK);
            // A refused OK leaves the dialog modal, so Cancel is clicked to close it.
            EXPECT_EQ(dialog.IsModal(), refused);
            if (dialog.IsModal())
                ui_test::Click(dialog, wxID_CANCEL);
        });
        EXPECT_EQ(tools.SetupPrint(edited), !refused);
        if (refused) {
            ASSERT_EQ(port.boxes.size(), 1u);
            EXPECT_EQ(port.boxes[0].text, c.message);
            // The title typed before the refusal must not reach the group either.
            EXPECT_TRUE(SameGroup(edited, before)) << "nothing written before every field is right";
        } else {
            EXPECT_TRUE(port.boxes.empty());
        }
    }
}

TEST_F(PrintSetupTest, OkWritesTheGroupAndCancelLeavesIt)
{
    print.title = L"old title";
    const PrintOptions before = print;
    tools_test::WhenShown<Dlg>([](Dlg& dialog) {
        Type(dialog, Dlg::kTitleId, L"changed");
        ui_test::Click(dialog, wxID_CANCEL);
    });
    EXPECT_FALSE(tools.SetupPrint(print));
    EXPECT_TRUE(SameGroup(print, before));

    tools_test::WhenShown<Dlg>([](Dlg& dialog) {
        EXPECT_EQ(Field(dialog, Dlg::kTitleId), L"old title");
        // Selecting by-move-count makes the count field editable before it is typed into.
        ui_test::Click(dialog, Dlg::kByMoveCountId);
        Type(dialog, Dlg::kMoveCountId, L"50");
        Type(dialog, Dlg::kFiguresPerPageId, L"2");
        // Each click flips its box, so each flag must come back as the opposite of its stored
        // value.
        for (int check : {Dlg::kShowMarkersId, Dlg::kShowMoveNumberId, Dlg::kShowCoordId})
            ui_test::Click(dialog, check);
        Type(dialog, Dlg::kTitleId, L"T");
        Type(dialog, Dlg::kSubTitleId, L"S");
        Type(dialog, Dlg::kHeaderId, L"H");
        Type(dialog, Dlg::kFooterId, L"F");
        ui_test::Click(dialog, wxID_OK);
    });
    ASSERT_TRUE(tools.SetupPrint(print));
    EXPECT_EQ(print.pageType, 1);
    EXPECT_EQ(print.fixedMoveCount, 50);
    EXPECT_EQ(print.figurePerPage, 2);
    EXPECT_EQ(print.showMarkers, !before.showMarkers);
    EXPECT_EQ(print.showMoveNumber, !before.showMoveNumber);
    EXPECT_EQ(print.showCoord, !before.showCoord);
    EXPECT_EQ(print.title, L"T");
    EXPECT_EQ(print.subTitle, L"S");
    EXPECT_EQ(print.header, L"H");
    EXPECT_EQ(print.footer, L"F");
}

TEST_F(PrintSetupTest, DefaultTitleFillsTheTemplatesAndEmptiesTheFooter)
{
    print.title = print.subTitle = print.header = print.footer = L"mine";
    tools_test::WhenShown<Dlg>([](Dlg& dialog) {
        ui_test::Click(dialog, Dlg::kDefaultTitleId);
        const MessageTexts& texts = Options::Global().messageTexts;
        EXPECT_EQ(Field(dialog, Dlg::kTitleId), texts.Text(60171));
        EXPECT_EQ(Field(dialog, Dlg::kSubTitleId), texts.Text(60223));
        EXPECT_EQ(Field(dialog, Dlg::kHeaderId), texts.Text(60224));
        EXPECT_EQ(Field(dialog, Dlg::kFooterId), L"");
        ui_test::Click(dialog, wxID_OK);
    });
    ASSERT_TRUE(tools.SetupPrint(print));
    // OK stores the filled templates and keeps the emptied footer.
    EXPECT_EQ(print.title, L"%GN% %PW% %WR%(W) vs %PB% %BR%(B)");
    EXPECT_EQ(print.subTitle, L"%DT% %PC% %RE%");
    EXPECT_EQ(print.footer, L"");
}

} // namespace
