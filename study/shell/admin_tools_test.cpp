/*
 * Exercises the administrator's tool windows against a staged program tree. Each test opens a
 * window on one copy of the tree and drives its controls with clicks, typed text and choices. It
 * waits for the window's worker to end, then calls OnTimer by hand so the window collects the
 * result as its timer would. Results are checked against the database, against files the
 * command-line tool writes into a second copy of the tree, or against a local FTP server. The last
 * tests check that English windows and menus hold no CJK text and that only the admin switch adds
 * the administrator menu.
 */
#include "study/shell/admin_tools.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/frame.h>
#include <wx/gauge.h>

#include "study/data/admin/admin_test_tree.h"
#include "study/data/admin/ftp_test_server.h"
#include "study/data/library/database_fixture.h"
#include "study/data/library/game_library.h"
#include "study/shell/admin_editors.h"
#include "study/shell/admin_menu.h"
#include "study/shell/helper_test_support.h"
#include "study/shell/logic/admin_dialog_texts.h"
#include "study/shell/setup_dialogs_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace setup_test;
using ui_test::Click;
namespace fs = std::filesystem;

// Polls every 20 ms until the worker has no thread or the deadline passes, so a hung job fails its
// assertion after `seconds` instead of blocking the run.
bool WaitForEnd(CAdminJobThread& worker, int seconds = 120)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (worker.HasThread() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Checked again after the loop, so a worker that ends just at the deadline still counts as
    // ended.
    return !worker.HasThread();
}

using ui_test::CollectTexts;
using ui_test::HasCjk;

// Every file below `folder` by its relative path, with its bytes.
std::map<std::string, std::string> TreeFiles(const fs::path& folder)
{
    // A sorted map lets two trees be compared with == only when every relative path and every byte
    // match.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = test_support::ReadFileBytes(entry.path());
    return files;
}

// `tree` is driven by the windows and `other` by the command-line tool, so the two outputs can be
// compared directly.
struct AdminToolsTest : DialogTest {
    admin_test::AdminTree tree;
    admin_test::AdminTree other; // the same tree for helper-admin

    void SetUp() override
    {
        // A skip in SetUp also skips the test body; the staged tree comes from an outside script.
        if (!admin_test::HaveStagedTree())
            GTEST_SKIP() << "run scripts/stage first";
    }
    // SqliteValue yields text; stoi throws on a non-numeric result, which fails the test.
    int SqlCount(const std::string& sql) const { return std::stoi(SqliteValue(tree.GoMdb(), sql)); }
    bool MessageContains(const std::wstring& part) const
    {
        for (const std::wstring& text : messages.texts)
            if (text.find(part) != std::wstring::npos)
                return true;
        return false;
    }
};

TEST_F(AdminToolsTest, MaintenanceImportsAFileWithTheChosenAppType)
{
    const std::string good = (fs::path(SOURCE_ROOT) / "study/data/admin/testdata/commented.sgf").string();
    const std::string broken = (fs::path(SOURCE_ROOT) / "study/data/admin/testdata/broken.sgf").string();
    // Baseline taken before any import: the broken file must leave the count unchanged and the
    // good file must raise it by exactly one.
    const int games = SqlCount("SELECT COUNT(*) FROM GoFile");
    CMaintenanceDlg dlg(nullptr, tree.Program());

    // Without a file name the import does not start.
    Click(dlg, 1001);
    EXPECT_FALSE(dlg.Worker().HasThread());

    // The queued answer is what the open prompt behind button 1000 returns; the window copies it
    // into field 1012.
    port.openAnswers.push_back({std::wstring(broken.begin(), broken.end())});
    Click(dlg, 1000);
    EXPECT_EQ(TextOf(dlg, 1012), broken);
    EXPECT_EQ(port.openPrompts.at(0).filter, L"All go Files (*.sgf)|*.sgf|All Files (*.*)|*.*||");
    Click(dlg, 1001);
    ASSERT_TRUE(WaitForEnd(dlg.Worker()));
    // This one tick after the worker ended shows the summary as a message, stops the timer and
    // re-enables the start buttons.
    dlg.OnTimer();
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find(L"broken.sgf"), std::wstring::npos) << messages.texts[0];
    EXPECT_EQ(SqlCount("SELECT COUNT(*) FROM GoFile"), games);
    EXPECT_FALSE(dlg.TimerRunning());
    EXPECT_TRUE(dlg.FindWindow(1001)->IsEnabled());

    Type(dlg, 1012, good);
    // Choice index 3 in 1024 must become the imported game's AppType, checked both by SQL and
    // through the session's library.
    Choose(dlg, 1024, 3);
    Click(dlg, 1001);
    ASSERT_TRUE(WaitForEnd(dlg.Worker()));
    dlg.OnTimer();
    EXPECT_EQ(SqlCount("SELECT COUNT(*) FROM GoFile"), games + 1);
    EXPECT_EQ(SqlCount("SELECT AppType FROM GoFile WHERE Event='Admin Test Cup'"), 3);
    CGoFileRowList found;
    dlg.Session().Library().QueryRows(GameQuery::ByEvent("Admin Test Cup"), found);
    ASSERT_EQ(found.GetCount(), 1);
    EXPECT_EQ(found.GetAt(0)->AppType, 3);
}

TEST_F(AdminToolsTest, MaintenanceModeShowsProgressAndStopsWithinASecond)
{
    CMaintenanceDlg dlg(nullptr, tree.Program());
    EXPECT_FALSE(dlg.FindWindow(1004)->IsEnabled());
    // While mode 2 runs, every start button is disabled and only stop (1004) is enabled.
    Click(dlg, 1006); // mode 2
    ASSERT_TRUE(dlg.Worker().HasThread());
    for (int id : {1001, 1002, 1006, 1007, 1008, 1009, 1010})
        EXPECT_FALSE(dlg.FindWindow(id)->IsEnabled()) << id;
    EXPECT_TRUE(dlg.FindWindow(1004)->IsEnabled());
    Click(dlg, 1002); // ignored while the worker runs
    EXPECT_TRUE(dlg.Worker().HasThread());

    // Waits for at least one counted item so the gauge has a value to show; if the job ends first,
    // the assertion below fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (dlg.Worker().progress.current.load() < 1 && dlg.Worker().HasThread() &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(dlg.Worker().HasThread()) << "the rebuild ended before the test could stop it";
    dlg.OnTimer();
    const wxString status = TextOf(dlg, 1003);
    EXPECT_TRUE(status.StartsWith("Total: ")) << status;
    auto* gauge = static_cast<wxGauge*>(dlg.FindWindow(1005));
    // The gauge takes its range from progress.total at the moment of the tick.
    EXPECT_EQ(gauge->GetRange(), dlg.Worker().progress.total.load());
    EXPECT_GT(gauge->GetValue(), 0);

    const auto before = std::chrono::steady_clock::now();
    // Stop must join the worker within a second, stop the timer, swap the button states back and
    // clear both the status text and the gauge.
    Click(dlg, 1004);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
    EXPECT_FALSE(dlg.Worker().HasThread());
    EXPECT_FALSE(dlg.TimerRunning());
    EXPECT_TRUE(dlg.FindWindow(1006)->IsEnabled());
    EXPECT_FALSE(dlg.FindWindow(1004)->IsEnabled());
    EXPECT_EQ(TextOf(dlg, 1003), "");
    EXPECT_EQ(gauge->GetValue(), 0);
}

TEST_F(AdminToolsTest, DirectToolsDictionaryAndPatchMatchHelperAdmin)
{
    for (const auto* t : {&tree, &other})
        ASSERT_TRUE(RunSqlite(t->GoMdb(), "UPDATE GoFile SET ExpositType=7 WHERE ID % 3 = 0;"));
    const std::string levels = "SELECT group_concat(ID || ':' || ExpositType) FROM (SELECT * FROM GoFile ORDER BY ID)";
    ASSERT_EQ(other.Run({"check-exposit"}).exit, 0);
    {
        // Each window lives only inside its braces, so it is destroyed before the files it wrote
        // are read.
        CMaintenanceDlg dlg(nullptr, tree.Program());
        Click(dlg, 1037);
    }
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(SqliteValue(tree.GoMdb(), levels), SqliteValue(other.GoMdb(), levels));

    {
        CDictionaryToolDlg dlg(nullptr, tree.Program());
        Click(dlg, 1041);
    }
    // In this tree the dictionary tool cannot open its second database and must report that in a
    // message box.
    EXPECT_TRUE(MessageContains(L"open other db error!"));

    for (const auto* t : {&tree, &other}) {
        const std::string folder = t->Root() + "patch/GoMDB/";
        fs::create_directories(folder);
        // Both trees get the same patch 3 inputs; the .dat built by the window must equal the
        // command-line one byte for byte.
        test_support::WriteFileBytes(folder + "patch3_GoFile.txt", "5\r\n[8,9]\r\n");
        test_support::WriteFileBytes(folder + "patch3_Player.txt", "2\r\n4\r\n");
    }
    ASSERT_EQ(other.Run({"patch", "3"}).exit, 0);
    {
        CPatchToolDlg dlg(nullptr, tree.Program());
        Type(dlg, 1031, "3");
        Click(dlg, 1032);
    }
    const std::string made = tree.Root() + "patch/GoMDB/patch3_GoMDB.dat";
    ASSERT_TRUE(fs::exists(made));
    EXPECT_EQ(test_support::ReadFileBytes(made),
              test_support::ReadFileBytes(other.Root() + "patch/GoMDB/patch3_GoMDB.dat"));
}

TEST_F(AdminToolsTest, FtpMirrorBuildsTheTreeAndResetsItself)
{
    ASSERT_EQ(other.Run({"mirror"}).exit, 0);
    CFtpMirrorDlg dlg(nullptr, tree.Program());
    Click(dlg, 1015);
    ASSERT_TRUE(dlg.Worker().HasThread());
    // While the mirror runs, its button shows text 9002 of template 152 as a stop caption, and the
    // upload button is disabled.
    EXPECT_EQ(TextOf(dlg, 1015), AdminDialogText(152, 9002));
    EXPECT_FALSE(dlg.FindWindow(1017)->IsEnabled());
    ASSERT_TRUE(WaitForEnd(dlg.Worker()));
    dlg.OnTimer();
    EXPECT_EQ(TextOf(dlg, 1015), L"创建ftp镜像");
    EXPECT_TRUE(dlg.FindWindow(1017)->IsEnabled());
    EXPECT_TRUE(TextOf(dlg, 1016).StartsWith("mirror: ")) << TextOf(dlg, 1016);
    EXPECT_EQ(TextOf(dlg, 1018), "");

    // The same files; the packed ones compared by name only (gzip stamps its time).
    auto mine = TreeFiles(tree.Root() + "upload");
    auto theirs = TreeFiles(other.Root() + "upload");
    ASSERT_EQ(mine.size(), theirs.size());
    for (const auto& [name, bytes] : mine) {
        ASSERT_TRUE(theirs.count(name)) << name;
        if (fs::path(name).extension() != ".zip") {
            EXPECT_EQ(bytes, theirs[name]) << name;
        }
    }

    // No UploadURL: the reason in 1018, and the window resets.
    Click(dlg, 1017);
    ASSERT_TRUE(WaitForEnd(dlg.Worker()));
    dlg.OnTimer();
    EXPECT_TRUE(TextOf(dlg, 1018).Contains("UploadURL")) << TextOf(dlg, 1018);
    EXPECT_EQ(TextOf(dlg, 1017), L"上传ftp数据");
    EXPECT_TRUE(dlg.FindWindow(1015)->IsEnabled());
}

TEST_F(AdminToolsTest, FtpUploadSendsTheMirrorAndNeverShowsThePassword)
{
    const std::string password = "Pw-2b81e6d0-never-shown";
    test_support::TempFolder home{"admin53-ftp-home"};
    fs::create_directories(home.Path() / "data");
    const fs::path netrc = fs::path(tree.Root()) / "netrc";
    // Credentials live in a netrc file with owner-only permissions; helper.ini only names the
    // file.
    test_support::WriteFileBytes(netrc, std::string("machine 127.0.0.1 login ") + admin_test::kUser + " password " +
                                            password + "\n");
    ::chmod(netrc.c_str(), 0600);

    // A small tree in the mirror folder: the whole library would take minutes over loopback.
    for (const auto& [name, bytes] : std::map<std::string, std::string>{{"ftpindex.ini", "[Option]\r\nversion=2\r\n"},
                                                                        {"bin/GFP.dat.zip", std::string(70000, 'g')},
                                                                        {"GoFile/0/00000001.sgg.zip", "one"}}) {
        fs::create_directories((fs::path(tree.Root()) / "upload" / name).parent_path());
        test_support::WriteFileBytes(fs::path(tree.Root()) / "upload" / name, bytes);
    }
    CFtpMirrorDlg dlg(nullptr, tree.Program());
    // One pass against a server that expects another password, then one with the right password:
    // the error field must be empty only in the second pass.
    for (const bool right : {false, true}) {
        SCOPED_TRACE(right ? "right password" : "wrong password");
        admin_test::FtpServer server(home.Path().string(), right ? password : "another-password");
        ASSERT_GT(server.Port(), 0) << server.Error();
        fs::create_directories(fs::path(tree.Root()) / "custom");
        // helper.ini is rewritten on each pass because each server listens on its own port.
        test_support::WriteFileBytes(fs::path(tree.Root()) / "custom/helper.ini",
                                     "[ADMIN]\r\nUploadURL=ftp://127.0.0.1:" + std::to_string(server.Port()) +
                                         "/data\r\nUploadUser=" + admin_test::kUser +
                                         "\r\nUploadNetrc=" + netrc.string() + "\r\n");
        Click(dlg, 1017);
        ASSERT_TRUE(WaitForEnd(dlg.Worker()));
        dlg.OnTimer();
        EXPECT_EQ(TextOf(dlg, 1018).empty(), right) << TextOf(dlg, 1018);
        // Neither the status nor the error field may contain the password, whether the login
        // failed or succeeded.
        for (int id : {1016, 1018})
            EXPECT_FALSE(TextOf(dlg, id).Contains(password)) << id;
        EXPECT_EQ(TextOf(dlg, 1017), L"上传ftp数据");
    }
    // After both passes the server's data folder must hold exactly the mirror tree, with equal
    // bytes.
    const auto sent = TreeFiles(home.Path() / "data");
    EXPECT_EQ(sent, TreeFiles(tree.Root() + "upload"));
}

TEST_F(AdminToolsTest, ProgressWindowCountsGamesAndTime)
{
    long long now = 1000;
    // The injected clock makes the elapsed time exact: start reads 1000, and the tick reads 1000 +
    // 3725.
    CCalcProgressDlg dlg(nullptr, tree.Program(), [&now] { return now; });
    dlg.StartCalculation();
    ASSERT_TRUE(WaitForEnd(dlg.Worker(), 240));
    // 3725 seconds is 1 h, 2 min and 5 s (3600 + 120 + 5), hence 01:02:05 in the expected text.
    now += 3725;
    dlg.OnTimer();
    const int games = std::stoi(SqliteValue(tree.GoMdb(), "SELECT COUNT(*) FROM GoFile"));
    // At least one count per game, since the counter runs over all passes of the rebuild.
    EXPECT_GE(theCalcCount.load(), games);
    EXPECT_EQ(TextOf(dlg, CCalcProgressDlg::kTextId),
              wxString::Format("cal count:%d, time cost: 01:02:05", theCalcCount.load()));
    EXPECT_TRUE(messages.texts.empty());
    for (const char* file : {"GFP.dat", "GFPStat.dat", "GLP.dat", "GLPStat.dat"})
        EXPECT_TRUE(fs::exists(tree.Program() + file)) << file;
}

TEST_F(AdminToolsTest, EnglishWindowsShowNoChinese)
{
    // The language is switched and the English file loaded before any window is built, so the
    // windows take their texts from it.
    UiLanguage = kUiEnglish;
    ASSERT_TRUE(HelperStrings().LoadLanguageFile((fs::path(SOURCE_ROOT) / "resources").string(), "HelperRes_E"));
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "frame");
    frame->SetMenuBar(new wxMenuBar);
    AddAdminMenu(*frame);
    CGameNode node;
    // Every window is a child of the frame, so destroying the frame at the end also destroys them.
    std::vector<wxWindow*> windows = {
        new CpsSDS(frame, CGameInfo(), 936),           new CTagDlg(frame, 936),
        new CSceneInfoDlg(frame, &node, 936),          new CMaintenanceDlg(frame, tree.Program()),
        new CDictionaryToolDlg(frame, tree.Program()), new CPatchToolDlg(frame, tree.Program()),
        new CFtpMirrorDlg(frame, tree.Program()),      new CCalcProgressDlg(frame, tree.Program())};
    for (wxWindow* window : windows) {
        // InitDialog fills the controls first, so the collected texts are the ones the user would
        // see.
        window->InitDialog();
        std::vector<wxString> texts;
        CollectTexts(*window, texts);
        for (const wxString& text : texts)
            EXPECT_FALSE(HasCjk(text)) << window->GetName() << ": " << text;
    }
    wxMenuBar* bar = frame->GetMenuBar();
    // AddAdminMenu is expected to add exactly one menu to the empty bar, with an English caption.
    ASSERT_EQ(bar->GetMenuCount(), 1u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&Administrator");
    for (wxMenuItem* item : bar->GetMenu(0)->GetMenuItems())
        EXPECT_FALSE(HasCjk(item->GetItemLabel())) << item->GetItemLabel();
    frame->Destroy();
}

TEST(AdminMenu, TheSwitchAddsThePopupWithItsSeventeenItems)
{
    const wxChar* with[] = {wxT("helper"), wxT("--admin")};
    const wxChar* without[] = {wxT("helper"), wxT("-admin")};
    // Only the exact "--admin" counts; "-admin" does not, and an argc of 1 hides the second
    // argument.
    EXPECT_TRUE(HasAdminSwitch(2, with));
    EXPECT_FALSE(HasAdminSwitch(2, without));
    EXPECT_FALSE(HasAdminSwitch(1, with));

    std::unique_ptr<wxMenu> menu(BuildAdminMenu());
    std::vector<int> ids;
    for (wxMenuItem* item : menu->GetMenuItems())
        if (!item->IsSeparator())
            ids.push_back(item->GetId());
    std::vector<int> expected(std::begin(kAdminRoomCommands), std::end(kAdminRoomCommands));
    expected.insert(expected.end(), std::begin(kAdminToolCommands), std::end(kAdminToolCommands));
    // Separators are skipped; the room commands come first, then the tool commands, in array
    // order.
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(menu->FindItem(32771)->GetItemLabel(), L"编辑棋谱描述信息(&D)");
}

} // namespace

namespace {

struct AdminSwitchTest : helper_test::HelperAppTest {
    wxString adminCaption; // in the language of the last start
    // The frame's menu captions after a start with these arguments.
    std::vector<wxString> MenusAfterStart(std::vector<std::string> args)
    {
        app = std::make_unique<CHelperApp>();
        std::vector<const wxChar*> argv;
        // `owned` keeps the wide strings alive, so the wc_str pointers in argv stay valid while
        // HasAdminSwitch reads them.
        std::vector<wxString> owned(args.begin(), args.end());
        for (const wxString& arg : owned)
            argv.push_back(arg.wc_str());
        // What OnInit does with the command line wx gives the program.
        app->adminTools = HasAdminSwitch(static_cast<int>(argv.size()), argv.data());
        // The test's own wxApp is restored as the instance before the start, as the fixture's
        // other tests need.
        wxApp::SetInstance(testApp);
        started = app->InitInstance();
        std::vector<wxString> captions;
        // Read after the start, so the caption is in the language that the start loaded.
        adminCaption = wxString(AdminMenuText(kAdminMenuKey));
        if (started)
            for (std::size_t i = 0; i < Frame().GetMenuBar()->GetMenuCount(); ++i)
                captions.push_back(Frame().GetMenuBar()->GetMenuLabel(i));
        // Stops the app before returning, so the next call can start a fresh one.
        Stop();
        return captions;
    }
};

TEST_F(AdminSwitchTest, OnlyTheSwitchLoadsTheAdministratorMenu)
{
    const std::vector<wxString> plain = MenusAfterStart({"helper"});
    ASSERT_FALSE(plain.empty());
    // Without the switch, no menu caption equals the administrator caption.
    EXPECT_EQ(std::count(plain.begin(), plain.end(), adminCaption), 0);
    const std::vector<wxString> admin = MenusAfterStart({"helper", "--admin"});
    // With the switch, there is exactly one more menu, and it is the last one.
    ASSERT_EQ(admin.size(), plain.size() + 1);
    EXPECT_EQ(admin.back(), adminCaption);
    EXPECT_FALSE(adminCaption.empty());
}

} // namespace
