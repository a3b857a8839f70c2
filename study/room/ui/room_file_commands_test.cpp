/*
 * Tests, in a shown frame, how a room handles its list, mark and open commands over a temporary
 * game library. The fixture writes games 1 to 3 as sgg files whose event names them, then builds a
 * CRoomWnd with a fake host and fake dialogs. Tests drive the room with menu and update-UI events
 * sent straight to its handler, and with the open messages. The fixture sets global library,
 * custom-value, program-folder and download-timeout state and its destructor puts that state back.
 */
#include "study/room/ui/room_file_commands.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include "desktop/app_test_support.h"
#include "platform/file_system.h"
#include "study/data/app/study_objects.h"
#include "study/data/base/program_paths.h"
#include "study/data/base/test_folder.h"
#include "study/data/library/http_download.h"
#include "study/data/record/sgf_game_record.h"
#include "study/room/room_test_fakes.h"
#include "study/room/ui/room_wnd.h"
#include "tests/support/http_test_server.h"

namespace {

using ui_test::Settle;

// The download notice repaints the board, as a notice over it would.
struct NoticeDialogs : room_test::FakeDialogs {
    void BeginDownloadNotice() override
    {
        // Calls the fake's own notice first so its bookkeeping still runs, then the test's hook,
        // if one is set.
        FakeDialogs::BeginDownloadNotice();
        if (onBegin)
            onBegin();
    }
    std::function<void()> onBegin;
};

// A frame holding one room over a temporary library with games 1, 2 and 3 on disk.
struct RoomFileCommands : testing::Test {
    RoomFileCommands()
    {
        // The library is global, so it is pointed at the temporary folder before any game path is
        // asked for.
        theGameLibrary.SetMode(0);
        theGameLibrary.SetDataRoot(folder.Path());
        theGoCustom.Clear();
        for (int id : {1, 2, 3}) {
            CGameRecord game;
            auto root = std::make_unique<CGameNode>();
            root->FreshBoard = 1;
            root->NextSide = 1;
            root->Position = CBoard(19, 19);
            game.Nodes.Add(root);
            game.Info.Event = "game " + std::to_string(id);
            std::string file;
            // GameFilePath gives each id's place under the data root; its folders are made before
            // the save.
            theGameLibrary.GameFilePath(id, file);
            CreateDirTree(file);
            EXPECT_TRUE(game.SaveSgg(file));
        }
        frame->SetSizer(new wxBoxSizer(wxHORIZONTAL));
        // The room goes into a sizer so Layout gives it the frame's client area and the board a
        // real size.
        room = new CRoomWnd(frame, host, dialogs);
        frame->GetSizer()->Add(room, 1, wxEXPAND);
        frame->Show();
        frame->Layout();
        // Settle lets the queued create and size events run before a test starts.
        Settle();
    }
    ~RoomFileCommands() override
    {
        // Destroy only queues the frame's deletion; Settle lets it happen before the globals below
        // are reset.
        frame->Destroy();
        Settle();
        theGoCustom.Clear();
        theGameLibrary.SetDataRoot(std::string());
        platform::OverrideProgramFolder("");
        // Undoes the shortened timeouts of the hang test.
        SetDownloadTimeouts(15000, 30);
    }

    void Command(int id)
    {
        // Processes the menu event synchronously on the room's own handler, as a menu pick would
        // reach it.
        wxCommandEvent event(wxEVT_MENU, id);
        room->GetEventHandler()->ProcessEvent(event);
    }

    // What the room's update handler says of a command: enabled, checked.
    std::pair<bool, bool> State(int id)
    {
        wxUpdateUIEvent event(id);
        event.SetEventObject(room);
        room->GetEventHandler()->ProcessEvent(event);
        // A command no handler touched reports nothing set, so it reads as disabled and unchecked.
        return {event.GetSetEnabled() && event.GetEnabled(), event.GetSetChecked() && event.GetChecked()};
    }

    void ShowList()
    {
        CRoomCore& core = room->Core();
        // Shows the library list with rows for ids 1 to 3 only; no game is loaded until a command
        // picks one.
        core.roomMode = RoomModeLibraryList;
        for (int id : {1, 2, 3}) {
            auto row = std::make_unique<CGoFileRow>();
            row->ID = id;
            core.gameList.Add(std::move(row));
        }
    }

    TestFolder folder;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "room", wxPoint(0, 0), wxSize(700, 600));
    room_test::FakeHost host;
    NoticeDialogs dialogs;
    CRoomWnd* room = nullptr;
};

TEST_F(RoomFileCommands, ListAndMarkCommandsFollowTheRoom)
{
    CRoomCore& core = room->Core();
    // With no list shown, list navigation and marking are all disabled.
    for (int id : {ID_FIRST_GAME, ID_NEXT_GAME, ID_MARK_READ})
        EXPECT_FALSE(State(id).first) << id;
    ShowList();
    EXPECT_TRUE(State(ID_NEXT_GAME).first);
    Command(ID_NEXT_GAME); // from no game to the first
    EXPECT_EQ(core.gameListIndex, 0);
    EXPECT_EQ(core.record.Info.Event, "game 1");
    Command(ID_LAST_GAME);
    EXPECT_EQ(core.record.Info.Event, "game 3");
    // At the last row there is no next game.
    EXPECT_FALSE(State(ID_NEXT_GAME).first);
    EXPECT_TRUE(State(ID_PREVIOUS_GAME).first);
    Command(ID_PREVIOUS_GAME);
    EXPECT_EQ(core.record.Info.Event, "game 2");

    // Game 2 is checked as read; marking it hot moves the check from read to hot and stores value
    // 2 on its row, index 1.
    EXPECT_EQ(State(ID_MARK_READ), std::make_pair(true, true));
    Command(ID_MARK_HOT);
    EXPECT_EQ(State(ID_MARK_HOT), std::make_pair(true, true));
    EXPECT_EQ(State(ID_MARK_READ), std::make_pair(true, false));
    EXPECT_EQ(core.gameList.GetAt(1)->CustomValue, 2);
}

TEST_F(RoomFileCommands, MessagesOpenFilesAndGames)
{
    CRoomCore& core = room->Core();
    // SendRoomOpenId handles the open at once and returns 1 on success; the game's library id
    // becomes current.
    EXPECT_EQ(SendRoomOpenId(room, 2, -1), 1);
    EXPECT_EQ(core.record.Info.Event, "game 2");
    EXPECT_EQ(core.currentGameId, 2);

    // Unsaved edits kept: 3010 answers 0 and the room stays.
    core.SetModified();
    host.saveAnswer = RoomSaveAnswer::Cancel;
    // With the host answering Cancel to the save question, the open is refused and game 2 stays.
    EXPECT_EQ(SendRoomOpenId(room, 3, -1), 0);
    EXPECT_EQ(core.record.Info.Event, "game 2");

    host.saveAnswer = RoomSaveAnswer::Discard;
    std::string file;
    theGameLibrary.GameFilePath(1, file);
    // The file open is posted, so nothing changes until Settle runs it; Discard lets it drop the
    // edits.
    PostRoomOpenFile(room, file, -1);
    EXPECT_EQ(core.record.Info.Event, "game 2"); // posted, not yet handled
    Settle();
    EXPECT_EQ(core.record.Info.Event, "game 1");
    EXPECT_EQ(core.path, file);
    // A game opened by path keeps that path and has no library id, -1.
    EXPECT_EQ(core.currentGameId, -1);
}

TEST_F(RoomFileCommands, TheWindowRepaintsWhileADownloadHangs)
{
    // The stalling test server runs on python3.
    if (platform::FindExecutable("python3").empty())
        GTEST_SKIP() << "python3 is not installed";
    test_support::HttpTestServer server;
    ASSERT_TRUE(server.Start(folder / "GoFile"));
    test_support::HttpRule stall;
    stall.stall = true;
    // The rule makes the server stall on the path the room asks for when opening id 9.
    ASSERT_TRUE(server.SetRule("/0/00000009.sgg.zip", stall));
    // Short download timeouts make the stalled request fail within the test.
    SetDownloadTimeouts(2000, 1);
    platform::OverrideProgramFolder(folder / "bin/");
    // The room downloads from the test server instead of its configured URL.
    room->Core().settings.GameFileURL = server.Url("/");

    // Paints that happen while the frame waits, disabled, for the download.
    int paintsWhileWaiting = 0;
    // Paints are counted only while the frame is disabled, that is, during the wait; Skip keeps
    // the board's own painting.
    room->Board().Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        if (!frame->IsEnabled())
            ++paintsWhileWaiting;
        event.Skip();
    });
    // The notice invalidates the board, so a paint is pending while the download blocks.
    dialogs.onBegin = [&] { room->Board().Refresh(); };
    // The open fails and returns 0, yet the board painted during the wait, the frame is enabled
    // again afterwards and the host's caption names the failed download.
    EXPECT_EQ(SendRoomOpenId(room, 9, -1), 0);
    EXPECT_GE(paintsWhileWaiting, 1);
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_NE(host.caption.find(L"can't download sgg file("), std::wstring::npos);
    Settle();
}

} // namespace
