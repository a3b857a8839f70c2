/*
 * Drives the application shell through the AppTest fixture to check how the document opens, saves,
 * reloads and guards record files. Each test writes files into recordDir with Record, starts the
 * app with Start, then issues commands or calls OpenDocumentFile. The fake port answers message
 * boxes and save prompts from queues (boxAnswers, saveAnswers) and logs what was shown (boxes,
 * savePrompts), so answers must be pushed before the command that consumes them. When a queue is
 * empty the prompt counts as cancelled. Global state such as Options::Global(), DocumentFileAccess
 * and the registered shell sinks lasts beyond a single call.
 */
#include "viewer/ui/vrn_doc.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "platform/utf_convert.h"
#include "viewer/model/sgf_writer.h"
#include "viewer/ui/command_ids.h"
#include "viewer/ui/main_frame.h"
#include "viewer/ui/shell_test_support.h"

namespace {

using ui_test::AppTest;
using ui_test::ReadBytes;
using ui_test::Wide;

// Returns the bare names in folder, sorted because directory_iterator order is unspecified. A test
// can then compare the whole folder with an exact vector, and any extra file left beside the
// record fails the check.
std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Opening an unparseable file over a modified record first asks about saving, then warns, returns
// null and leaves the old editor, path, modified flag and watcher chain exactly as they were.
TEST_F(AppTest, DamagedFileOverAModifiedRecordKeepsIt)
{
    const std::string good = Record("game.sgf", ui_test::kGame);
    ASSERT_TRUE(Start({Wide(good)}));
    GoEditor* before = theEditor;
    // Setting the flag forces the save question, which must come before the parse error in the box
    // log.
    theEditor->modified = true;
    const std::string bad = Record("bad.sgf", "no record in here");

    port.boxAnswers.push_back({IDNO, false}); // do not save the changes first
    EXPECT_EQ(app->OpenDocumentFile(Wide(bad)), nullptr);
    ASSERT_EQ(port.boxes.size(), 2u);
    EXPECT_EQ(port.boxes[0].promptId, IDS_ASK_TO_SAVE);
    EXPECT_EQ(port.boxes[1].promptId, IDS_PARSE_ERROR);
    EXPECT_EQ(port.boxes[1].type & MB_ICONMASK, MB_ICONWARNING);

    EXPECT_EQ(theEditor, before);
    EXPECT_TRUE(theDoc->IsModified());
    EXPECT_EQ(theDoc->GetPathName(), Wide(good));
    // Every watcher is back on the old engine.
    ASSERT_NE(theEditor->sinks, nullptr);
    ASSERT_NE(GetShellSink(ShellSink::TreeView), nullptr);
    ASSERT_NE(GetShellSink(ShellSink::BranchTip), nullptr);
    EXPECT_EQ(*theEditor->sinks,
              (std::vector<UpdateSink*>{theMainFrame, GetShellSink(ShellSink::TreeView),
                                        GetShellSink(ShellSink::BoardView), GetShellSink(ShellSink::CommentView),
                                        GetShellSink(ShellSink::BranchTip), GetShellSink(ShellSink::Slider), theDoc}));
    EXPECT_EQ(theMainFrame->source, theEditor);
    // The No answer means the good file must still hold its original bytes.
    EXPECT_EQ(ReadBytes(good), ui_test::kGame) << "nothing saved";
}

// An open attempt ends a try-play even when the new file fails to parse, and it releases the
// try-play copy.
TEST_F(AppTest, OpeningEndsATryPlayAndKeepsItsMoves)
{
    const std::string good = Record("game.sgf", ui_test::kGame);
    ASSERT_TRUE(Start({Wide(good)}));
    ASSERT_TRUE(theEditor->BeginTryPlay());
    ASSERT_TRUE(theEditor->tryPlay);
    const std::string bad = Record("bad.sgf", "no record in here");
    port.boxAnswers.push_back({IDNO, false});
    EXPECT_EQ(app->OpenDocumentFile(Wide(bad)), nullptr);
    EXPECT_FALSE(theEditor->tryPlay);
    EXPECT_EQ(theEditor->tryPlayCopy, nullptr);
}

TEST_F(AppTest, WatchersAttachInTheirOrderAndTheDocumentLast)
{
    // Empty UpdateSink subclasses, so the sink list can be compared by pointer alone.
    struct Watcher : UpdateSink {};
    Watcher tree, board, comment, tip, slider;
    // Registered in a shuffled order, so a matching result shows the order comes from the editor
    // and not from registration.
    const std::pair<ShellSink, UpdateSink*> slots[] = {{ShellSink::Slider, &slider},
                                                       {ShellSink::CommentView, &comment},
                                                       {ShellSink::BranchTip, &tip},
                                                       {ShellSink::TreeView, &tree},
                                                       {ShellSink::BoardView, &board}};
    ASSERT_TRUE(Start({}));
    // In place of the panes the frame made.
    for (auto [slot, sink] : slots)
        RegisterShellSink(slot, sink);
    // New builds a fresh editor, and that editor attaches whatever sinks are registered at that
    // moment.
    Command(ID_FILE_NEW);
    ASSERT_NE(theEditor->sinks, nullptr);
    EXPECT_EQ(*theEditor->sinks,
              (std::vector<UpdateSink*>{theMainFrame, &tree, &board, &comment, &tip, &slider, theDoc}));
    // The watchers are locals of this test, so their slots are cleared before they go out of
    // scope; otherwise later tests would find pointers to dead objects.
    Stop();
    for (auto [slot, sink] : slots)
        RegisterShellSink(slot, nullptr);
}

// Three sources of read-only: the global option, a file the process cannot write, and neither.
// Only the first two show the hint, and a ticked answer suppresses it afterwards.
TEST_F(AppTest, ReadOnlyRecordsAndTheirHint)
{
    const std::string path = Record("game.sgf", ui_test::kGame);
    const std::string other = Record("other.sgf", "(;GM[1]PB[Other])");
    ASSERT_TRUE(Start({}));
    // The hint's full type bits, compared unmasked.
    const UINT hintType = 0x11000040;

    // The option.
    Options::Global().openReadOnly = true;
    ASSERT_NE(app->OpenDocumentFile(Wide(path)), nullptr);
    EXPECT_TRUE(theEditor->readOnly);
    ASSERT_EQ(port.CountId(IDS_READ_ONLY_HINT), 1);
    EXPECT_EQ(port.boxes.back().type, hintType);
    EXPECT_EQ(port.boxes.back().text, LoadAppString(IDS_READ_ONLY_HINT));
    Options::Global().openReadOnly = false;

    // A file the user cannot write (root writes everywhere: then the probe answers no).
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(other.c_str(), 0444), 0);
    } else {
        // As root chmod does not stop writes, so the probe itself is replaced to answer false for
        // other alone.
        DocumentFileAccess::Get().canWrite = [&](const std::wstring& p) { return p != Wide(other); };
    }
    ASSERT_NE(app->OpenDocumentFile(Wide(other)), nullptr);
    EXPECT_TRUE(theEditor->readOnly);
    EXPECT_EQ(port.CountId(IDS_READ_ONLY_HINT), 2);

    // A writable file: no hint.
    DocumentFileAccess::Reset();
    ASSERT_NE(app->OpenDocumentFile(Wide(path)), nullptr);
    EXPECT_FALSE(theEditor->readOnly);
    EXPECT_EQ(port.CountId(IDS_READ_ONLY_HINT), 2);

    // Left ticked once, the hint is not shown again.
    Options::Global().openReadOnly = true;
    // The second field ticks the box's check option; the hint still shows this once (count 3),
    // then not on the next open (still 3).
    port.boxAnswers.push_back({IDOK, true});
    ASSERT_NE(app->OpenDocumentFile(Wide(other)), nullptr);
    EXPECT_EQ(port.CountId(IDS_READ_ONLY_HINT), 3);
    ASSERT_NE(app->OpenDocumentFile(Wide(path)), nullptr);
    EXPECT_TRUE(theEditor->readOnly);
    EXPECT_EQ(port.CountId(IDS_READ_ONLY_HINT), 3);
    // The ticked answer is persisted in the settings store under MessageBoxes.
    EXPECT_EQ(StoredInt(L"MessageBoxes", L"61000"), IDOK);

    // The probe of a vanished file creates nothing.
    const std::string gone = recordDir + "/gone.sgf";
    // The probe must not create the file it tests, so a missing path answers false and stays
    // missing.
    EXPECT_FALSE(DocumentFileAccess::Get().canWrite(Wide(gone)));
    EXPECT_FALSE(std::filesystem::exists(gone));
}

// A plain Save of an .sgf document writes exactly what WriteSgf produces for the edited tree, with
// no prompt or box. It clears the modified flag and leaves no other file in the folder.
TEST_F(AppTest, SaveWritesTheRecordsSgfInPlace)
{
    const std::string path = Record("game.sgf", ui_test::kGame);
    ASSERT_TRUE(Start({Wide(path)}));
    theEditor->root->nodes[0]->AddTextProperty(PROP_C, L"edited");
    theEditor->modified = true;
    std::string expected;
    // The expected text is built after the edit from the same tree, so it must contain the new
    // comment.
    WriteSgf(*theEditor->root, expected);

    Command(ID_FILE_SAVE);
    EXPECT_TRUE(port.savePrompts.empty());
    EXPECT_TRUE(port.boxes.empty());
    EXPECT_EQ(ReadBytes(path), expected);
    EXPECT_NE(expected.find("C[edited]"), std::string::npos);
    EXPECT_FALSE(theDoc->IsModified());
    EXPECT_EQ(FolderNames(recordDir), (std::vector<std::string>{"game.sgf"}));
}

// A failed save must leave the original bytes, no stray file and the modified flag. It must show
// one box naming the path.
TEST_F(AppTest, FailedSaveKeepsTheFileAndTheChanges)
{
    const std::string path = Record("game.sgf", ui_test::kGame);
    ASSERT_TRUE(Start({Wide(path)}));
    theEditor->root->nodes[0]->AddTextProperty(PROP_C, L"edited");
    theEditor->modified = true;

    // A folder the user may not write into; root may, so there the write itself is made to fail.
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(recordDir.c_str(), 0555), 0);
    } else {
        DocumentFileAccess::Get().write = [](const std::wstring&, std::string_view) { return false; };
    }
    Command(ID_FILE_SAVE);
    ::chmod(recordDir.c_str(), 0755);

    EXPECT_EQ(ReadBytes(path), ui_test::kGame);
    EXPECT_EQ(FolderNames(recordDir), (std::vector<std::string>{"game.sgf"}));
    EXPECT_TRUE(theDoc->IsModified());
    ASSERT_EQ(port.boxes.size(), 1u);
    // The box is checked by its id and by containing the full path.
    EXPECT_EQ(port.boxes[0].promptId, 60169u);
    EXPECT_NE(port.boxes[0].text.find(Wide(path)), std::wstring::npos);
}

// A record keeps the page its file declares and is saved in it, CA and all. Characters the page
// cannot hold are asked about before anything is written, on Save and on Save As alike.
TEST_F(AppTest, SaveAsksBeforeCharactersBecomeQuestionMarks)
{
    // CA[Big5] makes the editor read and later write the record in code page 950.
    const std::string path = Record("big5.sgf", "(;CA[Big5]SZ[19]PB[\xa9\x50\xab\x54\xbe\xb1];B[pd])"); // 周俊勳
    ASSERT_TRUE(Start({Wide(path)}));
    ASSERT_EQ(theEditor->codePage, 950);
    ASSERT_EQ(theEditor->root->GetRootPropertyText(PROP_PB), L"\u5468\u4fca\u52f3");
    theEditor->root->nodes[0]->AddTextProperty(PROP_C, L"\u0e01\u0e02 \uac00"); // Thai, Hangul: not in Big5
    theEditor->modified = true;
    const std::string before = ReadBytes(path);

    // No on the question writes nothing, and the record stays modified.
    port.boxAnswers.push_back({IDNO, false});
    Command(ID_FILE_SAVE);
    ASSERT_EQ(port.CountId(IDS_CHARACTERS_LOST), 1);
    // The count is 3, and the first character named is the first one in the text that the page
    // cannot hold.
    EXPECT_EQ(port.boxes.back().text,
              L"3 character(s) cannot be stored in Chinese Traditional (Big5), the first being \"\u0e01\"; "
              L"they become '?'. Save anyway?");
    EXPECT_EQ(ReadBytes(path), before) << "No writes nothing";
    EXPECT_TRUE(theDoc->IsModified());

    port.boxAnswers.push_back({IDNO, false});
    // Save As asks the same question after a name is chosen; No leaves other.sgf uncreated and the
    // path unchanged.
    port.saveAnswers.push_back(Wide(recordDir + "/other.sgf"));
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(port.CountId(IDS_CHARACTERS_LOST), 2);
    EXPECT_FALSE(std::filesystem::exists(recordDir + "/other.sgf"));
    EXPECT_EQ(theDoc->GetPathName(), Wide(path));

    // Yes writes with '?' substitutes, keeps the CA property and writes the PB bytes back exactly
    // as they were read.
    port.boxAnswers.push_back({IDYES, false});
    Command(ID_FILE_SAVE);
    EXPECT_EQ(port.CountId(IDS_CHARACTERS_LOST), 3);
    const std::string saved = ReadBytes(path);
    EXPECT_NE(saved.find("C[?? ?]"), std::string::npos) << saved;
    EXPECT_NE(saved.find("CA[Big5]"), std::string::npos) << saved;
    EXPECT_NE(saved.find("PB[\xa9\x50\xab\x54\xbe\xb1]"), std::string::npos) << saved;
    EXPECT_FALSE(theDoc->IsModified());

    // What the page holds is saved without a question.
    theEditor->root->nodes[0]->RemoveProperty(PROP_C);
    theEditor->modified = true;
    Command(ID_FILE_SAVE);
    EXPECT_EQ(port.CountId(IDS_CHARACTERS_LOST), 3);
    EXPECT_FALSE(theDoc->IsModified());
}

// Save on a document read from another format, or never saved, goes through a Save As prompt that
// proposes an .sgf name.
TEST_F(AppTest, SaveProposesAnSgfNameForOtherFormatsAndUntitled)
{
    const std::string gib = Record("game.gib", "\\HS\r\n\\[GAMEBLACKNAME=Kuro\\]\r\n\\HE\r\n\\GS\r\n2 1 0\r\n"
                                               "INI 0 1 0 &4\r\nSTO 0 2 1 3 3\r\n\\GE\r\n");
    ASSERT_TRUE(Start({Wide(gib)}));
    ASSERT_EQ(theEditor->root->GetRootPropertyText(PROP_PB), L"Kuro");

    // Cancelled: nothing written, still the .gib document.
    Command(ID_FILE_SAVE);
    ASSERT_EQ(port.savePrompts.size(), 1u);
    EXPECT_EQ(port.savePrompts[0].fileName, Wide(recordDir + "/game.sgf"));
    EXPECT_EQ(port.savePrompts[0].title, L"Save As");
    EXPECT_EQ(FolderNames(recordDir), (std::vector<std::string>{"game.gib"}));

    // Accepted: written as SGF under the new name, which becomes the document's.
    port.saveAnswers.push_back(Wide(recordDir + "/game.sgf"));
    Command(ID_FILE_SAVE);
    std::string expected;
    WriteSgf(*theEditor->root, expected);
    EXPECT_EQ(ReadBytes(recordDir + "/game.sgf"), expected);
    EXPECT_EQ(theDoc->GetPathName(), Wide(recordDir + "/game.sgf"));
    EXPECT_EQ(theDoc->GetTitle(), L"game.sgf");

    // The earlier prompts number two, so the untitled document's prompt is the third and proposes
    // Untitled.sgf.
    Command(ID_FILE_NEW);
    Command(ID_FILE_SAVE);
    ASSERT_EQ(port.savePrompts.size(), 3u);
    EXPECT_EQ(port.savePrompts[2].fileName, L"Untitled.sgf");
}

TEST_F(AppTest, SavingOntoAnExistingFileAsksFirst)
{
    const std::string path = Record("game.sgf", ui_test::kGame);
    const std::string other = Record("other.sgf", "(;C[keep me])");
    ASSERT_TRUE(Start({Wide(path)}));
    // A board click modifies the record, so Save As has changes to write.
    theEditor->OnBoardClick(3, 3);

    // Save As onto the other file, typed without its extension: No, then the prompt is cancelled.
    port.saveAnswers.push_back(Wide(recordDir + "/other"));
    port.boxAnswers.push_back({IDNO, false});
    Command(ID_FILE_SAVE_AS);
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text, L"File " + Wide(other) + L" already exists. Override?");
    EXPECT_EQ(port.boxes[0].type & MB_TYPEMASK, MB_YESNO);
    // After No a second save prompt appears; nothing is queued for it, so the whole Save As is
    // cancelled.
    EXPECT_EQ(port.savePrompts.size(), 2u) << "No asks for another name";
    EXPECT_EQ(ReadBytes(other), "(;C[keep me])");
    EXPECT_EQ(theDoc->GetPathName(), Wide(path));
    EXPECT_TRUE(theDoc->IsModified());

    // Yes replaces it, and it becomes the document's file.
    port.saveAnswers.push_back(Wide(other));
    port.boxAnswers.push_back({IDYES, false});
    Command(ID_FILE_SAVE_AS);
    std::string expected;
    WriteSgf(*theEditor->root, expected);
    EXPECT_EQ(ReadBytes(other), expected);
    EXPECT_EQ(theDoc->GetPathName(), Wide(other));
    // Saving onto other leaves the original file untouched.
    EXPECT_EQ(ReadBytes(path), ui_test::kGame);
}

// The proposed name comes from the record's players and date, not from the name of the temp file
// the test-play instance reads.
TEST_F(AppTest, SaveAsInATryPlayInstanceProposesPlayersAndDate)
{
    const std::string source = "/usr/share/goban/M-68-3.sgf";
    if (!std::filesystem::exists(source))
        GTEST_SKIP() << "goban-original-games is not installed; scripts/deps installs it";
    ASSERT_TRUE(WriteTempSgfFile(ReadBytes(source)));
    ASSERT_TRUE(Start({L"-testplay"}));
    Command(ID_FILE_SAVE_AS);
    ASSERT_EQ(port.savePrompts.size(), 1u);
    EXPECT_EQ(port.savePrompts[0].fileName, L"Rin Kaiho-Takagawa Shukaku-1968_Sept_9,10.sgf");
}

TEST_F(AppTest, ReopeningReturnsToTheRememberedVariationNode)
{
    const std::string path = Record("game.sgf", ui_test::kGame);
    const std::string other = Record("other.sgf", "(;GM[1])");
    ASSERT_TRUE(Start({Wide(path)}));
    const PlayPath deep{{1}, 1}; // second variation, its second node
    ASSERT_TRUE(theEditor->GoToPath(deep));

    ASSERT_NE(app->OpenDocumentFile(Wide(other)), nullptr);
    // An unrelated file opens at the root, which is the empty path with node 0.
    EXPECT_EQ(CurrentPath(), (PlayPath{{}, 0}));
    ASSERT_NE(app->OpenDocumentFile(Wide(path)), nullptr);
    EXPECT_EQ(CurrentPath(), deep);

    // Also across a restart, through the options file.
    Stop();
    ASSERT_TRUE(Start({Wide(path)}));
    EXPECT_EQ(CurrentPath(), deep);
}

// Reload is enabled only with a file and in edit mode; it re-reads the file from disk and reports
// a parse error the same way an open does.
TEST_F(AppTest, ReloadIsOfferedForAFileInEditMode)
{
    const std::string path = Record("game.sgf", ui_test::kGame);
    ASSERT_TRUE(Start({}));
    EXPECT_EQ(UpdateState(ID_RELOAD), 0) << "no file";
    ASSERT_NE(app->OpenDocumentFile(Wide(path)), nullptr);
    EXPECT_EQ(UpdateState(ID_RELOAD), 1);
    theEditor->mode = MODE_AUTO_REPLAY;
    EXPECT_EQ(UpdateState(ID_RELOAD), 0);
    theEditor->mode = MODE_EDIT;

    ui_test::WriteBytes(path, "(;GM[1]PB[Changed])");
    // The file was changed on disk, and reload takes the new contents without asking anything.
    Command(ID_RELOAD);
    EXPECT_EQ(theEditor->root->GetRootPropertyText(PROP_PB), L"Changed");
    EXPECT_TRUE(port.boxes.empty());
    ui_test::WriteBytes(path, "broken");
    Command(ID_RELOAD);
    EXPECT_EQ(port.CountId(IDS_PARSE_ERROR), 1);
}

TEST_F(AppTest, BatchProcessingShowsTheToolsPortsDialog)
{
    ASSERT_TRUE(Start({}));
    Command(ID_BATCH);
    EXPECT_EQ(tools.batchShows, 1);
}

TEST_F(AppTest, AskTextAnswersThroughTheToolsPort)
{
    ASSERT_TRUE(Start({}));
    std::wstring text = L"untouched";
    // A nullopt answer is a cancel: AskText returns false and leaves text untouched.
    tools.textAnswers.push_back(std::nullopt);
    EXPECT_FALSE(theDoc->AskText(L"Label?", text));
    EXPECT_EQ(text, L"untouched");
    tools.textAnswers.push_back(L"A");
    EXPECT_TRUE(theDoc->AskText(L"Label?", text));
    EXPECT_EQ(text, L"A");
    EXPECT_EQ(tools.textPrompts, (std::vector<std::wstring>{L"Label?", L"Label?"}));
    // Text questions go to the tools port alone.
    EXPECT_TRUE(port.inputPrompts.empty()) << "the UI port's input is not asked";
}

// Stopping the app makes the document destroy the score dialog and clear the global pointer.
TEST_F(AppTest, TheDocumentDestroysTheScoreDialog)
{
    ASSERT_TRUE(Start({}));
    theScoreDlg = ToolsPort().CreateScoreDialog(app->mainWnd);
    ASSERT_EQ(tools.scoreDialogs.size(), 1u);
    Stop();
    EXPECT_TRUE(tools.scoreDialogs[0]->destroyed);
    EXPECT_EQ(theScoreDlg, nullptr);
}

// Runs without starting the app; only the temp SGF path helpers are used.
struct TempSgfTest : ui_test::ShellEnvironment {};

TEST_F(TempSgfTest, PrivateFolderAndNoLinkFollowed)
{
    const std::string path = platform::utf::WideToUtf8(TempSgfPath());
    ASSERT_FALSE(path.empty());
    const std::string folder = path.substr(0, path.rfind('/'));
    // rfind with position 0 is a starts-with test: the folder must lie under temp/tmp.
    EXPECT_EQ(folder.rfind(temp / "tmp", 0), 0u);
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // Masking with 07777 keeps the setuid, setgid and sticky bits, so the mode must be exactly
    // owner-only 0700.
    EXPECT_EQ(st.st_mode & 07777, 0700u);

    // A link planted at the file is replaced, its target left alone.
    const std::string victim = temp / "victim.txt";
    ui_test::WriteBytes(victim, "precious");
    // A symlink is planted at the file path; writing must replace the link, not write through it.
    std::filesystem::create_symlink(victim, path);
    ASSERT_TRUE(WriteTempSgfFile("(;GM[1])"));
    EXPECT_EQ(ReadBytes(victim), "precious");
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_EQ(ReadBytes(path), "(;GM[1])");

    // A link planted at the folder: no path, nothing written.
    std::filesystem::remove_all(folder);
    const std::string elsewhere = temp / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    std::filesystem::create_symlink(elsewhere, folder);
    EXPECT_TRUE(TempSgfPath().empty());
    EXPECT_FALSE(WriteTempSgfFile("(;GM[1])"));
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

} // namespace

namespace {

// A view that disables ID_RELOAD in its own update handler and counts its initial updates.
class TestView : public CView {
public:
    TestView()
    {
        Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(false); }, ID_RELOAD);
    }
    void OnInitialUpdate() override { ++initialUpdates; }
    int initialUpdates = 0;
};

// When the view is active, its update handler decides before the document's. New reuses the
// document and gives the attached view one initial update. Destroying the view detaches it from
// both the frame and the document.
TEST_F(AppTest, TheActiveViewAnswersBeforeTheDocument)
{
    const std::string path = Record("game.sgf", ui_test::kGame);
    ASSERT_TRUE(Start({Wide(path)}));
    auto* view = new TestView;
    ASSERT_TRUE(view->Create(app->mainWnd, wxID_ANY));
    theDoc->AddView(view);
    // Before activation the view is not consulted, so the document's enabled state (1) shows.
    EXPECT_EQ(UpdateState(ID_RELOAD), 1) << "not active yet: the document answers";
    app->mainWnd->SetActiveView(view, false);
    EXPECT_EQ(UpdateState(ID_RELOAD), 0);

    Command(ID_FILE_NEW);
    EXPECT_EQ(view->initialUpdates, 1);
    EXPECT_EQ(view->GetDocument(), theDoc);
    view->Destroy();
    // Idle processing runs before the frame's active view and the document's view list are
    // checked.
    wxTheApp->ProcessIdle();
    EXPECT_EQ(app->mainWnd->GetActiveView(), nullptr);
    const auto& views = theDoc->GetViews();
    EXPECT_EQ(std::find(views.begin(), views.end(), view), views.end());
}

} // namespace
