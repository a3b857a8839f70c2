#pragma once
// The board pane: shows the open record's board through its drawer and turns mouse input into
// engine calls (clicks, double clicks, right-click undo or the tool menu, wheel steps, the
// pointer's point in the status bar) and runs the automatic replay timer.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/menu.h>
#include <wx/timer.h>

#include "viewer/model/update_sink.h"
#include "viewer/ui/board_drawer.h"
#include "viewer/ui/record_printer.h"
#include "viewer/ui/sdi_framework.h"

class CMainView;
class GoEditor;
class wxPrintout;
class wxPrintPreview;

// Cursor ids: the program's own board cursors and the two system ones.
enum BoardCursor : int {
    CURSOR_ARROW = 32512,
    CURSOR_WAIT = 32514,
    CURSOR_FIND_MOVE = 140,
    CURSOR_DELETE_MARKER = 147,
    CURSOR_BOARD = 153,
    CURSOR_COUNT = 155,
    CURSOR_BLACK = 156,
    CURSOR_WHITE = 157,
    CURSOR_LABEL = 158,
    CURSOR_CIRCLE = 159,
    CURSOR_CROSS = 160,
    CURSOR_SQUARE = 161,
    CURSOR_TRIANGLE = 162,
    CURSOR_REFUSED = 163,
    CURSOR_ERASE = 164,
};

struct CursorState {
    int mode = 0;
    int tool = 0;
    bool readOnly = false;
    bool tryPlay = false;
    bool thinking = false;
    bool blackToPlay = true;
    bool onBoard = false;
    bool occupied = false; // the point holds a stone
};

// The cursor id over a point.
int BoardCursorId(const CursorState& state);

// Sums wheel deltas of one direction; one command each time the sum reaches a notch.
class WheelSteps {
public:
    static constexpr int kNotch = 120;
    // The command to post for this delta (32773 Next Move, 32774 Previous Move), or 0.
    int Add(int delta);

private:
    int sum_ = 0;
};

// A press that is the second press of a double click: close enough in time and place to the one before.
bool IsSecondPress(long previousTime, const wxPoint& previous, long time, const wxPoint& point, int maxMs, int maxDx,
                   int maxDy);

// An entry of the board's popup menu: id 0 is a separator.
struct PopupEntry {
    int id = 0;
    std::wstring text;
};
// Entries for the ids (0: a separator) with the texts the menu bar gives them (empty when absent).
std::vector<PopupEntry> PopupEntriesFromMenuBar(const wxMenuBar* menuBar, const std::vector<int>& ids);
// The 14 entries of the board's popup.
std::vector<PopupEntry> BoardPopupEntries(const wxMenuBar* menuBar);
// A popup menu of the entries, the way the board's is built.
void AppendPopupEntries(wxMenu& menu, const std::vector<PopupEntry>& entries);

class CVrnView : public CView, public UpdateSink {
public:
    static constexpr int kReplayTimer = 1;
    static constexpr int kStatusPane = 59143;

    explicit CVrnView(wxWindow* parent, wxWindowID id = 1);
    ~CVrnView() override;

    // Lays the board out in the client area.
    void OnPrepareDC();
    void OnDraw(wxDC& dc);
    bool SaveBoardAsPicture(const std::wstring& path, int width, bool showDeadStones, bool crop);

    void OnBoardChanged() override;
    void OnOptionsChanged() override;

    // Automatic replay: at least one second, so no caller can make a busy loop.
    void StartReplayTimer(int seconds);
    void StopReplayTimer();
    bool ReplayTimerRunning() const { return timer_.IsRunning(); }
    int ReplayTimerInterval() const { return timer_.GetInterval(); }
    // One tick of timer 1.
    void OnReplayTick();

    // The wheel rule: one Next or Previous Move command per notch, posted to the main frame.
    void HandleWheel(int delta);
    // The cursor for a client point.
    int CursorIdAt(const wxPoint& client) const;
    void ShowPopupMenu();

    // ---- printing (board_view_print.cpp) ----

    // Paginates the current record by the print group, makes the fonts for the device and lays out
    // the parts for pages of `page`'s size. wx asks for the page range right after this.
    bool OnPreparePrinting(wxDC& dc, const RECT& page, int ppi);
    bool OnPrint(wxDC& dc, int page, const RECT& R);
    void OnEndPrinting();
    // A printout of this view for one job, titled with the document's title cut to 31 characters.
    std::unique_ptr<wxPrintout> CreatePrintout();
    // The app-modal preview of the record's pages; its Print button prints through the document.
    bool FilePrintPreview();

    CBoardDrawer drawer;
    RecordPrinter printer;
    // Tracks the popup menu and returns the chosen id (wxID_NONE for none); tests replace it.
    std::function<int(wxMenu& menu)> trackPopup;

protected:
    // The drawer follows the engine the moment the view is attached to another one (before the
    // old one is freed), never at paint time.
    void OnSourceChanged() override;

private:
    GoEditor* Editor() const;
    BoardPoint HitTest(const wxPoint& client) const;
    void PostCommand(int id);
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);
    void OnTimer(wxTimerEvent& event);

    wxTimer timer_;
    WheelSteps wheel_;
    long lastPressTime_ = 0;
    wxPoint lastPress_{-1000, -1000};
    bool havePress_ = false;
};

// Runs a print job of the printout over the parent window: wx's printer with its dialog, a short
// message when printing cannot start. True when the job printed; tests replace it.
using PrintJobRun = std::function<bool(wxWindow* parent, wxPrintout& printout)>;
PrintJobRun& PrintJobRunner();
// The preview that is open, or none.
wxPrintPreview* OpenPrintPreview();

// Hands a wheel event to the board view (consumed either way); bound on the slider and the container.
void ForwardWheelToBoardView(wxMouseEvent& event);

// Makes the board view, comment view and move slider as the container's panes 1, 2 and 4 and
// registers the two views with the document.
void CreateBoardPanes(CMainView& container, CDocument* document);
