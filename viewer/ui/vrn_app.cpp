/*
 * Starts and stops the record editor's application object and handles its application-level
 * commands. InitInstance runs the start-up steps in a fixed order, because each step reads what
 * the one before it set up: it starts the image library, the icon filter and the settings write
 * scheduler, then loads the options and the language, and only after that opens the frame.
 * ExitInstance undoes the same steps. The constructor binds the menu commands to the handlers
 * below. DoMessageBox keeps remembered answers under one profile section, which OnReenablePrompts
 * deletes in a single step.
 */
#include "viewer/ui/vrn_app.h"

#include <algorithm>
#include <functional>

#include <wx/filename.h>
#include <wx/printdlg.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "platform/file_system.h"
#include "platform/settings_store.h"
#include "platform/sound_port.h"
#include "platform/utf_convert.h"
#include "viewer/model/go_editor.h"
#include "viewer/model/options.h"
#include "viewer/model/reg_key.h"
#include "viewer/model/wide_string_utils.h"
#include "viewer/ui/about_dlg.h"
#include "viewer/ui/app_strings.h"
#include "viewer/ui/branch_tip.h"
#include "viewer/ui/command_ids.h"
#include "viewer/ui/command_images.h"
#include "viewer/ui/main_frame.h"
#include "viewer/ui/shell_globals.h"
#include "viewer/ui/vrn_doc.h"

// After the wx headers: it defines names that wx takes for a Windows build.
#include <FreeImage.h>

namespace {

CVrnApp* g_vrnApp = nullptr;
constexpr wchar_t kMessageBoxesSection[] = L"MessageBoxes";

// If the executable's name comes back empty, the stem "valdrin" is used, so the help path always
// has a file name.
std::string ExecutableStem()
{
    std::string name = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetName().utf8_string();
    return name.empty() ? std::string("valdrin") : name;
}

} // namespace

// The base parser runs first, which is where the file name and shell command come from. Every
// parameter is then kept in order. A switch gets its "-" back, so "-testplay" is stored as
// "-testplay", and a Linux path such as "/testplay" stays as it is.
void CVrnCmdLineInfo::ParseParam(const std::wstring& text, bool flag, bool last)
{
    CCommandLineInfo::ParseParam(text, flag, last);
    params.push_back(flag ? L"-" + text : text);
}

// Example: folder "/opt/v", stem "valdrin", language 2 gives "/opt/v/valdrinChs.chm". Any language
// other than 1 or 2 gives "/opt/v/valdrin.chm".
std::wstring MakeHelpFilePath(std::string_view programFolder, std::string_view executableStem, int language)
{
    std::string path(programFolder);
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += executableStem;
    path += language == 1 || language == 2 ? "Chs.chm" : ".chm";
    return platform::utf::Utf8ToWide(path);
}

CVrnApp* GetVrnApp()
{
    return g_vrnApp;
}

// The last object constructed becomes the one GetVrnApp returns.
CVrnApp::CVrnApp()
{
    g_vrnApp = this;
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnAppAbout(); }, ID_APP_ABOUT);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnHelpTopics(); }, ID_HELP_FINDER);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnFileNew(); }, ID_FILE_NEW);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnFileOpen(); }, ID_FILE_OPEN);
    // This range binding also covers any command id that lies between ID_FILE_NEW and
    // ID_FILE_OPEN.
    Bind(wxEVT_UPDATE_UI, &CVrnApp::OnUpdateFileNewOpen, this, ID_FILE_NEW, ID_FILE_OPEN);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnReenablePrompts(); }, ID_REENABLE_PROMPTS);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnWebPage(); }, ID_WEB_PAGE);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnFilePrintSetup(); }, ID_FILE_PRINT_SETUP);
}

// This covers the case where ExitInstance never ran. The global is cleared only while it still
// points at this object.
CVrnApp::~CVrnApp()
{
    if (iconFilterAdded_)
        wxEvtHandler::RemoveFilter(&iconFilter_);
    if (g_vrnApp == this)
        g_vrnApp = nullptr;
}

bool CVrnApp::OnInit()
{
    // The command line is ours: wx's own parser would refuse "-testplay".
    std::vector<std::wstring> args;
    // Index 0 is the program's own name and is skipped.
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i].ToStdWstring());
    return InitInstance(args);
}

int CVrnApp::OnExit()
{
    return ExitInstance();
}

bool CVrnApp::InitInstance(const std::vector<std::wstring>& args)
{
    const std::uint32_t start = TickCountMs();

    FreeImage_Initialise(FALSE);
    imageLibraryStarted_ = true;
    if (!iconFilterAdded_) {
        wxEvtHandler::AddFilter(&iconFilter_);
        iconFilterAdded_ = true;
    }
    // Saves killed half-way leave their temporary files in the folders the program writes to.
    const std::string storeFile = platform::SettingsStore::User().FilePath();
    platform::RemoveLeftoverTemporaryFiles(platform::ProgramFolder());
    // If the path has no '/', find_last_of returns npos. Adding 1 then wraps to 0, so the folder
    // passed is empty.
    platform::RemoveLeftoverTemporaryFiles(storeFile.substr(0, storeFile.find_last_of('/') + 1));
    // Settings changed during one turn of the event loop are written together, once.
    platform::SettingsStore::User().SetWriteScheduler([](std::function<void()> write) {
        if (wxTheApp)
            wxTheApp->CallAfter(std::move(write));
        else
            write();
    });

    // This must come before the options load and the recent-file settings so that both read from
    // the program's key.
    SetRegistryKey(kValdrinCompany, kValdrinApplication);
    LoadStdProfileSettings(4);

    Options& options = Options::Global();
    options.Load();

    // English is set first, so a failed load below leaves the built-in texts in place.
    AppStrings().ClearLanguage();
    if (options.language == 1 || options.language == 2) {
        if (!AppStrings().LoadLanguageFile(platform::ProgramFolder(), kLanguageModules[options.language]))
            DoMessageBox(kLanguageModuleMissing, MB_OK | MB_ICONERROR, 0);
    }
    // This must follow the language load so that the message texts come from the chosen language.
    options.messageTexts.Fill(AppStrings());
    // The print defaults are message texts.
    options.printOptions.Exchange(ExchangeMode::Load, options.messageTexts);
    RecordCodePage = options.defaultCodePage;

    AddDocTemplate(std::make_unique<CSingleDocTemplate>(
        IDR_MAINFRAME, [] { return new CVrnDoc; }, [] { return new CMainFrame; }));

    CVrnCmdLineInfo info;
    info.ParseCommandLine(args);
    // Only an exact, case-sensitive "-testplay" sets this; "-TESTPLAY" does not. The flag is read
    // while ProcessShellCommand makes the first document.
    testPlay = std::find(info.params.begin(), info.params.end(), L"-testplay") != info.params.end();
    if (!ProcessShellCommand(info)) {
        // A record named on the command line that cannot be read was reported by the document; the
        // program starts with a new record instead of ending.
        if (info.shellCommand != ShellCommand::FileOpen)
            return false;
        OnFileNew();
    }
    if (!mainWnd)
        return false;

    mainWnd->DragAcceptFiles(true);

    auto* frame = dynamic_cast<CMainFrame*>(mainWnd);
    if (options.fullScreen && frame) {
        frame->SetFullScreen(true);
    } else {
        // The frame is maximized before the first Show so that it never appears at its normal size
        // first.
        if (options.placementValid && options.mainWinPlacement.showCmd == SW_SHOWMAXIMIZED)
            mainWnd->Maximize();
        mainWnd->Show();
    }
    mainWnd->Update();
    if (frame)
        frame->FocusViews();

    if (testPlay) {
        // Runs once the event loop starts: the try-play window opens at the end of its line.
        wxQueueEvent(mainWnd, new wxCommandEvent(wxEVT_MENU, ID_LAST_MOVE));
        // Clearing the flag here means a later File > New makes an ordinary record.
        testPlay = false;
    }

    // The help path depends on the language option, so it is built only after the options have
    // loaded.
    helpFilePath_ = MakeHelpFilePath(platform::ProgramFolder(), ExecutableStem(), options.language);

    CreateBranchTip();
    if (frame)
        frame->onAppActivate = ShowBranchTipForActivation;

    // TickCountMs is unsigned 32-bit, so the difference is still correct when the tick count wraps
    // around between the two reads.
    Profile().WriteInt(L"Performance", L"CVrnApp::InitInstance", static_cast<int>(TickCountMs() - start));
    return true;
}

int CVrnApp::IconFilter::FilterEvent(wxEvent& event)
{
    // Made windows are realized once; a window that brings icons of its own keeps them. A plain
    // dynamic_cast: wxDynamicCast casts before it checks, undefined for a menu bar or a button.
    if (event.GetEventType() == wxEVT_CREATE)
        if (auto* window = dynamic_cast<wxTopLevelWindow*>(event.GetEventObject());
            window && window->GetIcons().IsEmpty())
            window->SetIcons(ApplicationIcons());
    // Event_Skip lets every event, including wxEVT_CREATE, go on to its normal handlers.
    return Event_Skip;
}

int CVrnApp::ExitInstance()
{
    if (iconFilterAdded_) {
        wxEvtHandler::RemoveFilter(&iconFilter_);
        iconFilterAdded_ = false;
    }
    if (imageLibraryStarted_) {
        FreeImage_DeInitialise();
        imageLibraryStarted_ = false;
    }
    // The options and recent-file settings are saved while the write scheduler still defers
    // writes. Clearing the scheduler afterwards writes out everything still pending.
    Options::Global().Save();
    DestroyBranchTip();
    SaveStdProfileSettings();
    // No event loop turns any more: what is still waiting is written now.
    platform::SettingsStore::User().SetWriteScheduler({});
    return 0;
}

int CVrnApp::DoMessageBox(const std::wstring& prompt, UINT type, UINT promptId)
{
    // A plain box is shown every time and nothing is stored.
    if (!(type & (MB_DONT_DISPLAY_AGAIN | MB_DONT_ASK_AGAIN)))
        return UiPort().MessageBox(prompt, type, promptId).answer;
    // The profile key is the prompt id written in decimal; id 60020, for example, is stored under
    // "60020".
    const std::wstring name = std::to_wstring(promptId);
    platform::AppProfile& profile = Profile();
    // The value -1 means "nothing stored", so a remembered answer of -1 would be asked again.
    if (const int stored = profile.GetInt(kMessageBoxesSection, name, -1); stored != -1)
        return stored;
    const MessageBoxResult result = UiPort().MessageBox(prompt, type, promptId);
    if (result.checked)
        profile.WriteInt(kMessageBoxesSection, name, result.answer);
    return result.answer;
}

void CVrnApp::WinHelp()
{
    OpenHelpFile();
}

void CVrnApp::OpenHelpFile()
{
    wxLaunchDefaultApplication(wxString(helpFilePath_));
}

void CVrnApp::OnFileOpen()
{
    Options& options = Options::Global();
    FilePrompt prompt;
    prompt.filter = options.messageTexts.Text(60200);
    prompt.initialFolder = options.lastOpenDir;
    const std::vector<std::wstring> chosen = UiPort().PromptOpen(prompt);
    // Nothing happens when the prompt is cancelled. Only the first chosen file is opened.
    if (chosen.empty())
        return;
    OpenDocumentFile(chosen.front());
    // Also after a failed open: the user was looking in that folder.
    options.lastOpenDir = ParentFolder(chosen.front());
}

void CVrnApp::OnUpdateFileNewOpen(wxUpdateUIEvent& event)
{
    // New and Open stay enabled when there is no editor, and are disabled while the engine plays
    // or territory is counted.
    event.Enable(!theEditor || (theEditor->mode != MODE_PLAY_ENGINE && theEditor->mode != MODE_COUNT_TERRITORY));
}

void CVrnApp::OnAppAbout()
{
    CAboutDlg dialog(mainWnd);
    dialog.ShowModal();
}

void CVrnApp::OnHelpTopics()
{
    OpenHelpFile();
}

void CVrnApp::OnReenablePrompts()
{
    // The question is a plain box, so it is asked every time.
    if (DoMessageBox(LoadAppString(IDS_REENABLE_PROMPTS), MB_YESNO | MB_ICONQUESTION, IDS_REENABLE_PROMPTS) != IDYES)
        return;
    platform::AppProfile& profile = Profile();
    // The whole section is removed, so every remembered answer is forgotten at once.
    profile.Store().DeleteKey(profile.SectionKey(kMessageBoxesSection));
}

void CVrnApp::OnWebPage()
{
    wxLaunchDefaultBrowser(wxString(Options::Global().GetWebPageUrl()));
}

wxPageSetupDialogData& CVrnApp::PageSetupData()
{
    if (!pageSetupData_)
        pageSetupData_ = std::make_unique<wxPageSetupDialogData>();
    return *pageSetupData_;
}

void CVrnApp::OnFilePrintSetup()
{
    wxPageSetupDialog dialog(mainWnd, &PageSetupData());
    // The chosen setup is copied back only on OK. Cancel keeps the previous one.
    if (dialog.ShowModal() == wxID_OK)
        PageSetupData() = dialog.GetPageSetupDialogData();
}
