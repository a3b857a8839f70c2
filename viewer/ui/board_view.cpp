/*
 * Hosts the board window: paints through a CBoardDrawer, and turns presses, right clicks and wheel
 * turns into calls on the attached GoEditor or into menu commands posted to the main frame; it
 * also runs the auto-replay timer. Layout is redone on every paint and on a change of source, and
 * HitTest maps pixels back to points through that layout. BoardCursorId picks cursors from a
 * snapshot of the editor's state, and each one is drawn once per id into a cache. Popup entries
 * borrow their labels from the frame's menu bar by command id. WheelSteps sums wheel turns, from
 * the board or forwarded from its container, into next or previous move commands.
 */
#include "viewer/ui/board_view.h"

#include <cstdlib>
#include <functional>
#include <map>

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "platform/win32_types.h"
#include "viewer/model/go_editor.h"
#include "viewer/model/options.h"
#include "viewer/ui/app_strings.h"
#include "viewer/ui/command_ids.h"
#include "viewer/ui/comment_view.h"
#include "viewer/ui/main_frame.h"
#include "viewer/ui/main_view.h"
#include "viewer/ui/move_slider.h"
#include "viewer/ui/shell_globals.h"

namespace {

// Commands that WheelSteps returns, posted as menu events like any other command id.
constexpr int kNextMove = 32773;
constexpr int kPreviousMove = 32774;
constexpr UINT kUndoMessageType = 0x11000030;
// Message-text id whose text OnMotion keeps out of the status pane.
constexpr UINT kPassTextId = 60163;

int StoneCursor(bool blackToPlay)
{
    return blackToPlay ? CURSOR_BLACK : CURSOR_WHITE;
}

// The move tool shows the stone of the side to play; other tools have fixed cursors, and unknown
// tools get the plain board cursor.
int ToolCursor(int tool, bool blackToPlay)
{
    switch (tool) {
    case TOOL_MOVE: return StoneCursor(blackToPlay);
    case TOOL_ADD_BLACK: return CURSOR_BLACK;
    case TOOL_ADD_WHITE: return CURSOR_WHITE;
    case TOOL_ADD_EMPTY: return CURSOR_ERASE;
    case TOOL_CIRCLE: return CURSOR_CIRCLE;
    case TOOL_TRIANGLE: return CURSOR_TRIANGLE;
    case TOOL_SQUARE: return CURSOR_SQUARE;
    case TOOL_CROSS: return CURSOR_CROSS;
    case TOOL_LABEL: return CURSOR_LABEL;
    case TOOL_DELETE_MARKER: return CURSOR_DELETE_MARKER;
    default: return CURSOR_BOARD;
    }
}

// Our own pictures of the board cursors: a 32 x 32 image with the hot spot in the middle.
wxCursor MakeBoardCursor(int id)
{
    constexpr int kSize = 32;
    wxBitmap bitmap(kSize, kSize, 24);
    {
        wxMemoryDC dc(bitmap);
        // Pure green fills the bitmap and becomes transparent through SetMaskColour, so no shape
        // may use that exact colour.
        dc.SetBackground(*wxGREEN_BRUSH); // the mask colour
        dc.Clear();
        const wxPoint c(kSize / 2, kSize / 2);
        dc.SetPen(wxPen(*wxBLACK, 2));
        // Outlines by default; the stone, erase and count cases set their own brush.
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        switch (id) {
        case CURSOR_BLACK:
            dc.SetBrush(*wxBLACK_BRUSH);
            dc.DrawCircle(c, 7);
            break;
        case CURSOR_WHITE:
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.DrawCircle(c, 7);
            break;
        case CURSOR_CIRCLE: dc.DrawCircle(c, 6); break;
        case CURSOR_SQUARE: dc.DrawRectangle(c.x - 6, c.y - 6, 13, 13); break;
        case CURSOR_TRIANGLE: {
            const wxPoint points[] = {{c.x, c.y - 7}, {c.x - 7, c.y + 5}, {c.x + 7, c.y + 5}};
            dc.DrawPolygon(3, points);
            break;
        }
        case CURSOR_CROSS:
            dc.DrawLine(c.x - 6, c.y - 6, c.x + 7, c.y + 7);
            dc.DrawLine(c.x + 6, c.y - 6, c.x - 7, c.y + 7);
            break;
        case CURSOR_LABEL:
            dc.SetFont(*wxNORMAL_FONT);
            dc.DrawText("A", c.x - 4, c.y - 8);
            break;
        case CURSOR_ERASE:
        case CURSOR_DELETE_MARKER:
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.DrawRectangle(c.x - 7, c.y - 4, 14, 9);
            dc.DrawLine(c.x - 2, c.y - 4, c.x - 2, c.y + 5);
            break;
        case CURSOR_REFUSED:
            dc.SetPen(wxPen(*wxRED, 2));
            dc.DrawCircle(c, 7);
            dc.DrawLine(c.x - 5, c.y - 5, c.x + 5, c.y + 5);
            break;
        case CURSOR_COUNT:
            dc.SetBrush(*wxBLACK_BRUSH);
            dc.DrawRectangle(c.x - 4, c.y - 4, 9, 9);
            break;
        case CURSOR_FIND_MOVE:
            dc.DrawCircle(c.x - 2, c.y - 2, 5);
            dc.DrawLine(c.x + 2, c.y + 2, c.x + 8, c.y + 8);
            break;
        default: // the plain board cursor: a cross hair
            dc.DrawLine(c.x, c.y - 8, c.x, c.y + 9);
            dc.DrawLine(c.x - 8, c.y, c.x + 9, c.y);
            break;
        }
    }
    wxImage image = bitmap.ConvertToImage();
    image.SetMaskColour(0, 255, 0);
    // Hot spot at (16, 16), the centre every shape is drawn around.
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, kSize / 2);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, kSize / 2);
    return wxCursor(image);
}

const wxCursor& CursorFor(int id)
{
    // Built on first request for each id and kept from then on; map nodes do not move, so the
    // returned reference stays valid.
    static std::map<int, wxCursor> cache;
    auto it = cache.find(id);
    if (it == cache.end()) {
        // Arrow and wait use the stock cursors; every other id is drawn by MakeBoardCursor.
        wxCursor cursor = id == CURSOR_ARROW  ? wxCursor(wxCURSOR_ARROW)
                          : id == CURSOR_WAIT ? wxCursor(wxCURSOR_WAIT)
                                              : MakeBoardCursor(id);
        it = cache.emplace(id, cursor).first;
    }
    return it->second;
}

void CollectMenuTexts(const wxMenu& menu, std::map<int, std::wstring>& texts)
{
    // Iterative over submenus, any depth.
    std::vector<const wxMenu*> stack{&menu};
    std::vector<std::pair<int, std::wstring>> order;
    // Depth-first: each submenu found is pushed and walked once the current menu's items are done.
    while (!stack.empty()) {
        const wxMenu* current = stack.back();
        stack.pop_back();
        const wxMenuItemList& items = current->GetMenuItems();
        for (auto node = items.GetFirst(); node; node = node->GetNext()) {
            const wxMenuItem* item = node->GetData();
            // Separators and items with id 0 add nothing; when an id occurs more than once, the
            // label visited last wins.
            if (item->IsSeparator())
                continue;
            if (item->GetSubMenu())
                stack.push_back(item->GetSubMenu());
            else if (item->GetId() != 0)
                texts[item->GetId()] = item->GetItemLabel().ToStdWstring();
        }
    }
}

} // namespace

// Off the board, only the engine's thinking turns the arrow into the wait cursor. On it, the mode
// picks a cursor; then a stone over an occupied point, or erasing over an empty one, becomes the
// refused cursor. For example, edit mode with TOOL_ADD_EMPTY over an empty point gives
// CURSOR_REFUSED, while TOOL_DELETE_MARKER there keeps its own cursor.
int BoardCursorId(const CursorState& s)
{
    if (!s.onBoard)
        return s.mode == MODE_PLAY_ENGINE && s.thinking ? CURSOR_WAIT : CURSOR_ARROW;
    int id = CURSOR_BOARD;
    switch (s.mode) {
    case MODE_EDIT:
        // Read-only records show the arrow in edit mode unless try-play is on.
        if (s.readOnly && !s.tryPlay)
            return CURSOR_ARROW;
        id = ToolCursor(s.tool, s.blackToPlay);
        break;
    case MODE_FIND_MOVE: id = CURSOR_FIND_MOVE; break;
    case MODE_PLAY_ENGINE:
        if (s.thinking)
            return CURSOR_WAIT;
        id = StoneCursor(s.blackToPlay);
        break;
    case MODE_COUNT_TERRITORY: id = CURSOR_COUNT; break;
    case MODE_AUTO_REPLAY: id = CURSOR_BOARD; break;
    case MODE_TUTOR: id = StoneCursor(s.blackToPlay); break;
    default: id = CURSOR_BOARD; break;
    }
    if ((id == CURSOR_BLACK || id == CURSOR_WHITE) && s.occupied)
        return CURSOR_REFUSED;
    if (id == CURSOR_ERASE && !s.occupied)
        return CURSOR_REFUSED;
    return id;
}

// Sums deltas of one direction until their size reaches kNotch, then returns one command and
// starts from zero, dropping any excess; negative sums mean next move, positive ones previous.
// Turning the other way discards what was summed, and a zero delta changes nothing. Two deltas of
// half a notch each in one direction give a command on the second; half a notch down then half up
// gives none.
int WheelSteps::Add(int delta)
{
    if (delta == 0)
        return 0;
    if ((delta < 0) != (sum_ < 0))
        sum_ = 0; // a turn the other way starts again
    sum_ += delta;
    if (std::abs(sum_) < kNotch)
        return 0;
    const int command = sum_ < 0 ? kNextMove : kPreviousMove;
    sum_ = 0;
    return command;
}

// A press counts as the second of a pair when it comes no earlier than the first, within maxMs,
// and within maxDx and maxDy on each axis; all limits are inclusive.
bool IsSecondPress(long previousTime, const wxPoint& previous, long time, const wxPoint& point, int maxMs, int maxDx,
                   int maxDy)
{
    const long elapsed = time - previousTime;
    return elapsed >= 0 && elapsed <= maxMs && std::abs(point.x - previous.x) <= maxDx &&
           std::abs(point.y - previous.y) <= maxDy;
}

// One entry per requested id, in the order given; id 0 and ids missing from the menu bar get empty
// text, and a null menu bar leaves every text empty.
std::vector<PopupEntry> PopupEntriesFromMenuBar(const wxMenuBar* menuBar, const std::vector<int>& ids)
{
    std::map<int, std::wstring> texts;
    if (menuBar)
        for (size_t i = 0; i < menuBar->GetMenuCount(); ++i)
            CollectMenuTexts(*menuBar->GetMenu(i), texts);
    std::vector<PopupEntry> entries;
    for (int id : ids) {
        auto it = texts.find(id);
        entries.push_back({id, id != 0 && it != texts.end() ? it->second : std::wstring()});
    }
    return entries;
}

std::vector<PopupEntry> BoardPopupEntries(const wxMenuBar* menuBar)
{
    // Id 0 marks a separator.
    return PopupEntriesFromMenuBar(
        menuBar, {32793, 32780, 32830, 32778, 32880, 0, 32833, 32834, 32835, 32836, 32837, 32857, 0, 32928});
}

void AppendPopupEntries(wxMenu& menu, const std::vector<PopupEntry>& entries)
{
    for (const PopupEntry& entry : entries) {
        if (entry.id == 0) {
            menu.AppendSeparator();
            continue;
        }
        // Command ids lie above what wx accepts at construction; the id is set afterwards.
        auto* item = new wxMenuItem(&menu, 0, entry.text.empty() ? wxString(" ") : wxString(entry.text));
        item->SetId(entry.id);
        menu.Append(item);
    }
}

// ---- CVrnView ----

CVrnView::CVrnView(wxWindow* parent, wxWindowID id) : timer_(this, kReplayTimer)
{
    // The paint handler covers the whole client area, so wx does not erase the background before
    // it.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // wxWANTS_CHARS delivers every key to the window; the full repaint on resize suits a layout
    // that depends on the whole client size.
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE);
    Bind(wxEVT_PAINT, &CVrnView::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CVrnView::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CVrnView::OnLeftDClick, this);
    Bind(wxEVT_RIGHT_UP, &CVrnView::OnRightUp, this);
    Bind(wxEVT_MOTION, &CVrnView::OnMotion, this);
    Bind(wxEVT_MOUSEWHEEL, &CVrnView::OnWheel, this);
    Bind(wxEVT_SET_CURSOR, &CVrnView::OnSetCursor, this);
    Bind(wxEVT_TIMER, &CVrnView::OnTimer, this, kReplayTimer);
    // Becomes the board view that ForwardWheelToBoardView and the shell sink reach.
    theBoardView = this;
    RegisterShellSink(ShellSink::BoardView, this);
}

CVrnView::~CVrnView()
{
    // Unregisters only if no later view has taken over the global.
    if (theBoardView == this) {
        theBoardView = nullptr;
        RegisterShellSink(ShellSink::BoardView, nullptr);
    }
    timer_.Stop();
}

GoEditor* CVrnView::Editor() const
{
    // Null when there is no source or it is not a GoEditor; the handlers check for this before
    // use.
    return dynamic_cast<GoEditor*>(source);
}

BoardPoint CVrnView::HitTest(const wxPoint& client) const
{
    // Uses the layout from the last OnPrepareDC, so it matches what was painted.
    return drawer.PixelToPoint(client.x, client.y);
}

void CVrnView::OnSourceChanged()
{
    // The drawer follows the new editor before the layout and repaint.
    drawer.editor = Editor();
    OnPrepareDC();
    Refresh(false);
}

void CVrnView::OnPrepareDC()
{
    // Screen layout, not print, sized to the current client area.
    drawer.printing = false;
    const wxSize size = GetClientSize();
    drawer.Layout(RECT{0, 0, size.x, size.y});
}

void CVrnView::OnDraw(wxDC& dc)
{
    drawer.Paint(dc);
}

void CVrnView::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // Layout happens on every paint, so a resize needs no handler of its own.
    OnPrepareDC();
    OnDraw(dc);
}

bool CVrnView::SaveBoardAsPicture(const std::wstring& path, int width, bool showDeadStones, bool crop)
{
    const bool saved = drawer.SaveAsPicture(path, width, showDeadStones, crop);
    // Repaints whether or not saving succeeded.
    Refresh(false);
    return saved;
}

void CVrnView::OnBoardChanged()
{
    Refresh(false);
}

void CVrnView::OnOptionsChanged()
{
    drawer.ReloadOptions();
    Refresh(false);
}

void CVrnView::OnLeftDown(wxMouseEvent& event)
{
    const wxPoint point = event.GetPosition();
    const long time = event.GetTimestamp();
    // GTK sends a second press before the double click; it is part of the double click.
    int maxMs = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC, this);
    // A missing double-click time falls back to 500 ms, and each distance to at least 1 pixel.
    if (maxMs <= 0)
        maxMs = 500;
    const int maxDx = std::max(wxSystemSettings::GetMetric(wxSYS_DCLICK_X, this), 1);
    const int maxDy = std::max(wxSystemSettings::GetMetric(wxSYS_DCLICK_Y, this), 1);
    // A second press is left to OnLeftDClick, and clearing havePress_ makes the next press count
    // as a first one. With presses at t = 1000 and t = 1200, maxMs 500 and no movement, the second
    // is skipped and a third at t = 1300 reaches the editor.
    const bool second = havePress_ && IsSecondPress(lastPressTime_, lastPress_, time, point, maxMs, maxDx, maxDy);
    havePress_ = !second;
    lastPressTime_ = time;
    lastPress_ = point;
    if (!second)
        if (GoEditor* editor = Editor()) {
            const BoardPoint p = HitTest(point);
            editor->OnBoardClick(p.x, p.y);
        }
    // Focus comes to the board on every press, second ones too, and Skip keeps the default
    // handling.
    SetFocus();
    event.Skip();
}

void CVrnView::OnLeftDClick(wxMouseEvent& event)
{
    if (GoEditor* editor = Editor()) {
        const BoardPoint p = HitTest(event.GetPosition());
        editor->OnBoardDoubleClick(p.x, p.y);
    }
    event.Skip();
}

void CVrnView::OnRightUp(wxMouseEvent& event)
{
    GoEditor* editor = Editor();
    const BoardPoint p = HitTest(event.GetPosition());
    // With right-click undo on, a right click on the board never opens the menu: it undoes when
    // the editor allows it, and otherwise does nothing.
    if (editor && Options::Global().rightClickUndoMove && editor->InBounds(p.x, p.y)) {
        if (editor->CanUndo() && editor->CanRightClickUndo()) {
            // A string of its own, outside the message-text table.
            AppMessageBox(LoadAppString(IDS_RIGHT_CLICK_UNDO), kUndoMessageType, IDS_RIGHT_CLICK_UNDO);
            // The undo follows the message box, after it closes.
            editor->Undo();
        }
        return;
    }
    ShowPopupMenu();
}

void CVrnView::ShowPopupMenu()
{
    // The main frame if one is set, otherwise this window's top-level frame; without either, the
    // entries get empty labels.
    wxFrame* frame =
        theMainFrame ? static_cast<wxFrame*>(theMainFrame) : dynamic_cast<wxFrame*>(wxGetTopLevelParent(this));
    wxMenu menu;
    AppendPopupEntries(menu, BoardPopupEntries(frame ? frame->GetMenuBar() : nullptr));
    // The chosen command goes to the frame's command routing.
    const int chosen = trackPopup ? trackPopup(menu) : GetPopupMenuSelectionFromUser(menu);
    // wxID_NONE means the menu was dismissed; trackPopup, when set, stands in for the native menu.
    if (chosen != wxID_NONE)
        PostCommand(chosen);
}

void CVrnView::OnMotion(wxMouseEvent& event)
{
    // Skipped first so other handlers still see the motion.
    event.Skip();
    const GoEditor* editor = Editor();
    if (!editor)
        return;
    const std::wstring text = editor->PointToText(HitTest(event.GetPosition()));
    // A point whose text equals message text kPassTextId leaves the status pane as it was.
    if (text != Options::Global().messageTexts.Text(kPassTextId) && theMainFrame)
        theMainFrame->SetPaneText(kStatusPane, text);
}

void CVrnView::HandleWheel(int delta)
{
    // Zero from Add means no full notch yet.
    if (const int command = wheel_.Add(delta))
        PostCommand(command);
}

void CVrnView::OnWheel(wxMouseEvent& event)
{
    // Horizontal turns are ignored, and the event is not skipped either way.
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL)
        HandleWheel(event.GetWheelRotation());
}

void CVrnView::PostCommand(int id)
{
    wxWindow* target = theMainFrame ? static_cast<wxWindow*>(theMainFrame) : wxGetTopLevelParent(this);
    // Queued, so the command runs after the current event returns; the handler's queue owns the
    // new event.
    if (target)
        wxQueueEvent(target->GetEventHandler(), new wxCommandEvent(wxEVT_MENU, id));
}

int CVrnView::CursorIdAt(const wxPoint& client) const
{
    const GoEditor* editor = Editor();
    if (!editor)
        return CURSOR_ARROW;
    const BoardPoint p = HitTest(client);
    CursorState state;
    state.mode = editor->mode;
    state.tool = editor->tool;
    state.readOnly = editor->readOnly;
    state.tryPlay = editor->tryPlay;
    state.thinking = editor->engineThinking;
    state.blackToPlay = editor->blackToPlay;
    state.onBoard = editor->InBounds(p.x, p.y);
    // Occupancy is asked only on the board, so StoneAt never sees an out-of-bounds point.
    state.occupied = state.onBoard && editor->StoneAt(p.x, p.y) != STONE_NONE;
    return BoardCursorId(state);
}

void CVrnView::OnSetCursor(wxSetCursorEvent& event)
{
    event.SetCursor(CursorFor(CursorIdAt(wxPoint(event.GetX(), event.GetY()))));
}

void CVrnView::StartReplayTimer(int seconds)
{
    // At least one second per move: 0 or a negative value becomes 1000 ms, 3 becomes 3000 ms; the
    // timer repeats until stopped.
    timer_.Start(std::max(seconds, 1) * 1000);
}

void CVrnView::StopReplayTimer()
{
    timer_.Stop();
}

void CVrnView::OnReplayTick()
{
    GoEditor* editor = Editor();
    // Ticks outside auto-replay do nothing, and the timer keeps running.
    if (!editor || editor->mode != MODE_AUTO_REPLAY)
        return;
    // At the last move the replay stops and the mode returns to edit.
    if (!editor->MoveForward(1)) {
        timer_.Stop();
        editor->mode = MODE_EDIT; // directly: the mode change is not announced
    }
}

void CVrnView::OnTimer(wxTimerEvent&)
{
    OnReplayTick();
}

void ForwardWheelToBoardView(wxMouseEvent& event)
{
    // A horizontal turn passes 0, which WheelSteps ignores.
    if (theBoardView)
        theBoardView->HandleWheel(event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL ? event.GetWheelRotation() : 0);
    // Consumed either way, so the native scroll bar never scrolls itself.
}

void CreateBoardPanes(CMainView& container, CDocument* document)
{
    auto* board = new CVrnView(&container, static_cast<int>(MainPane::Board));
    auto* comment = new CCommentView(&container, static_cast<int>(MainPane::Comment));
    auto* slider = new CGameSlider(&container, static_cast<int>(MainPane::Slider));
    // Board and comment panes join the document's views; the slider does not.
    if (document) {
        document->AddView(board);
        document->AddView(comment);
    }
    container.SetPane(MainPane::Board, board);
    container.SetPane(MainPane::Comment, comment);
    container.SetPane(MainPane::Slider, slider);
    // Wheel turns over the container reach the board view's wheel summing.
    container.Bind(wxEVT_MOUSEWHEEL, &ForwardWheelToBoardView);
}
