#pragma once
// The Helper's main window: five toolbars, the status bar, the room tabs along the bottom, the
// study panel above the information panel at the right and, in the middle, one page per room.
// Every command goes to the active room first, then to the frame, then to the application.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/aui/aui.h>
#include <wx/frame.h>
#include <wx/simplebook.h>
#include <wx/sound.h>

#include "study/shell/helper_menus.h"

class CChildFrame;
class CHelperApp;
class CInfoPanel;
class CStudyBar;
class CMarkerInfoDlg;
class CPatternStatDlg;
class CStudyPanel;
class CTreePane;
class IShellRoom;

inline constexpr int kRoomTabBarId = 144;
inline constexpr int kRoomTabControlId = 1002;
inline constexpr int kStatusBarId = 59393;
inline constexpr int kMainToolbarCommand = 59392;
inline constexpr int kNewRoomCommand = 57600;
inline constexpr int kCloseRoomCommand = 57602;
// Our own: the hand-over to Valdrin could not write the game.
inline constexpr std::uint32_t kIdsHandOverNotWritten = 61401;

// The frame's docking: side docks can be sized afresh from their panels.
class CFrameDock : public wxAuiManager {
public:
    // The left and right docks take their panels' best width again at the next update.
    void ResetSideDocks()
    {
        for (std::size_t i = 0; i < m_docks.GetCount(); ++i) {
            wxAuiDockInfo& dock = m_docks.Item(i);
            if (dock.dock_direction == wxAUI_DOCK_LEFT || dock.dock_direction == wxAUI_DOCK_RIGHT)
                dock.size = 0;
        }
    }
};

class CMainFrame : public wxFrame {
public:
    // Makes the room window of a new child frame (its parent the child); null when it cannot.
    using RoomFactory = std::function<IShellRoom*(CChildFrame& child)>;

    // `app` takes the commands neither a room nor the frame handles; it may be null.
    explicit CMainFrame(CHelperApp* app);
    ~CMainFrame() override;

    void SetRoomFactory(RoomFactory factory) { roomFactory_ = std::move(factory); }

    // A new room with the next number, made the active one; null when its room could not be made.
    CChildFrame* NewRoom();
    // Asks about the room's unsaved edits first when `ask`; false (room kept) on Cancel.
    bool CloseRoom(CChildFrame* child, bool ask = true);
    void ActivateRoom(CChildFrame* child);

    CChildFrame* GetActiveChild() const;
    IShellRoom* GetActiveRoom() const;
    const std::vector<CChildFrame*>& Rooms() const { return rooms_; }

    // The tabs: a new child is numbered, titled and appended; a closing one removed; an activated
    // one selected. Nothing happens for a child not listed.
    void AddRoomTab(CChildFrame* child);
    void RemoveRoomTab(CChildFrame* child);
    void SelectRoomTab(CChildFrame* child);

    CTreePane* GetTreePane() const;
    CStudyPanel* GetStudyPanel() const { return studyPanel_; }
    CStudyBar* GetStudyBar() const { return studyBar_; }
    CInfoPanel* GetInfoPanel() const { return infoPanel_; }
    wxAuiManager& Dock() { return dock_; }
    wxAuiToolBar* Toolbar(int resourceId) const;
    wxAuiToolBar* RoomTabBar() const { return tabBar_; }
    const CIconMenuHelper& Icons() const { return icons_; }
    CHelperApp* App() const { return app_; }

    // String 61322 of this run ("棋室").
    std::wstring RoomWord() const;
    void UpdateFrameTitle();
    // Lays out the side panels to their sizes for the client area.
    void LayoutSidePanels();

    void PlaySoundResource(int id, bool synchronous);
    // How often a playing sound was stopped (tests).
    int SoundStops() const { return soundStops_; }
    // Opens an address in the browser or mail program; tests record instead.
    std::function<void(const std::string& address)> openAddress;

    void OnOpenInViewer();

    // The modeless statistics dialogs: made hidden on the first call and kept; null before it.
    CPatternStatDlg* GetPatternStatDlg();
    CMarkerInfoDlg* GetMarkerInfoDlg();
    CPatternStatDlg* PatternStatDlg() const { return patternStatDlg_; }
    CMarkerInfoDlg* MarkerInfoDlg() const { return markerInfoDlg_; }

protected:
    bool TryBefore(wxEvent& event) override;
    bool TryAfter(wxEvent& event) override;

private:
    void CreateToolbars();
    void CreateStatusBarPanes();
    void CreateRoomTabBar();
    void CreatePanels();
    void BindCommands();
    void TogglePane(wxWindow* window);
    bool PaneShown(wxWindow* window) const;
    void OnClose(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnToolbarDropDown(wxAuiToolBarEvent& event);
    void OnRoomTab(wxCommandEvent& event);
    void OnViewGameInfoPanels();
    void OnStoneSound();
    void OnKeepOnTop();
    void OnOnlineUpdate();
    void OnHelpTopics();
    void OnHomePage();
    void OnSendFeedback();
    void DestroyAllRooms();

    CHelperApp* app_;
    CFrameDock dock_;
    CIconMenuHelper icons_;
    RoomFactory roomFactory_;
    wxSimplebook* book_ = nullptr;
    std::vector<wxAuiToolBar*> toolbars_;
    wxAuiToolBar* tabBar_ = nullptr;
    CStudyPanel* studyPanel_ = nullptr;
    CStudyBar* studyBar_ = nullptr;
    wxWindow* infoPaneBar_ = nullptr; // bar 102, holding the panel
    CInfoPanel* infoPanel_ = nullptr;
    std::vector<CChildFrame*> rooms_;
    std::unique_ptr<wxSound> sound_;
    int soundStops_ = 0;
    bool keepOnTop_ = false;
    bool routing_ = false;
    CPatternStatDlg* patternStatDlg_ = nullptr;
    CMarkerInfoDlg* markerInfoDlg_ = nullptr;
};
