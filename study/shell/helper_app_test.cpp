/*
 * Starts and stops the whole application through the HelperAppTest fixture, with rooms from
 * TestRooms. It checks start-up with damaged data, start from another working folder, when
 * GoCustom.dat gets written, handing a game to an external viewer, and the about box. Viewer tests
 * place a shell script that records its working folder and arguments, and the test polls for that
 * record. GnuGoStones asks the gnugo program which stones a saved file holds.
 */
#include "study/shell/helper_app.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "platform/child_process.h"
#include "study/shell/helper_test_support.h"
#include "study/shell/shell_test_rooms.h"

using namespace helper_test;

namespace {

struct HelperAppStartTest : HelperAppTest {
    TestRoomLog log;

    // Gives a file's content hash as text, or "missing", so a run that rewrites or deletes the
    // file changes the value.
    std::string Hash(const fs::path& file) const
    {
        return fs::exists(file) ? std::to_string(std::hash<std::string>()(ui_test::ReadBytes(file))) : "missing";
    }
};

// Polls until the file exists and is complete (ends with a line), at most 10 s.
std::string WaitForFile(const fs::path& file)
{
    // 1000 polls of 10 ms each; empty text is returned if the file never completes.
    for (int i = 0; i < 1000; ++i) {
        if (fs::exists(file)) {
            const std::string text = ui_test::ReadBytes(file);
            if (!text.empty() && text.back() == '\n')
                return text;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

} // namespace

// Deletes go.mdb, truncates GFP.dat to 1000 bytes and fills helper.ini with seeded random bytes.
// Start-up must still show the frame with one room. Stopping must neither recreate go.mdb nor
// rewrite either file.
TEST_F(HelperAppStartTest, BadDataStillOpensTheFrameAndARoomAndLeavesTheFilesAlone)
{
    fs::remove(program / "go.mdb");
    fs::resize_file(program / "GFP.dat", 1000);
    std::mt19937 random(7);
    std::string noise(4096, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    fs::create_directories(Custom(""));
    ui_test::WriteBytes(Custom("helper.ini"), noise);
    const std::string gfp = Hash(program / "GFP.dat");
    const std::string ini = Hash(Custom("helper.ini"));

    ASSERT_TRUE(Start(TestRooms(log)));
    EXPECT_EQ(Frame().Rooms().size(), 1u);
    EXPECT_TRUE(Frame().IsShown());
    Stop();
    EXPECT_FALSE(fs::exists(program / "go.mdb"));
    EXPECT_EQ(Hash(program / "GFP.dat"), gfp);
    EXPECT_EQ(Hash(Custom("helper.ini")), ini);
}

TEST_F(HelperAppStartTest, StartedFromAnotherFolderEverythingIsFoundFromTheProgramFolder)
{
    const fs::path saved = fs::current_path();
    fs::create_directories(temp.Path() / "elsewhere");
    fs::current_path(temp.Path() / "elsewhere");
    PutLanguage(1);
    const bool started = Start(TestRooms(log));
    // The working folder is restored before any assertion can end the test, so a failed start
    // cannot leave later tests in the wrong folder.
    fs::current_path(saved);
    ASSERT_TRUE(started);
    // Language 1, put before start, selects the table stem HelperRes_E.
    EXPECT_EQ(HelperStrings().LanguageStem(), "HelperRes_E");
    EXPECT_GT(theGoFileRows.GetCount(), 0);
    EXPECT_TRUE(theGameDatabase.IsOpen());
    EXPECT_FALSE(theBoardModule.empty());
    // Twelve cursors, the rest of the twenty slots empty.
    for (int slot = -1; slot <= CHelperApp::kCursorSlots; ++slot)
        EXPECT_EQ(app->Cursor(slot) != nullptr, slot >= 0 && slot < 12) << slot;
    EXPECT_TRUE(RoomOf(Frame().GetActiveChild())->host.SetRoomCursor(4));
    // Slot 12 is empty, so the room's cursor request fails there while slot 4 succeeds.
    EXPECT_FALSE(RoomOf(Frame().GetActiveChild())->host.SetRoomCursor(12));
}

// A plain start and stop leaves no GoCustom.dat. Setting a value for the first row's ID makes the
// next stop write the file.
TEST_F(HelperAppStartTest, GoCustomIsWrittenAtTheEndOnlyWhenAMarkChanged)
{
    const fs::path marks = Custom("GoCustom.dat");
    ASSERT_TRUE(Start(TestRooms(log)));
    Stop();
    EXPECT_FALSE(fs::exists(marks));

    ASSERT_TRUE(Start(TestRooms(log)));
    ASSERT_GT(theGoFileRows.GetCount(), 0);
    theGoCustom.SetValue({theGoFileRows.Rows()[0]->ID, 1});
    Stop();
    EXPECT_TRUE(fs::exists(marks));
}

namespace {

struct HandOverTest : HelperAppStartTest {
    fs::path viewer = root / "Valdrin";
    fs::path record = temp.Path() / "viewer.txt";

    // A stand-in for Valdrin that writes its folder and arguments, one a line.
    void PutFakeViewer() const
    {
        fs::create_directories(viewer);
        // The script writes to a .new file and then renames it, so the record appears complete in
        // a single step.
        ui_test::WriteBytes(viewer / "valdrin", "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > '" +
                                                    record.string() + ".new'\nmv '" + record.string() + ".new' '" +
                                                    record.string() + "'\n");
        fs::permissions(viewer / "valdrin", fs::perms::owner_all);
    }
    std::vector<std::string> ViewerLines() const
    {
        std::vector<std::string> lines;
        std::string text = WaitForFile(record);
        // Relies on WaitForFile giving text that is empty or ends with a newline, so each find
        // returns a position within the text.
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find('\n', at);
            lines.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        return lines;
    }
};

// The black and white stones GNU Go finds after loading the file.
std::string GnuGoStones(const std::string& sgf)
{
    platform::ChildProcess gnugo;
    // Runs gnugo in GTP mode and returns "no gnugo" when it cannot start. Output is read until the
    // stream ends, with each read waiting up to 30 s.
    if (!gnugo.Start({platform::FindExecutable("gnugo"), "--mode", "gtp", "--quiet"}))
        return "no gnugo";
    gnugo.Write("loadsgf " + sgf + "\nlist_stones black\nlist_stones white\nquit\n");
    gnugo.CloseInput();
    std::string out;
    while (auto chunk = gnugo.Read(platform::ChildProcess::Stream::Output, 4096, std::chrono::seconds(30)))
        out += *chunk;
    gnugo.Wait(std::chrono::seconds(10));
    return out;
}

} // namespace

// Command 32911 hands the active room's game to the viewer. The script sees the viewer folder as
// its working folder and gets one argument, root/temp/temp.sgf.
TEST_F(HandOverTest, AGameGoesToValdrinAsOneFileUnderTemp)
{
    PutFakeViewer();
    ASSERT_TRUE(Start(TestRooms(log)));
    ASSERT_TRUE(RoomOf(Frame().GetActiveChild())->LoadGame("(;GM[1]SZ[19];B[pd];W[dp];B[qp])"));
    Command(32911);
    const std::vector<std::string> lines = ViewerLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(fs::equivalent(lines[0], viewer));
    EXPECT_TRUE(fs::equivalent(lines[1], root / "temp" / "temp.sgf"));
    // pd, qp and dp in GTP's letters (no I).
    const std::string stones = GnuGoStones(lines[1]);
    EXPECT_NE(stones.find("= Q16 R4\n"), std::string::npos) << stones;
    EXPECT_NE(stones.find("= D4\n"), std::string::npos) << stones;
}

// With an empty room, and again with no room, the viewer starts with no argument and no temp
// folder is made.
TEST_F(HandOverTest, NoRoomOrAnEmptyRoomPassesNoFile)
{
    PutFakeViewer();
    ASSERT_TRUE(Start(TestRooms(log)));
    for (bool withRoom : {true, false}) {
        SCOPED_TRACE(withRoom);
        if (!withRoom)
            Frame().CloseRoom(Frame().Rooms()[0]);
        fs::remove(record);
        Command(32911);
        const std::vector<std::string> lines = ViewerLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(fs::equivalent(lines[0], viewer));
        EXPECT_FALSE(fs::exists(root / "temp"));
    }
}

// A plain file named temp blocks saving. One message appears with the app title as caption, no
// viewer runs within 300 ms, and the file keeps its content.
TEST_F(HandOverTest, AGameThatCannotBeWrittenStartsNothingAndSaysSo)
{
    PutFakeViewer();
    ui_test::WriteBytes(root / "temp", "not a folder");
    ASSERT_TRUE(Start(TestRooms(log)));
    ASSERT_TRUE(RoomOf(Frame().GetActiveChild())->LoadGame("(;GM[1]SZ[19];B[pd])"));
    Command(32911);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, HelperStrings().Get(kIdsHandOverNotWritten));
    EXPECT_EQ(messages.shown[0].second, HelperStrings().Get(kIdsAppTitle));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(fs::exists(record));
    EXPECT_EQ(ui_test::ReadBytes(root / "temp"), "not a folder");
}

TEST_F(HelperAppStartTest, AboutShowsTheNameAndVersion)
{
    ASSERT_TRUE(Start(TestRooms(log)));
    std::vector<std::wstring> texts;
    bool shown = false;
    // Queued before the command so that it runs while the about dialog, id 100, is modal. It
    // collects the dialog's static texts and then ends it.
    wxTheApp->CallAfter([&] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* about = dynamic_cast<wxDialog*>(window); about != nullptr && about->GetId() == 100) {
                shown = about->IsModal();
                for (wxWindow* child : about->GetChildren())
                    if (auto* text = dynamic_cast<wxStaticText*>(child))
                        texts.push_back(text->GetLabel().ToStdWstring());
                about->EndModal(wxID_OK);
            }
    });
    Command(57664);
    EXPECT_TRUE(shown);
    EXPECT_EQ(texts, (std::vector<std::wstring>{HelperStrings().Get(128), L"Version 3.0"}));
}
