/*
 * Drives the editor engine through a sample record: notifications, record ownership and lifetime,
 * new games and templates, loading and reloading, charsets, each navigation operation, move-number
 * jumps, the step history, view queries and sounds. Most tests use the fixture's editor, options
 * and recording sink. Attach loads SGF text, GoTo and GoToPath set the position, and CurrentPath
 * reads it back as a variation list and node index. The sound tests advance a fake clock and read
 * the file names a fake port played.
 */
#include "viewer/model/go_editor.h"

#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "viewer/model/go_editor_test_support.h"
#include "viewer/model/local_user.h"
#include "viewer/model/record_file.h"

namespace {

using editor_test::CurrentPath;
using editor_test::NodeAt;
using editor_test::Parse;
using editor_test::RecordingSink;
using editor_test::WriteRecord;
using record_test::Describe;
using record_test::DescribeTree;

// Root, four moves, then two variations of two moves each:
// root ; B pd ; W dp ; B pp (comment) ; W dd ( ; B jj ; W jk ) ( ; B kk (named) ; W kl (comment) )
constexpr std::string_view kRecord = "(;SZ[19]KM[6.5]PB[Black]PW[White];B[pd];W[dp];B[pp]C[third];W[dd]"
                                     "(;B[jj];W[jk])(;B[kk]N[var2];W[kl]C[cmt2]))";

// Adds nothing to the fixture; it only groups these tests.
struct GoEditorTest : editor_test::EditorFixture {};

// ---- notifications ----

TEST_F(GoEditorTest, ANavigationStepSendsBoardCurrentNodeAndStatusOnly)
{
    Attach(kRecord);
    Node* from = editor.GetCurrentNode();
    // Node 2 of the root sequence is W dp, two moves in, hence moveCount 2.
    Node* to = NodeAt(editor, {}, 2);
    sink.Label(from, "from");
    sink.Label(to, "to");
    // A plain step sends exactly these three events in this order and leaves the record
    // unmodified.
    editor.GoToNode(to);
    EXPECT_EQ(sink.Take(),
              (std::vector<std::string>{"OnBoardChanged", "OnCurrentNodeChanged(none,to,from)", "OnStatusChanged"}));
    EXPECT_EQ(editor.GetCurrentNode(), to);
    EXPECT_EQ(editor.moveCount, 2);
    EXPECT_FALSE(editor.modified);
}

TEST_F(GoEditorTest, NewGameAndAttachAnnounceTheWholeRecord)
{
    const std::vector<std::string> names = {"OnStatusChanged", "OnDocumentChanged", "OnBoardChanged",
                                            "OnBranchAdded(?)", "OnCurrentNodeChanged(none,?,none)"};
    for (bool attach : {false, true}) {
        SCOPED_TRACE(attach ? "attach" : "new game");
        if (attach)
            editor.AttachRecord(Parse(kRecord).release(), nullptr, true);
        else
            editor.NewGame(false);
        // The objects the events named are copied before Take, then checked to be the root tree
        // and its first node; both ways of starting must agree.
        std::vector<const void*> objects = sink.objects;
        EXPECT_EQ(sink.Take(), names);
        ASSERT_EQ(objects.size(), 2u);
        EXPECT_EQ(objects[0], editor.root);
        EXPECT_EQ(objects[1], editor.root->nodes.front().get());
        EXPECT_EQ(editor.GetCurrentNode(), editor.root->nodes.front().get());
    }
}

// ---- lifetimes ----

TEST(GoEditorLifetimeTest, AnEngineDestroyedBeforeItsSinksLeavesThemWithoutSource)
{
    editor_test::OptionsScope options;
    RecordingSink a, b;
    {
        // The editor dies at the end of this block while both sinks live on.
        GoEditor editor;
        a.SetSource(&editor);
        b.SetSource(&editor);
        editor.NewGame(false);
    }
    // Its destruction must clear each sink's source, or the sinks would keep a dangling pointer.
    EXPECT_EQ(a.source, nullptr);
    EXPECT_EQ(b.source, nullptr);
    a.SetSource(nullptr);
}

TEST(GoEditorLifetimeTest, AnEngineThatBorrowedTheRecordNeverFreesIt)
{
    editor_test::OptionsScope options;
    GoEditor owner;
    owner.AttachRecord(Parse(kRecord).release(), nullptr, true);
    const std::string before = DescribeTree(*owner.root);
    {
        GoEditor printer;
        // The false final argument attaches without taking ownership.
        printer.AttachRecord(owner.root, nullptr, true, false);
        EXPECT_FALSE(printer.OwnsRecord());
        EXPECT_TRUE(printer.GoToNode(NodeAt(printer, {1}, 1)));
        // Replacing a borrowed record would hand it to the undo list: refused.
        EXPECT_FALSE(printer.ReplaceBranch(printer.root, Parse("(;C[other])"), nullptr, false));
        EXPECT_EQ(printer.root, owner.root);
        // Reset on a borrowed record drops the pointer without freeing the owner's tree.
        printer.Reset();
        EXPECT_EQ(printer.root, nullptr);
        printer.AttachRecord(owner.root, nullptr, true, false);
    }
    EXPECT_TRUE(owner.OwnsRecord());
    // Leaving the block destroyed printer while it held the record; the owner's tree must be
    // unchanged and still navigable.
    EXPECT_EQ(DescribeTree(*owner.root), before);
    EXPECT_TRUE(owner.GoToNode(NodeAt(owner, {0}, 1)));
}

TEST(GoEditorLifetimeTest, ARecordNestedVeryDeepIsShownEditedAndFreed)
{
    editor_test::OptionsScope options;
    // Deep enough that recursion per level in showing, editing or freeing the record could exhaust
    // the stack.
    constexpr int kDepth = 100000;
    auto record = tree_test::DeepRecord(kDepth);
    GameTree* tree = record.get();
    // Follows first children down to the innermost tree, whose first node is the deepest move.
    while (!tree->children.empty())
        tree = tree->children.front().get();
    GoEditor editor;
    editor.AttachRecord(record.release(), nullptr, true);
    Node* deepest = tree->nodes.front().get();
    ASSERT_TRUE(editor.GoToLastMove());
    EXPECT_EQ(editor.GetCurrentNode(), deepest);
    EXPECT_EQ(editor.moveCount, kDepth + 1);
    ASSERT_TRUE(editor.DeleteBranch(tree->parent));
    // Deleting the innermost tree's parent takes two moves off the line: kDepth + 1 becomes kDepth
    // - 1.
    EXPECT_EQ(editor.moveCount, kDepth - 1);
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(editor.GetCurrentNode(), deepest);
    ASSERT_TRUE(editor.Redo()); // the held subtree goes with the undo list
}

// ---- new game ----

TEST_F(GoEditorTest, NewGameAgainstTheEngineRecordsPlayersDateAndHandicap)
{
    options->gnuBoardSize = 19;
    // The player name comes from the platform user; it must be non-empty and fit in 255
    // characters.
    const std::wstring user = GetWindowsUserName();
    ASSERT_FALSE(user.empty());
    EXPECT_LE(user.size(), 255u);
    struct Case {
        int handicap;
        bool gnuIsBlack;
        std::size_t stones;
        bool blackToPlay;
    };
    // Engine black without handicap, engine white without, and four stones with the engine white,
    // which places four AB stones and gives white the first move.
    for (const Case& c : {Case{0, true, 0, true}, Case{0, false, 0, true}, Case{4, false, 4, false}}) {
        SCOPED_TRACE(c.handicap);
        options->gnuHandicap = c.handicap;
        options->gnuIsBlack = c.gnuIsBlack;
        ASSERT_TRUE(editor.NewGame(true));
        ASSERT_EQ(editor.root->nodes.size(), 1u);
        EXPECT_TRUE(editor.root->children.empty());
        const Node& node = *editor.root->nodes.front();
        EXPECT_EQ(editor.root->GetRootPropertyText(PROP_HA), std::to_wstring(c.handicap));
        EXPECT_EQ(editor.root->GetRootPropertyText(c.gnuIsBlack ? PROP_PB : PROP_PW), user);
        EXPECT_EQ(editor.root->GetRootPropertyText(c.gnuIsBlack ? PROP_PW : PROP_PB), L"GNU Go");
        EXPECT_EQ(editor.root->GetRootPropertyText(PROP_US), L"Valdrin");
        EXPECT_EQ(editor.root->GetRootPropertyText(PROP_AP), L"Valdrin:3.9.4");
        // DT must be a zero-padded date and time, as FormatDateTime writes it.
        EXPECT_TRUE(std::regex_match(editor.root->GetRootPropertyText(PROP_DT),
                                     std::wregex(L"\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}")));
        std::size_t stones = 0;
        // Counts the handicap stones as AB properties in the single root node.
        for (const auto& property : node)
            stones += property->row == PROP_AB;
        EXPECT_EQ(stones, c.stones);
        EXPECT_EQ(editor.blackToPlay, c.blackToPlay);
        EXPECT_EQ(editor.cx, 19);
        EXPECT_EQ(editor.cy, 19);
        EXPECT_FALSE(editor.modified);
    }
    // Size then handicap lead the root node's properties, checked on the last case's record.
    EXPECT_EQ(Describe(*editor.root->nodes.front()).substr(0, 13), "SZ=19:19 HA=4");
}

TEST_F(GoEditorTest, NewGameUsesTheBoardSizeOfTheOptions)
{
    // Width and height are separate options, so 13 by 9 gives SZ 13:9.
    options->BoardSizeCX = 13;
    options->BoardSizeCY = 9;
    ASSERT_TRUE(editor.NewGame(false));
    EXPECT_EQ(Describe(*editor.root->nodes.front()), "SZ=13:9 AP=Valdrin:3.9.4");
    EXPECT_EQ(editor.cx, 13);
    EXPECT_EQ(editor.cy, 9);
}

TEST_F(GoEditorTest, NewGameReadsTheTemplate)
{
    record_test::TempFolder temp;
    struct Case {
        std::string content; // empty: no file at all
        std::string node;
        int size;
        std::size_t messages;
        bool oversized = false; // a file beyond the size of any record is not read
    };
    // A real record supplies its size and comment; text with no record silently gives the default
    // 19 board; a missing file and a file one byte over kMaxRecordFileBytes both fall back to
    // defaults with one error message.
    const std::vector<Case> cases = {
        {"(;SZ[9]C[from template])", "SZ=9:9 C=from template AP=Valdrin:3.9.4", 9, 0},
        {"no record here", "AP=Valdrin:3.9.4", 19, 0},
        {"", "AP=Valdrin:3.9.4", 19, 1},
        {"(;SZ[9])", "AP=Valdrin:3.9.4", 19, 1, true},
    };
    options->useTemplate = true;
    // Hence 19, not 13, in the fallback cases.
    options->BoardSizeCX = options->BoardSizeCY = 13; // not used with a template
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        std::filesystem::path file = temp / "template.sgf";
        // Removes the previous case's file so the empty case finds no file.
        std::filesystem::remove(file);
        if (!c.content.empty())
            record_test::WriteFileBytes(file, c.content);
        if (c.oversized)
            std::filesystem::resize_file(file, kMaxRecordFileBytes + 1); // sparse
        options->templatePath = file.wstring();
        // Captures only the messages shown during this case.
        editor_test::MessageScope messages;
        ASSERT_TRUE(editor.NewGame(false));
        ASSERT_EQ(editor.root->nodes.size(), 1u);
        EXPECT_EQ(Describe(*editor.root->nodes.front()), c.node);
        EXPECT_EQ(editor.cx, c.size);
        EXPECT_EQ(editor.cy, c.size);
        ASSERT_EQ(messages.shown.size(), c.messages);
        if (c.messages) {
            EXPECT_EQ(messages.shown[0].text, L"Failed to load template file " + file.wstring() +
                                                  L". Please check Options->Set Up->Edit->Template file.");
            EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
        }
    }
}

TEST_F(GoEditorTest, TheShippedTemplateIsAOneNodeRecordOn19x19)
{
    std::filesystem::path shipped =
        record_test::TestDataFolder() / ".." / ".." / ".." / "resources" / "Template" / "default.sgf";
    ASSERT_TRUE(std::filesystem::exists(shipped));
    options->useTemplate = true;
    options->templatePath = shipped.wstring();
    editor_test::MessageScope messages;
    ASSERT_TRUE(editor.NewGame(false));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(editor.root->nodes.size(), 1u);
    EXPECT_TRUE(editor.root->children.empty());
    EXPECT_EQ(editor.cx, 19);
    EXPECT_EQ(editor.cy, 19);
}

TEST(LocalUserTest, DateAndTimeAreZeroPadded)
{
    std::tm time{};
    // tm_year counts from 1900 and tm_mon from 0, so month 2 prints as 03; each field gets two
    // digits.
    time.tm_year = 2024 - 1900;
    time.tm_mon = 2;
    time.tm_mday = 5;
    time.tm_hour = 7;
    time.tm_min = 8;
    time.tm_sec = 9;
    EXPECT_EQ(FormatDateTime(time), L"2024-03-05 07:08:09");
}

// ---- files ----

TEST_F(GoEditorTest, LoadFileKeepsAnotherProgramsStampAndRestoresThePosition)
{
    record_test::TempFolder temp;
    std::filesystem::path file = temp / "game.sgf";
    // The path ({1},1) is B dd, the third move, hence moveCount 3.
    record_test::WriteFileBytes(file, "(;AP[OtherProgram:1.0]SZ[19];B[aa](;W[bb])(;W[cc];B[dd]))");
    PlayPath path = Path({1}, 1);
    ASSERT_TRUE(editor.LoadFile(file.wstring(), &path));
    // Loading keeps the record's own AP instead of writing the editor's.
    EXPECT_EQ(editor.root->GetRootPropertyText(PROP_AP), L"OtherProgram:1.0");
    EXPECT_EQ(CurrentPath(editor), path);
    EXPECT_EQ(editor.moveCount, 3);
    EXPECT_FALSE(editor.modified);

    GameTree* before = editor.root;
    // A failed load leaves the record and the position as they were.
    EXPECT_FALSE(editor.LoadFile((temp / "missing.sgf").wstring()));
    EXPECT_EQ(editor.root, before);
    EXPECT_EQ(CurrentPath(editor), path);
}

TEST_F(GoEditorTest, ReloadKeepsThePositionAndIsUndoable)
{
    record_test::TempFolder temp;
    std::filesystem::path file = temp / "game.sgf";
    record_test::WriteFileBytes(file, "(;SZ[19];B[aa](;W[bb])(;W[cc];B[dd]))");
    ASSERT_TRUE(editor.LoadFile(file.wstring()));
    GoTo({1}, 1);
    const std::string before = DescribeTree(*editor.root);

    // The second variation gains a comment and a move; position ({1},1) still exists and shows the
    // new comment.
    record_test::WriteFileBytes(file, "(;SZ[19];B[aa](;W[bb])(;W[cc];B[dd]C[changed];W[ee]))");
    ASSERT_TRUE(editor.Reload(file.wstring()));
    EXPECT_EQ(CurrentPath(editor), Path({1}, 1));
    // Describe shows dd as 3,3, since SGF letters count from a as 0.
    EXPECT_EQ(Describe(*editor.GetCurrentNode()), "B=3,3 C=changed");
    EXPECT_FALSE(editor.modified);

    // Undo brings back the tree from before the reload at the same position, still unmodified.
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(DescribeTree(*editor.root), before);
    EXPECT_EQ(CurrentPath(editor), Path({1}, 1));
    EXPECT_FALSE(editor.modified);

    // A position the new record lacks falls back to its first node.
    record_test::WriteFileBytes(file, "(;SZ[9];B[aa])");
    ASSERT_TRUE(editor.Reload(file.wstring()));
    EXPECT_EQ(CurrentPath(editor), Path({}, 0));
    EXPECT_EQ(editor.cx, 9);
    // A failed reload keeps the 9-line record.
    EXPECT_FALSE(editor.Reload((temp / "missing.sgf").wstring()));
    EXPECT_EQ(editor.cx, 9);
}

// A record declares its charset in CA: opening, the template and pasting read its text in it, and
// the record keeps that page; the user's choice from the Encoding menu (a reload in the engine's
// page) wins over CA. The fixtures are GB2312, Big5 and Shift_JIS bytes with their CA.
TEST_F(GoEditorTest, DeclaredCharsetIsTheRecordsPageUnlessTheUserChoosesAnother)
{
    const auto fixture = [](const char* name) { return record_test::TestDataFolder() / "charsets" / name; };
    // Scopes page 65001 and makes it the default too, so any other page seen must come from CA or
    // the user's choice.
    record_test::CodePageScope page(65001);
    options->defaultCodePage = 65001;

    ASSERT_TRUE(editor.LoadFile(fixture("gb2312_ca.sgf").wstring()));
    // The GB2312 fixture's CA makes 936 the record's page.
    EXPECT_EQ(editor.codePage, 936);
    EXPECT_EQ(editor.root->GetRootPropertyText(PROP_PB), L"\u67ef\u6d01"); // 柯洁
    editor.codePage = 950;                                                 // the Encoding command's part in the engine
    // With 950 already chosen, the reload reads the same bytes as 950 and keeps it over CA.
    ASSERT_TRUE(editor.Reload(fixture("gb2312_ca.sgf").wstring()));
    EXPECT_EQ(editor.codePage, 950);
    EXPECT_EQ(editor.root->GetRootPropertyText(PROP_PB), platform::BytesToWide("\xbf\xc2\xbd\xe0", 950));

    options->useTemplate = true;
    options->templatePath = fixture("big5_ca.sgf").wstring();
    // The template's CA sets the page of the new game.
    ASSERT_TRUE(editor.NewGame(false));
    EXPECT_EQ(editor.codePage, 950);
    EXPECT_EQ(editor.root->GetRootPropertyText(PROP_PB), L"\u5468\u4fca\u52f3"); // 周俊勳

    // Pasted text is read in its own CA.
    ASSERT_TRUE(editor.PasteSgf(record_test::ReadFileBytes(fixture("shift_jis_ca.sgf"))));
    EXPECT_EQ(editor.root->GetRootPropertyText(PROP_PB), L"\u4e95\u5c71\u88d5\u592a"); // 井山裕太
}

// ---- navigation ----

TEST_F(GoEditorTest, NavigationOperationsFollowTheLine)
{
    struct Case {
        const char* name;
        PlayPath from;
        std::function<bool(GoEditor&)> step;
        bool result;
        PlayPath to;
    };
    // Each case names a step, its expected result and the position after it; refused steps must
    // leave the position unchanged.
    const std::vector<Case> cases = {
        {"next move", Path({}, 1), [](GoEditor& e) { return e.MoveForward(1); }, true, Path({}, 2)},
        {"next move into the first child", Path({}, 4), [](GoEditor& e) { return e.MoveForward(1); }, true,
         Path({0}, 0)},
        {"fast forward", Path({}, 0), [](GoEditor& e) { return e.MoveForward(5); }, true, Path({0}, 0)},
        {"fast forward clamps at the end", Path({}, 3), [](GoEditor& e) { return e.MoveForward(10); }, true,
         Path({0}, 1)},
        {"no next move at the end", Path({0}, 1), [](GoEditor& e) { return e.MoveForward(1); }, false, Path({0}, 1)},
        {"previous move out of a variation", Path({1}, 0), [](GoEditor& e) { return e.MoveBack(false, 1); }, true,
         Path({}, 4)},
        {"fast rewind stops at the first node", Path({}, 4), [](GoEditor& e) { return e.MoveBack(true, 10); }, true,
         Path({}, 0)},
        {"first node", Path({1}, 1), [](GoEditor& e) { return e.GoToFirstNode(); }, true, Path({}, 0)},
        {"last move", Path({}, 1), [](GoEditor& e) { return e.GoToLastMove(); }, true, Path({0}, 1)},
        {"last move when there", Path({0}, 1), [](GoEditor& e) { return e.GoToLastMove(); }, false, Path({0}, 1)},
        {"next branch", Path({0}, 1), [](GoEditor& e) { return e.SwitchBranch(true); }, true, Path({1}, 0)},
        {"no next branch after the last", Path({1}, 0), [](GoEditor& e) { return e.SwitchBranch(true); }, false,
         Path({1}, 0)},
        {"previous branch", Path({1}, 1), [](GoEditor& e) { return e.SwitchBranch(false); }, true, Path({0}, 0)},
        {"no branch in the root sequence", Path({}, 2), [](GoEditor& e) { return e.SwitchBranch(false); }, false,
         Path({}, 2)},
        {"branch start", Path({}, 3), [](GoEditor& e) { return e.GoToBranchEdge(true); }, true, Path({}, 0)},
        {"branch end", Path({}, 1), [](GoEditor& e) { return e.GoToBranchEdge(false); }, true, Path({}, 4)},
        {"no branch end at the end", Path({}, 4), [](GoEditor& e) { return e.GoToBranchEdge(false); }, false,
         Path({}, 4)},
        {"parent branch", Path({1}, 1), [](GoEditor& e) { return e.GoToParentBranch(); }, true, Path({}, 4)},
        {"no parent of the root", Path({}, 2), [](GoEditor& e) { return e.GoToParentBranch(); }, false, Path({}, 2)},
        {"first child branch", Path({}, 1), [](GoEditor& e) { return e.GoToFirstChildBranch(); }, true, Path({0}, 0)},
        {"no child branch", Path({1}, 0), [](GoEditor& e) { return e.GoToFirstChildBranch(); }, false, Path({1}, 0)},
        {"next comment", Path({}, 0), [](GoEditor& e) { return e.GoToNodeWithProperty(PROP_C, true); }, true,
         Path({}, 3)},
        {"next comment in a later variation", Path({}, 3),
         [](GoEditor& e) { return e.GoToNodeWithProperty(PROP_C, true); }, true, Path({1}, 1)},
        {"previous comment along the path", Path({1}, 1),
         [](GoEditor& e) { return e.GoToNodeWithProperty(PROP_C, false); }, true, Path({}, 3)},
        {"no previous comment", Path({}, 3), [](GoEditor& e) { return e.GoToNodeWithProperty(PROP_C, false); }, false,
         Path({}, 3)},
        {"path", Path({}, 0),
         [](GoEditor& e) {
             return e.GoToPath(PlayPath{{1}, 1});
         },
         true, Path({1}, 1)},
        {"missing path", Path({}, 0),
         [](GoEditor& e) {
             return e.GoToPath(PlayPath{{2}, 0});
         },
         false, Path({}, 0)},
    };
    // Options fixed for the table. Worked case: fast forward from node 0 takes five steps, four
    // down the root sequence and then the first variation's opening node ({0},0); ten steps from
    // node 3 stop at ({0},1), the line's end.
    options->variantBranchFirst = false;
    options->branchMode = false;
    options->canGoSibling = true;
    Attach(kRecord);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GoToPath itself adds a history step, so the history size is taken after it.
        ASSERT_TRUE(editor.GoToPath(c.from));
        std::size_t history = editor.historyList.size();
        EXPECT_EQ(c.step(editor), c.result);
        EXPECT_EQ(CurrentPath(editor), c.to);
        if (!c.result) {
            EXPECT_EQ(editor.historyList.size(), history); // a refused step leaves no trace
        }
    }

    // With the option, the line goes on in the second variation.
    options->variantBranchFirst = true;
    ASSERT_TRUE(editor.GoToPath(Path({}, 4)));
    // The step from the fork at ({},4) now goes to the second variation's first node instead of
    // ({0},0).
    EXPECT_TRUE(editor.MoveForward(1));
    EXPECT_EQ(CurrentPath(editor), Path({1}, 0));
}

TEST_F(GoEditorTest, NavigationQueriesHoldOnlyInEditReplayAndTutorModes)
{
    Attach(kRecord);
    // Node 4 and back to 3 leaves a step to undo and a next move to make.
    GoTo({}, 4);
    editor.GoToNode(NodeAt(editor, {}, 3));
    for (int mode = MODE_EDIT; mode <= MODE_TUTOR; ++mode) {
        SCOPED_TRACE(mode);
        editor.mode = mode;
        // Modes from MODE_EDIT to MODE_TUTOR are walked as integers; only the three navigation
        // modes allow the queries.
        bool allowed = mode == MODE_EDIT || mode == MODE_AUTO_REPLAY || mode == MODE_TUTOR;
        EXPECT_EQ(editor.CanMoveForward(), allowed);
        EXPECT_EQ(editor.CanGoToBranchEdge(true), allowed);
        EXPECT_EQ(editor.CanGoToFirstChildBranch(), allowed);
        EXPECT_EQ(editor.CanHistoryBack(), allowed);
        EXPECT_EQ(editor.MoveForward(1), allowed);
        // A successful MoveForward left node 3, so the position is reset for the next mode.
        if (allowed)
            editor.GoToNode(NodeAt(editor, {}, 3));
    }
    editor.mode = MODE_PLAY_ENGINE;
    EXPECT_TRUE(editor.GoToFirstNode()); // the operations without a query are not gated
}

TEST_F(GoEditorTest, JumpToMoveNumberCountsMovesAlongThePath)
{
    struct Case {
        PlayPath from;
        int number;
        bool result;
        PlayPath to;
    };
    // From ({1},1), six moves in, to 5: the backward walk starts at B kk and counts it. To 3: B
    // kk, then W dd and B pp of the parent sequence, ending at ({},3).
    const std::vector<Case> cases = {
        {Path({}, 4), 2, true, Path({}, 2)},   {Path({}, 4), 0, true, Path({}, 0)},
        {Path({1}, 1), 5, true, Path({1}, 0)}, // back inside the variation
        {Path({1}, 1), 3, true, Path({}, 3)},  // back into the parent's sequence
        {Path({}, 1), 5, true, Path({0}, 0)},  // forward: the main line first
        {Path({}, 1), 99, false, Path({}, 1)},
    };
    Attach(kRecord);
    for (const Case& c : cases) {
        ASSERT_TRUE(editor.GoToPath(c.from));
        EXPECT_EQ(editor.JumpToMoveNumber(c.number), c.result) << c.number;
        EXPECT_EQ(CurrentPath(editor), c.to) << c.number;
    }
    GoTo({}, 3);
    // Jumping to the current number succeeds with no history entry and no event.
    std::size_t history = editor.historyList.size();
    EXPECT_TRUE(editor.JumpToMoveNumber(3));
    EXPECT_EQ(editor.historyList.size(), history);
    EXPECT_TRUE(sink.events.empty());
}

// ---- history ----

TEST_F(GoEditorTest, HistoryKeepsAtMost1000StepsAndDropsTheOldest500)
{
    Attach(kRecord);
    Node* a = NodeAt(editor, {}, 1);
    Node* b = NodeAt(editor, {}, 2);
    // Alternating between two nodes makes every step a move, filling the history to exactly 1000.
    for (int i = 0; i < 1000; ++i)
        editor.GoToNode(i % 2 ? a : b);
    EXPECT_EQ(editor.historyList.size(), 1000u);
    // The 1001st step drops the oldest 500 and appends itself: 1000 - 500 + 1 = 501, index 500.
    editor.GoToNode(NodeAt(editor, {}, 3));
    EXPECT_EQ(editor.historyList.size(), 501u);
    EXPECT_EQ(editor.historyIndex, 500);
    int back = 0;
    while (editor.HistoryBack())
        ++back;
    // The kept steps are the old 500 to 999 plus the new one; step 500 started where odd step 499
    // left, at a.
    EXPECT_EQ(back, 501);
    EXPECT_EQ(editor.GetCurrentNode(), a); // where the oldest kept step started
}

TEST_F(GoEditorTest, BackReturnsToTheLaterNodeAndACommitEmptiesTheHistory)
{
    Attach(kRecord);
    GoTo({}, 3);
    Node* later = editor.GetCurrentNode();
    // One move back, then that step undone.
    ASSERT_TRUE(editor.MoveBack(false, 1));
    ASSERT_TRUE(editor.HistoryBack());
    EXPECT_EQ(editor.GetCurrentNode(), later);
    EXPECT_EQ(editor.moveCount, 3);
    ASSERT_TRUE(editor.CanHistoryForward());
    // Redo repeats the move back to node 2.
    ASSERT_TRUE(editor.HistoryForward());
    EXPECT_EQ(CurrentPath(editor), Path({}, 2));
    // A step after Back drops the steps ahead of it.
    ASSERT_TRUE(editor.HistoryBack());
    // A new step while a redo is pending discards it.
    GoTo({1}, 0);
    EXPECT_FALSE(editor.CanHistoryForward());

    EXPECT_TRUE(editor.CanHistoryBack());
    auto content = std::make_unique<Node>();
    record_test::AddText(*content, PROP_C, L"new");
    // An edit commit clears the history entirely.
    ASSERT_TRUE(editor.ReplaceNode(editor.GetCurrentNode(), std::move(content), true));
    EXPECT_FALSE(editor.CanHistoryBack());
    EXPECT_TRUE(editor.historyList.empty());
}

TEST_F(GoEditorTest, AHistoryStepRestoresTheModifiedFlagItRecorded)
{
    Attach(kRecord);
    GoTo({}, 1);
    editor.modified = true;
    GoTo({}, 2);
    // Cleared after the step recorded the flag as set.
    editor.modified = false;
    ASSERT_TRUE(editor.HistoryBack());
    // Undoing restores the recorded true, not the current false, and sends the plain navigation
    // events.
    EXPECT_TRUE(editor.modified);
    EXPECT_EQ(sink.Take(),
              (std::vector<std::string>{"OnBoardChanged", "OnCurrentNodeChanged(none,?,none)", "OnStatusChanged"}));
}

// ---- queries ----

TEST_F(GoEditorTest, PointsShowAsColumnLetterWithoutIAndRowFromTheBottom)
{
    Attach(kRecord);
    struct Case {
        BoardPoint point;
        std::wstring text;
    };
    // J19: x 8 skips I; H1: y 18 is the bottom row; T1: the last column. (19,0) is one past the
    // columns and (-1,-1) is off the board; both give the pass text.
    for (const Case& c : {Case{{8, 0}, L"J19"}, Case{{7, 18}, L"H1"}, Case{{0, 3}, L"A16"}, Case{{18, 18}, L"T1"},
                          Case{{-1, -1}, L"Pass"}, Case{{19, 0}, L"Pass"}}) {
        EXPECT_EQ(editor.PointToText(c.point), c.text) << c.point.x << "," << c.point.y;
    }
    Attach("(;SZ[9])");
    // On 9 lines the same point gives row 9.
    EXPECT_EQ(editor.PointToText({8, 0}), L"J9");
}

TEST_F(GoEditorTest, GameInfoCommentNameAndKomi)
{
    Attach(kRecord);
    // Stale contents must be replaced by exactly 20 slots.
    std::vector<std::wstring> info{L"stale"};
    editor.GetGameInfo(info);
    ASSERT_EQ(info.size(), 20u);
    // Slots are indexed from PROP_GN; the record has no GN, so its slot is empty.
    EXPECT_EQ(info[PROP_PB - PROP_GN], L"Black");
    EXPECT_EQ(info[PROP_PW - PROP_GN], L"White");
    EXPECT_EQ(info[PROP_KM - PROP_GN], L"6.5");
    EXPECT_EQ(info[PROP_GN - PROP_GN], L"");
    EXPECT_DOUBLE_EQ(editor.GetKomi(), 6.5);

    std::wstring text = L"stale";
    GoTo({1}, 0);
    editor.GetCurrentNodeName(text);
    EXPECT_EQ(text, L"var2");
    // The node has a name but no comment; the text left from the name must be cleared.
    editor.GetCurrentComment(text);
    EXPECT_EQ(text, L"");
    GoTo({1}, 1);
    editor.GetCurrentComment(text);
    EXPECT_EQ(text, L"cmt2");

    // defaultKomi is in hundredths; a record without KM gives 3.75.
    options->defaultKomi = 375;
    Attach("(;SZ[19])");
    EXPECT_DOUBLE_EQ(editor.GetKomi(), 3.75);
}

// ---- sound ----

struct GoEditorSoundTest : GoEditorTest {
    editor_test::SoundScope sound;
    GoEditorSoundTest()
    {
        // Three distinct file names make each choice visible.
        options->playSound = true;
        options->MoveSoundFile = L"move.wav";
        options->deadStoneSoundFile3 = L"dead3.wav";
        options->deadStoneSoundFile5 = L"dead5.wav";
    }
    // Each step a second after the last.
    bool Step(const std::function<bool()>& step)
    {
        sound.now += 1000;
        return step();
    }
};

TEST_F(GoEditorSoundTest, SteppingForwardPlaysTheMoveOrCaptureSound)
{
    // Black takes two white stones at move 5 and four at move 17; moves 6 and 16 are passes.
    Attach("(;SZ[19];B[ab];W[aa];B[bb];W[ba];B[ca];W[]"
           ";B[fb];W[fa];B[gb];W[ga];B[hb];W[ha];B[ib];W[ia];B[ea];W[tt];B[ja])");
    ASSERT_TRUE(editor.soundOn);
    std::vector<std::wstring> expected;
    for (int move = 1; move <= 17; ++move) {
        ASSERT_TRUE(Step([&] { return editor.MoveForward(1); }));
        if (move == 6 || move == 16)
            continue; // a pass is silent
        // Move 5 takes two stones, within the small-capture range; move 17 takes four, beyond it.
        expected.push_back(move == 5 ? L"dead3.wav" : move == 17 ? L"dead5.wav" : L"move.wav");
    }
    EXPECT_EQ(sound.port.played, expected);

    // Back, sideways and the last node's pass stay silent.
    sound.port.played.clear();
    // Stepping back and jumping to the first node play nothing.
    ASSERT_TRUE(Step([&] { return editor.MoveBack(false, 1); }));
    ASSERT_TRUE(Step([&] { return editor.GoToFirstNode(); }));
    EXPECT_TRUE(sound.port.played.empty());
}

TEST_F(GoEditorSoundTest, StepsWithin200MsPlayOneSound)
{
    Attach("(;SZ[19];B[aa];W[bb];B[cc];W[dd])");
    ASSERT_TRUE(Step([&] { return editor.MoveForward(1); }));
    // Exactly 200 ms after the sound still counts as too soon.
    sound.now += 200;
    ASSERT_TRUE(editor.MoveForward(1));
    EXPECT_EQ(sound.port.played.size(), 1u);
    sound.now += 1;
    ASSERT_TRUE(editor.MoveForward(1)); // 201 ms after the sound
    EXPECT_EQ(sound.port.played.size(), 2u);

    // The clock wraps: the difference is taken unsigned.
    sound.now = 50;
    // now minus this, taken unsigned, is 66 ms, inside the quiet time, so the next step plays
    // nothing.
    editor.lastSoundTime = 0xFFFFFFF0u;
    // Back to move 1 so a forward step has a move to sound.
    editor.GoToNode(NodeAt(editor, {}, 1));
    ASSERT_TRUE(editor.MoveForward(1));
    EXPECT_EQ(sound.port.played.size(), 2u);
}

TEST_F(GoEditorSoundTest, NothingIsPlayedWithSoundOffOrWithoutAPort)
{
    Attach("(;SZ[19];B[aa];W[bb];B[cc])");
    // Sound off: the step plays nothing.
    editor.soundOn = false;
    ASSERT_TRUE(Step([&] { return editor.MoveForward(1); }));
    EXPECT_TRUE(sound.port.played.empty());
    editor.soundOn = true;
    // No port: the step plays nothing, though it still stamps the time.
    SetSoundPort(nullptr);
    ASSERT_TRUE(Step([&] { return editor.MoveForward(1); }));
    SetSoundPort(&sound.port);
    EXPECT_TRUE(sound.port.played.empty());
    // A second later, with the port back, the step plays.
    ASSERT_TRUE(Step([&] { return editor.MoveForward(1); }));
    EXPECT_EQ(sound.port.played.size(), 1u);
}

} // namespace
