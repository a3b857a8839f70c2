/*
 * Tests the game-information dialog through WxToolsPort::EditGameInfo with twenty sample values.
 * WhenShown sets the code to run on the dialog once it appears, and the EditGameInfo call after it
 * opens the dialog and returns whether OK closed it. The checks cover labels taken from message
 * texts 60110 and up, shown values with the game comment's CR dropped, typed changes coming back
 * with CR LF, Cancel changing nothing, and read-only mode.
 */
#include "viewer/tools/dlg_game_info_edit.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include "viewer/tools/tools_test_support.h"
#include "viewer/tools/wx_tools_port.h"

namespace {

using tools_test::Field;
using tools_test::Type;

// These indices repeat the dialog's enum positions for the fields the tests touch.
constexpr int GN = 0;
constexpr int GC = 1;
constexpr int KM = 12;
constexpr int AN = 19;

struct GameInfoTest : tools_test::ToolsTest {
    WxToolsPort tools;
    std::vector<std::wstring> values;
    GameInfoTest()
    {
        for (int i = 0; i < 20; ++i)
            values.push_back(L"value " + std::to_wstring(i));
        // The game comment carries CR LF to test the line-end round trip, and komi is empty to
        // test an empty value.
        values[GC] = L"first line\r\nsecond line";
        values[KM] = L"";
    }
};

TEST_F(GameInfoTest, LabelsAndValuesFollowTheTable)
{
    tools_test::WhenShown<CDlgGameInfoEdit>([this](CDlgGameInfoEdit& dialog) {
        for (std::size_t i = 0; i < 20; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(dialog.FindWindow(CDlgGameInfoEdit::kLabelIds[i])->GetLabel().ToStdWstring(),
                      Options::Global().messageTexts.Text(60110 + static_cast<int>(i)));
            // Only the multi-line game comment is shown without its CR.
            const std::wstring shown = i == GC ? L"first line\nsecond line" : values[i];
            EXPECT_EQ(Field(dialog, CDlgGameInfoEdit::kEditIds[i]), shown);
            EXPECT_TRUE(tools_test::Edit(dialog, CDlgGameInfoEdit::kEditIds[i])->IsEditable());
        }
        // These are kEditIds[GC], kEditIds[18] and kEditIds[AN], the three multi-line fields.
        for (int multiLine : {1114, 1118, 1116})
            EXPECT_TRUE(tools_test::Edit(dialog, multiLine)->IsMultiLine()) << multiLine;
        // 1081 is the Game Name edit, kEditIds[GN].
        EXPECT_FALSE(tools_test::Edit(dialog, 1081)->IsMultiLine());
        EXPECT_EQ(wxWindow::FindFocus(), dialog.FindWindow(1081)) << "the focus starts in Game Name";
        ui_test::Click(dialog, wxID_CANCEL);
    });
    EXPECT_FALSE(tools.EditGameInfo(values, false));
}

TEST_F(GameInfoTest, OkGivesBackTheTwentyTextsAndCancelNothing)
{
    const std::vector<std::wstring> before = values;
    tools_test::WhenShown<CDlgGameInfoEdit>([](CDlgGameInfoEdit& dialog) {
        Type(dialog, CDlgGameInfoEdit::kEditIds[GN], L"Meijin");
        Type(dialog, CDlgGameInfoEdit::kEditIds[KM], L"6.5");
        // A line break typed into the annotation must come back as CR LF.
        Type(dialog, CDlgGameInfoEdit::kEditIds[AN], L"one\ntwo");
        ui_test::Click(dialog, wxID_OK);
    });
    ASSERT_TRUE(tools.EditGameInfo(values, false));
    std::vector<std::wstring> expected = before;
    expected[GN] = L"Meijin";
    expected[KM] = L"6.5";
    expected[AN] = L"one\r\ntwo"; // typed lines keep the record's line ends
    EXPECT_EQ(values, expected) << "untouched fields, the game comment's CR LF too, come back as they were";

    // After a Cancel, `values` still holds the result of the earlier OK.
    tools_test::WhenShown<CDlgGameInfoEdit>([](CDlgGameInfoEdit& dialog) {
        Type(dialog, CDlgGameInfoEdit::kEditIds[GN], L"changed");
        ui_test::Click(dialog, wxID_CANCEL);
    });
    EXPECT_FALSE(tools.EditGameInfo(values, false));
    EXPECT_EQ(values, expected);
}

TEST_F(GameInfoTest, ReadOnlyMakesEveryEditReadOnlyAndOkGivesTheValuesBackUnchanged)
{
    const std::vector<std::wstring> before = values;
    tools_test::WhenShown<CDlgGameInfoEdit>([](CDlgGameInfoEdit& dialog) {
        for (int id : CDlgGameInfoEdit::kEditIds)
            EXPECT_FALSE(tools_test::Edit(dialog, id)->IsEditable()) << id;
        ui_test::Click(dialog, wxID_OK);
    });
    // Passing true makes every edit read-only.
    ASSERT_TRUE(tools.EditGameInfo(values, true));
    EXPECT_EQ(values, before);
}

} // namespace
