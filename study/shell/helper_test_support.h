#pragma once
// The study assistant started in the test process: a CHelperApp beside the test's own wx
// application (which keeps running the events), on a copy of the staged tree (R the temporary
// folder "R", P its "bin"), with a scripted UI port and a recorder of the messages by string id.
// Every program-wide value start-up changes is put back afterwards.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/wx.h>

#include "desktop/app_test_support.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "study/data/app/helper_strings.h"
#include "study/data/app/message_by_id.h"
#include "study/data/app/settings_files.h"
#include "study/data/app/staged_tree_test_support.h"
#include "study/data/app/study_objects.h"
#include "study/data/app/study_start_up.h"
#include "study/data/base/log_file.h"
#include "study/data/library/eye_database.h"
#include "study/data/library/kb_pattern_library.h"
#include "study/shell/child_frame.h"
#include "study/shell/helper_app.h"
#include "study/shell/main_frame.h"

namespace helper_test {

namespace fs = std::filesystem;

using study_test::StagedBin;

// Records every message box by string id.
struct RecordingMessages : IStudyMessagePort {
    std::vector<std::pair<std::wstring, std::wstring>> shown; // text, caption
    void ShowMessageBox(const std::wstring& text, const std::wstring& caption) override
    {
        shown.emplace_back(text, caption);
    }
};

struct HelperAppTest : ui_test::AppEnvironment {
    fs::path root = temp.Path() / "R";
    fs::path program = root / "bin";
    RecordingMessages messages;
    std::unique_ptr<CHelperApp> app;
    wxAppConsole* testApp = wxApp::GetInstance();
    bool started = false;

    HelperAppTest()
    {
        if (!fs::exists(StagedBin() / "go.mdb"))
            throw std::runtime_error("run scripts/stage first");
        fs::create_directories(root);
        fs::copy(StagedBin(), program, fs::copy_options::recursive);
        platform::OverrideProgramFolder(program.string() + "/");
        platform::OverrideSystemLocale(65001, 65001, 1033);
        theLogFile.SetPath((program / "log.txt").string());
        SetStudyMessagePort(&messages);
    }
    ~HelperAppTest() override
    {
        Stop();
        study_test::ResetStudyGlobals();
    }

    // R + "custom/" + name.
    fs::path Custom(const std::string& name) const { return root / "custom" / name; }
    // The language of the next start, written before it.
    void PutLanguage(int lang) const
    {
        fs::create_directories(Custom(""));
        ui_test::WriteBytes(Custom("lang.ini"), "[SETTING]\r\nLANG=" + std::to_string(lang) + "\r\n");
    }

    // Starts the program with the rooms the factory makes (the program's own without one).
    bool Start(CMainFrame::RoomFactory factory = {})
    {
        app = std::make_unique<CHelperApp>();
        app->roomFactory = std::move(factory);
        wxApp::SetInstance(testApp); // the test's application keeps running the events
        started = app->InitInstance();
        return started;
    }
    // Closes the frame without questions and shuts down.
    void Stop()
    {
        if (!app)
            return;
        if (started) {
            if (CMainFrame* frame = app->MainFrame())
                frame->Destroy();
            wxTheApp->ProcessIdle(); // destroys the frame
            app->ExitInstance();
        }
        app.reset();
        wxApp::SetInstance(testApp);
        started = false;
    }
    CMainFrame& Frame() const { return *app->MainFrame(); }
    // A menu command as the frame receives it.
    void Command(int id) const
    {
        wxCommandEvent event(wxEVT_MENU, id);
        Frame().GetEventHandler()->ProcessEvent(event);
    }
    // The frame's answer to an update request.
    struct UpdateState {
        bool handled;
        bool enabled;
        bool checkSet;
        bool checked;
    };
    UpdateState Update(int id) const
    {
        wxUpdateUIEvent event(id);
        Frame().GetEventHandler()->ProcessEvent(event);
        return {event.GetSetEnabled() || event.GetSetChecked(), event.GetSetEnabled() ? event.GetEnabled() : true,
                event.GetSetChecked(), event.GetChecked()};
    }
    // Runs the queued events (posted titles and the like).
    static void Flush()
    {
        for (int i = 0; i < 3; ++i) {
            wxTheApp->ProcessPendingEvents();
            wxYield();
        }
    }
    std::vector<std::wstring> TabTexts() const
    {
        std::vector<std::wstring> texts;
        wxAuiToolBar* bar = Frame().RoomTabBar();
        for (std::size_t i = 0; i < bar->GetToolCount(); ++i)
            texts.push_back(bar->FindToolByIndex(static_cast<int>(i))->GetLabel().ToStdWstring());
        return texts;
    }
};

} // namespace helper_test
