/*
 * Main window: restores its saved rectangle onto a visible display, builds the menus, two dockable
 * toolbars and a five-field status bar, and binds the frame's commands. dock_ lays out the
 * toolbars and the main view. OnCreate gives dock_ its managed window, which must happen before
 * OnCreateClient adds the view pane and restores the saved perspective. normalRect_ follows moves
 * and resizes outside maximised and full-screen states, and it is what CurrentPlacement and
 * SavePlacement store. Activation events from the app and the frame meet in NoteAppActive, which
 * refreshes the clipboard text and calls onAppActivate.
 */
#include "viewer/ui/main_frame.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include <wx/display.h>
#include <wx/statusbr.h>

#include "viewer/layout/main_commands.h"
#include "viewer/layout/main_status_texts.h"
#include "viewer/model/go_editor.h"
#include "viewer/model/options.h"
#include "viewer/ui/app_strings.h"
#include "viewer/ui/board_view.h"
#include "viewer/ui/command_images.h"
#include "viewer/ui/main_menu.h"
#include "viewer/ui/main_toolbars.h"
#include "viewer/ui/main_view.h"
#include "viewer/ui/shell_globals.h"
#include "viewer/ui/var_tree_view.h"
#include "viewer/ui/vrn_app.h"
#include "viewer/ui/vrn_doc.h"

namespace {

constexpr wchar_t kPerformance[] = L"Performance";
constexpr wchar_t kPlacementSection[] = L"Placement1";
constexpr wchar_t kPerspectiveEntry[] = L"Perspective";
// Maps status-bar field indices to pane ids. Field 0, with id 0, is the stretching message field.
constexpr int kStatusPaneIds[] = {0, CMainFrame::kPaneDead, CMainFrame::kPaneLastMove, CMainFrame::kPaneNext,
                                  CMainFrame::kPaneCoord};
constexpr int kCmdEditToolbar = 32777;
constexpr int kCmdSwitchFocus = 32869;
constexpr int kCmdAlwaysOnTop = 32897;
constexpr int kCmdFullScreen = 32928;
constexpr int kCmdCustomizeMain = 32986;
constexpr int kCmdCustomizeEdit = 32987;
constexpr int kCmdMarker = 32994;
// The marker tools 4..8 and their commands.
constexpr int kMarkerCommands[] = {32834, 32837, 32836, 32835, 32833};

// A steady clock, so timings are not thrown off by changes to the wall clock.
long long NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Null when no application object exists; every caller then skips its profile access.
platform::AppProfile* Profile()
{
    CWinApp* app = CWinApp::Instance();
    return app ? &app->Profile() : nullptr;
}

// The profile stores int, so the duration is clamped into 0..INT_MAX.
void WritePerformance(const wchar_t* entry, long long ms)
{
    if (platform::AppProfile* profile = Profile())
        profile->WriteInt(kPerformance, entry,
                          static_cast<int>(std::clamp<long long>(ms, 0, std::numeric_limits<int>::max())));
}

// RECT's right and bottom edges are exclusive, while wxRect's corner constructor takes inclusive
// ones, hence the −1. RECT {10,20,110,220} becomes x 10, y 20, 100×200, and ToRect turns it back.
wxRect ToWx(const RECT& r)
{
    return wxRect(wxPoint(r.left, r.top), wxPoint(r.right - 1, r.bottom - 1));
}

RECT ToRect(const wxRect& r)
{
    return RECT{r.x, r.y, r.x + r.width, r.y + r.height};
}

} // namespace

// Shrinks the rectangle to fit the area, keeping at least 1×1, then slides it inside. For example,
// a 400-wide rectangle at x = 1800 in a 1920-wide area moves to x = 1520.
wxRect FitIntoArea(const wxRect& rect, const wxRect& area)
{
    wxRect r = rect;
    r.width = std::clamp(r.width, 1, std::max(1, area.width));
    r.height = std::clamp(r.height, 1, std::max(1, area.height));
    r.x = std::clamp(r.x, area.x, area.x + area.width - r.width);
    r.y = std::clamp(r.y, area.y, area.y + area.height - r.height);
    return r;
}

// Uses the display under the rectangle's centre. Otherwise it picks the client area nearest that
// centre by squared distance, which is 0 on an axis the centre lies within. With no displays at
// all it falls back to 800×600.
wxRect NearestDisplayArea(const wxRect& rect)
{
    const wxPoint centre(rect.x + rect.width / 2, rect.y + rect.height / 2);
    int found = wxDisplay::GetFromPoint(centre);
    if (found == wxNOT_FOUND) {
        long long best = std::numeric_limits<long long>::max();
        for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
            const wxRect area = wxDisplay(i).GetClientArea();
            const long long dx = std::max({area.x - centre.x, 0, centre.x - (area.x + area.width)});
            const long long dy = std::max({area.y - centre.y, 0, centre.y - (area.y + area.height)});
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                found = static_cast<int>(i);
            }
        }
    }
    return found == wxNOT_FOUND ? wxRect(0, 0, 800, 600) : wxDisplay(static_cast<unsigned>(found)).GetClientArea();
}

CMainFrame::CMainFrame()
{
    theMainFrame = this;
    RegisterShellSink(ShellSink::MainFrame, this);
}

// The app outlives the frame, so its activation handler must be unbound here. Only the registered
// frame clears the global pointer and the shell sink.
CMainFrame::~CMainFrame()
{
    if (appEventsBound_ && wxTheApp)
        wxTheApp->Unbind(wxEVT_ACTIVATE_APP, &CMainFrame::OnAppActivate, this);
    dock_.UnInit();
    if (theMainFrame == this) {
        theMainFrame = nullptr;
        RegisterShellSink(ShellSink::MainFrame, nullptr);
    }
}

// Returns false when the status bar cannot be created or InitToolbars fails. normalRect_ is taken
// right after sizing, so closing before any move still saves the restored rectangle.
bool CMainFrame::OnCreate()
{
    const long long start = NowMs();
    Options& options = Options::Global();

    if (options.placementValid) {
        wxRect rect = ToWx(options.mainWinPlacement.rcNormalPosition);
        // In test play the window is shifted by 40 pixels on both axes before it is fitted to a
        // display.
        if (CVrnApp* app = GetVrnApp(); app && app->testPlay)
            rect.Offset(40, 40);
        SetSize(FitIntoArea(rect, NearestDisplayArea(rect)));
    } else {
        SetSize(800, 600);
    }
    normalRect_ = GetRect();
    SetMinSize(wxSize(400, 300));
    SetIcons(ApplicationIcons());

    // Menu items carry the toolbar picture of their command.
    wxMenuBar* bar = BuildMainMenuBar(AppStrings(), [](int id) { return CommandImage(id, 16); });
    SetMenuBar(bar);

    if (options.alwaysOnTop)
        SetWindowStyleFlag(GetWindowStyleFlag() | wxSTAY_ON_TOP);

    dock_.SetManagedWindow(this);
    const long long toolbarStart = NowMs();
    if (!InitToolbars())
        return false;
    WritePerformance(L"CMainFrame::initToolbars", NowMs() - toolbarStart);

    // The pane widths depend on the bar's font and borders, so they are measured only once the bar
    // exists.
    statusBar_ = CreateStatusBar(5, wxSTB_DEFAULT_STYLE, wxID_ANY);
    if (statusBar_ == nullptr)
        return false;
    statusBar_->SetId(kStatusBarId);
    SizeStatusPanes();

    UpdateDeadPane();
    LoadAccelerators();

    if (wxMenu* encoding = FindEncodingMenu(*bar))
        FillEncodingMenu(*encoding, kEncodingFirstId, AppStrings(), options.messageTexts);

    const long long menuStart = NowMs();
    WritePerformance(L"CNewMenu::LoadToolBar", NowMs() - menuStart);

    BindCommands();
    // The handlers call Skip so that normal move, size and layout handling still runs.
    Bind(wxEVT_MOVE, [this](wxMoveEvent& event) {
        OnMoveOrSize();
        event.Skip();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        OnMoveOrSize();
        event.Skip();
    });
    Bind(wxEVT_ACTIVATE, &CMainFrame::OnFrameActivate, this);
    // Minimising reports inactivity straight to onAppActivate, leaving appActive_ as it is.
    Bind(wxEVT_ICONIZE, [this](wxIconizeEvent& event) {
        if (event.IsIconized() && onAppActivate)
            onAppActivate(false);
        event.Skip();
    });
    if (wxTheApp) {
        wxTheApp->Bind(wxEVT_ACTIVATE_APP, &CMainFrame::OnAppActivate, this);
        appEventsBound_ = true;
    }
    // The clipboard text is refreshed for every menu. Only the first menu has its recent-file
    // entries rebuilt, from the app's file history.
    Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
        event.Skip();
        if (theDoc)
            theDoc->RefreshClipboardText(); // the paste rules read it at every idle
        CWinApp* app = CWinApp::Instance();
        wxMenuBar* menus = GetMenuBar();
        if (!app || !menus || event.GetMenu() != menus->GetMenu(0))
            return;
        std::vector<std::wstring> paths;
        if (wxFileHistory* history = app->GetRecentFileList())
            for (std::size_t i = 0; i < history->GetCount(); ++i)
                paths.push_back(history->GetHistoryFile(i).ToStdWstring());
        UpdateRecentFileMenu(*menus->GetMenu(0), paths, 57616, 4, MenuKeyText(AppStrings(), 57616, L"Recent File"));
    });

    WritePerformance(L"CMainFrame::OnCreate", NowMs() - start);
    return true;
}

// Both bars are created before bar 0 is asked for the marker images. Only marker tools whose image
// is found (index ≥ 0) overwrite their entry. Saved bar state is restored before each bar is
// docked on its own top row. This currently always returns true.
bool CMainFrame::InitToolbars()
{
    platform::AppProfile* profile = Profile();
    for (int index = 0; index < 2; ++index) {
        auto* bar = new CToolBarEx(this, index, AppStrings());
        toolbars[static_cast<std::size_t>(index)] = bar;
    }
    // The marker button shows the picture of the default marker tool.
    for (int tool = 4; tool <= 8; ++tool) {
        const int image = toolbars[0]->ImageIndex(kMarkerCommands[tool - 4]);
        if (image >= 0)
            markerImages[static_cast<std::size_t>(tool)] = image;
    }
    for (int index = 0; index < 2; ++index) {
        CToolBarEx* bar = toolbars[static_cast<std::size_t>(index)];
        if (profile)
            bar->RestoreState(*profile);
        wxAuiPaneInfo pane;
        pane.Name(index == 0 ? "MainToolbar" : "EditToolbar")
            .Caption(bar->GetLabel())
            .ToolbarPane()
            .Top()
            .Row(index)
            .LeftDockable(true)
            .RightDockable(true);
        dock_.AddPane(bar, pane);
    }
    return true;
}

// The view panes must exist before LoadPerspective, which matches panes by name. The current
// layout is saved first, so a rejected perspective can be rolled back. Returns true even if the
// view fails to create.
bool CMainFrame::OnCreateClient(CDocument* document)
{
    auto* view = new CMainView;
    if (view->Create(this)) {
        CreateBoardPanes(*view, document);
        CreateTreePane(*view, document);
        dock_.AddPane(view, wxAuiPaneInfo().Name("MainView").CenterPane());
    }
    // A failed restore (damaged or foreign text) leaves the default docking.
    if (platform::AppProfile* profile = Profile()) {
        const std::wstring perspective = profile->GetString(kPlacementSection, kPerspectiveEntry, L"");
        if (!perspective.empty()) {
            const wxString saved = dock_.SavePerspective();
            if (!dock_.LoadPerspective(wxString(perspective), false))
                dock_.LoadPerspective(saved, false);
        }
    }
    dock_.Update();
    return true;
}

// With no active document, the title gets an empty document name.
void CMainFrame::OnUpdateFrameTitle(bool)
{
    const CDocument* document = GetActiveDocument();
    const Options& options = Options::Global();
    SetTitle(wxString(FrameTitleText(document ? document->GetTitle() : std::wstring(), Engine(), options.messageTexts,
                                     options.showGameResult)));
}

// Refreshes the three engine-driven panes; the coordinate pane is not touched here.
void CMainFrame::OnStatusChanged()
{
    UpdateNextPane();
    UpdateDeadPane();
    UpdateLastMovePane();
}

void CMainFrame::OnDocumentChanged()
{
    OnUpdateFrameTitle(false);
}

void CMainFrame::UpdateNextPane()
{
    SetPaneText(kPaneNext, NextPaneText(Engine(), Options::Global().messageTexts));
}

void CMainFrame::UpdateDeadPane()
{
    SetPaneText(kPaneDead, DeadPaneText(Engine(), Options::Global().messageTexts));
}

void CMainFrame::UpdateLastMovePane()
{
    SetPaneText(kPaneLastMove, LastMovePaneText(Engine(), Options::Global().messageTexts));
}

// Null when the source is not a GoEditor; the pane and title text functions receive it as it is.
GoEditor* CMainFrame::Engine() const
{
    return dynamic_cast<GoEditor*>(source);
}

// Field 0 gets −1 so it takes the remaining width, and the other four are fixed. The last one also
// adds the bar's height for the size grip.
void CMainFrame::SizeStatusPanes()
{
    // Each pane as wide as the widest text it can show in this font and language, with room for the
    // field's margins and, in the last pane, the size grip.
    int widths[5] = {-1, 0, 0, 0, 0};
    const int margins = 2 * statusBar_->GetBorderX() + 12;
    for (int i = 1; i < 5; ++i) {
        int widest = 0;
        for (const std::wstring& text : StatusPaneSamples(kStatusPaneIds[i], Options::Global().messageTexts))
            widest = std::max(widest, statusBar_->GetTextExtent(wxString(text)).x);
        widths[i] = widest + margins + (i == 4 ? statusBar_->GetSize().y : 0);
    }
    statusBar_->SetStatusWidths(5, widths);
}

// The search starts at field 1, so id 0 (the message field) and unknown ids are ignored.
void CMainFrame::SetPaneText(int paneId, const std::wstring& text)
{
    if (statusBar_ == nullptr)
        return;
    for (int i = 1; i < 5; ++i)
        if (kStatusPaneIds[i] == paneId)
            statusBar_->SetStatusText(wxString(text), i);
}

// Unlike SetPaneText, this also matches field 0, so id 0 returns the message text.
std::wstring CMainFrame::GetPaneText(int paneId) const
{
    if (statusBar_ != nullptr)
        for (int i = 0; i < 5; ++i)
            if (kStatusPaneIds[i] == paneId)
                return statusBar_->GetStatusText(i).ToStdWstring();
    return {};
}

// An empty shortcut table installs wxNullAcceleratorTable, clearing any earlier keys. The menu
// items are then relabelled with their shortcut texts.
void CMainFrame::LoadAccelerators()
{
    const ShortcutTable& table = Options::Global().shortcutTable;
    const std::vector<wxAcceleratorEntry> entries = AcceleratorEntries(table);
    SetAcceleratorTable(entries.empty() ? wxNullAcceleratorTable
                                        : wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
    hasAccelerators_ = true;
    if (wxMenuBar* bar = GetMenuBar())
        ApplyShortcutTexts(*bar, table);
}

// Only maximised or normal is recorded, and the min and max positions are left as −1. The normal
// rectangle comes from normalRect_, so a maximised window reopens maximised but restores to its
// remembered size.
WINDOWPLACEMENT CMainFrame::CurrentPlacement() const
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(WINDOWPLACEMENT);
    placement.showCmd = IsMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    placement.ptMinPosition = POINT{-1, -1};
    placement.ptMaxPosition = POINT{-1, -1};
    placement.rcNormalPosition = ToRect(normalRect_);
    return placement;
}

// The dock layout and each bar's state go to the profile, while the placement goes to Options and
// is marked valid for the next OnCreate.
void CMainFrame::SavePlacement()
{
    if (platform::AppProfile* profile = Profile()) {
        profile->WriteString(kPlacementSection, kPerspectiveEntry, dock_.SavePerspective().ToStdWstring());
        for (CToolBarEx* bar : toolbars)
            if (bar)
                bar->SaveState(*profile);
    }
    Options& options = Options::Global();
    options.mainWinPlacement = CurrentPlacement();
    options.placementValid = true;
}

// The board is focused last, so it ends up holding the focus.
void CMainFrame::FocusViews()
{
    if (theMainView == nullptr)
        return;
    for (MainPane pane : {MainPane::Tree, MainPane::Board})
        if (wxWindow* window = theMainView->GetPane(pane))
            window->SetFocus();
}

void CMainFrame::OnMoveOrSize()
{
    // Only the normal rectangle is remembered: wx sends no size of its own while maximised.
    if (!IsMaximized() && !IsIconized() && !IsFullScreen() && !Options::Global().fullScreen)
        normalRect_ = GetRect();
}

// Selects toolbars[index]; returns false when that bar was never created.
bool CMainFrame::IsBarShown(int index)
{
    CToolBarEx* bar = toolbars[static_cast<std::size_t>(index)];
    return bar && dock_.GetPane(bar).IsShown();
}

void CMainFrame::ShowBar(int index, bool show)
{
    if (CToolBarEx* bar = toolbars[static_cast<std::size_t>(index)]) {
        dock_.GetPane(bar).Show(show);
        dock_.Update();
    }
}

// SendSizeEvent makes the frame lay out again, so the client area takes or gives back the bar's
// room.
void CMainFrame::ToggleStatusBar()
{
    if (statusBar_) {
        statusBar_->Show(!statusBar_->IsShown());
        SendSizeEvent();
    }
}

// On entry, the placement and the visibility of each bar and the status bar are recorded, then all
// are hidden. On exit, the recorded rectangle is applied and re-recorded as normalRect_, maximised
// windows are maximised again, and the previous visibility returns.
void CMainFrame::SetFullScreen(bool on)
{
    Options& options = Options::Global();
    if (on) {
        fullScreenPlacement_ = CurrentPlacement();
        for (int i = 0; i < 2; ++i) {
            barVisible_[static_cast<std::size_t>(i)] = IsBarShown(i);
            if (CToolBarEx* bar = toolbars[static_cast<std::size_t>(i)])
                dock_.GetPane(bar).Show(false);
        }
        statusVisible_ = statusBar_ && statusBar_->IsShown();
        if (statusBar_)
            statusBar_->Hide();
        dock_.Update();
        if (!IsShown())
            Show();
        ShowFullScreen(true, wxFULLSCREEN_ALL);
        options.fullScreen = true;
    } else {
        ShowFullScreen(false);
        SetSize(ToWx(fullScreenPlacement_.rcNormalPosition));
        normalRect_ = GetRect();
        if (fullScreenPlacement_.showCmd == SW_SHOWMAXIMIZED)
            Maximize();
        for (int i = 0; i < 2; ++i)
            if (CToolBarEx* bar = toolbars[static_cast<std::size_t>(i)])
                dock_.GetPane(bar).Show(barVisible_[static_cast<std::size_t>(i)]);
        if (statusBar_)
            statusBar_->Show(statusVisible_);
        dock_.Update();
        SendSizeEvent();
        options.fullScreen = false;
    }
}

// Defaults outside 0..9 are ignored. Each bar's marker button takes markerImages[marker].
void CMainFrame::UpdateMarkerButton()
{
    const int marker = Options::Global().defaultMarker;
    if (marker < 0 || marker > 9)
        return;
    for (CToolBarEx* bar : toolbars)
        if (bar)
            bar->SetButtonImage(kCmdMarker, markerImages[static_cast<std::size_t>(marker)]);
}

void CMainFrame::OnAlwaysOnTop()
{
    Options& options = Options::Global();
    options.alwaysOnTop = !options.alwaysOnTop;
    const long style = GetWindowStyleFlag();
    SetWindowStyleFlag(options.alwaysOnTop ? style | wxSTAY_ON_TOP : style & ~wxSTAY_ON_TOP);
}

// Alternates between the tree and comment panes: from the active tree it moves to the comment
// pane, and from anything else to the tree. Views are activated through SetActiveView, while plain
// windows just take the focus.
void CMainFrame::OnSwitchFocus()
{
    if (theMainView == nullptr)
        return;
    wxWindow* tree = theMainView->GetPane(MainPane::Tree);
    wxWindow* comment = theMainView->GetPane(MainPane::Comment);
    CView* active = GetActiveView();
    const bool treeActive = tree != nullptr && active == dynamic_cast<CView*>(tree);
    wxWindow* next = treeActive ? comment : tree;
    if (auto* view = dynamic_cast<CView*>(next))
        SetActiveView(view, true);
    else if (next)
        next->SetFocus();
}

// Acts only on a change, so repeated activation events refresh the clipboard and call
// onAppActivate once.
void CMainFrame::NoteAppActive(bool active)
{
    if (active == appActive_)
        return;
    appActive_ = active;
    if (active && theDoc)
        theDoc->RefreshClipboardText();
    if (onAppActivate)
        onAppActivate(active);
}

void CMainFrame::OnAppActivate(wxActivateEvent& event)
{
    event.Skip();
    NoteAppActive(event.GetActive());
}

void CMainFrame::OnFrameActivate(wxActivateEvent& event)
{
    event.Skip();
    // Where the toolkit reports no application activation, it follows from the program's own
    // windows: once the focus has settled, the program is active while one of them is.
    CallAfter([this] {
        bool any = false;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* top = dynamic_cast<wxTopLevelWindow*>(window); top && top->IsActive())
                any = true;
        NoteAppActive(any);
    });
}

// In full screen the bars are hidden, and saving would store that state, so the previously saved
// layout is kept instead.
void CMainFrame::OnClose(wxCloseEvent& event)
{
    if (!Options::Global().fullScreen)
        SavePlacement();
    CFrameWnd::OnClose(event);
}

// Each toggle has an update handler that keeps its menu check in step with the real state.
// Customising redocks only when the bar reports a change.
void CMainFrame::BindCommands()
{
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ShowBar(0, !IsBarShown(0)); }, kMainToolbarId);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Check(IsBarShown(0)); }, kMainToolbarId);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ShowBar(1, !IsBarShown(1)); }, kCmdEditToolbar);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Check(IsBarShown(1)); }, kCmdEditToolbar);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ToggleStatusBar(); }, kStatusBarId);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Check(statusBar_ && statusBar_->IsShown()); }, kStatusBarId);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnSwitchFocus(); }, kCmdSwitchFocus);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnAlwaysOnTop(); }, kCmdAlwaysOnTop);
    Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Check(Options::Global().alwaysOnTop); }, kCmdAlwaysOnTop);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { SetFullScreen(!Options::Global().fullScreen); }, kCmdFullScreen);
    Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Check(Options::Global().fullScreen); }, kCmdFullScreen);
    for (int index : {0, 1})
        Bind(
            wxEVT_MENU,
            [this, index](wxCommandEvent&) {
                if (CToolBarEx* bar = toolbars[static_cast<std::size_t>(index)]; bar && bar->Customize())
                    dock_.Update();
            },
            index == 0 ? kCmdCustomizeMain : kCmdCustomizeEdit);
}
