/*
 * Drives CDlgBatch modally through the fixture's port, typing into fields and clicking buttons,
 * then checks the log, the message boxes, the folder prompts and what was left under the Batch key
 * of the user settings store. BatchDialogTest builds a small source tree with two records and one
 * text file. Its Show runs a script inside the modal loop, then polls with a timer until no run
 * goes on, runs the final checks and closes the dialog. BatchRunTest replaces the tree with the
 * packaged records for a longer run and wraps the job's log callback, so Stop or Close can be
 * clicked partway through from the event loop, as a user's click would come.
 */
#include "viewer/tools/dlg_batch.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/timer.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/settings_store.h"
#include "platform/utf_convert.h"
#include "tests/support/packaged_records.h"
#include "viewer/tools/tools_test_support.h"
#include "viewer/tools/wx_tools_port.h"

namespace {

namespace fs = std::filesystem;
using tools_test::Field;
using tools_test::Type;

// The store path of the dialog's profile section; Put writes here and ValueNames reads back what
// the dialog saved.
const std::wstring kBatchKey = L"HKEY_CURRENT_USER\\Software\\Brisvane\\Valdrin\\Batch";

// Splits on '\n' and adds the text after the last newline only when it is not empty, so
// "Done.\nA\n" gives {"Done.", "A"} while empty lines in between are kept.
std::vector<std::wstring> Lines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(L'\n', start)) != std::wstring::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

struct BatchDialogTest : tools_test::ToolsTest {
    std::string src = temp / "src";
    std::string dst = temp / "dst";

    BatchDialogTest()
    {
        // Two records, one of them in a subfolder, and a file that is not a record.
        fs::create_directories(src + "/sub");
        ui_test::WriteBytes(src + "/a.sgf", "(;SZ[19];B[pd];W[dp])");
        ui_test::WriteBytes(src + "/sub/b.sgf", "(;SZ[19];B[dd])");
        ui_test::WriteBytes(src + "/x.txt", "no record");
    }

    platform::SettingsStore& Store() { return platform::SettingsStore::User(); }
    void Put(const wchar_t* name, int value)
    {
        // Writes the int as a DWORD under the Batch key, before the dialog loads its settings.
        Store().SetValue(kBatchKey, name, platform::RegValue::FromDword(static_cast<std::uint32_t>(value)));
    }
    static wxChoice* TypeChoice(CDlgBatch& dialog)
    {
        return static_cast<wxChoice*>(dialog.FindWindow(CDlgBatch::kTypeId));
    }
    static std::wstring StartLabel(CDlgBatch& dialog)
    {
        return dialog.FindWindow(CDlgBatch::kStartId)->GetLabel().ToStdWstring();
    }

    // Shows the dialog, runs `script` in it, then `whenDone` once no run goes on any more, and
    // closes it. The result is ShowModal's.
    int Show(CDlgBatch& dialog, std::function<void()> script, std::function<void()> whenDone = {})
    {
        // The run only advances in idle events of the same modal loop, so the checks wait for this
        // timer to see the run finished before they look at the log.
        wxTimer poll;
        poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            // Ticks before the dialog is modal, or while a run goes on, do nothing; the first tick
            // after that stops the timer, so whenDone runs once.
            if (dialog.IsRunning() || !dialog.IsModal())
                return;
            poll.Stop();
            if (whenDone)
                whenDone();
            // whenDone may already have closed the dialog, so Cancel is clicked only while it is
            // still shown.
            if (dialog.IsModal())
                ui_test::Click(dialog, wxID_CANCEL);
        });
        return ui_test::RunModal(dialog, [&, script] {
            script();
            // Polling starts only after the script has run, ticking every 10 ms.
            poll.Start(10);
        });
    }
};

TEST_F(BatchDialogTest, StartAsksForAMissingDestinationAndLogsNewestFirst)
{
    // Three missing levels, so the creation has to make every parent as well.
    const std::string target = temp / "x/y/z";
    CDlgBatch dialog(frame);
    std::vector<int> progress;
    Show(
        dialog,
        [&] {
            Type(dialog, CDlgBatch::kSourceId, ui_test::Wide(src));
            Type(dialog, CDlgBatch::kDestinationId, ui_test::Wide(target));
            ui_test::Click(dialog, CDlgBatch::kStartId);
        },
        [&] {
            const std::vector<std::wstring> lines = Lines(dialog.LogText());
            // "Done." on top, then one line for each record, a.sgf and sub/b.sgf; x.txt adds no
            // line.
            ASSERT_EQ(lines.size(), 3u);
            EXPECT_EQ(lines[0], L"Done.");
            for (std::size_t i = 1; i < lines.size(); ++i)
                EXPECT_EQ(lines[i].rfind(L"Succeeded: ", 0), 0u);
            // Newest on top: the walk goes depth first, so b.sgf's line is not last when it came last.
            EXPECT_EQ(StartLabel(dialog), L"&Start");
            EXPECT_EQ(static_cast<wxGauge*>(dialog.FindWindow(CDlgBatch::kProgressId))->GetValue(), 100);
        });
    // The create question is the only box, and the run went on after it, since the records are
    // then expected under target.
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].promptId, 60190u);
    EXPECT_EQ(port.boxes[0].text, L"Directory " + ui_test::Wide(target) + L" doesn't exist. Do you want to create?");
    EXPECT_TRUE(fs::exists(target + "/a.sgf"));
    EXPECT_TRUE(fs::exists(target + "/sub/b.sgf"));

    // The seven values are stored at Start; "enableGIB" never is.
    std::vector<std::wstring> names = Store().ValueNames(kBatchKey);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"dstPath", L"dstType", L"keepDir", L"overwrite", L"recursive",
                                                L"srcPath", L"trimTags"}));
    platform::AppProfile profile(L"Brisvane", L"Valdrin");
    EXPECT_EQ(profile.GetString(L"Batch", L"srcPath", L""), ui_test::Wide(src));
    EXPECT_EQ(profile.GetString(L"Batch", L"dstPath", L""), ui_test::Wide(target));
}

TEST_F(BatchDialogTest, RefusedStartsShowTheirMessageAndRunNothing)
{
    // A plain file where a folder level would have to go, so creating temp/file/below fails.
    ui_test::WriteBytes(temp / "file", "in the way");
    const struct {
        std::string source;
        std::string destination;
        std::vector<int> answers; // to the boxes, in order
        std::vector<UINT> boxes;
    } cases[] = {
        {"", dst, {}, {60189}},
        {src, "", {}, {60189}},
        {src, temp / "new", {IDNO}, {60190}},
        {src, temp / "file/below", {IDYES}, {60190, 60191}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source + " -> " + c.destination);
        port.boxes.clear();
        for (int answer : c.answers)
            port.boxAnswers.push_back({answer, false});
        CDlgBatch dialog(frame);
        Show(dialog, [&] {
            Type(dialog, CDlgBatch::kSourceId, ui_test::Wide(c.source));
            Type(dialog, CDlgBatch::kDestinationId, ui_test::Wide(c.destination));
            ui_test::Click(dialog, CDlgBatch::kStartId);
            // A refused start never sets running_ and never clears or writes the log.
            EXPECT_FALSE(dialog.IsRunning());
            EXPECT_EQ(dialog.LogText(), L"");
        });
        std::vector<UINT> ids;
        for (const auto& box : port.boxes)
            ids.push_back(box.promptId);
        EXPECT_EQ(ids, c.boxes);
        EXPECT_FALSE(fs::exists(temp / "new"));
        // Save comes only after every check, so no case leaves a value in the store.
        EXPECT_TRUE(Store().ValueNames(kBatchKey).empty()) << "nothing stored before a run";
    }
    // The last case's failure box names the path that could not be created.
    EXPECT_EQ(port.boxes.back().text, L"Failed to create directory " + ui_test::Wide(temp / "file/below") + L".");
}

TEST_F(BatchDialogTest, GibIsOfferedOnlyWhenTheStoreEnablesIt)
{
    const struct {
        int enableGib; // -1: not in the store
        int storedType;
        std::vector<std::wstring> items;
        int selected;
    } cases[] = {
        {-1, 0, {L"sgf"}, 0},
        {-1, 1, {L"sgf"}, wxNOT_FOUND},
        {1, 1, {L"sgf", L"gib"}, 1},
        {0, 1, {L"sgf"}, wxNOT_FOUND},
    };
    for (const auto& c : cases) {
        // The label enableGib * 10 + storedType gives -10, -9, 11 and 1 for the four cases, one
        // per row.
        SCOPED_TRACE(c.enableGib * 10 + c.storedType);
        Store().DeleteKey(kBatchKey);
        if (c.enableGib >= 0)
            Put(L"enableGIB", c.enableGib);
        Put(L"dstType", c.storedType);
        CDlgBatch dialog(frame);
        Show(dialog, [&] {
            std::vector<std::wstring> items;
            for (const wxString& item : TypeChoice(dialog)->GetStrings())
                items.push_back(item.ToStdWstring());
            EXPECT_EQ(items, c.items);
            EXPECT_EQ(TypeChoice(dialog)->GetSelection(), c.selected);
        });
    }
}

TEST_F(BatchDialogTest, WithoutATargetTypeOrWithGibEveryRecordFailsToSave)
{
    // Two bad targets: enableGIB 0 with dstType 1 leaves no selection and so an empty extension,
    // while enableGIB 1 selects "gib"; in both cases every record fails to save.
    for (bool enableGib : {false, true}) {
        SCOPED_TRACE(enableGib);
        Store().DeleteKey(kBatchKey);
        Put(L"enableGIB", enableGib ? 1 : 0);
        Put(L"dstType", 1);
        // Removes dst so each pass starts without a destination folder.
        fs::remove_all(dst);
        CDlgBatch dialog(frame);
        Show(
            dialog,
            [&] {
                Type(dialog, CDlgBatch::kSourceId, ui_test::Wide(src));
                Type(dialog, CDlgBatch::kDestinationId, ui_test::Wide(dst));
                ui_test::Click(dialog, CDlgBatch::kStartId);
            },
            [&] {
                const std::vector<std::wstring> lines = Lines(dialog.LogText());
                ASSERT_EQ(lines.size(), 3u);
                EXPECT_EQ(lines[0], L"Done.");
                // With no type the failed path ends in a bare dot; with gib it ends in ".gib".
                const std::wstring extension = enableGib ? L".gib" : L".";
                for (std::size_t i = 1; i < lines.size(); ++i) {
                    EXPECT_EQ(lines[i].rfind(L"Failed to save: ", 0), 0u);
                    EXPECT_TRUE(lines[i].ends_with(extension)) << platform::utf::WideToUtf8(lines[i]);
                }
            });
        // "enableGIB" stays as it was put.
        EXPECT_EQ(platform::AppProfile(L"Brisvane", L"Valdrin").GetInt(L"Batch", L"enableGIB", -1), enableGib ? 1 : 0);
    }
}

TEST_F(BatchDialogTest, BrowseStartsAtTheFieldAndTakesTheChosenFolder)
{
    // The first prompt answers with a folder, the second is cancelled.
    port.folderAnswers = {std::wstring(L"/chosen/source"), std::nullopt};
    CDlgBatch dialog(frame);
    Show(dialog, [&] {
        Type(dialog, CDlgBatch::kSourceId, L"/typed/source");
        Type(dialog, CDlgBatch::kDestinationId, L"/typed/destination");
        ui_test::Click(dialog, CDlgBatch::kBrowseSourceId);
        ui_test::Click(dialog, CDlgBatch::kBrowseDestinationId); // cancelled
        EXPECT_EQ(Field(dialog, CDlgBatch::kSourceId), L"/chosen/source");
        EXPECT_EQ(Field(dialog, CDlgBatch::kDestinationId), L"/typed/destination");
    });
    ASSERT_EQ(port.folderPrompts.size(), 2u);
    // Each prompt opens at the text typed in its own field, with no title set.
    EXPECT_EQ(port.folderPrompts[0].initialFolder, L"/typed/source");
    EXPECT_EQ(port.folderPrompts[0].title, L"");
    EXPECT_EQ(port.folderPrompts[1].initialFolder, L"/typed/destination");
}

// A run over the packaged records, long enough to act while it goes on.
struct BatchRunTest : BatchDialogTest {
    // Counts the copied records; zero means none are installed and the run tests skip.
    std::size_t records = 0;

    BatchRunTest()
    {
        // Replaces the small tree with one flat folder of packaged records, enough files to act on
        // mid-run.
        fs::remove_all(src);
        fs::create_directories(src);
        for (const std::string& path : test_support::PackagedRecords()) {
            fs::copy_file(path, src + "/" + fs::path(path).filename().string());
            ++records;
        }
    }

    // Runs `action` (once) when the dialog has logged `after` lines, from the event loop as a
    // user's click would come.
    void AfterLines(CDlgBatch& dialog, std::size_t after, std::function<void()> action)
    {
        // The count lives in a shared_ptr, so every copy of the std::function updates the same
        // number.
        auto count = std::make_shared<std::size_t>(0);
        auto log = dialog.job.onLogLine;
        dialog.job.onLogLine = [&dialog, count, after, action, log](const std::wstring& line) {
            // The previous callback runs first, so the line is already in the log when the action
            // reads it.
            log(line);
            if (++*count == after)
                dialog.CallAfter(action);
        };
    }
    void StartRun(CDlgBatch& dialog)
    {
        Type(dialog, CDlgBatch::kSourceId, ui_test::Wide(src));
        Type(dialog, CDlgBatch::kDestinationId, ui_test::Wide(dst));
        // The destination already exists, so no create question comes up.
        fs::create_directories(dst);
        ui_test::Click(dialog, CDlgBatch::kStartId);
    }
};

TEST_F(BatchRunTest, StopEndsTheRunAfterTheCurrentFileWithTheInputsDisabledMeanwhile)
{
    if (records == 0)
        GTEST_SKIP() << "goban-original-games is not installed; scripts/deps installs it";
    CDlgBatch dialog(frame);
    bool checkedWhileRunning = false;
    std::size_t linesAtStop = 0;
    // After three lines the run is still going: every input is off, while Start (labelled Stop)
    // and Close stay on.
    AfterLines(dialog, 3, [&] {
        EXPECT_TRUE(dialog.IsRunning());
        for (int id : {CDlgBatch::kSourceId, CDlgBatch::kBrowseSourceId, CDlgBatch::kDestinationId,
                       CDlgBatch::kBrowseDestinationId, CDlgBatch::kTypeId, CDlgBatch::kTrimTagsId,
                       CDlgBatch::kKeepDirId, CDlgBatch::kRecursiveId, CDlgBatch::kOverwriteId})
            EXPECT_FALSE(dialog.FindWindow(id)->IsEnabled()) << id;
        EXPECT_TRUE(dialog.FindWindow(CDlgBatch::kStartId)->IsEnabled());
        EXPECT_TRUE(dialog.FindWindow(wxID_CANCEL)->IsEnabled());
        EXPECT_EQ(StartLabel(dialog), L"&Stop");
        checkedWhileRunning = true;
        linesAtStop = Lines(dialog.LogText()).size();
        // Acts as Stop; the job ends at its next Step.
        ui_test::Click(dialog, CDlgBatch::kStartId);
    });
    Show(
        dialog, [&] { StartRun(dialog); },
        [&] {
            const std::vector<std::wstring> lines = Lines(dialog.LogText());
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines[0], L"Done.");
            EXPECT_GE(linesAtStop, 3u);
            // linesAtStop below records shows the stop came before the last file; exactly one more
            // line, "Done.", shows nothing was converted afterwards.
            EXPECT_LT(linesAtStop, records);
            EXPECT_EQ(lines.size(), linesAtStop + 1) << "no file is converted after Stop";
            EXPECT_EQ(StartLabel(dialog), L"&Start");
            EXPECT_TRUE(dialog.FindWindow(CDlgBatch::kSourceId)->IsEnabled());
        });
    EXPECT_TRUE(checkedWhileRunning);
}

TEST_F(BatchRunTest, CloseDuringARunStopsItAndClosesTheDialog)
{
    if (records == 0)
        GTEST_SKIP() << "goban-original-games is not installed; scripts/deps installs it";
    CDlgBatch dialog(frame);
    std::size_t linesAtClose = 0;
    AfterLines(dialog, 2, [&] {
        linesAtClose = Lines(dialog.LogText()).size();
        ui_test::Click(dialog, wxID_CANCEL);
    });
    // RunModal without Show, because the dialog must close by itself: Cancel during the run sets
    // closeWhenDone_, and Finish ends the modal loop with wxID_CANCEL.
    const int result = ui_test::RunModal(dialog, [&] { StartRun(dialog); });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_FALSE(dialog.IsRunning());
    const std::vector<std::wstring> lines = Lines(dialog.LogText());
    // Only "Done." is added after the Close click, so the file being handled was the last one
    // converted.
    ASSERT_EQ(lines.size(), linesAtClose + 1);
    EXPECT_LT(linesAtClose, records);
    EXPECT_EQ(lines[0], L"Done.");
}

TEST_F(BatchRunTest, TheToolsPortShowsTheDialogModally)
{
    WxToolsPort tools;
    // The hook clicks Cancel as soon as the dialog is shown, so ShowBatch returns; the title comes
    // from the template text.
    tools_test::WhenShown<CDlgBatch>([](CDlgBatch& dialog) {
        EXPECT_EQ(dialog.GetTitle(), "Batch Processing");
        ui_test::Click(dialog, wxID_CANCEL);
    });
    tools.ShowBatch();
}

} // namespace
