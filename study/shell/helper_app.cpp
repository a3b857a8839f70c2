/*
 * Builds the application object, which registers itself as the one GetHelperApp returns and binds
 * the about, new-room and two language commands along with their menu ticks. InitInstance starts
 * up in order: cursors, skin, study data, then the main frame with its room factory, icon and
 * display, and finally a first room. ExitInstance releases these in turn and drops the frame. A
 * language command records the choice for the next start and shows the message that call returns.
 */
#include "study/shell/helper_app.h"

#include "study/data/app/message_by_id.h"
#include "study/data/app/settings_files.h"
#include "study/data/app/study_start_up.h"
#include "study/data/base/log_file.h"
#include "study/shell/about_dlg.h"
#include "study/shell/room_factory.h"
#include "study/shell/skin.h"
#include "study/shell/toolbar_images.h"

namespace {

// Set by the constructor and cleared by the destructor, but only while it still points at the
// object being destroyed.
CHelperApp* g_app = nullptr;

// Resource ids loaded into slots 0 onward in this order. The twelve entries fill slots 0 to 11 of
// the twenty.
constexpr int kCursorResources[] = {159, 158, 155, 30989, 30990, 148, 149, 161, 160, 162, 147, 30991};

} // namespace

CHelperApp* GetHelperApp()
{
    return g_app;
}

CHelperApp::CHelperApp()
{
    g_app = this;
    theStudySettings = StudySettings();
    theRuleSettings = RuleSettings();
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnFileNewRoom(); }, kNewRoomCommand);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnAppAbout(); }, 57664);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnViewChinese(); }, 32798);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnViewEnglish(); }, 32799);
    // The ticks follow this run's language, whatever the next start will use.
    Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Check(UiLanguage == 1 || UiLanguage == 2); }, 32798);
    Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Check(UiLanguage == 0); }, 32799);
}

CHelperApp::~CHelperApp()
{
    // Another object may have registered since, so only this object's own entry is cleared.
    if (g_app == this)
        g_app = nullptr;
}

bool CHelperApp::InitInstance()
{
    LoadCursors();
    SkinInit("Demo");
    SkinLoad("skin.smf");
    StartStudyData();
    frame_ = new CMainFrame(this);
    // A factory set before start-up takes precedence; otherwise the program's own factory is used.
    frame_->SetRoomFactory(roomFactory ? roomFactory : MakeRoomFactory());
    // A frame without a native handle ends start-up before any icon is set or room opened.
    if (frame_->GetHandle() == nullptr)
        return false;
    wxIcon icon;
    icon.CopyFromBitmap(ProgramIconBitmap(32));
    frame_->SetIcon(icon);
    SetTopWindow(frame_);
    frame_->Maximize();
    frame_->Show();
    frame_->Update();
    OnFileNewRoom();
    return true;
}

int CHelperApp::ExitInstance()
{
    DestroyCursors();
    SkinExit();
    CloseStudyData();
    theLogFile.CloseFile();
    FreeBoardModule();
    FreeLanguageModule();
    frame_ = nullptr;
    return 0;
}

void CHelperApp::LoadCursors()
{
    for (std::size_t i = 0; i < std::size(kCursorResources); ++i)
        cursors_[i] = std::make_unique<wxCursor>(HelperCursor(kCursorResources[i]));
}

void CHelperApp::DestroyCursors()
{
    for (auto& cursor : cursors_)
        cursor.reset();
}

const wxCursor* CHelperApp::Cursor(int slot) const
{
    if (slot < 0 || slot >= kCursorSlots)
        return nullptr;
    const auto& cursor = cursors_[static_cast<std::size_t>(slot)];
    // An empty slot and a cursor that failed to load both give null.
    return cursor && cursor->IsOk() ? cursor.get() : nullptr;
}

void CHelperApp::OnFileNewRoom()
{
    if (frame_ != nullptr)
        frame_->NewRoom();
}

void CHelperApp::OnAppAbout()
{
    CAboutDlg dialog(frame_);
    dialog.ShowModal();
}

void CHelperApp::SetLanguage(int value)
{
    ShowMessageById(SetLanguageForNextStart(value));
}
