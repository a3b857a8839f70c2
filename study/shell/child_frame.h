#pragma once
// A room's page in the main frame: it holds one room window, is its host (every call the room makes
// of the frame goes through here), keeps the caption in step with the room and tells the main frame
// when it is created, activated and destroyed, so that the room tabs follow.
#include <memory>
#include <string>

#include <wx/panel.h>

#include "study/room/room_dialogs.h"
#include "study/room/room_host.h"
#include "study/shell/shell_room.h"

class CMainFrame;

class CChildFrame : public wxPanel, public IRoomHost {
public:
    CChildFrame(CMainFrame& frame, wxWindow* book);
    // The room window goes first, while this host can still answer it.
    ~CChildFrame() override;

    // Takes the room (its window a child of this page); the main frame numbers it and adds its tab.
    void SetRoom(IShellRoom* room);
    IShellRoom* Room() const { return room_; }
    // The analysis pane's text as the room last gave it (the pane itself shows the active room's).
    const std::wstring& AnalysisText() const { return analysisText_; }
    // The room's dialog port, kept as long as the room.
    void SetDialogs(std::unique_ptr<IRoomDialogs> dialogs) { dialogs_ = std::move(dialogs); }
    IRoomDialogs* Dialogs() const { return dialogs_.get(); }

    int GetNumber() const { return number_; }
    void SetNumber(int number) { number_ = number; }
    const std::wstring& GetCaption() const { return caption_; }
    void SetCaption(const std::wstring& caption);

    // The caption from the room's title text (message 3000).
    void OnUpdateRoomTitle();
    // The page became the shown one: the room first, then the tab.
    void OnActivate();

    // IRoomHost
    bool IsActiveRoom() const override;
    IRoomTreeSink* AttachRoomTree() override;
    void DetachRoomTree() override;
    void ShowRoomTree(bool shown) override;
    void SetTreeSelectionNotify(bool on) override;
    void SetCommentText(const std::wstring& text) override;
    void SetAnalysisText(const std::wstring& text) override;
    void SetCapturesText(const std::wstring& text) override;
    void SetGameInfo(const CGameInfo& info, int codePage) override;
    void SetFrameCaption(const std::wstring& caption) override;
    void PostTitleChanged() override;
    void ShowMessageById(std::uint32_t id) override;
    RoomSaveAnswer AskSaveChanges(const std::wstring& question) override;
    void PlaySoundResource(int id, bool synchronous) override;
    bool SetRoomCursor(int index) override;
    void ShowPatternStatDialog() override;
    void ShowMarkerInfoDialog() override;
    bool GetPatternStatResult(CMoveCandidateList& result) override;

private:
    CMainFrame& frame_;
    std::unique_ptr<IRoomDialogs> dialogs_; // outlives the room, which goes in the destructor's body
    IShellRoom* room_ = nullptr;
    int number_ = 0;
    std::wstring caption_;
    std::wstring analysisText_;
};
