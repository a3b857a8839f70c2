// The administrator's command ids reach the room window's handlers (no menu carries them unless
// the program starts with "--admin").
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "platform/file_system.h"
#include "study/data/app/study_objects.h"
#include "study/data/base/test_folder.h"
#include "study/room/room_knowledge.h"
#include "study/room/room_test_fakes.h"
#include "study/room/ui/room_wnd.h"

namespace {

// Tests of the room window's knowledge commands, run in a frame with the fake host and dialogs and
// the program folder pointed at a temporary bin folder. The four global stores are closed before
// the room is made and again after the frame is destroyed, so each test starts and ends with them
// shut. Events are sent straight to the room's event handler, and Settle pumps pending events ten
// times with 5 ms sleeps between rounds. The tests check that every knowledge command id has an
// update handler and that an added scene is written to GFPKnow.dat and reopens as a one-node
// record. They also check which commands are disabled while a trial runs.
void Settle()
{
    for (int i = 0; i < 10; ++i) {
        wxYield();
        wxMilliSleep(5);
    }
}

void CloseStores()
{
    theGfp2Store.Close();
    theGfpKnowStore.Close();
    theGppStore.Close();
    theGppKnowStore.Close();
}

struct RoomWindowKnowledge : testing::Test {
    RoomWindowKnowledge()
    {
        std::filesystem::create_directories(folder / "bin");
        // Set before the stores are closed and the room is made, so anything opened afterwards
        // resolves against the temporary folder.
        platform::OverrideProgramFolder(folder / "bin/");
        CloseStores();
        frame->SetSizer(new wxBoxSizer(wxHORIZONTAL));
        room = new CRoomWnd(frame, host, dialogs);
        frame->GetSizer()->Add(room, 1, wxEXPAND);
        frame->Show();
        frame->Layout();
        Settle();
    }
    ~RoomWindowKnowledge() override
    {
        frame->Destroy();
        Settle();
        CloseStores();
        platform::OverrideProgramFolder(std::string());
    }
    bool Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(room);
        return room->GetEventHandler()->ProcessEvent(event);
    }
    bool Enabled(int id)
    {
        wxUpdateUIEvent event(id);
        room->GetEventHandler()->ProcessEvent(event);
        // An id counts as enabled when no handler set its enabled state, or when one set it to
        // true.
        return !event.GetSetEnabled() || event.GetEnabled();
    }

    TestFolder folder;
    room_test::FakeHost host;
    room_test::FakeDialogs dialogs;
    // Created during member initialisation, before the constructor body gives the frame its sizer.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "room", wxDefaultPosition, wxSize(500, 500));
    CRoomWnd* room = nullptr;
};

TEST_F(RoomWindowKnowledge, EveryAdministratorCommandIsTheRoomsOwn)
{
    // A handler must process each id's update event; SCOPED_TRACE names the id on failure.
    for (int id : KnowledgeCommandIds()) {
        SCOPED_TRACE(id);
        wxUpdateUIEvent update(id);
        EXPECT_TRUE(room->GetEventHandler()->ProcessEvent(update));
    }
    // The library command does nothing; every dialog of the fakes is cancelled.
    const CGameInfo before = room->Core().record.Info;
    EXPECT_TRUE(Command(ID_LIBRARY_ADMIN));
    EXPECT_TRUE(Command(ID_EDIT_GAME_DESCRIPTION));
    // Both commands must leave the game info unchanged and the record unmodified.
    EXPECT_TRUE(room->Core().record.Info == before);
    EXPECT_FALSE(room->Core().IsModified());
}

TEST_F(RoomWindowKnowledge, AnAddedSceneOpensAsTheKnowledgeBase)
{
    CRoomCore& core = room->Core();
    // Plays at point 3 + 3 * 19 = 60, column 3 and row 3 on a 19-wide board.
    ASSERT_TRUE(core.PlayAt(3 + 3 * 19));
    ASSERT_TRUE(Command(ID_ADD_SCENE_TO_KNOWLEDGE));
    EXPECT_EQ(host.caption, L"添加知识成功!");
    // Adding the scene creates the knowledge file in the temporary bin folder.
    EXPECT_TRUE(std::filesystem::exists(folder / "bin/GFPKnow.dat"));

    core.SetModified(false);
    ASSERT_TRUE(Command(ID_OPEN_KNOWLEDGE_BASE));
    // The knowledge base opens as a single fresh-board node that carries the played stone as an
    // added black stone. That node is current and shows on the board as 1.
    ASSERT_EQ(core.record.Nodes.Count(), 1);
    const CGameNode& scene = *core.record.Nodes.At(0);
    EXPECT_EQ(scene.FreshBoard, 1);
    EXPECT_EQ(scene.AddBlack, std::vector<int>{3 + 3 * 19});
    EXPECT_EQ(core.currentNode, scene.Id);
    EXPECT_EQ(room->Board().state.position.GetPoint(3 + 3 * 19), 1);

    // While a trial runs, the commands that rebuild the record wait.
    EXPECT_TRUE(Enabled(ID_CONVERT_TO_SCENES));
    // Starting a trial disables the record-rebuilding commands, while adding a scene stays
    // enabled.
    ASSERT_TRUE(core.StartTry());
    EXPECT_FALSE(Enabled(ID_CONVERT_TO_SCENES));
    EXPECT_FALSE(Enabled(ID_DELETE_CURRENT_SCENE));
    EXPECT_TRUE(Enabled(ID_ADD_SCENE_TO_KNOWLEDGE));
}

} // namespace
