#pragma once
// The top-level window of the record editor: the frame the document template makes. It holds the
// menu bar, the two dockable toolbars, the status bar, the accelerators built from the user's
// shortcut keys, full screen and always on top, and keeps its placement in the options. It
// watches the engine like the views do.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <wx/aui/framemanager.h>

#include "platform/win32_types.h"
#include "viewer/model/update_sink.h"
#include "viewer/ui/sdi_framework.h"

class CToolBarEx;
class GoEditor;
class CMainView;

class CMainFrame : public CFrameWnd, public UpdateSink {
public:
    // Status bar panes by id.
    static constexpr int kPaneDead = 59148;
    static constexpr int kPaneLastMove = 60195;
    static constexpr int kPaneNext = 59146;
    static constexpr int kPaneCoord = 59143;

    CMainFrame();
    ~CMainFrame() override;

    bool OnCreate() override;
    bool OnCreateClient(CDocument* document) override;
    void OnUpdateFrameTitle(bool addToTitle) override;

    void OnStatusChanged() override;
    void OnDocumentChanged() override;

    void UpdateNextPane();
    void UpdateDeadPane();
    void UpdateLastMovePane();
    // The engine this frame watches (the one it was last attached to), or none.
    GoEditor* Engine() const;
    // Sets the text of the status pane `paneId` while the status bar exists.
    void SetPaneText(int paneId, const std::wstring& text);
    std::wstring GetPaneText(int paneId) const;

    // (Re)builds the accelerator table and the menus' shortcut texts from the options' shortcut table.
    void LoadAccelerators();
    // Stores the docking layout, both toolbars and the window placement.
    void SavePlacement();
    // Focus to the branch tree view, then to the board view, each when it exists.
    void FocusViews();
    // Full screen on or off; the option `fullScreen` follows.
    void SetFullScreen(bool on);
    void UpdateMarkerButton();

    CToolBarEx* GetToolbar(int index) const { return toolbars[static_cast<std::size_t>(index)]; }
    wxAuiManager& GetDockManager() { return dock_; }
    // The placement as it would be stored now.
    WINDOWPLACEMENT CurrentPlacement() const;

    // Called with true when the program becomes active and false when it stops being active.
    std::function<void(bool active)> onAppActivate;

    std::array<CToolBarEx*, 2> toolbars{};
    std::array<int, 10> markerImages{};

private:
    bool InitToolbars();
    void SizeStatusPanes();
    void ShowBar(int index, bool show);
    bool IsBarShown(int index);
    void ToggleStatusBar();
    void OnAlwaysOnTop();
    void OnSwitchFocus();
    void OnMoveOrSize();
    void OnAppActivate(wxActivateEvent& event);
    void NoteAppActive(bool active);
    void OnFrameActivate(wxActivateEvent& event);
    void OnClose(wxCloseEvent& event) override;
    void BindCommands();

    wxAuiManager dock_;
    wxStatusBar* statusBar_ = nullptr;
    bool hasAccelerators_ = false;
    WINDOWPLACEMENT fullScreenPlacement_{};
    std::array<bool, 2> barVisible_{};
    bool statusVisible_ = true;
    wxRect normalRect_;
    bool appEventsBound_ = false;
    bool appActive_ = false;
};

// The rectangle moved (and shrunk when needed) into the client area `area` of a display.
wxRect FitIntoArea(const wxRect& rect, const wxRect& area);
// The client area of the display nearest to `rect`.
wxRect NearestDisplayArea(const wxRect& rect);
