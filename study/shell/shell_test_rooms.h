#pragma once
// A room for the shell's tests: a plain window that answers the frame as a room does, counts what
// it is asked and handles a probe command. It takes a tree slot when made and leaves it when gone.
#include <string>
#include <vector>

#include <wx/panel.h>

#include "study/data/record/game_record.h"
#include "study/data/record/sgf_game_record.h"
#include "study/shell/child_frame.h"
#include "study/shell/shell_room.h"

namespace helper_test {

inline constexpr int kProbeCommand = 40001;

struct TestRoomLog {
    std::vector<int> nodes; // every GotoNode, of any room
    int probes = 0;
    int moveNumberMenus = 0; // of any room, also of one closed since
};

class TestRoom : public wxPanel, public IShellRoom {
public:
    TestRoom(CChildFrame& child, TestRoomLog& log) : wxPanel(&child, wxID_ANY), host(child), log(log)
    {
        tree = host.AttachRoomTree();
        Bind(
            wxEVT_MENU, [this](wxCommandEvent&) { ++this->log.probes; }, kProbeCommand);
    }
    ~TestRoom() override { host.DetachRoomTree(); }

    wxWindow* Window() override { return this; }
    std::wstring GetTitleText() const override { return title; }
    void OnChildActivate() override
    {
        ++activations;
        host.ShowRoomTree(tree != nullptr);
    }
    void ShowMoveNumberMenu(const wxPoint& screen) override
    {
        menuAt.push_back(screen);
        ++log.moveNumberMenus;
    }
    bool SaveModified() override
    {
        if (!modified)
            return true;
        switch (host.AskSaveChanges(L"Save the changes?")) {
        case RoomSaveAnswer::Save: modified = false; return true;
        case RoomSaveAnswer::Discard: return true;
        default: return false;
        }
    }
    void GotoNode(int nodeId) override { log.nodes.push_back(nodeId); }
    const CGameRecord& GetRecord() const override { return record; }
    void ShowStatisticsDetails() override { ++statisticsDetails; }

    bool LoadGame(const std::string& sgf)
    {
        const auto root = CSgfFile().ReadFromBytes(sgf);
        return root && GameRecordFromSgfTree(*root, record);
    }

    CChildFrame& host;
    TestRoomLog& log;
    IRoomTreeSink* tree = nullptr;
    std::wstring title = L"title";
    bool modified = false;
    int activations = 0;
    int statisticsDetails = 0;
    std::vector<wxPoint> menuAt;
    CGameRecord record;
};

inline CMainFrame::RoomFactory TestRooms(TestRoomLog& log)
{
    return [&log](CChildFrame& child) -> IShellRoom* { return new TestRoom(child, log); };
}

inline TestRoom* RoomOf(CChildFrame* child)
{
    return child ? dynamic_cast<TestRoom*>(child->Room()) : nullptr;
}

} // namespace helper_test
