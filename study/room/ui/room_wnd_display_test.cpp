/*
 * Tests of the room window's display handlers, driven by sending menu and update-UI events
 * straight to the room's event handler. They use a room subclass that records each pop-up's owner,
 * ids and point instead of showing it. The fixture points the program folder and the board module
 * at the staged build tree so that board pictures load. It also sets the global board settings,
 * and its destructor restores all three. The tests cover the move-number cycle and ticks, info
 * flags, orientation toggles, board-properties cancel and OK with a fake dialog, and where the two
 * pop-ups open.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include "desktop/app_test_support.h"
#include "platform/file_system.h"
#include "study/data/app/settings_files.h"
#include "study/data/app/study_objects.h"
#include "study/data/base/test_folder.h"
#include "study/room/room_test_fakes.h"
#include "study/room/ui/room_wnd.h"

namespace {

using ui_test::Settle;

// Goes up three folders from this source file's folder, then into build/stage, normalised. The
// result depends on __FILE__ naming the source's real location.
std::string Stage()
{
    return (std::filesystem::path(__FILE__).parent_path() / "../../../build/stage").lexically_normal().string();
}

// A room that records its pop-up menus instead of tracking them.
class RecordingRoom : public CRoomWnd {
public:
    using CRoomWnd::CRoomWnd;

    // One recorded pop-up: the owning window, the item ids in menu order, and the client point it
    // would open at.
    struct Popup {
        wxWindow* owner;
        std::vector<int> ids;
        wxPoint point;
    };
    std::vector<Popup> popups;

protected:
    // Replaces the real call, so no menu ever appears on screen and the test never waits for a
    // choice. Only the menu's contents and placement are kept.
    void TrackPopupMenu(wxWindow& owner, wxMenu& menu, const wxPoint& clientPoint) override
    {
        Popup popup{&owner, {}, clientPoint};
        for (const wxMenuItem* item : menu.GetMenuItems())
            popup.ids.push_back(item->GetId());
        popups.push_back(popup);
    }
};

// The program in the staged tree's bin/ folder, so the board finds its pictures; a room in a
// frame placed away from the screen's corner.
struct RoomDisplay : testing::Test {
    RoomDisplay()
    {
        platform::OverrideProgramFolder(Stage() + "/bin/");
        theBoardModule = Stage() + "/bin/board/";
        // A fixed starting value for the global, set before the room is made. The destructor
        // restores the value captured in board.
        theBoardSettings = BoardSettings{0, 1, 1, 1, 0};
        // Placed at (300, 200) so the frame's client coordinates differ from screen coordinates,
        // which the pop-up test relies on.
        frame = new wxFrame(nullptr, wxID_ANY, "room", wxPoint(300, 200), wxSize(500, 500));
        frame->SetSizer(new wxBoxSizer(wxHORIZONTAL));
        room = new RecordingRoom(frame, host, dialogs);
        frame->GetSizer()->Add(room, 1, wxEXPAND);
        frame->Show();
        frame->Layout();
        // Lets pending show and layout events run before a test starts.
        Settle();
    }
    ~RoomDisplay() override
    {
        // The frame is destroyed and the events pumped before the globals are restored, so the
        // room is gone when the old values come back.
        frame->Destroy();
        Settle();
        platform::OverrideProgramFolder(std::string());
        theBoardModule = module;
        theBoardSettings = board;
    }

    // Sends a menu event with the given id as a menu or toolbar would, with the room as the
    // event's object.
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(room);
        room->GetEventHandler()->ProcessEvent(event);
    }
    struct UpdateState {
        bool enabled;
        bool checked;
    };
    UpdateState Update(int id)
    {
        wxUpdateUIEvent event(id);
        event.SetEventObject(room);
        // Each queried id must have an update handler; the id is printed on failure.
        EXPECT_TRUE(room->GetEventHandler()->ProcessEvent(event)) << id;
        // An item counts as checked only if a handler called Check, and called it with true.
        return {event.GetEnabled(), event.GetSetChecked() && event.GetChecked()};
    }

    // Member initialisers run before the constructor body, so these two capture the globals'
    // values from before the fixture changes them.
    std::string module = theBoardModule;
    BoardSettings board = theBoardSettings;
    room_test::FakeHost host;
    room_test::FakeDialogs dialogs;
    wxFrame* frame = nullptr;
    RecordingRoom* room = nullptr;
};

TEST_F(RoomDisplay, CommandsChangeWhatIsShownAndTickTheirItems)
{
    CRoomCore& core = room->Core();
    // Five presses of 32781 from this mode visit 2, 3, 4, then wrap round to 0 and back to 1.
    core.moveNumbers = MoveNumbersLast;
    std::vector<int> modes;
    for (int i = 0; i < 5; ++i) {
        Command(32781);
        modes.push_back(core.moveNumbers);
    }
    EXPECT_EQ(modes, (std::vector<int>{2, 3, 4, 0, 1}));

    // Each info flag and move-number command ticks its item while its value holds.
    for (int id = 32870; id <= 32873; ++id) {
        const bool before = Update(id).checked;
        Command(id);
        EXPECT_NE(Update(id).checked, before) << id;
        EXPECT_EQ(Update(id).checked, (core.infoFlags & (1 << (id - 32870))) != 0) << id;
    }
    // After each of the five move-number commands, only its own item is ticked.
    for (int id = 33017; id <= 33021; ++id) {
        Command(id);
        EXPECT_EQ(core.moveNumbers, id - 33017);
        for (int other = 33017; other <= 33021; ++other)
            EXPECT_EQ(Update(other).checked, other == id) << id << " " << other;
    }

    // Orientation: 33006 only on a turned board; the record and its flag stay.
    const CBoard before = core.record.Nodes.Find(0)->Position;
    // 33006 stays disabled until the board is turned. A clockwise turn (33009) enables it.
    EXPECT_FALSE(Update(33006).enabled);
    Command(33009);
    EXPECT_TRUE(Update(33006).enabled);
    // Pointers to members let one loop flip, check and tick each of the three state fields.
    for (const auto& [id, flag] : {std::pair{33005, &CBoardCtrlState::flipX}, std::pair{32777, &CBoardCtrlState::flipY},
                                   std::pair{32775, &CBoardCtrlState::transpose}}) {
        const int was = room->Board().state.*flag;
        Command(id);
        EXPECT_NE(room->Board().state.*flag, was) << id;
        EXPECT_EQ(Update(id).checked, room->Board().state.*flag == 1) << id;
    }
    // A counterclockwise turn, then 33006, restore the view. Afterwards 33006 is disabled again,
    // and the record is neither changed nor marked modified.
    Command(32779);
    Command(33006);
    EXPECT_FALSE(Update(33006).enabled);
    EXPECT_EQ(room->Board().state.GetOrientation(), -1);
    EXPECT_TRUE(core.record.Nodes.Find(0)->Position.Equals(before));
    EXPECT_FALSE(core.IsModified());

    for (int id : {32793, 32880})
        EXPECT_FALSE(Update(id).enabled) << id;
    for (int id : {32912, 33002, 33012, 33009, 32779})
        EXPECT_TRUE(Update(id).enabled) << id;
    // The fake host counts how often the pattern dialog was asked for; 33012 must ask once.
    Command(33012);
    EXPECT_EQ(host.patternDialogs, 1);
}

TEST_F(RoomDisplay, CancelledBoardPropertiesRestoreTheBoardAndOkSavesTheDefaults)
{
    TestFolder data;
    CBoardCtrl& board = room->Board();
    // Fails early and names the staged folder when the board pictures are missing.
    ASSERT_TRUE(board.pictures.Tile().IsOk()) << "staged pictures under " << Stage();
    // The fake dialog checks that it got style 0 and brightness 128 (light 0 plus 128), previews
    // style 1 through the apply callback, then cancels.
    dialogs.onBoardProperties = [&](BoardPropsValues& values, const BoardPropsApply& apply) {
        EXPECT_EQ(values.style, 0);
        EXPECT_EQ(values.brightness, 128);
        values.style = 1;
        values.brightness = 100;
        apply(values);
        EXPECT_EQ(board.state.settings.BoardStyle, 1);
        // The previewed style loads a background picture that the starting style does not have.
        // Its absence after the cancel shows the old pictures were reloaded.
        EXPECT_TRUE(board.pictures.Background().IsOk()) << "the preview loads the image set";
        return false;
    };
    Command(32912);
    // After the cancel, the style and the light are back to 0.
    EXPECT_EQ(board.state.settings.BoardStyle, 0);
    EXPECT_EQ(board.state.settings.GraphBoardLight, 0);
    EXPECT_TRUE(board.pictures.Tile().IsOk());
    EXPECT_FALSE(board.pictures.Background().IsOk()) << "the old style's pictures are loaded again";

    // OK with the default box: the five keys reach the user's helper.ini as integers.
    std::filesystem::create_directories(data / "bin");
    std::filesystem::create_directories(data / "custom");
    // The program folder moves into the temporary data folder, and the test reads the written file
    // from data/custom.
    platform::OverrideProgramFolder(data / "bin/");
    dialogs.onBoardProperties = [](BoardPropsValues& values, const BoardPropsApply&) {
        values.style = 2;
        values.showScale = 0;
        values.boardFrame = 1;
        values.emphasizeBoard = 0;
        // 108 is stored as 108 - 128 = -20, both on the board and in the global defaults.
        values.brightness = 108;
        values.saveAsDefault = 1;
        return true;
    };
    Command(32912);
    EXPECT_EQ(board.state.settings.BoardStyle, 2);
    EXPECT_EQ(board.state.settings.GraphBoardLight, -20);
    EXPECT_EQ(theBoardSettings.GraphBoardLight, -20);
    const std::string ini = data.Get("custom/helper.ini");
    for (const char* line :
         {"BoardStyle=2", "ShowScale=0", "ShowGraphBoardFrame=1", "EmphasizeBoard=0", "GraphBoardLight=-20"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << "\n" << ini;
    // The keys must sit under the BOARD section header.
    EXPECT_NE(ini.find("[BOARD]"), std::string::npos) << ini;
}

TEST_F(RoomDisplay, ARightPressOnTheBoardOpensTheBoardMenuAtThePressPoint)
{
    // Real mouse input, so the press travels the board's own right-click path rather than a direct
    // call.
    wxUIActionSimulator simulator;
    // The press is at board client point (120, 90), taken to screen coordinates.
    const wxPoint press = room->Board().ClientToScreen(wxPoint(120, 90));
    simulator.MouseMove(press);
    Settle();
    simulator.MouseDown(wxMOUSE_BTN_RIGHT);
    simulator.MouseUp(wxMOUSE_BTN_RIGHT);
    Settle();
    ASSERT_EQ(room->popups.size(), 1u);
    const RecordingRoom::Popup& popup = room->popups.front();
    // This path uses the frame as the menu's owner, not the room.
    EXPECT_EQ(popup.owner, frame) << "owned by the main frame";
    EXPECT_EQ(popup.ids, (std::vector<int>{32870, 32871, 32872, 32873}));
    EXPECT_EQ(popup.point, frame->ScreenToClient(press));
    // Guards against a vacuous check: the converted point must differ from the screen point.
    EXPECT_NE(popup.point, press) << "the frame is away from the screen's corner";

    // The move-number menu one pixel below the toolbar button's corner.
    room->ShowMoveNumberMenu(wxPoint(400, 300));
    ASSERT_EQ(room->popups.size(), 2u);
    EXPECT_EQ(room->popups[1].ids, (std::vector<int>{33017, 33018, 33019, 33020, 33021}));
    EXPECT_EQ(room->popups[1].point, frame->ScreenToClient(wxPoint(400, 301)));
}

} // namespace
