// The library search in the running Helper: started on a copy of the staged tree, the dialog is
// opened through the shell's dialog port, as a room opens it for "Open from the Game Library".
#include <gtest/gtest.h>

#include <functional>

#include "study/shell/helper_test_support.h"
#include "study/shell/lib_search_test_support.h"
#include "study/shell/room_dialog_port.h"

using namespace lib_search_test;

namespace {

struct LibSearchHelperTest : helper_test::HelperAppTest {
    // Opens the search through the port with the room's values; `script` runs inside the dialog.
    bool Search(LibrarySearchValues& values, const std::function<void(CLibSearchDlg&)>& script)
    {
        CRoomDialogPort port(&Frame());
        wxTheApp->CallAfter([script] {
            CLibSearchDlg* dialog = nullptr;
            for (wxWindow* window : wxTopLevelWindows) {
                if (auto* found = dynamic_cast<CLibSearchDlg*>(window); found && found->IsModal())
                    dialog = found;
            }
            if (!dialog) {
                ADD_FAILURE() << "the library search did not open";
                return;
            }
            script(*dialog);
            if (dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
        });
        return port.SearchLibrary(values);
    }
};

} // namespace

TEST_F(LibSearchHelperTest, PlayerSearchInEnglishThroughTheRoomsPort)
{
    PutLanguage(kUiEnglish);
    ASSERT_TRUE(Start());
    ASSERT_EQ(UiLanguage, kUiEnglish);

    LibrarySearchValues values; // a room outside list mode: no rows, no game
    const bool ok = Search(values, [](CLibSearchDlg& dialog) {
        EXPECT_EQ(dialog.QueryCount(), 1);
        PickKind(dialog, 2);
        ChoosePlayer(dialog, "Cho Chikun");
        SaveScreenshot(dialog, "player_page.png");
        ShowTab(dialog, 0);
        ASSERT_EQ(ShownIds(dialog).size(), 125u);
        Flush();
        EXPECT_EQ(dialog.ResultList().GetItemCount(), 125);

        ClickColumn(dialog.ResultList(), 3);
        const CGameRows& rows = dialog.ResultList().Rows();
        for (int i = 1; i < rows.RowCount(); ++i)
            EXPECT_LE(rows.Row(rows.RowAt(i - 1)).GameDate, rows.Row(rows.RowAt(i)).GameDate);
        EXPECT_EQ(dialog.ResultList().GetSortIndicator(), 3);
        SaveScreenshot(dialog, "result_list.png");

        EXPECT_EQ(ChineseTexts(dialog), L"");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog.GetEventHandler()->ProcessEvent(ok);
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(values.query.Kind, 2);
    EXPECT_EQ(values.query.TextAt(8, GameQuery::kTextField), "Cho Chikun");
    ASSERT_EQ(values.rows.GetSize(), 125);
    EXPECT_EQ(values.chosenId, values.rows.GetAt(0)->ID); // the first game by date
    for (int i = 1; i < values.rows.GetSize(); ++i)
        EXPECT_LE(values.rows.GetAt(i - 1)->GameDate, values.rows.GetAt(i)->GameDate);
}

TEST_F(LibSearchHelperTest, CancelLeavesTheRoomsValues)
{
    ASSERT_TRUE(Start());
    LibrarySearchValues values;
    values.query = GameQuery::ByEvent("1st Meijin 1962 league");
    values.chosenId = 4;
    const bool ok = Search(values, [](CLibSearchDlg& dialog) {
        EXPECT_EQ(ShownIds(dialog).size(), 10u);
        PickKind(dialog, 1);
        ShowTab(dialog, 0);
        EXPECT_TRUE(ShownIds(dialog).empty());
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(values.query.Kind, 3);
    EXPECT_EQ(values.chosenId, 4);
    EXPECT_EQ(values.rows.GetSize(), 0);
}
