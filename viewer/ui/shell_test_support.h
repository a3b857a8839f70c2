#pragma once
// The record editor started in the test process: a CVrnApp beside the test's own wx application
// (which keeps running the events), started with a command line and closed as the user would.
#include <memory>
#include <string>
#include <vector>

#include <wx/wx.h>

#include "viewer/model/go_editor.h"
#include "viewer/ui/shell_globals.h"
#include "viewer/ui/ui_test_support.h"
#include "viewer/ui/vrn_app.h"
#include "viewer/ui/vrn_doc.h"

namespace ui_test {

inline const char kGame[] = "(;GM[1]FF[4]SZ[19]PB[Black One]PW[White Two]DT[1968/Sept/9,10]"
                            ";B[pd];W[dp](;B[qp];W[dd])(;B[dd];W[qp];B[oq]))";

struct AppTest : ShellEnvironment {
    std::unique_ptr<CVrnApp> app;
    wxAppConsole* testApp = wxApp::GetInstance();
    bool started = false;

    ~AppTest() override { Stop(); }

    bool Start(const std::vector<std::wstring>& args)
    {
        app = std::make_unique<CVrnApp>();
        wxApp::SetInstance(testApp); // the test's application keeps running the events
        started = app->InitInstance(args);
        return started;
    }
    // Closes the frame (without questions) and shuts down.
    void Stop()
    {
        if (!app)
            return;
        if (started) {
            if (app->mainWnd)
                app->mainWnd->Close(true);
            app->ExitInstance();
        }
        wxTheApp->ProcessIdle(); // destroys the frame
        app.reset();
        wxApp::SetInstance(testApp);
        started = false;
    }
    // A menu command as the frame receives it.
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        app->mainWnd->GetEventHandler()->ProcessEvent(event);
    }
    // The frame's answer to an update request: -1 when nobody handled it, else enabled.
    int UpdateState(int id)
    {
        wxUpdateUIEvent event(id);
        app->mainWnd->GetEventHandler()->ProcessEvent(event);
        return event.GetSetEnabled() ? event.GetEnabled() : -1;
    }
    static PlayPath CurrentPath()
    {
        PlayPath path;
        theEditor->currentTree->GetPath(theEditor->currentIndex, path);
        return path;
    }
    // The profile of the store file as written.
    std::wstring StoredString(const wchar_t* section, const wchar_t* entry)
    {
        RunPendingWrites();
        platform::SettingsStore file(temp / "config/brisvane/registry.reg");
        return platform::AppProfile(L"Brisvane", L"Valdrin", file).GetString(section, entry, L"<none>");
    }
    int StoredInt(const wchar_t* section, const wchar_t* entry)
    {
        RunPendingWrites();
        platform::SettingsStore file(temp / "config/brisvane/registry.reg");
        return platform::AppProfile(L"Brisvane", L"Valdrin", file).GetInt(section, entry, -12345);
    }
};

} // namespace ui_test
