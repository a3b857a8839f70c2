// The room's knowledge base in the running Helper, on a copy of the staged tree: the command ids
// sent to the frame, which routes them to the active room.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "study/room/room_knowledge.h"
#include "study/room/ui/room_wnd.h"
#include "study/shell/helper_test_support.h"
#include "study/shell/lib_search_test_support.h"

namespace {

namespace fs = std::filesystem;

struct HelperKnowledge : helper_test::HelperAppTest {
    CRoomWnd* ActiveRoom() const
    {
        CChildFrame* child = Frame().GetActiveChild();
        return child ? dynamic_cast<CRoomWnd*>(child->Room()->Window()) : nullptr;
    }
    std::uintmax_t Size(const char* name) const { return fs::file_size(program / name); }
};

TEST_F(HelperKnowledge, AStagedPositionAddedShowsItsCommentAndOpensAsTheKnowledgeBase)
{
    ASSERT_TRUE(Start());
    Flush();
    CRoomWnd* room = ActiveRoom();
    ASSERT_NE(room, nullptr);
    CRoomCore& core = room->Core();
    CChildFrame& child = *Frame().GetActiveChild();

    // A staged game at move 30, with the explanation the administrator wrote for it.
    const fs::path game = fs::path("GoFile") / "0" / "00000001.sgg";
    fs::create_directories((root / game).parent_path());
    fs::copy_file(helper_test::StagedBin() / ".." / game, root / game);
    core.ClearGame();
    ASSERT_EQ(theGameLibrary.ReadGame(1, core.record), 1);
    core.RefreshTree();
    std::vector<CGameNode*> line;
    core.record.Nodes.GetMainLine(line);
    CGameNode* thirtieth = nullptr;
    int moves = 0;
    for (CGameNode* node : line)
        if (node->Move.IsValid() && ++moves == 30) {
            thirtieth = node;
            break;
        }
    ASSERT_NE(thirtieth, nullptr);
    thirtieth->Comments.push_back({"admin", "Knowledge: the corner is settled."});
    const CBoard position = thirtieth->Position;
    core.GotoNode(thirtieth->Id);
    const std::wstring statistics = child.AnalysisText();

    Flush(); // the title the step posted
    const std::uintmax_t gfp2 = Size("GFP2.dat");
    const std::uintmax_t know = Size("GFPKnow.dat");
    Command(ID_ADD_SCENE_TO_KNOWLEDGE);
    Flush();
    EXPECT_EQ(child.GetCaption(), HelperStrings().Get(kIdsKnowledgeAdded));
    EXPECT_GT(Size("GFP2.dat"), gfp2);
    EXPECT_GT(Size("GFPKnow.dat"), know);

    // Shown again with the knowledge base on: the comment instead of the statistics.
    if (!(core.infoFlags & InfoGlobalKnowledge))
        Command(32871);
    core.GotoNode(thirtieth->Id);
    EXPECT_EQ(child.AnalysisText(), L"Knowledge: the corner is settled.");
    EXPECT_NE(child.AnalysisText(), statistics);

    core.SetModified(false);
    line.clear();
    Command(ID_OPEN_KNOWLEDGE_BASE);
    Flush();
    ASSERT_EQ(core.record.Nodes.Count(), 1);
    EXPECT_TRUE(room->Board().state.position.Equals(position));
    EXPECT_EQ(child.AnalysisText(), L"Knowledge: the corner is settled.");
    lib_search_test::SaveScreenshot(Frame(), "kb46_scene.png");

    // The next start opens the grown stores and finds the entry.
    Stop();
    ASSERT_TRUE(Start());
    Flush();
    ASSERT_TRUE(theGfp2Store.IsOpen());
    ASSERT_TRUE(theGfpKnowStore.IsOpen());
    room = ActiveRoom();
    ASSERT_NE(room, nullptr);
    Command(ID_OPEN_KNOWLEDGE_BASE);
    Flush();
    ASSERT_EQ(room->Core().record.Nodes.Count(), 1);
    EXPECT_TRUE(room->Board().state.position.Equals(position));
}

} // namespace
