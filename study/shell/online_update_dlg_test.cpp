/*
 * Drives the online update dialog against a local HTTP server, using a program folder that the
 * fixture writes. ServeOneFile zips a data file, builds its index in the server folder and points
 * helper.ini's update address at the server. Each test then clicks the dialog's buttons and pumps
 * events on this thread. RunToEnd waits for the dialog's timer to stop, and meanwhile records
 * every distinct status text and the highest gauge value. Tests can then check the display during
 * the run and after it, the requests the server saw, and that the game database stayed open.
 */
#include "study/shell/online_update_dlg.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/child_process.h"
#include "study/data/library/ftp_index.h"
#include "study/data/library/unzip_file.h"
#include "study/shell/helper_test_support.h"
#include "tests/support/http_test_server.h"

using namespace helper_test;
using Clock = std::chrono::steady_clock;

namespace {

struct OnlineUpdateDlgTest : HelperAppTest {
    // Folder the HTTP server serves; ServeOneFile fills it.
    fs::path server = temp.Path() / "server";
    test_support::HttpTestServer http;
    // Created and shown in SetUp; TearDown destroys it only while it is still set.
    COnlineUpdateDlg* dialog = nullptr;
    // Status texts in the order they appeared, with consecutive repeats dropped.
    std::vector<std::wstring> shown;
    // Highest gauge value RunToEnd saw.
    int progress = 0;

    void SetUp() override
    {
        // Study data starts before the dialog is created; the tests later check that
        // theGameDatabase is still open after a run.
        StartStudyData();
        dialog = new COnlineUpdateDlg(nullptr);
        dialog->Show();
    }
    void TearDown() override
    {
        if (dialog != nullptr)
            dialog->Destroy();
        // Destroy only schedules the deletion of a top-level window; processing idle events lets
        // it happen before the next test starts.
        wxTheApp->ProcessIdle();
    }
    void WriteBase(const std::string& base) const
    {
        // Writes helper.ini in the program folder with only the update address; an empty base
        // gives an empty OnLineUpdateURL.
        ui_test::WriteBytes(program / "helper.ini", "[SETTING]\r\nOnLineUpdateURL=" + base + "\r\n");
    }
    wxButton* Button(int id) const { return static_cast<wxButton*>(dialog->FindWindow(id)); }
    // Runs the events until the dialog's timer has reaped the run, at most 30 s; notes every text shown.
    bool RunToEnd()
    {
        // The 30 s deadline bounds the wait, so a run that never ends fails the test instead of
        // hanging it.
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (dialog->TimerRunning() && Clock::now() < deadline) {
            // wxYield lets the dialog's timer events and control updates run, since the test holds
            // the only event loop.
            wxYield();
            const std::wstring text = dialog->StatusText()->GetValue().ToStdWstring();
            // Only a change is recorded, so a text shown for several polls appears once; for
            // example A, A, B is kept as A, B.
            if (shown.empty() || shown.back() != text)
                shown.push_back(text);
            progress = std::max(progress, dialog->Progress()->GetValue());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // True only when the timer stopped; false means the deadline passed with the run still
        // going.
        return !dialog->TimerRunning();
    }
    // One data file c.dat on the server, listed in a newer index than the (missing) mirror's.
    void ServeOneFile()
    {
        fs::create_directories(server);
        const fs::path plain = temp.Path() / "c.dat";
        ui_test::WriteBytes(plain, "charlie");
        // The archive is built by the external zip tool, and -j stores only the name c.dat inside
        // it. A missing tool or a failed start aborts the setup.
        platform::ChildProcess zip;
        ASSERT_TRUE(
            zip.Start({platform::FindExecutable("zip"), "-q", "-j", (server / "c.dat.zip").string(), plain.string()}));
        zip.CloseInput();
        // Waits up to 30 s for zip and requires exit code 0.
        ASSERT_EQ(zip.Wait(std::chrono::seconds(30)), 0);
        CFtpIndexEntry entry;
        entry.Name = "c.dat";
        // 7 is the length of "charlie", the uncompressed size.
        entry.FileSize = 7;
        // FileCrc32 fills the entry's CRC from the plain file and returns 0 on success.
        ASSERT_EQ(FileCrc32(plain.string(), entry.Crc), 0);
        // The compressed size is read from the archive just written.
        entry.ZipSize = static_cast<std::int32_t>(fs::file_size(server / "c.dat.zip"));
        CFtpIndex index;
        index.AddOrReplace(entry);
        // Save returns 1 on success here.
        ASSERT_EQ(index.Save((server / "ftpindex.dat").string()), 1);
        ui_test::WriteBytes(server / "ftpindex.ini", "[Option]\r\nversion=2\r\n");
        // The server starts only after both index files and the archive exist; then the address is
        // pointed at its root.
        ASSERT_TRUE(http.Start(server.string()));
        WriteBase(http.Url("/"));
    }
};

} // namespace

TEST_F(OnlineUpdateDlgTest, OpensIdleWithEveryStepChecked)
{
    EXPECT_TRUE(Button(COnlineUpdateDlg::kStart)->IsEnabled());
    EXPECT_FALSE(Button(COnlineUpdateDlg::kStop)->IsEnabled());
    for (int id : {COnlineUpdateDlg::kDatabase, COnlineUpdateDlg::kGameFiles, COnlineUpdateDlg::kOtherFiles})
        EXPECT_TRUE(static_cast<wxCheckBox*>(dialog->FindWindow(id))->GetValue()) << id;
    EXPECT_NE(dialog->FindWindow(COnlineUpdateDlg::kClose), nullptr);
    EXPECT_NE(dialog->FindWindow(COnlineUpdateDlg::kProgress), nullptr);
}

TEST_F(OnlineUpdateDlgTest, WithoutAnAddressNothingIsAskedAndTheRunEnds)
{
    // An empty update address. The server is still started on the temp folder, so any request made
    // would show in Requests.
    WriteBase("");
    ASSERT_TRUE(http.Start(temp.Path().string()));
    ui_test::Click(*dialog, COnlineUpdateDlg::kStart);
    // Start is disabled as soon as the click is handled, before the run ends.
    EXPECT_FALSE(Button(COnlineUpdateDlg::kStart)->IsEnabled());
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(Button(COnlineUpdateDlg::kStart)->IsEnabled());
    EXPECT_FALSE(Button(COnlineUpdateDlg::kStop)->IsEnabled());
    // No request reached the server, so the run ended without fetching anything.
    EXPECT_TRUE(http.Requests().empty());
    EXPECT_TRUE(theGameDatabase.IsOpen());
}

TEST_F(OnlineUpdateDlgTest, ARunShowsItsProgressAndEnds)
{
    ServeOneFile();
    test_support::HttpRule slow; // long enough for the timer to see the download
    // At 20 bytes every 300 ms, each 100 bytes of archive take 1.5 s, so several of the dialog's
    // once-a-second updates fall inside the download.
    slow.chunk = 20;
    slow.intervalMs = 300;
    ASSERT_TRUE(http.SetRule("/c.dat.zip", slow));
    // The steps open checked, so these two clicks untick them and leave the third step, the one
    // that fetches c.dat in this run.
    ui_test::Click(*dialog, COnlineUpdateDlg::kDatabase);
    ui_test::Click(*dialog, COnlineUpdateDlg::kGameFiles);
    ui_test::Click(*dialog, COnlineUpdateDlg::kStart);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(ui_test::ReadBytes(root / "c.dat"), "charlie");
    // The index text, then the index data, then the archive, each requested once.
    EXPECT_EQ(http.Requests(), (std::vector<std::string>{"GET /ftpindex.ini", "GET /ftpindex.dat", "GET /c.dat.zip"}));
    // The run ends on helper string 30.
    EXPECT_EQ(dialog->StatusText()->GetValue().ToStdWstring(), HelperStrings().Get(30));
    // While the file came the text named it with the time taken and the share done.
    const std::wstring downloading = HelperStrings().Get(28) + L": c.dat";
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const std::wstring& text) {
        return text.rfind(downloading, 0) == 0 && text.find(HelperStrings().Get(34)) != std::wstring::npos;
    }));
    // The gauge counts archive bytes: its range is the size of c.dat.zip, not of c.dat.
    EXPECT_EQ(dialog->Progress()->GetRange(), static_cast<int>(fs::file_size(server / "c.dat.zip")));
    EXPECT_TRUE(Button(COnlineUpdateDlg::kStart)->IsEnabled());
    EXPECT_TRUE(theGameDatabase.IsOpen());
}

TEST_F(OnlineUpdateDlgTest, StopEndsAStalledRunAtOnce)
{
    ServeOneFile();
    test_support::HttpRule stall;
    stall.stall = true;
    // Requests for ftpindex.ini never complete, so the run hangs at its first request until it is
    // stopped.
    ASSERT_TRUE(http.SetRule("/ftpindex.ini", stall));
    ui_test::Click(*dialog, COnlineUpdateDlg::kDatabase);
    ui_test::Click(*dialog, COnlineUpdateDlg::kGameFiles);
    ui_test::Click(*dialog, COnlineUpdateDlg::kStart);
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    // Waits up to 20 s for the stalled request to arrive, so Stop is pressed while the engine is
    // blocked on it.
    while (http.Requests().empty() && Clock::now() < deadline) {
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_FALSE(http.Requests().empty());
    const auto start = Clock::now();
    // The click is timed: Stop must return within 1000 ms even though the request never completes.
    ui_test::Click(*dialog, COnlineUpdateDlg::kStop);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    EXPECT_LE(took.count(), 1000);
    // Once Stop returns, the engine is no longer held.
    EXPECT_FALSE(dialog->Engine().IsHeld());
    EXPECT_TRUE(Button(COnlineUpdateDlg::kStart)->IsEnabled());
    EXPECT_FALSE(Button(COnlineUpdateDlg::kStop)->IsEnabled());
    EXPECT_TRUE(theGameDatabase.IsOpen());
}
