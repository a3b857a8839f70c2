#pragma once
// The Helper's application object: start-up in a fixed order (cursors, skin, the study data's
// steps, the main frame and the first room), the application's four commands and shutdown.
#include <array>
#include <memory>

#include <wx/app.h>
#include <wx/cursor.h>
#include <wx/weakref.h>

#include "study/shell/main_frame.h"

class CHelperApp : public wxApp {
public:
    static constexpr int kCursorSlots = 20;

    CHelperApp();
    ~CHelperApp() override;

    bool OnInit() override { return InitInstance(); }
    int OnExit() override { return ExitInstance(); }

    // Start-up; false ends the program (only a main frame that cannot be made does that).
    bool InitInstance();
    int ExitInstance();

    // Slots 0 to 11 from cursor resources 159, 158, 155, 30989, 30990, 148, 149, 161, 160, 162,
    // 147, 30991; the other slots stay empty.
    void LoadCursors();
    void DestroyCursors();
    // The cursor of a slot, or null for an empty slot or one outside 0..19.
    const wxCursor* Cursor(int slot) const;

    CMainFrame* MainFrame() const { return frame_.get(); }
    // The rooms the frame makes; empty for the program's own (CRoomWnd with the dialog port).
    CMainFrame::RoomFactory roomFactory;

    void OnFileNewRoom();
    void OnAppAbout();
    void OnViewChinese() { SetLanguage(0); }
    void OnViewEnglish() { SetLanguage(1); }

private:
    void SetLanguage(int value);

    std::array<std::unique_ptr<wxCursor>, kCursorSlots> cursors_;
    wxWeakRef<CMainFrame> frame_;
};

// The application object of this process (also in tests, where wx runs another), or null.
CHelperApp* GetHelperApp();
