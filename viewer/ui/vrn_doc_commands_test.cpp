/*
 * Drives the viewer's menu commands through the test shell and checks the editor state, options,
 * menu checks, dialogs, clipboard and record bytes they leave behind. Each test starts the app
 * with a generated record, with none, or with a sample file, and skips when that file is absent.
 * It then fires commands by id through Command and reads their enabled state through UpdateState,
 * where 0 means disabled and 1 means enabled. Answers for text prompts, message boxes, open
 * dialogs and game-information dialogs are queued on the port and tools fakes before the command
 * that asks for them. The fakes record prompts, proposed texts and box ids for the checks, and
 * RecordBytes lets edits and undos be compared byte for byte.
 */
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/menu.h>

#include "platform/child_process.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/utf_convert.h"
#include "viewer/model/charsets.h"
#include "viewer/model/property_table.h"
#include "viewer/model/sgf_writer.h"
#include "viewer/ui/board_view.h"
#include "viewer/ui/command_ids.h"
#include "viewer/ui/main_frame.h"
#include "viewer/ui/shell_test_support.h"
#include "viewer/ui/var_tree_view.h"

namespace {

using ui_test::AppTest;
using ui_test::Wide;

// Sample records read from the system; the tests that need them skip rather than fail when the
// file is missing.
constexpr char kHon[] = "/usr/share/goban/Hon-76-2.sgf";
constexpr char kMeijin[] = "/usr/share/goban/M-68-3.sgf";

struct CommandsTest : AppTest {
    // ASSERT_NE in a void helper returns only from this helper on failure, so a failed open marks
    // the test failed but does not stop its caller.
    void Open(const std::string& path) { ASSERT_NE(app->OpenDocumentFile(Wide(path)), nullptr); }
    bool Checked(int id) { return theMainFrame->GetMenuBar()->IsChecked(id); }
    // Queued for the port's text prompts; the command under test reads it in place of a typed
    // answer.
    void Answer(std::wstring text) { port.inputAnswers.push_back(std::move(text)); }
    static std::string RecordBytes()
    {
        // Serialises the whole tree from the root, so a change anywhere, including in other
        // variations, shows up as a byte difference.
        std::string out;
        WriteSgf(*theEditor->root, out);
        return out;
    }
    static std::wstring Comment()
    {
        std::wstring text;
        theEditor->GetCurrentComment(text);
        return text;
    }
    static std::wstring ClipboardText()
    {
        wxTextDataObject data;
        // Sentinel strings keep a clipboard that cannot be opened, or one without text, from
        // matching an expected empty string.
        if (!wxTheClipboard->Open())
            return L"<closed>";
        const bool got = wxTheClipboard->GetData(data);
        wxTheClipboard->Close();
        return got ? data.GetText().ToStdWstring() : L"<none>";
    }
    static void SetClipboard(const std::wstring& text)
    {
        ASSERT_TRUE(wxTheClipboard->Open());
        // The clipboard takes ownership of the object passed to SetData, so it is allocated here
        // and never deleted.
        wxTheClipboard->SetData(new wxTextDataObject(wxString(text)));
        wxTheClipboard->Close();
    }
};

TEST_F(CommandsTest, ToolCommandsAndTheirChecks)
{
    ASSERT_TRUE(Start({Wide(Record("game.sgf", ui_test::kGame))}));
    // Add Label twice: back to moves, the check back on Alternate Move.
    Command(32833);
    EXPECT_EQ(theEditor->tool, TOOL_LABEL);
    EXPECT_TRUE(Checked(32833));
    EXPECT_FALSE(Checked(32793));
    Command(32833);
    EXPECT_EQ(theEditor->tool, TOOL_MOVE);
    EXPECT_FALSE(Checked(32833));
    EXPECT_TRUE(Checked(32793));

    // Alternate Move with moves already on: the side to move flips, the tool stays.
    const bool black = theEditor->blackToPlay;
    Command(32793);
    EXPECT_EQ(theEditor->blackToPlay, !black);
    EXPECT_EQ(theEditor->tool, TOOL_MOVE);

    // The Marker button: the stored marker, then moves again; nothing while counting or read-only.
    Options::Global().defaultMarker = TOOL_TRIANGLE;
    Command(32994);
    EXPECT_EQ(theEditor->tool, TOOL_TRIANGLE);
    Command(32994);
    EXPECT_EQ(theEditor->tool, TOOL_MOVE);
    // Counting territory and read-only each block the Marker button, so the tool stays at moves;
    // in read-only, UpdateState also reports it disabled.
    theEditor->mode = MODE_COUNT_TERRITORY;
    Command(32994);
    EXPECT_EQ(theEditor->tool, TOOL_MOVE);
    theEditor->mode = MODE_EDIT;
    theEditor->readOnly = true;
    Command(32994);
    EXPECT_EQ(theEditor->tool, TOOL_MOVE);
    EXPECT_EQ(UpdateState(32994), 0);
    theEditor->readOnly = false;

    // White First after a replayed move changes only the option; at the start also the side.
    theEditor->MoveForward(1);
    ASSERT_GT(theEditor->moveCount, 0);
    const bool side = theEditor->blackToPlay;
    const bool white = Options::Global().whiteFirst;
    Command(32858);
    EXPECT_EQ(Options::Global().whiteFirst, !white);
    EXPECT_EQ(theEditor->blackToPlay, side);
    theEditor->GoToFirstNode();
    ASSERT_EQ(theEditor->moveCount, 0);
    Command(32858);
    EXPECT_EQ(Options::Global().whiteFirst, white);
    EXPECT_EQ(theEditor->blackToPlay, !white);
}

TEST_F(CommandsTest, NavigationFollowsTheRecordAndTheDisabledRules)
{
    ASSERT_TRUE(Start({Wide(Record("game.sgf", ui_test::kGame))}));
    theEditor->GoToFirstNode();
    EXPECT_EQ(UpdateState(32774), 0) << "Previous Move at the first node";
    Command(32773);
    Command(32773);
    // PlayPath pairs the childIndices chosen at each branch with a position; two forward steps
    // from the first node give an empty list and 2.
    EXPECT_EQ(CurrentPath(), (PlayPath{{}, 2}));
    Options::Global().fastTraverseStep = 10;
    Command(32931); // fewer than ten before: to the first node
    EXPECT_EQ(CurrentPath(), (PlayPath{{}, 0}));
    // These steps go into the first child variation at {{0}, 1}, then across to the sibling at
    // index 1 and back to 0, then out to the trunk at {{}, 2}.
    Command(32772);
    EXPECT_EQ(CurrentPath(), (PlayPath{{0}, 1}));
    Command(32887);
    EXPECT_EQ(CurrentPath().childIndices, std::vector<int>{1});
    Command(32988);
    EXPECT_EQ(CurrentPath(), (PlayPath{{0}, 1}));
    Command(32946);
    EXPECT_EQ(CurrentPath(), (PlayPath{{}, 2}));

    // Jump to N move: atoi's reading; nothing for no number, zero or below.
    struct Case {
        const wchar_t* typed;
        int moveCount;
    };
    // Each entry is read as atoi would: "  3x" skips the spaces and stops at x, giving 3. Empty
    // text, "abc" and "0" give 0, and "-3" is negative, so the count stays at 3. "+1" gives 1.
    const Case cases[] = {{L"  3x", 3}, {L"", 3}, {L"0", 3}, {L"-3", 3}, {L"abc", 3}, {L"+1", 1}};
    for (const Case& c : cases) {
        Answer(c.typed);
        Command(32782);
        EXPECT_EQ(theEditor->moveCount, c.moveCount) << c.typed;
    }
    EXPECT_EQ(port.inputInitials.back(), L"1");
    EXPECT_EQ(port.inputPrompts.back(), Options::Global().messageTexts.Text(60152));

    // Jump to clicked only from editing.
    theEditor->mode = MODE_AUTO_REPLAY;
    EXPECT_EQ(UpdateState(32783), 0);
    // During auto replay UpdateState reports 32871 enabled while 32783 is disabled; 32783 then
    // switches editing into find-move mode.
    EXPECT_EQ(UpdateState(32871), 1);
    theEditor->mode = MODE_EDIT;
    Command(32783);
    EXPECT_EQ(theEditor->mode, MODE_FIND_MOVE);
}

TEST_F(CommandsTest, JumpToAFarMove)
{
    if (!platform::FileExists(kMeijin))
        GTEST_SKIP() << kMeijin;
    ASSERT_TRUE(Start({Wide(kMeijin)}));
    theEditor->GoToFirstNode();
    // The same atoi reading works on the sample file, where "  12x" lands on move 12 from the
    // first node.
    Answer(L"  12x");
    Command(32782);
    EXPECT_EQ(theEditor->moveCount, 12);
}

TEST_F(CommandsTest, CountTerritoryReplayAndTutor)
{
    ASSERT_TRUE(Start({Wide(Record("game.sgf", ui_test::kGame))}));
    ASSERT_NE(theTreeView, nullptr);
    // The stored position is handed to the newly made score dialog and is checked through the
    // fake's x and y.
    Options::Global().scoreDlgPosX = 33;
    Options::Global().scoreDlgPosY = 44;
    Command(ID_COUNT_TERRITORY);
    ASSERT_EQ(tools.scoreDialogs.size(), 1u);
    // A reference to the first fake dialog, which later counts reuse; the checks below show it is
    // hidden but never destroyed.
    ui_test::FakeScoreDialog& dialog = *tools.scoreDialogs[0];
    EXPECT_EQ(theEditor->mode, MODE_COUNT_TERRITORY);
    EXPECT_TRUE(dialog.shown);
    EXPECT_TRUE(dialog.tracking);
    EXPECT_EQ(dialog.editor, theEditor);
    EXPECT_EQ(std::pair(dialog.x, dialog.y), std::pair(33, 44));
    // While counting, the variation tree is disabled and automatic replay (32786) reports
    // disabled.
    EXPECT_FALSE(theTreeView->IsEnabled());
    EXPECT_EQ(UpdateState(32786), 0);

    Command(ID_COUNT_TERRITORY);
    EXPECT_EQ(theEditor->mode, MODE_EDIT);
    EXPECT_FALSE(dialog.shown);
    EXPECT_FALSE(dialog.destroyed);
    EXPECT_TRUE(theTreeView->IsEnabled());

    // Again: the same dialog, where it was moved to, counting from no dead groups.
    dialog.x = 70;
    // A dead group left in the list before counting again must be cleared, so each count starts
    // from no dead groups.
    theEditor->deadGroups.push_back(std::make_unique<CDeadStones>());
    Command(ID_COUNT_TERRITORY);
    EXPECT_EQ(tools.scoreDialogs.size(), 1u);
    EXPECT_TRUE(dialog.shown);
    EXPECT_EQ(dialog.x, 70);
    EXPECT_TRUE(theEditor->deadGroups.empty());

    // A new record while counting: the dialog goes, the tree comes back, no counting again.
    Command(32790);
    ASSERT_EQ(theEditor->cx, 9);
    EXPECT_EQ(theEditor->mode, MODE_EDIT);
    EXPECT_FALSE(dialog.shown);
    EXPECT_TRUE(theTreeView->IsEnabled());
    EXPECT_EQ(port.CountId(60005), 1);

    // Automatic replay: 0 -> 4 -> 0 with the timer; nothing in mode 1.
    ASSERT_NE(theBoardView, nullptr);
    // The stored interval is 0, yet the replay timer is checked at 1000, so zero does not mean a
    // timer with no delay.
    Options::Global().AutoPlayInterval = 0;
    Command(32786);
    EXPECT_EQ(theEditor->mode, MODE_AUTO_REPLAY);
    EXPECT_TRUE(theBoardView->ReplayTimerRunning());
    EXPECT_EQ(theBoardView->ReplayTimerInterval(), 1000);
    Command(32786);
    EXPECT_EQ(theEditor->mode, MODE_EDIT);
    EXPECT_FALSE(theBoardView->ReplayTimerRunning());
    // In find-move mode the replay command reports enabled, yet firing it neither changes the mode
    // nor starts the timer.
    theEditor->mode = MODE_FIND_MOVE;
    EXPECT_EQ(UpdateState(32786), 1);
    Command(32786);
    EXPECT_EQ(theEditor->mode, MODE_FIND_MOVE);
    EXPECT_FALSE(theBoardView->ReplayTimerRunning());
    theEditor->mode = MODE_EDIT;

    // Tutor: Both, then One stays on with one side; One again leaves.
    Command(32923);
    EXPECT_EQ(theEditor->mode, MODE_TUTOR);
    EXPECT_FALSE(theEditor->tutorOneSide);
    Command(32937);
    EXPECT_EQ(theEditor->mode, MODE_TUTOR);
    EXPECT_TRUE(theEditor->tutorOneSide);
    Command(32937);
    EXPECT_EQ(theEditor->mode, MODE_EDIT);
}

TEST_F(CommandsTest, TryPlayOnAReadOnlyRecord)
{
    ASSERT_TRUE(Start({Wide(Record("game.sgf", ui_test::kGame))}));
    theEditor->readOnly = true;
    // Bytes taken under read-only. With try-play on, 32915 is disabled while 32796 is enabled and
    // does change the record; leaving try-play restores the bytes exactly.
    const std::string before = RecordBytes();
    Command(32893);
    ASSERT_TRUE(theEditor->tryPlay);
    EXPECT_EQ(UpdateState(32915), 0);
    EXPECT_EQ(UpdateState(32796), 1);
    Command(32796);
    EXPECT_NE(RecordBytes(), before);
    Command(32893);
    EXPECT_FALSE(theEditor->tryPlay);
    EXPECT_EQ(RecordBytes(), before);
}

TEST_F(CommandsTest, TryPlayInNewWindowHandsTheLineOver)
{
    if (!platform::FileExists(kMeijin))
        GTEST_SKIP() << kMeijin;
    ASSERT_TRUE(Start({Wide(kMeijin)}));
    TryPlayHandOff& handOff = TryPlayHandOff::Get();
    // The hand-off is a single shared object, so its original callbacks are copied here and
    // restored at the end for the following tests.
    const TryPlayHandOff saved = handOff;
    std::vector<std::vector<std::string>> started;
    bool storedFirst = false;
    // The replacement start records argv. At launch time it also checks that the placement and the
    // language option were already stored for the new process to read, and it returns 4321 instead
    // of launching anything.
    handOff.start = [&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        storedFirst = StoredString(L"Placement1", L"Perspective") != L"<none>" &&
                      StoredInt(L"Option", L"Language") == Options::Global().language;
        return 4321;
    };
    theEditor->GoToFirstNode();
    Answer(L"30");
    Command(32782);
    ASSERT_EQ(theEditor->moveCount, 30);
    Command(32914);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (std::vector<std::string>{platform::OwnExecutablePath(), "-testplay"}));
    EXPECT_TRUE(storedFirst);
    GameTree line;
    // The handed-over file must hold only the current line: the root plus the 30 move nodes (31 in
    // all), with no variations, and a move on every node after the root.
    const std::string bytes = ui_test::ReadBytes(platform::utf::WideToUtf8(TempSgfPath()));
    ASSERT_TRUE(line.ParseSgf(bytes, false));
    ASSERT_EQ(line.nodes.size(), 31u);
    EXPECT_TRUE(line.children.empty());
    for (std::size_t i = 1; i < line.nodes.size(); ++i)
        EXPECT_NE(line.nodes[i]->FindMove(), nullptr) << i;

    // A failing write: the message with the path, nothing started.
    handOff.write = [](std::string_view) { return false; };
    Command(32914);
    EXPECT_EQ(started.size(), 1u);
    ASSERT_EQ(port.CountId(60169), 1);
    EXPECT_NE(port.boxes.back().text.find(TempSgfPath()), std::wstring::npos);
    // MB_ICONMASK keeps only the icon bits of the box type, so the button flags do not affect the
    // comparison.
    EXPECT_EQ(port.boxes.back().type & MB_ICONMASK, MB_ICONERROR);
    handOff = saved;
}

TEST_F(CommandsTest, EditingCommandsAndTheirQuestions)
{
    ASSERT_TRUE(Start({Wide(Record("game.sgf", ui_test::kGame))}));
    // Set Move Number: without a current node a message; else the proposal.
    theEditor->currentIndex = -1;
    Command(32890);
    EXPECT_EQ(port.CountId(60168), 1);
    EXPECT_TRUE(port.inputPrompts.empty());
    theEditor->GoToFirstNode();
    Command(32890); // the root holds no move: moveCount + 1
    ASSERT_EQ(port.inputInitials.size(), 1u);
    EXPECT_EQ(port.inputInitials[0], L"1");
    // Two moves in, the current node holds a move, so the proposal is the count itself, "2". The
    // answer " 50abc" is read as 50 and stored as MN[50].
    theEditor->MoveForward(2);
    Answer(L" 50abc");
    Command(32890);
    EXPECT_EQ(port.inputInitials[1], L"2");
    EXPECT_TRUE(theEditor->HasMoveNumberHere());
    EXPECT_NE(RecordBytes().find("MN[50]"), std::string::npos);
    Command(32953);
    EXPECT_FALSE(theEditor->HasMoveNumberHere());

    // Auto Set Move Number: nothing for no positive number.
    Options::Global().autosetMNMoves = 20;
    for (const wchar_t* typed : {L"0", L"-5", L"x"}) {
        const std::string before = RecordBytes();
        Answer(typed);
        Command(33008);
        EXPECT_EQ(Options::Global().autosetMNMoves, 20) << typed;
        EXPECT_EQ(RecordBytes(), before) << typed;
    }
    EXPECT_EQ(port.inputInitials.back(), L"20");

    // Tag filters remember their list.
    Answer(L"DT,PB");
    Command(32907);
    EXPECT_EQ(RecordBytes().find("PB["), std::string::npos);
    EXPECT_EQ(Options::Global().lastTrimTags, L"DT,PB");

    // Read Only and Game Information on a read-only record.
    Command(32934);
    EXPECT_TRUE(theEditor->readOnly);
    const int undo = theEditor->undoIndex;
    // Modified is cleared first so the check shows whether the dialog set it. On a read-only
    // record the dialog opens read-only, and its 20 changed answers set neither modified nor a new
    // undo step.
    theEditor->modified = false;
    tools.gameInfoAnswers.push_back(std::vector<std::wstring>(20, L"changed"));
    Command(32779);
    ASSERT_EQ(tools.gameInfoCalls.size(), 1u);
    EXPECT_TRUE(tools.gameInfoCalls[0].readOnly);
    EXPECT_FALSE(theEditor->modified);
    EXPECT_EQ(theEditor->undoIndex, undo);
    // Back to writable, the same answers are applied: GN takes the new text and the record is
    // marked modified.
    Command(32934);
    tools.gameInfoAnswers.push_back(std::vector<std::wstring>(20, L"changed"));
    Command(32779);
    EXPECT_TRUE(theEditor->modified);
    EXPECT_EQ(theEditor->root->GetRootPropertyText(PROP_GN), L"changed");

    // Pass, undo and redo.
    const std::string before = RecordBytes();
    Command(32780);
    EXPECT_NE(RecordBytes(), before);
    Command(32938);
    EXPECT_EQ(RecordBytes(), before);
    Command(32939);
    EXPECT_NE(RecordBytes(), before);
}

TEST_F(CommandsTest, MoveBranchInTheSecondVariation)
{
    if (!platform::FileExists(kHon))
        GTEST_SKIP() << kHon;
    ASSERT_TRUE(Start({Wide(kHon)}));
    ASSERT_EQ(theEditor->root->children.size(), 2u);
    ASSERT_TRUE(theEditor->GoToNode(theEditor->root->children[1]->nodes[0].get()));
    // With branchMode off both branch moves are disabled; with it on, only 32863 is enabled for
    // this second variation.
    Options::Global().branchMode = false;
    EXPECT_EQ(UpdateState(32863), 0);
    EXPECT_EQ(UpdateState(32864), 0);
    Options::Global().branchMode = true;
    EXPECT_EQ(UpdateState(32863), 1);
    EXPECT_EQ(UpdateState(32864), 0);
    const std::string before = RecordBytes();
    // The first seven characters of a variation's SGF, "(;B[ao]", tell which variation sits at a
    // given child index.
    auto firstMove = [](std::size_t child) {
        std::string sgf;
        WriteSgf(*theEditor->root->children[child], sgf);
        return sgf.substr(0, 7);
    };
    ASSERT_EQ(firstMove(1), "(;B[ao]");
    // 32863 moves the variation to index 0; undo puts it back at index 1, and the whole record
    // matches again.
    Command(32863);
    EXPECT_EQ(firstMove(0), "(;B[ao]");
    Command(32938);
    EXPECT_EQ(firstMove(1), "(;B[ao]");
    EXPECT_EQ(RecordBytes(), before);
}

TEST_F(CommandsTest, BoardSizes)
{
    ASSERT_TRUE(Start({}));
    ASSERT_EQ(theEditor->cx, 19);
    // 19 x 19 on a 19 x 19 record: no question.
    Options::Global().BoardSizeCX = 9;
    Options::Global().BoardSizeCY = 9;
    Command(32789);
    EXPECT_EQ(port.CountId(60005), 0);

    // Custom sizes: the entry against the stored size, then the range.
    struct Case {
        const wchar_t* typed;
        int cx, cy; // the new record; 0: none made
        bool invalid;
    };
    // "17*15" makes 17 x 15 and "19" makes a square 19 x 19. "17,15,3" reads 17 and 15 and ignores
    // the rest. "1" and "26" fail the range and show 60006. "17 x 15" and "17 * 15" make nothing
    // and show nothing.
    const Case cases[] = {
        {L"17*15", 17, 15, false}, {L"17 x 15", 0, 0, false}, {L"19", 19, 19, false},    {L"17,15,3", 17, 15, false},
        {L"1", 0, 0, true},        {L"26", 0, 0, true},       {L"17 * 15", 0, 0, false},
    };
    for (const Case& c : cases) {
        const int invalid = port.CountId(60006), asked = port.CountId(60005);
        const std::pair size(theEditor->cx, theEditor->cy);
        Answer(c.typed);
        Command(32873);
        EXPECT_EQ(port.CountId(60006) - invalid, c.invalid ? 1 : 0) << c.typed;
        // Each record made shows the 60005 box once; when nothing is made, the size must equal the
        // one from before the command.
        EXPECT_EQ(port.CountId(60005) - asked, c.cx ? 1 : 0) << c.typed;
        EXPECT_EQ(std::pair(theEditor->cx, theEditor->cy), c.cx ? std::pair(c.cx, c.cy) : size) << c.typed;
    }
    EXPECT_EQ(port.inputInitials[0], L"9");
    EXPECT_EQ(port.inputInitials.back(), L"17 * 15");

    // An entry equal to the stored size does nothing, even on a record of another size.
    Options::Global().BoardSizeCX = Options::Global().BoardSizeCY = 13;
    const int asked = port.CountId(60005);
    Answer(L"13");
    Command(32873);
    EXPECT_EQ(port.CountId(60005), asked);
    EXPECT_EQ(std::pair(theEditor->cx, theEditor->cy), std::pair(17, 15));

    // 19 x 19 on a 17 x 15 record: asked; No keeps it, Yes makes a new 19 x 19 record.
    port.boxAnswers.push_back({IDNO, false});
    Command(32789);
    EXPECT_EQ(port.CountId(60005), asked + 1);
    EXPECT_EQ(std::pair(theEditor->cx, theEditor->cy), std::pair(17, 15));
    EXPECT_EQ(Options::Global().BoardSizeCX, 13) << "nothing stored on No";
    Command(32789);
    EXPECT_EQ(std::pair(theEditor->cx, theEditor->cy), std::pair(19, 19));
    EXPECT_EQ(port.boxes.back().promptId, 60005u);

    // The language: only another one, with the message.
    Options::Global().language = 0;
    Command(32883);
    EXPECT_EQ(port.CountId(60001), 0);
    Command(32884);
    EXPECT_EQ(Options::Global().language, 1);
    EXPECT_EQ(port.CountId(60001), 1);
}

TEST_F(CommandsTest, ClipboardCopyAndPaste)
{
    // Comments in code page 936.
    const std::string record = "(;GM[1]SZ[19]CA[gb2312]C[\xD6\xD0\xCE\xC4];B[pd]C[\xC6\xE5];W[dp];B[qp](;W[dd];B[ee])"
                               "(;W[cc](;B[dd])(;B[ff])))";
    ASSERT_TRUE(Start({}));
    RecordCodePage = 936;
    Open(Record("cn.sgf", record));
    const std::string bytes = RecordBytes();
    Command(32867);
    // The document's clipboard state is refreshed before ClipboardHasText is asked, and the copied
    // text must hold the comment in its wide form.
    theDoc->RefreshClipboardText();
    EXPECT_TRUE(theDoc->ClipboardHasText());
    EXPECT_NE(ClipboardText().find(L"\u4e2d\u6587"), std::wstring::npos);
    const int undo = theEditor->undoIndex;
    // Pasting the copied record back leaves the bytes unchanged yet still adds one undo step.
    Command(32865);
    EXPECT_EQ(RecordBytes(), bytes);
    EXPECT_EQ(theEditor->undoIndex, undo + 1);

    // Copy Current SGF at move 3; Copy Branch inside a variation.
    theEditor->GoToFirstNode();
    theEditor->MoveForward(3);
    std::string line;
    ASSERT_TRUE(theEditor->GetCurrentLineSgf(line));
    Command(32943);
    EXPECT_EQ(ClipboardText(), platform::BytesToWide(line, 936));
    ASSERT_TRUE(theEditor->GoToNode(theEditor->root->children[1]->nodes[0].get()));
    // The copied branch holds its own sub-variations, such as B[ff], but not the sibling
    // variation's B[ee]; both are compared after conversion from code page 936.
    Command(32912);
    std::string branch;
    WriteSgf(*theEditor->root->children[1], branch);
    EXPECT_EQ(ClipboardText(), platform::BytesToWide(branch, 936));
    EXPECT_NE(branch.find("B[ff]"), std::string::npos);
    EXPECT_EQ(branch.find("B[ee]"), std::string::npos);

    // Paste as Branch: text without a node adds nothing; a record adds one variation.
    SetClipboard(L"hello");
    const std::string now = RecordBytes();
    // Text that parses to no node adds nothing; a pasted record adds a variation carrying its N
    // property.
    Command(32911);
    EXPECT_EQ(RecordBytes(), now);
    SetClipboard(L"(;B[jj]N[pasted])");
    Command(32911);
    EXPECT_NE(RecordBytes().find("N[pasted]"), std::string::npos);
}

TEST_F(CommandsTest, ImportFilesAsBranches)
{
    ASSERT_TRUE(Start({Wide(Record("game.sgf", "(;GM[1]SZ[19];B[aa])"))}));
    const std::string a = Record("a.sgf", "(;GM[1]GN[Alpha];B[bb])");
    const std::string b = Record("b.sgf", "(;GM[1];B[cc])");
    const std::string c = Record("c.sgf", "(;GM[1]N[Named];B[dd])");
    const std::string empty = Record("d.sgf", "");
    // The open dialog returns four paths, with the empty file first and the others in reverse
    // order.
    port.openAnswers.push_back({Wide(empty), Wide(c), Wide(b), Wide(a)});
    theEditor->GoToLastMove();
    const int undo = theEditor->undoIndex;
    Command(32910);
    ASSERT_EQ(port.openPrompts.size(), 1u);
    EXPECT_TRUE(port.openPrompts[0].multiple);
    EXPECT_EQ(port.openPrompts[0].filter, Options::Global().messageTexts.Text(60200));
    // The empty file gives one parse error and no branch. The three valid files become children in
    // a, b, c order with one undo step each. A GN is used as the name, then the file name when
    // there is none, and an existing N is kept.
    EXPECT_EQ(port.CountId(IDS_PARSE_ERROR), 1);
    ASSERT_EQ(theEditor->root->children.size(), 3u);
    const wchar_t* names[] = {L"Alpha", L"b.sgf", L"Named"};
    for (std::size_t i = 0; i < 3; ++i) {
        Property* name = theEditor->root->children[i]->nodes[0]->FindProperty(PROP_N);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->GetDisplayText(), names[i]);
    }
    EXPECT_EQ(theEditor->undoIndex, undo + 3);
    Command(32938);
    EXPECT_EQ(theEditor->root->children.size(), 2u);
}

TEST_F(CommandsTest, EncodingOfNewAndSavedRecords)
{
    ASSERT_TRUE(Start({}));
    // The checks below rely on entries 9 and 11 holding code pages 936 and 950.
    const auto entries = CharsetCodePageMap::Get().Entries();
    ASSERT_EQ(entries[9].codePage, 936);
    ASSERT_EQ(entries[11].codePage, 950);
    // Never saved: no question, no reading.
    Command(33109);
    EXPECT_EQ(theEditor->codePage, 936);
    EXPECT_EQ(RecordCodePage, 936);
    EXPECT_EQ(Options::Global().defaultCodePage, 936);
    EXPECT_TRUE(port.boxes.empty());

    // A GB2312 file read as Big5, modified: No keeps everything, Yes reads it again.
    Command(33111);
    // GB2312 bytes are opened while 950 is selected, so the comment is read as other characters.
    Open(Record("gb.sgf", "(;GM[1]SZ[19]C[\xD6\xD0\xCE\xC4])"));
    ASSERT_EQ(RecordCodePage, 950);
    theEditor->GoToFirstNode();
    const std::wstring asBig5 = Comment();
    ASSERT_NE(asBig5, L"\u4e2d\u6587");
    theEditor->modified = true;
    // The record is modified, so the switch asks with a warning that defaults to No. Answering No
    // keeps 950; the unanswered second ask re-reads the file in 936.
    port.boxAnswers.push_back({IDNO, false});
    Command(33109);
    EXPECT_EQ(port.CountId(60021), 1);
    EXPECT_EQ(port.boxes.back().type, static_cast<UINT>(MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2));
    EXPECT_EQ(RecordCodePage, 950);
    Command(33109);
    EXPECT_EQ(RecordCodePage, 936);
    theEditor->GoToFirstNode();
    EXPECT_EQ(Comment(), L"\u4e2d\u6587");
    // Undo restores the Big5 reading, so the re-read was a single undoable step.
    Command(32938);
    theEditor->GoToFirstNode();
    EXPECT_EQ(Comment(), asBig5);
}

} // namespace
