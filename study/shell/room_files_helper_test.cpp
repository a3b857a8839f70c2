// The room's library and file commands in the running Helper, on a copy of the staged tree: the
// library search answered as a user would, the list stepped through, a damaged file refused.
#include <gtest/gtest.h>

#include <fstream>

#include "study/room/ui/room_file_commands.h"
#include "study/room/ui/room_wnd.h"
#include "study/shell/helper_test_support.h"
#include "study/shell/lib_search_test_support.h"

using namespace lib_search_test;

namespace {

struct RoomFilesHelperTest : helper_test::HelperAppTest {
    // The game files lie beside the program folder, as staged.
    RoomFilesHelperTest()
    {
        std::filesystem::copy(helper_test::StagedBin() / ".." / "GoFile", root / "GoFile",
                              std::filesystem::copy_options::recursive);
    }
    CRoomWnd& Room() const { return *dynamic_cast<CRoomWnd*>(Frame().GetActiveRoom()->Window()); }

    // Ctrl+D with `script` answering the search inside the dialog.
    void OpenFromLibrary(const std::function<void(CLibSearchDlg&)>& script)
    {
        wxTheApp->CallAfter([script] {
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<CLibSearchDlg*>(window); dialog && dialog->IsModal()) {
                    script(*dialog);
                    if (dialog->IsModal())
                        dialog->EndModal(wxID_CANCEL);
                    return;
                }
            ADD_FAILURE() << "the library search did not open";
        });
        Command(ID_OPEN_FROM_LIBRARY);
        Flush();
    }
};

} // namespace

TEST_F(RoomFilesHelperTest, LibraryGameOpensAndTheListSteps)
{
    PutLanguage(kUiEnglish);
    ASSERT_TRUE(Start());
    OpenFromLibrary([](CLibSearchDlg& dialog) {
        PickKind(dialog, 2);
        ChoosePlayer(dialog, "Cho Chikun");
        ShowTab(dialog, 0);
        ASSERT_GT(ShownIds(dialog).size(), 2u);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog.GetEventHandler()->ProcessEvent(ok);
    });
    CRoomCore& core = Room().Core();
    ASSERT_EQ(core.roomMode, RoomModeLibraryList);
    ASSERT_GT(core.gameList.GetSize(), 2);
    const int first = core.currentGameId;
    EXPECT_EQ(first, core.gameList.GetAt(0)->ID);
    EXPECT_EQ(core.currentNode, 0);
    EXPECT_GT(core.record.Nodes.Count(), 10);
    const std::string players = core.record.Info.Black + core.record.Info.White;
    EXPECT_NE(players.find("Cho Chikun"), std::string::npos);
    EXPECT_NE(Frame().GetTitle().utf8_string().find("Cho Chikun"), std::string::npos);
    int treeItems = 0;
    const IRoomTreeSink& tree = *core.GetTreeSink();
    for (RoomTreeItem item = tree.GetFirstChild(kNoTreeItem); item != kNoTreeItem; item = tree.GetNextSibling(item))
        ++treeItems;
    EXPECT_EQ(treeItems, core.record.Nodes.Count()); // one item a node: the game has no variations
    SaveScreenshot(Frame(), "room_library_game.png");

    // F6, then F5.
    EXPECT_TRUE(Update(ID_NEXT_GAME).enabled);
    Command(ID_NEXT_GAME);
    EXPECT_EQ(core.gameListIndex, 1);
    EXPECT_EQ(core.currentGameId, core.gameList.GetAt(1)->ID);
    Command(ID_PREVIOUS_GAME);
    EXPECT_EQ(core.gameListIndex, 0);
    EXPECT_EQ(core.currentGameId, first);

    // A damaged file is refused by name, and the library game stays shown.
    const std::string damaged = (root / "damaged.sgg").string();
    std::ofstream(damaged, std::ios::binary) << "sggfile";
    messages.shown.clear();
    PostRoomOpenFile(&Room(), damaged, -1);
    Flush();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].first.find(L"damaged.sgg"), std::wstring::npos);
    EXPECT_EQ(core.currentGameId, first);
    EXPECT_EQ(core.roomMode, RoomModeLibraryList);

    // Saving as "x.txt" says so and writes nothing.
    messages.shown.clear();
    EXPECT_FALSE(core.SaveRecordAs((root / "x.txt").string()));
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(root / "x.txt"));
}
