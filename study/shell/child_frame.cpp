/*
 * Keeps the room window sized to the page and gives it the page's focus. Most host calls are
 * passed on to the main frame: its tree pane, info panel, dialogs, sound and the app's cursors. A
 * caption set on the page reaches the main frame's title only while this page is the active child.
 * Message boxes go through UiPort, and their answers are turned into RoomSaveAnswer values.
 */
#include "study/shell/child_frame.h"

#include "desktop/ui_port.h"
#include "study/data/app/message_by_id.h"
#include "study/shell/helper_app.h"
#include "study/shell/info_panel.h"
#include "study/shell/logic/frame_rules.h"
#include "study/shell/main_frame.h"
#include "study/shell/pattern_stat_dlg.h"
#include "study/shell/tree_pane.h"

CChildFrame::CChildFrame(CMainFrame& frame, wxWindow* book) : wxPanel(book, wxID_ANY), frame_(frame)
{
    // The room paints the whole page.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Keeps the room window filling the page. Skip lets the panel's own size handling run as well.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        if (room_ != nullptr && room_->Window() != nullptr)
            room_->Window()->SetSize(GetClientSize());
        event.Skip();
    });
    // Passing focus on sends keyboard input to the room instead of the empty page.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) {
        if (room_ != nullptr && room_->Window() != nullptr)
            room_->Window()->SetFocus();
    });
}

CChildFrame::~CChildFrame()
{
    // The tab goes while the main frame can still look this page up, before any child window is
    // destroyed.
    frame_.RemoveRoomTab(this);
    // The room leaves its tree slot as it goes: its host must still be whole then.
    DestroyChildren();
    room_ = nullptr;
}

void CChildFrame::SetRoom(IShellRoom* room)
{
    room_ = room;
    // Sizes the window at once, because no size event need follow when the room is attached.
    if (room_ != nullptr && room_->Window() != nullptr)
        room_->Window()->SetSize(GetClientSize());
}

void CChildFrame::SetCaption(const std::wstring& caption)
{
    caption_ = caption;
    SetLabel(wxString(caption));
    // Only the active page's caption is shown in the main frame title.
    if (IsActiveRoom())
        frame_.UpdateFrameTitle();
}

void CChildFrame::OnUpdateRoomTitle()
{
    if (room_ == nullptr)
        return;
    // The caption joins the page number, the frame's room word and the room's title text. Without
    // a room, nothing changes.
    SetCaption(RoomCaption(number_, frame_.RoomWord(), room_->GetTitleText()));
}

void CChildFrame::OnActivate()
{
    if (room_ != nullptr) {
        room_->OnChildActivate();
        if (room_->Window() != nullptr)
            room_->Window()->SetFocus();
    }
    frame_.SelectRoomTab(this);
    frame_.UpdateFrameTitle();
}

bool CChildFrame::IsActiveRoom() const
{
    return frame_.GetActiveChild() == this;
}

IRoomTreeSink* CChildFrame::AttachRoomTree()
{
    return frame_.GetTreePane()->AttachRoom(this);
}

void CChildFrame::DetachRoomTree()
{
    frame_.GetTreePane()->DetachRoom(this);
}

void CChildFrame::ShowRoomTree(bool shown)
{
    frame_.GetTreePane()->ShowRoom(this, shown);
}

void CChildFrame::SetTreeSelectionNotify(bool on)
{
    frame_.GetTreePane()->SetRoomNotify(this, on);
}

void CChildFrame::SetCommentText(const std::wstring& text)
{
    frame_.GetInfoPanel()->Comment().SetText(text);
}

void CChildFrame::SetAnalysisText(const std::wstring& text)
{
    analysisText_ = text;
    frame_.GetInfoPanel()->Analysis().SetText(text);
}

void CChildFrame::SetCapturesText(const std::wstring& text)
{
    frame_.GetInfoPanel()->Captures().SetText(text);
}

// The list reads its texts in the record's own language.
void CChildFrame::SetGameInfo(const CGameInfo& info, int)
{
    CGameInfoList& list = frame_.GetInfoPanel()->GameInfo().List();
    list.SetGameInfo(info);
    list.Refresh();
}

void CChildFrame::SetFrameCaption(const std::wstring& caption)
{
    SetCaption(caption);
}

void CChildFrame::PostTitleChanged()
{
    // The update waits for the event loop, so the caption reads the room's title as it stands by
    // then.
    CallAfter([this] { OnUpdateRoomTitle(); });
}

void CChildFrame::ShowMessageById(std::uint32_t id)
{
    ::ShowMessageById(id);
}

RoomSaveAnswer CChildFrame::AskSaveChanges(const std::wstring& question)
{
    // Any answer other than yes or no, such as closing the box, counts as Cancel.
    switch (UiPort().MessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION, 0).answer) {
    case IDYES: return RoomSaveAnswer::Save;
    case IDNO: return RoomSaveAnswer::Discard;
    default: return RoomSaveAnswer::Cancel;
    }
}

void CChildFrame::PlaySoundResource(int id, bool synchronous)
{
    frame_.PlaySoundResource(id, synchronous);
}

bool CChildFrame::SetRoomCursor(int index)
{
    // With no app, an unknown index, or no room window, the cursor is left alone and false is
    // returned.
    const wxCursor* cursor = frame_.App() != nullptr ? frame_.App()->Cursor(index) : nullptr;
    if (cursor == nullptr || room_ == nullptr || room_->Window() == nullptr)
        return false;
    // The board under the pointer shows it too.
    room_->Window()->SetCursor(*cursor);
    // Only direct children of the room window are covered, not their own children.
    for (wxWindow* child : room_->Window()->GetChildren())
        child->SetCursor(*cursor);
    return true;
}

void CChildFrame::ShowPatternStatDialog()
{
    CPatternStatDlg* dialog = frame_.GetPatternStatDlg();
    dialog->SetPattern(room_);
    dialog->Show();
    dialog->Raise();
}

void CChildFrame::ShowMarkerInfoDialog()
{
    CMarkerInfoDlg* dialog = frame_.GetMarkerInfoDlg();
    dialog->LoadFromRoom(room_);
    dialog->Show();
    dialog->Raise();
}

bool CChildFrame::GetPatternStatResult(CMoveCandidateList& result)
{
    // Uses PatternStatDlg(), which can be null, not GetPatternStatDlg() as in the show path. When
    // it is null, result is left untouched and false is returned.
    CPatternStatDlg* dialog = frame_.PatternStatDlg();
    if (dialog == nullptr)
        return false;
    dialog->CopyShown(result);
    return true;
}
