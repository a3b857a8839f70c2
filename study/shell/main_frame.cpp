/*
 * Builds the main window around a wx AUI dock. A simplebook of room pages fills the centre, five
 * toolbars sit on top, a room tab bar sits at the bottom and two panels sit on the right, with a
 * four-field status bar below. Rooms are made through roomFactory_ and kept in rooms_ in tab
 * order; tab tool ids are kTabToolFirst plus the room's index. Menu and update-UI events go first
 * to the active room's window, then to the frame's own bindings, and last to the application
 * object. The pattern-statistics and marker-info dialogs are created on first use and deleted in
 * the destructor before the rooms.
 */
#include "study/shell/main_frame.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include "platform/child_process.h"
#include "platform/ini_file.h"
#include "study/data/app/helper_strings.h"
#include "study/data/app/message_by_id.h"
#include "study/data/app/settings_files.h"
#include "study/data/app/study_objects.h"
#include "study/data/app/study_start_up.h"
#include "study/shell/child_frame.h"
#include "study/shell/helper_app.h"
#include "study/shell/info_panel.h"
#include "study/shell/logic/frame_rules.h"
#include "study/shell/logic/helper_commands.h"
#include "study/shell/online_update_dlg.h"
#include "study/shell/pattern_stat_dlg.h"
#include "study/shell/skin.h"
#include "study/shell/study_bar.h"
#include "study/shell/tree_pane.h"

namespace {

constexpr int kTabToolFirst = 21000; // tab i is tool kTabToolFirst + i
// The whole range is bound to OnRoomTab, which maps a tool id back to an index in rooms_.
constexpr int kTabToolLast = kTabToolFirst + 999;
// The info panel's window id also numbers its pane name.
constexpr int kInfoPanelId = 102;

// The toolbars' rows and places in the top dock.
struct ToolbarPlace {
    int resourceId;
    int row;
    int position;
    int toggleCommand; // the View menu's command for the bar
};
// Entry i matches toolbars_[i] because CreateToolbars pushes the bars in this order; Toolbar and
// BindCommands both rely on that.
constexpr ToolbarPlace kToolbarPlaces[] = {
    {kMainToolbar, 0, 0, kMainToolbarCommand},
    {kPlayToolbar, 0, 1, 32924},
    {kTrainingToolbar, 0, 2, 32938},
    {kReplayToolbar, 1, 0, 32909},
    {kEditToolbar, 1, 1, 32910},
};

// Gives AUI pane names such as "Bar103" for the study panel.
wxString PaneName(int id)
{
    return wxString::Format("Bar%d", id);
}

} // namespace

CMainFrame::CMainFrame(CHelperApp* app)
    : wxFrame(nullptr, wxID_ANY, wxString(HelperStrings().Get(128)), wxDefaultPosition, wxSize(1200, 860)), app_(app)
{
    // Help, home page and feedback all open their addresses through this callable.
    openAddress = [](const std::string& address) { wxLaunchDefaultBrowser(wxString::FromUTF8(address)); };
    // The main toolbar's icons load first and the other four bars' icons are appended; the same
    // icon set serves the menu bar and the toolbars.
    icons_.LoadFirstToolbar(kMainToolbar);
    for (int id : {kPlayToolbar, kTrainingToolbar, kReplayToolbar, kEditToolbar})
        icons_.AddToolbar(id);

    SetMenuBar(BuildHelperMenuBar(HelperStrings(), icons_));
    const std::vector<wxAcceleratorEntry> accelerators = HelperAcceleratorEntries();
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(accelerators.size()), accelerators.data()));

    // The dock must manage the frame before any pane is added to it.
    dock_.SetManagedWindow(this);
    book_ = new wxSimplebook(this, wxID_ANY);
    dock_.AddPane(book_, wxAuiPaneInfo().Name("Rooms").CenterPane());
    CreateToolbars();
    CreateStatusBarPanes();
    CreateRoomTabBar();
    CreatePanels();
    // A single Update after all panes are added lays them out together.
    dock_.Update();
    // Commands are bound last, once toolbars_ holds the five bars that BindCommands walks.
    BindCommands();
}

CMainFrame::~CMainFrame()
{
    // The search stops before the rooms and the library go.
    delete patternStatDlg_;
    delete markerInfoDlg_;
    DestroyAllRooms();
    // UnInit detaches the dock from the frame before the window goes.
    dock_.UnInit();
}

void CMainFrame::CreateToolbars()
{
    const platform::StringTable& strings = HelperStrings();
    for (const ToolbarPlace& place : kToolbarPlaces) {
        const HelperToolbar* toolbar = FindHelperToolbar(place.resourceId);
        auto* bar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_GRIPPER | wxAUI_TB_HORIZONTAL);
        // All five carry the frame's toolbar id, given after creation: wx asserts on ids from 0x7fff.
        bar->SetId(kMainToolbarCommand);
        // Buttons marked checkable in the command table become check tools, and the tip text
        // serves as label, short help and long help.
        for (int id : toolbar->buttons) {
            const HelperCommand* command = FindHelperCommand(id);
            const wxString tip(HelperCommandTip(strings, id));
            bar->AddTool(id, tip, icons_.Image(icons_.FindImage(id)), wxNullBitmap,
                         command != nullptr && command->checkable ? wxITEM_CHECK : wxITEM_NORMAL, tip, tip, nullptr);
        }
        // Only the replay bar's tool 32781 gets a drop-down arrow, which OnToolbarDropDown
        // handles.
        if (place.resourceId == kReplayToolbar)
            bar->SetToolDropDown(32781, true);
        bar->Realize();
        bar->Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &CMainFrame::OnToolbarDropDown, this);
        dock_.AddPane(bar, wxAuiPaneInfo()
                               .Name(PaneName(place.resourceId))
                               .ToolbarPane()
                               .Top()
                               .Row(place.row)
                               .Position(place.position)
                               .Gripper()
                               .LeftDockable()
                               .RightDockable());
        toolbars_.push_back(bar);
    }
}

void CMainFrame::CreateStatusBarPanes()
{
    // Field 0 stretches for messages; fields 1 to 3 are 50 pixels each and hold the lock-key
    // indicators that OnIdle sets.
    wxStatusBar* status = CreateStatusBar(4);
    status->SetId(kStatusBarId);
    const int widths[] = {-1, 50, 50, 50};
    status->SetStatusWidths(4, widths);
    // Lock-key state is polled on each idle event.
    Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
}

void CMainFrame::CreateRoomTabBar()
{
    tabBar_ = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxAUI_TB_TEXT | wxAUI_TB_HORZ_TEXT | wxAUI_TB_GRIPPER | wxAUI_TB_HORIZONTAL);
    tabBar_->SetId(kRoomTabControlId);
    tabBar_->SetMinSize(wxSize(100, -1));
    tabBar_->Realize();
    dock_.AddPane(
        tabBar_,
        wxAuiPaneInfo().Name(PaneName(kRoomTabBarId)).ToolbarPane().Bottom().Row(0).Gripper().MinSize(wxSize(100, 24)));
    // One range binding covers every tab tool, present and future.
    Bind(wxEVT_TOOL, &CMainFrame::OnRoomTab, this, kTabToolFirst, kTabToolLast);
}

void CMainFrame::CreatePanels()
{
    // Both panels get this lookup rather than a room, so each query reaches whichever room is
    // active at that moment.
    const auto activeRoom = [this] { return GetActiveRoom(); };
    studyPanel_ = new CStudyPanel(this);
    wxPanel* barPage = studyPanel_->GetStudyBarPage();
    studyBar_ = new CStudyBar(barPage, activeRoom);
    barPage->SetSizer(new wxBoxSizer(wxVERTICAL));
    barPage->GetSizer()->Add(studyBar_, 1, wxEXPAND);
    infoPaneBar_ = new wxPanel(this, wxID_ANY);
    infoPaneBar_->SetId(kInfoPanelId);
    SkinWindow(infoPaneBar_, "Dialog");
    // The panel keeps 10 pixels from the bar's edges.
    infoPanel_ = new CInfoPanel(infoPaneBar_, activeRoom);
    infoPaneBar_->SetSizer(new wxBoxSizer(wxVERTICAL));
    infoPaneBar_->GetSizer()->Add(infoPanel_, 1, wxEXPAND | wxALL, 10);
    // Both side panes share these settings: right dock, same layer and row, no caption or close
    // button, no top or bottom docking and no floating; only their position differs.
    const auto side = [](const wxString& name, int position) {
        return wxAuiPaneInfo()
            .Name(name)
            .Right()
            .Layer(0)
            .Row(0)
            .Position(position)
            .CaptionVisible(false)
            .Gripper()
            .CloseButton(false)
            .TopDockable(false)
            .BottomDockable(false)
            .LeftDockable()
            .RightDockable()
            .Floatable(false);
    };
    dock_.AddPane(studyPanel_, side(PaneName(103), 0));
    dock_.AddPane(infoPaneBar_, side(PaneName(kInfoPanelId), 1));
    // Every resize reruns the side-panel layout through OnSize.
    Bind(wxEVT_SIZE, &CMainFrame::OnSize, this);
    LayoutSidePanels();
}

void CMainFrame::LayoutSidePanels()
{
    const wxSize client = GetClientSize();
    const PanelSize size = SidePanelSize(client.x, client.y);
    // SidePanelSize derives the panel size from the client area, and each dimension is raised to
    // at least 1.
    const wxSize best(std::max(size.width, 1), std::max(size.height, 1));
    for (wxWindow* panel : {static_cast<wxWindow*>(studyPanel_), infoPaneBar_}) {
        wxAuiPaneInfo& pane = dock_.GetPane(panel);
        // Best and minimum sizes are set equal, which pins both panels to the computed size.
        pane.BestSize(best).MinSize(best);
    }
    // The dock column is as wide as the panels and never wider.
    dock_.SetDockSizeConstraint(0.3, 0.5);
    dock_.ResetSideDocks();
    dock_.Update();
}

void CMainFrame::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // Sizes of 100 pixels or less in either direction skip the relayout; otherwise the layout is
    // deferred until this event has been handled.
    if (event.GetSize().x > 100 && event.GetSize().y > 100)
        CallAfter([this] { LayoutSidePanels(); });
}

void CMainFrame::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    wxStatusBar* status = GetStatusBar();
    if (status == nullptr)
        return;
    const struct {
        wxKeyCode key;
        const char* text;
    } locks[] = {{WXK_CAPITAL, "CAP"}, {WXK_NUMLOCK, "NUM"}, {WXK_SCROLL, "SCRL"}};
    for (int i = 0; i < 3; ++i) {
        // Field i + 1 shows the key's name while the lock is on and is empty otherwise; it is
        // written only when it changes, because idle events arrive often.
        const wxString text = wxGetKeyState(locks[i].key) ? locks[i].text : "";
        if (status->GetStatusText(i + 1) != text)
            status->SetStatusText(text, i + 1);
    }
}

wxAuiToolBar* CMainFrame::Toolbar(int resourceId) const
{
    // toolbars_[i] was created from kToolbarPlaces[i], so matching the place finds the bar; an id
    // not in the table gives null.
    for (std::size_t i = 0; i < toolbars_.size(); ++i)
        if (kToolbarPlaces[i].resourceId == resourceId)
            return toolbars_[i];
    return nullptr;
}

CTreePane* CMainFrame::GetTreePane() const
{
    return studyPanel_->GetTreePane();
}

std::wstring CMainFrame::RoomWord() const
{
    return HelperStrings().Get(61322);
}

CChildFrame* CMainFrame::GetActiveChild() const
{
    // With no book, or no page selected, there is no active child.
    const int page = book_ != nullptr ? book_->GetSelection() : wxNOT_FOUND;
    if (page == wxNOT_FOUND)
        return nullptr;
    auto* child = static_cast<CChildFrame*>(book_->GetPage(static_cast<std::size_t>(page)));
    // A page counts only while its child is still in rooms_; a child that has already left the
    // list gives null even if it is still shown.
    return std::find(rooms_.begin(), rooms_.end(), child) != rooms_.end() ? child : nullptr;
}

IShellRoom* CMainFrame::GetActiveRoom() const
{
    CChildFrame* child = GetActiveChild();
    return child != nullptr ? child->Room() : nullptr;
}

CChildFrame* CMainFrame::NewRoom()
{
    auto* child = new CChildFrame(*this, book_);
    // Without a factory, or when the factory gives no room, the new child is destroyed and nothing
    // is added.
    IShellRoom* room = roomFactory_ ? roomFactory_(*child) : nullptr;
    if (room == nullptr) {
        child->Destroy();
        return nullptr;
    }
    child->SetRoom(room);
    // The tab is added before the page so the child already has its number and caption when the
    // page is titled.
    AddRoomTab(child);
    book_->AddPage(child, wxString(child->GetCaption()));
    ActivateRoom(child);
    return child;
}

bool CMainFrame::CloseRoom(CChildFrame* child, bool ask)
{
    const auto it = std::find(rooms_.begin(), rooms_.end(), child);
    if (it == rooms_.end())
        return false;
    // With ask set, a false result from SaveModified cancels the close.
    if (ask && child->Room() != nullptr && !child->Room()->SaveModified())
        return false;
    // Whether the child was active is read before its page leaves the book, because removing the
    // page changes the selection.
    const bool wasActive = GetActiveChild() == child;
    const int index = book_->FindPage(child);
    if (index != wxNOT_FOUND)
        book_->RemovePage(static_cast<std::size_t>(index));
    // The branches below read rooms_ after the child has left it.
    child->Destroy(); // its tab goes with it
    if (rooms_.empty()) {
        UpdateFrameTitle();
    } else if (wasActive) {
        // The room now at the closed page's index takes over, or the last room when the closed one
        // was last: closing index 2 of 3 leaves 2 rooms and activates index min(2, 1) = 1.
        const std::size_t next = std::min(static_cast<std::size_t>(std::max(index, 0)), rooms_.size() - 1);
        ActivateRoom(rooms_[next]);
    } else {
        // The active room is unchanged; only its tab is selected again.
        SelectRoomTab(GetActiveChild());
    }
    return true;
}

void CMainFrame::DestroyAllRooms()
{
    while (!rooms_.empty()) {
        CChildFrame* child = rooms_.back();
        const int index = book_->FindPage(child);
        if (index != wxNOT_FOUND)
            book_->RemovePage(static_cast<std::size_t>(index));
        // If destroying the child does not take it out of rooms_, it is popped here so the loop
        // still ends.
        const std::size_t before = rooms_.size();
        child->Destroy();
        if (rooms_.size() == before)
            rooms_.pop_back();
    }
}

void CMainFrame::ActivateRoom(CChildFrame* child)
{
    const int index = book_->FindPage(child);
    if (index == wxNOT_FOUND)
        return;
    book_->ChangeSelection(static_cast<std::size_t>(index));
    // ChangeSelection sends no page-change event, so the child is told directly.
    child->OnActivate();
}

void CMainFrame::AddRoomTab(CChildFrame* child)
{
    std::vector<int> numbers;
    for (const CChildFrame* room : rooms_)
        numbers.push_back(room->GetNumber());
    // The number is chosen from the numbers already in use, collected before this child joins the
    // list.
    const int number = NextRoomNumber(numbers);
    rooms_.push_back(child);
    child->SetNumber(number);
    const std::wstring text = RoomTabText(number, RoomWord());
    child->SetCaption(text);
    // The new tool takes the id for the last index, which matches its place in rooms_.
    const int tool = kTabToolFirst + static_cast<int>(rooms_.size()) - 1;
    tabBar_->AddTool(tool, wxString(text), wxNullBitmap, wxString(text), wxITEM_RADIO);
    tabBar_->Realize();
    // The tab pane's best size follows the bar's new width so the added tab shows.
    dock_.GetPane(tabBar_).BestSize(tabBar_->GetBestSize());
    dock_.Update();
}

void CMainFrame::RemoveRoomTab(CChildFrame* child)
{
    const auto it = std::find(rooms_.begin(), rooms_.end(), child);
    if (it == rooms_.end())
        return;
    const int index = static_cast<int>(it - rooms_.begin());
    rooms_.erase(it);
    if (tabBar_ == nullptr)
        return;
    // The later tools now sit one index lower; the loop gives them matching ids, so removing room
    // 1 of 3 turns tool 21002 into 21001.
    tabBar_->DeleteByIndex(index);
    // Tool i stays room i.
    for (int i = index; i < tabBar_->GetToolCount(); ++i)
        tabBar_->FindToolByIndex(i)->SetId(kTabToolFirst + i);
    tabBar_->Realize();
    tabBar_->Refresh();
    tabBar_->Update();
}

void CMainFrame::SelectRoomTab(CChildFrame* child)
{
    const auto it = std::find(rooms_.begin(), rooms_.end(), child);
    if (it == rooms_.end())
        return;
    // The tool id comes from the room's index in rooms_.
    tabBar_->ToggleTool(kTabToolFirst + static_cast<int>(it - rooms_.begin()), true);
    tabBar_->Refresh();
}

void CMainFrame::OnRoomTab(wxCommandEvent& event)
{
    const int index = event.GetId() - kTabToolFirst;
    // An id whose room no longer exists is ignored.
    if (index >= 0 && index < static_cast<int>(rooms_.size()))
        ActivateRoom(rooms_[static_cast<std::size_t>(index)]);
}

void CMainFrame::UpdateFrameTitle()
{
    const CChildFrame* child = GetActiveChild();
    // An empty room caption is passed when no room is active.
    SetTitle(wxString(FrameCaption(HelperStrings().Get(128), child ? child->GetCaption() : std::wstring())));
}

bool CMainFrame::TryBefore(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    // routing_ blocks a second offer to the room while one is already in progress.
    if (!routing_ && (type == wxEVT_MENU || type == wxEVT_UPDATE_UI)) {
        IShellRoom* room = GetActiveRoom();
        if (room != nullptr && room->Window() != nullptr) {
            routing_ = true;
            const bool handled = room->Window()->GetEventHandler()->ProcessEventLocally(event);
            routing_ = false;
            if (handled)
                return true;
        }
    }
    return wxFrame::TryBefore(event);
}

bool CMainFrame::TryAfter(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    // The application's commands; in a test process the application is not wx's own.
    if (app_ != nullptr && app_ != wxTheApp && (type == wxEVT_MENU || type == wxEVT_UPDATE_UI) &&
        app_->ProcessEventLocally(event))
        return true;
    return wxFrame::TryAfter(event);
}

bool CMainFrame::PaneShown(wxWindow* window) const
{
    // GetPane is not const on the dock, hence the cast; the pane's state is only read.
    return const_cast<CFrameDock&>(dock_).GetPane(window).IsShown();
}

void CMainFrame::TogglePane(wxWindow* window)
{
    wxAuiPaneInfo& pane = dock_.GetPane(window);
    pane.Show(!pane.IsShown());
    dock_.Update();
}

void CMainFrame::OnViewGameInfoPanels()
{
    // Both side panels follow the study panel's state, so they show and hide together even if they
    // had differed.
    const bool shown = PaneShown(studyPanel_);
    dock_.GetPane(studyPanel_).Show(!shown);
    dock_.GetPane(infoPaneBar_).Show(!shown);
    dock_.Update();
}

void CMainFrame::OnStoneSound()
{
    const bool wasOn = theStudySettings.StoneSound != 0;
    // Turning sound off also stops any sound now playing, and soundStops_ counts those stops.
    theStudySettings.StoneSound = wasOn ? 0 : 1;
    if (wasOn) {
        wxSound::Stop();
        ++soundStops_;
    }
}

void CMainFrame::PlaySoundResource(int id, bool synchronous)
{
    // Without a board module path no sound plays; the file name is that path followed by the id
    // and ".wav", so id 7 appends "7.wav".
    if (theBoardModule.empty())
        return;
    wxLogNull quiet; // a machine without sound stays silent
    auto sound = std::make_unique<wxSound>();
    if (!sound->Create(wxString::FromUTF8(theBoardModule + std::to_string(id) + ".wav")))
        return;
    sound->Play(synchronous ? wxSOUND_SYNC : wxSOUND_ASYNC);
    // Keeping the sound in sound_ holds it past this call and releases the previous one.
    sound_ = std::move(sound);
}

void CMainFrame::OnKeepOnTop()
{
    keepOnTop_ = !keepOnTop_;
    const long style = GetWindowStyleFlag();
    // keepOnTop_ tracks the wxSTAY_ON_TOP style and feeds the menu's checkmark.
    SetWindowStyleFlag(keepOnTop_ ? style | wxSTAY_ON_TOP : style & ~wxSTAY_ON_TOP);
}

void CMainFrame::OnOnlineUpdate()
{
    COnlineUpdateDlg dialog(this);
    dialog.ShowModal();
}

void CMainFrame::OnHelpTopics()
{
    const wxFileName page(wxString::FromUTF8(StudyProgramFolder() + "help/index.html"));
    // The help page opens as a file URL built from the program folder.
    openAddress(wxFileName::FileNameToURL(page).ToStdString(wxConvUTF8));
}

void CMainFrame::OnHomePage()
{
    // An empty or missing HomePageURL entry opens nothing.
    const std::string url = platform::GetIniString(CustomSettingsPath("helper.ini"), "SETTING", "HomePageURL", "");
    if (!url.empty())
        openAddress(url);
}

void CMainFrame::OnSendFeedback()
{
    // The link is built from the configured address and UiLanguage; an empty result opens nothing.
    const std::string link = FeedbackMailLink(
        platform::GetIniString(CustomSettingsPath("helper.ini"), "SETTING", "FeedbackMail", ""), UiLanguage);
    if (!link.empty())
        openAddress(link);
}

void CMainFrame::OnOpenInViewer()
{
    const IShellRoom* room = GetActiveRoom();
    const ViewerLaunch launch = PrepareViewerHandOver(StudyDataRoot(), room ? &room->GetRecord() : nullptr);
    // With no active room a null record is passed; if the hand-over cannot be prepared, a message
    // is shown and no viewer starts.
    if (!launch.ok) {
        ShowMessageById(kIdsHandOverNotWritten);
        return;
    }
    platform::StartDetachedIn(launch.argv, launch.folder);
}

void CMainFrame::OnToolbarDropDown(wxAuiToolBarEvent& event)
{
    auto* bar = dynamic_cast<wxAuiToolBar*>(event.GetEventObject());
    IShellRoom* room = GetActiveRoom();
    // Anything other than a click on tool 32781's arrow goes on to normal handling; with no active
    // room the click does nothing.
    if (event.GetId() != 32781 || !event.IsDropDownClicked() || bar == nullptr) {
        event.Skip();
        return;
    }
    if (room != nullptr) {
        const wxRect rect = bar->GetToolRect(32781);
        // The menu opens at the tool's bottom-left corner, converted to screen coordinates.
        room->ShowMoveNumberMenu(bar->ClientToScreen(rect.GetBottomLeft()));
    }
}

void CMainFrame::OnClose(wxCloseEvent& event)
{
    // The loop iterates a copy of rooms_, and every room is asked to save. The first refusal
    // vetoes the close when it can be vetoed; when it cannot, the remaining rooms are still asked
    // and the frame is destroyed.
    for (CChildFrame* child : std::vector<CChildFrame*>(rooms_))
        if (child->Room() != nullptr && !child->Room()->SaveModified() && event.CanVeto()) {
            event.Veto();
            return;
        }
    Destroy();
}

void CMainFrame::BindCommands()
{
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    // command binds a menu id to a handler that takes no arguments; check sets that id's checkmark
    // from a test on each update-UI event.
    const auto command = [this](int id, auto handler) {
        Bind(
            wxEVT_MENU, [handler](wxCommandEvent&) { handler(); }, id);
    };
    const auto check = [this](int id, auto test) {
        Bind(
            wxEVT_UPDATE_UI, [test](wxUpdateUIEvent& e) { e.Check(test()); }, id);
    };
    for (std::size_t i = 0; i < toolbars_.size(); ++i) {
        wxAuiToolBar* bar = toolbars_[i];
        // Each toolbar's View command toggles, and checks, the bar at the same index in toolbars_.
        command(kToolbarPlaces[i].toggleCommand, [this, bar] { TogglePane(bar); });
        check(kToolbarPlaces[i].toggleCommand, [this, bar] { return PaneShown(bar); });
    }
    command(kStatusBarId, [this] {
        GetStatusBar()->Show(!GetStatusBar()->IsShown());
        // SendSizeEvent lays the frame out again after the status bar shows or hides.
        SendSizeEvent();
    });
    check(kStatusBarId, [this] { return GetStatusBar()->IsShown(); });
    command(33000, [this] { OnViewGameInfoPanels(); });
    check(33000, [this] { return PaneShown(studyPanel_); });
    command(33001, [this] { TogglePane(tabBar_); });
    check(33001, [this] { return PaneShown(tabBar_); });
    command(32925, [this] { OnStoneSound(); });
    check(32925, [] { return theStudySettings.StoneSound != 0; });
    command(32807, [this] { OnKeepOnTop(); });
    check(32807, [this] { return keepOnTop_; });
    command(32841, [this] { OnOnlineUpdate(); });
    command(32911, [this] { OnOpenInViewer(); });
    command(57670, [this] { OnHelpTopics(); });
    command(32796, [this] { OnHomePage(); });
    command(32797, [this] { OnSendFeedback(); });
    // Exit goes through Close, so OnClose still asks each room to save.
    command(57665, [this] { Close(); });
    command(kCloseRoomCommand, [this] {
        if (CChildFrame* child = GetActiveChild())
            CloseRoom(child);
    });
    // Pages always fill the frame: nothing to cascade, tile or arrange.
    for (int id : {57649, 57650, 57651, 57652})
        Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(false); }, id);
}

CPatternStatDlg* CMainFrame::GetPatternStatDlg()
{
    // The dialog is created on the first request and kept until the destructor deletes it.
    if (patternStatDlg_ == nullptr)
        patternStatDlg_ = new CPatternStatDlg(*this);
    return patternStatDlg_;
}

CMarkerInfoDlg* CMainFrame::GetMarkerInfoDlg()
{
    if (markerInfoDlg_ == nullptr)
        markerInfoDlg_ = new CMarkerInfoDlg(*this);
    return markerInfoDlg_;
}
