/*
 * Tests the command-line parser, the help path, and the application object's behaviour from
 * start-up to exit. The AppTest fixture's Start runs InitInstance with the given parameters and
 * Stop ends the program. Its port records each message box and open prompt, and answers them from
 * the boxAnswers and openAnswers queues. Record writes a file into recordDir. StoredInt,
 * StoredString and StoreText read back the user settings store. The tests drive commands through
 * Command and UpdateState, and check the editor, the document and the frame through the shell
 * globals.
 */
#include "viewer/ui/vrn_app.h"

#include <chrono>
#include <filesystem>
#include <unistd.h>

#include <random>

#include <gtest/gtest.h>
#include <wx/hyperlink.h>
#include <wx/statbmp.h>

#include "platform/utf_convert.h"
#include "viewer/model/reg_key.h"
#include "viewer/ui/about_dlg.h"
#include "viewer/ui/board_view.h"
#include "viewer/ui/command_ids.h"
#include "viewer/ui/command_images.h"
#include "viewer/ui/main_frame.h"
#include "viewer/ui/main_toolbars.h"
#include "viewer/ui/shell_test_support.h"

namespace {

using ui_test::AppTest;
using ui_test::ReadBytes;
using ui_test::Wide;

// Only a leading "-" makes a switch, and switches keep their case. The first parameter that is not
// a switch becomes the file name, which makes the shell command FileOpen. With no file name the
// command is FileNew.
TEST(CommandLineTest, OnlyADashMakesASwitch)
{
    struct Case {
        std::vector<std::wstring> args;
        std::vector<std::wstring> params;
        std::wstring fileName;
    } cases[] = {
        {{L"-testplay"}, {L"-testplay"}, L""},
        {{L"/testplay"}, {L"/testplay"}, L"/testplay"}, // a path on Linux
        {{L"-TESTPLAY", L"a.sgf"}, {L"-TESTPLAY", L"a.sgf"}, L"a.sgf"},
        {{L"first.sgf", L"second.sgf"}, {L"first.sgf", L"second.sgf"}, L"first.sgf"},
        {{}, {}, L""},
    };
    for (const Case& c : cases) {
        CVrnCmdLineInfo info;
        info.ParseCommandLine(c.args);
        EXPECT_EQ(info.params, c.params);
        EXPECT_EQ(info.fileName, c.fileName);
        EXPECT_EQ(info.shellCommand, c.fileName.empty() ? ShellCommand::FileNew : ShellCommand::FileOpen);
    }
}

// The folder may end with or without '/'. Languages 1 and 2 share "Chs.chm", and every other
// value, including 3 and -1, falls back to ".chm".
TEST(HelpFileTest, ExecutableFolderAndStemWithTheLanguagesEnding)
{
    struct Case {
        const char* folder;
        int language;
        const wchar_t* path;
    } cases[] = {
        {"/opt/valdrin-3.9/", 0, L"/opt/valdrin-3.9/valdrin.chm"}, // a "." in the folder stays
        {"/opt/valdrin-3.9/", 1, L"/opt/valdrin-3.9/valdrinChs.chm"},
        {"/opt/valdrin-3.9", 2, L"/opt/valdrin-3.9/valdrinChs.chm"}, // both Chinese languages share it
        {"/opt/v", 3, L"/opt/v/valdrin.chm"},
        {"/opt/v", -1, L"/opt/v/valdrin.chm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeHelpFilePath(c.folder, "valdrin", c.language), c.path) << c.folder << " " << c.language;
}

// A relative name opens the file in the working folder, from its first node, writable and with no
// read-only hint. Start-up ends with the board focused.
TEST_F(AppTest, RecordArgumentOpensItWritableAtItsFirstNode)
{
    const std::string path = Record("game.sgf", ui_test::kGame);
    // A relative path names the file in the working folder.
    const std::string savedDir = std::filesystem::current_path().string();
    std::filesystem::current_path(recordDir);
    const bool ok = Start({L"game.sgf"});
    // The working folder is restored before the assertion, so a failed start does not leave the
    // following tests in recordDir.
    std::filesystem::current_path(savedDir);
    ASSERT_TRUE(ok);

    ASSERT_NE(theEditor, nullptr);
    EXPECT_EQ(theEditor->currentTree, theEditor->root);
    EXPECT_EQ(theEditor->currentIndex, 0);
    EXPECT_FALSE(theEditor->readOnly);
    EXPECT_EQ(theEditor->root->GetRootPropertyText(PROP_PB), L"Black One");
    EXPECT_EQ(theDoc->GetPathName(), Wide(path));
    EXPECT_EQ(port.CountId(IDS_READ_ONLY_HINT), 0);
    EXPECT_TRUE(app->mainWnd->IsShown());
    EXPECT_EQ(wxWindow::FindFocus(), static_cast<wxWindow*>(theBoardView)) << "start-up ends on the board";
    EXPECT_EQ(theMainFrame, app->mainWnd);
    EXPECT_EQ(theMainFrame->source, theEditor);
    EXPECT_EQ(theDoc->source, theEditor);

    Stop();
    EXPECT_EQ(theDoc, nullptr);
    EXPECT_EQ(theEditor, nullptr);
    EXPECT_GE(StoredInt(L"Performance", L"CVrnApp::InitInstance"), 0);
    EXPECT_EQ(StoredString(L"Recent File List", L"File1"), Wide(path));
    EXPECT_EQ(StoredString(L"Recent File List", L"File2"), L"<none>");
}

// The two leftovers are backdated by five minutes and are removed. The file written just before
// start-up stands for a save still in progress and must survive.
TEST_F(AppTest, StartUpRemovesTemporaryFilesOfKilledSaves)
{
    const std::string storeFolder = temp / "config/brisvane/";
    std::filesystem::create_directories(storeFolder);
    const std::string leftovers[] = {installDir + "/.brisvane-save.valdrinopt.xml.Ab12Cd",
                                     storeFolder + ".brisvane-save.registry.reg.Ef34Gh"};
    const std::string recent = installDir + "/.brisvane-save.valdrinopt.xml.Ij56Kl";
    for (const auto& file : leftovers) {
        ui_test::WriteBytes(file, "half a save");
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5));
    }
    ui_test::WriteBytes(recent, "a save still running");
    ASSERT_TRUE(Start({}));
    for (const auto& file : leftovers)
        EXPECT_FALSE(std::filesystem::exists(file)) << file;
    EXPECT_TRUE(std::filesystem::exists(recent));
    Stop();
}

// The try-play record is opened with no path and stays writable even with openReadOnly set to 1.
TEST_F(AppTest, TryPlayOpensTheHandedOverRecordWithoutAPath)
{
    ASSERT_TRUE(WriteTempSgfFile(ui_test::kGame));
    // Even with the option, a try-play record is writable.
    platform::SettingsStore::User().SetValue(kValdrinOptionKey, L"openReadOnly", platform::RegValue::FromDword(1));
    ui_test::CommandCounter lastMove(ID_LAST_MOVE);
    ASSERT_TRUE(Start({L"-testplay"}));

    ASSERT_NE(theEditor, nullptr);
    EXPECT_EQ(theEditor->root->GetRootPropertyText(PROP_PW), L"White Two");
    EXPECT_TRUE(theDoc->GetPathName().empty());
    EXPECT_FALSE(theEditor->readOnly);
    EXPECT_EQ(port.CountId(IDS_READ_ONLY_HINT), 0);
    EXPECT_FALSE(app->testPlay) << "cleared at the end of start-up";

    // ID_LAST_MOVE is queued rather than run during start-up. The second ProcessPendingEvents
    // shows it is queued only once.
    EXPECT_EQ(lastMove.count, 0) << "posted, runs once the events run";
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(lastMove.count, 1);
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(lastMove.count, 1);

    // New in the running instance makes an ordinary record.
    Command(ID_FILE_NEW);
    EXPECT_EQ(theEditor->root->GetRootPropertyText(PROP_PW), L"");
}

// "-TESTPLAY" is not the exact switch, so the named file opens rather than the try-play file.
TEST_F(AppTest, SwitchIsExactAndSlashStartsAPath)
{
    ASSERT_TRUE(WriteTempSgfFile("(;GM[1]PB[From Temp])"));
    const std::string path = Record("game.sgf", ui_test::kGame);
    ASSERT_TRUE(Start({L"-TESTPLAY", Wide(path)}));
    EXPECT_EQ(theDoc->GetPathName(), Wide(path));
    EXPECT_EQ(theEditor->root->GetRootPropertyText(PROP_PB), L"Black One");
    Stop();

    // "/testplay" names a file, which does not exist: one message, then a new record.
    port.boxes.clear();
    // "/testplay" is taken as a file name. The file does not exist, so there is exactly one parse
    // error box and start-up goes on with a new record.
    ASSERT_TRUE(Start({L"/testplay"}));
    EXPECT_EQ(port.CountId(IDS_PARSE_ERROR), 1);
    EXPECT_EQ(port.boxes.size(), 1u);
    EXPECT_TRUE(theDoc->GetPathName().empty());
    EXPECT_EQ(theEditor->root->GetRootPropertyText(PROP_PB), L"");
}

// Both a damaged try-play file and a symbolic link in its place, even one pointing at a good
// record, are refused. Each gives one parse error and an empty record of one node, and the frame
// is still shown.
TEST_F(AppTest, DamagedTryPlayFileGivesOneWarningAndAnEmptyRecord)
{
    struct Case {
        const char* name;
        bool link; // a link in place of the file, to a good record
    } cases[] = {{"damaged", false}, {"link", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string temp = platform::utf::WideToUtf8(TempSgfPath());
        ASSERT_FALSE(temp.empty());
        // Each case starts from a fresh file, so the link or the bytes from the previous case are
        // gone.
        std::filesystem::remove(temp);
        if (c.link)
            std::filesystem::create_symlink(Record("good.sgf", ui_test::kGame), temp);
        else
            ui_test::WriteBytes(temp, "no record here");
        port.boxes.clear();

        ASSERT_TRUE(Start({L"-testplay"}));
        EXPECT_EQ(port.CountId(IDS_PARSE_ERROR), 1);
        EXPECT_EQ(port.boxes.size(), 1u);
        ASSERT_NE(theEditor, nullptr);
        EXPECT_EQ(theEditor->root->nodes.size(), 1u);
        EXPECT_EQ(theEditor->root->GetRootPropertyText(PROP_PB), L"");
        EXPECT_TRUE(app->mainWnd->IsShown());
        Stop();
    }
}

// Language 2 has no data file in installDir. The result is one error box and English texts, while
// the help path still ends in "Chs.chm" under installDir.
TEST_F(AppTest, MissingLanguageFileGivesOneMessageAndEnglish)
{
    platform::SettingsStore::User().SetValue(kValdrinOptionKey, L"Language", platform::RegValue::FromDword(2));
    ASSERT_TRUE(Start({}));
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text, kLanguageModuleMissing);
    EXPECT_EQ(port.boxes[0].type & MB_ICONMASK, MB_ICONERROR);
    EXPECT_FALSE(AppStrings().HasLanguage());
    EXPECT_EQ(Options::Global().messageTexts.Text(60163), L"Pass");
    // Still the Chinese help file, next to the executable.
    const std::wstring help = app->GetHelpFilePath();
    // rfind with position 0 equal to 0 means the help path starts with installDir followed by '/'.
    EXPECT_EQ(help.rfind(Wide(installDir + "/"), 0), 0u) << help;
    EXPECT_EQ(help.substr(help.size() - 7), L"Chs.chm");
}

// A language file with a [strings] section replaces the built-in text for each id it lists, and
// loading it shows no box.
TEST_F(AppTest, LanguageFileSuppliesTheMessageTexts)
{
    ui_test::WriteBytes(installDir + "/ValdrinChs.lang", "[strings]\n60163=Xu\n");
    platform::SettingsStore::User().SetValue(kValdrinOptionKey, L"Language", platform::RegValue::FromDword(1));
    ASSERT_TRUE(Start({}));
    EXPECT_TRUE(port.boxes.empty());
    EXPECT_EQ(AppStrings().LanguageStem(), "ValdrinChs");
    EXPECT_EQ(Options::Global().messageTexts.Text(60163), L"Xu");
}

TEST_F(AppTest, RememberedAnswersAndForgettingThem)
{
    ASSERT_TRUE(Start({}));
    // MB_DONT_ASK_AGAIN makes this a remembering box.
    const UINT remembering = MB_YESNO | MB_ICONWARNING | MB_DONT_ASK_AGAIN;

    // Answered without the tick: asked again next time.
    port.boxAnswers.push_back({IDNO, false});
    EXPECT_EQ(app->DoMessageBox(L"q", remembering, 60020), IDNO);
    // Answered with the tick: stored and returned from then on without a box.
    port.boxAnswers.push_back({IDNO, true});
    EXPECT_EQ(app->DoMessageBox(L"q", remembering, 60020), IDNO);
    EXPECT_EQ(app->DoMessageBox(L"q", remembering, 60020), IDNO);
    // There are only two boxes for three calls, because the third call was answered from the
    // store.
    EXPECT_EQ(port.boxes.size(), 2u);
    EXPECT_EQ(StoredInt(L"MessageBoxes", L"60020"), IDNO);
    // A plain box is never remembered.
    EXPECT_EQ(app->DoMessageBox(L"plain", MB_YESNO, 60020), IDYES);
    EXPECT_EQ(port.boxes.size(), 3u);

    // 32935 answered No keeps the answers, Yes forgets them all.
    port.boxes.clear();
    port.boxAnswers.push_back({IDNO, false});
    Command(ID_REENABLE_PROMPTS);
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].promptId, IDS_REENABLE_PROMPTS);
    EXPECT_EQ(port.boxes[0].type, MB_YESNO | MB_ICONQUESTION);
    // The section survives a No answer and is gone after Yes.
    EXPECT_NE(StoreText().find("MessageBoxes"), std::string::npos);
    port.boxAnswers.push_back({IDYES, false});
    Command(ID_REENABLE_PROMPTS);
    EXPECT_EQ(StoreText().find("MessageBoxes"), std::string::npos);
    EXPECT_EQ(StoredInt(L"MessageBoxes", L"60020"), -12345);
}

// A board click changes the record so that exit asks about saving. Cancel keeps the frame and the
// document. No closes both without writing, so the file on disk is unchanged.
TEST_F(AppTest, ExitClosesTheFrameAfterTheSaveQuestion)
{
    const std::string path = Record("game.sgf", ui_test::kGame);
    ASSERT_TRUE(Start({Wide(path)}));
    theEditor->OnBoardClick(3, 3);

    port.boxAnswers.push_back({IDCANCEL, false});
    Command(ID_APP_EXIT);
    wxTheApp->ProcessIdle();
    ASSERT_EQ(port.CountId(IDS_ASK_TO_SAVE), 1);
    EXPECT_NE(app->mainWnd, nullptr) << "Cancel keeps the program running";
    EXPECT_NE(theDoc, nullptr);

    port.boxAnswers.push_back({IDNO, false});
    Command(ID_APP_EXIT);
    wxTheApp->ProcessIdle();
    EXPECT_EQ(port.CountId(IDS_ASK_TO_SAVE), 2);
    EXPECT_EQ(app->mainWnd, nullptr);
    EXPECT_EQ(theDoc, nullptr);
    EXPECT_EQ(ReadBytes(path), ui_test::kGame);
}

// The fixed seed makes the noise the same on every run. Replacing ';' guarantees that no node
// start appears, while '(' is still present.
TEST_F(AppTest, RandomBytesAreRefusedAndTheRecordStays)
{
    // 3,000 random bytes without a game tree in them.
    std::mt19937 random(55);
    std::string noise(3000, '\0');
    for (char& byte : noise) {
        byte = static_cast<char>(random());
        if (byte == ';')
            byte = ':';
    }
    ASSERT_NE(noise.find('('), std::string::npos) << "parentheses but no node start";
    const std::string bad = Record("noise.sgf", noise);
    const std::string good = Record("game.sgf", ui_test::kGame);

    // Named on the command line: the error, then a new record.
    ASSERT_TRUE(Start({Wide(bad)}));
    EXPECT_EQ(port.CountId(IDS_PARSE_ERROR), 1);
    EXPECT_TRUE(theDoc->GetPathName().empty());
    ASSERT_EQ(theEditor->root->nodes.size(), 1u);
    EXPECT_EQ(theEditor->root->GetRootPropertyText(PROP_PB), L"");

    // Through File > Open over a record: the error, and the record stays.
    ASSERT_NE(app->OpenDocumentFile(Wide(good)), nullptr);
    GoEditor* before = theEditor;
    port.openAnswers.push_back({Wide(bad)});
    Command(ID_FILE_OPEN);
    EXPECT_EQ(port.CountId(IDS_PARSE_ERROR), 2);
    EXPECT_EQ(theEditor, before);
    EXPECT_EQ(theDoc->GetPathName(), Wide(good));
    EXPECT_EQ(theEditor->root->GetRootPropertyText(PROP_PB), L"Black One");
}

// The folder is remembered even though the open fails, and the next open prompt starts there. The
// prompt's filter is message text 60200.
TEST_F(AppTest, OpenCommandRemembersTheFolderAlsoWhenOpeningFails)
{
    const std::string good = Record("game.sgf", ui_test::kGame);
    ASSERT_TRUE(Start({Wide(good)}));
    const std::filesystem::path other = temp.Path() / "other";
    std::filesystem::create_directories(other);
    const std::string bad = (other / "bad.sgf").string();
    ui_test::WriteBytes(bad, "not a record");

    port.openAnswers.push_back({Wide(bad)});
    Command(ID_FILE_OPEN);
    ASSERT_EQ(port.openPrompts.size(), 1u);
    EXPECT_EQ(port.openPrompts[0].filter, Options::Global().messageTexts.Text(60200));
    EXPECT_EQ(port.CountId(IDS_PARSE_ERROR), 1);
    EXPECT_EQ(Options::Global().lastOpenDir, Wide(other.string()));
    EXPECT_EQ(theDoc->GetPathName(), Wide(good));

    // The next prompt starts there.
    Command(ID_FILE_OPEN);
    ASSERT_EQ(port.openPrompts.size(), 2u);
    EXPECT_EQ(port.openPrompts[1].initialFolder, Wide(other.string()));
}

// In engine play and territory counting, New and Open report disabled, and a dropped file does not
// replace the open record.
TEST_F(AppTest, NewAndOpenAndDropsWaitWhileCountingOrPlayingTheEngine)
{
    const std::string first = Record("first.sgf", ui_test::kGame);
    const std::string second = Record("second.sgf", "(;GM[1]PB[Second])");
    ASSERT_TRUE(Start({Wide(first)}));

    // This sends a real drop event for one file through the frame's handler.
    auto drop = [&](const std::string& path) {
        auto* files = new wxString[1]{wxString(path)};
        wxDropFilesEvent event(wxEVT_DROP_FILES, 1, files);
        app->mainWnd->GetEventHandler()->ProcessEvent(event);
    };
    for (int mode : {MODE_PLAY_ENGINE, MODE_COUNT_TERRITORY}) {
        theEditor->mode = mode;
        EXPECT_EQ(UpdateState(ID_FILE_NEW), 0);
        EXPECT_EQ(UpdateState(ID_FILE_OPEN), 0);
        drop(second);
        EXPECT_EQ(theDoc->GetPathName(), Wide(first));
    }
    // The same when the program's application runs the events, as it does outside the tests.
    wxApp::SetInstance(app.get());
    const int whileRunning = UpdateState(ID_FILE_OPEN);
    wxApp::SetInstance(testApp);
    EXPECT_EQ(whileRunning, 0);

    // In any other mode, such as auto replay, the same drop opens the second record.
    theEditor->mode = MODE_AUTO_REPLAY;
    EXPECT_EQ(UpdateState(ID_FILE_OPEN), 1);
    drop(second);
    EXPECT_EQ(theDoc->GetPathName(), Wide(second));
    EXPECT_EQ(theEditor->root->GetRootPropertyText(PROP_PB), L"Second");
}

} // namespace

namespace {

// The main frame, the about box, a plain dialog and the toolbar customize dialog each end up with
// a non-empty icon set of the same size as ApplicationIcons. The about box also shows a picture at
// least 64 pixels wide.
TEST_F(AppTest, EveryTopLevelWindowShowsTheProgramIcon)
{
    ASSERT_TRUE(Start({}));
    EXPECT_FALSE(app->mainWnd->GetIcons().IsEmpty());

    auto* about = new CAboutDlg(app->mainWnd);
    ASSERT_NE(about->picture, nullptr);
    EXPECT_TRUE(about->picture->GetBitmap().IsOk());
    EXPECT_GE(about->picture->GetBitmap().GetWidth(), 64);
    // Any other window, made anywhere, gets the icon once it is shown.
    auto* other = new wxDialog(app->mainWnd, wxID_ANY, "other");
    auto* customize = new CToolbarCustomizeDlg(*dynamic_cast<CMainFrame*>(app->mainWnd)->GetToolbar(0), AppStrings());
    for (wxTopLevelWindow* window : std::initializer_list<wxTopLevelWindow*>{about, other, customize}) {
        window->Show();
        // The wait lets the window's creation and showing finish before its icons are checked.
        wxTheApp->Yield(true);
        const wxIconBundle icons = window->GetIcons();
        EXPECT_FALSE(icons.IsEmpty()) << window->GetTitle();
        EXPECT_EQ(icons.GetIconCount(), ApplicationIcons().GetIconCount()) << window->GetTitle();
        window->Destroy();
    }
}

// For languages 0, 1 and 2, the about box shows the version text, a web link equal to
// GetWebPageUrl, and a mailto link. The web page URL for language 2 differs from the one for
// language 0.
TEST_F(AppTest, AboutBoxLinksFollowTheLanguage)
{
    ASSERT_TRUE(Start({}));
    for (int language : {0, 1, 2}) {
        Options::Global().language = language;
        auto* dialog = new CAboutDlg(app->mainWnd);
        EXPECT_EQ(dialog->versionText, L"3.9 UNICODE");
        EXPECT_EQ(dialog->webLink->GetURL().ToStdWstring(), Options::Global().GetWebPageUrl());
        EXPECT_EQ(dialog->mailLink->GetURL().ToStdWstring(), std::wstring(L"mailto:") + kMakerMailAddress);
        dialog->Destroy();
    }
    Options::Global().language = 0;
    const std::wstring english = Options::Global().GetWebPageUrl();
    Options::Global().language = 2;
    EXPECT_NE(Options::Global().GetWebPageUrl(), english);
}

} // namespace
