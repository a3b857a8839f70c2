/*
 * Tests the one-line input dialog through WxToolsPort::AskText and ValdrinUiPort::InputText,
 * numbers-only typing with simulated keys, and the label tool of the running program. Each
 * WhenShown handler is registered before the call that shows the dialog, and acts on the dialog
 * while it is up.
 */
#include "viewer/tools/dlg_simple_input.h"

#include <gtest/gtest.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "viewer/model/sgf_writer.h"
#include "viewer/tools/tools_test_support.h"
#include "viewer/tools/wx_tools_port.h"
#include "viewer/ui/shell_test_support.h"

namespace {

using tools_test::Field;
using tools_test::Type;

struct SimpleInputTest : tools_test::ToolsTest {
    WxToolsPort tools;
    ValdrinUiPort dialogs;

    // Types as the keyboard does into the focused entry.
    static void Keys(CDlgSimpleInput& dialog, const char* text)
    {
        dialog.FindWindow(CDlgSimpleInput::kAnswerId)->SetFocus();
        // The yield lets the focus change be handled before the simulated keys arrive; the later
        // yields let each key event be delivered.
        wxYield();
        wxUIActionSimulator keyboard;
        keyboard.Text(text);
        for (int i = 0; i < 10; ++i)
            wxYield();
    }
};

TEST_F(SimpleInputTest, OkGivesTheTypedTextAndCancelNothing)
{
    tools_test::WhenShown<CDlgSimpleInput>([](CDlgSimpleInput& dialog) {
        EXPECT_EQ(dialog.FindWindow(CDlgSimpleInput::kPromptId)->GetLabel(), "Name?");
        EXPECT_EQ(Field(dialog, CDlgSimpleInput::kAnswerId), L"");
        Type(dialog, CDlgSimpleInput::kAnswerId, L"Shusaku");
        ui_test::Click(dialog, wxID_OK);
    });
    // OK returns the typed text.
    EXPECT_EQ(tools.AskText(L"Name?"), L"Shusaku");

    tools_test::WhenShown<CDlgSimpleInput>([](CDlgSimpleInput& dialog) {
        Type(dialog, CDlgSimpleInput::kAnswerId, L"typed");
        ui_test::Click(dialog, wxID_CANCEL);
    });
    // Cancel gives no value, even though text was typed.
    EXPECT_EQ(tools.AskText(L"Name?"), std::nullopt);

    // The UI port's one-line input is the same dialog, starting from the caller's text.
    tools_test::WhenShown<CDlgSimpleInput>([](CDlgSimpleInput& dialog) {
        EXPECT_EQ(dialog.GetTitle(), "Valdrin");
        // InputText starts the entry from the caller's text, here 19.
        EXPECT_EQ(Field(dialog, CDlgSimpleInput::kAnswerId), L"19");
        Type(dialog, CDlgSimpleInput::kAnswerId, L"17 x 15");
        ui_test::Click(dialog, wxID_OK);
    });
    EXPECT_EQ(dialogs.InputText(L"Board size?", L"19"), L"17 x 15");
}

TEST_F(SimpleInputTest, NumbersOnlyTakesDigitsAloneAlignedRight)
{
    for (bool numbersOnly : {false, true}) {
        SCOPED_TRACE(numbersOnly);
        CDlgSimpleInput dialog(frame);
        dialog.numbersOnly = numbersOnly;
        ASSERT_EQ(ui_test::RunModal(dialog,
                                    [&] {
                                        // Real keystrokes, so the filter runs on the text events
                                        // of typing; the same letters and digits go in for both
                                        // flag values.
                                        Keys(dialog, "a1b2");
                                        ui_test::Click(dialog, wxID_OK);
                                    }),
                  wxID_OK);
        EXPECT_EQ(dialog.answer, numbersOnly ? L"12" : L"a1b2");
        const long style = dialog.FindWindow(CDlgSimpleInput::kAnswerId)->GetWindowStyleFlag();
        EXPECT_EQ((style & wxTE_RIGHT) != 0, numbersOnly);
    }
}

struct RunningProgramTest : ui_test::AppTest {
    WxToolsPort wxTools;
    // Puts the fixture's own tools port back, so the wx port set during a test does not outlive
    // that test.
    ~RunningProgramTest() override { SetToolsPort(&tools); }
};

TEST_F(RunningProgramTest, TheLabelToolAsksWithTheInputDialogAndPutsTheLabelOnTheBoard)
{
    ASSERT_TRUE(Start({}));
    SetToolsPort(&wxTools);
    // With autoLabel off, a click with the label tool asks for the label's text.
    Options::Global().autoLabel = false;
    theEditor->SetTool(TOOL_LABEL);

    tools_test::WhenShown<CDlgSimpleInput>([](CDlgSimpleInput& dialog) {
        EXPECT_EQ(dialog.FindWindow(CDlgSimpleInput::kPromptId)->GetLabel().ToStdWstring(),
                  Options::Global().messageTexts.Text(60151));
        Type(dialog, CDlgSimpleInput::kAnswerId, L"Q");
        ui_test::Click(dialog, wxID_OK);
    });
    theEditor->OnBoardClick(2, 3);
    std::string sgf;
    WriteSgf(*theEditor->root, sgf);
    // SGF letters count from a, so the click at (2, 3) is written as cd.
    EXPECT_NE(sgf.find("LB[cd:Q]"), std::string::npos) << sgf;

    tools_test::WhenShown<CDlgSimpleInput>([](CDlgSimpleInput& dialog) { ui_test::Click(dialog, wxID_CANCEL); });
    theEditor->OnBoardClick(4, 4);
    std::string after;
    WriteSgf(*theEditor->root, after);
    // Cancelling leaves the written record byte for byte as it was.
    EXPECT_EQ(after, sgf) << "cancelled: no label";
}

} // namespace
