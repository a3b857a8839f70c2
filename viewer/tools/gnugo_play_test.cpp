// Games against the real GNU Go through the document, the link and the editing engine.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/choice.h>

#include "platform/utf_convert.h"
#include "tests/support/gtp_test_engine.h"
#include "viewer/model/property_table.h"
#include "viewer/model/sgf_writer.h"
#include "viewer/tools/dlg_play_gnu.h"
#include "viewer/tools/gmp_sync_wnd.h"
#include "viewer/tools/tools_test_support.h"
#include "viewer/tools/wx_tools_port.h"
#include "viewer/ui/command_ids.h"
#include "viewer/ui/main_frame.h"
#include "viewer/ui/shell_test_support.h"
#include "viewer/ui/var_tree_view.h"

namespace {

using namespace std::chrono_literals;
using ui_test::ReadBytes;
using ui_test::WriteBytes;

// Answers the play dialog from a queue and hands out real links, keeping the last one in view.
struct GnuGoPort : ui_test::FakeToolsPort {
    // Each play dialog takes the next queued choice; an empty queue answers like a cancelled
    // dialog.
    std::deque<PlayGnuChoice> choices;
    // The last link made, kept for its child's pid and its waiting state.
    CGmpRedir* link = nullptr;
    bool realDialog = false;

    bool AskPlayGnu(PlayGnuChoice& choice) override
    {
        // Shows the real dialog, so that a WhenShown handler can fill it in.
        if (realDialog)
            return WxToolsPort().AskPlayGnu(choice);
        if (choices.empty())
            return false;
        choice = choices.front();
        choices.pop_front();
        return true;
    }
    std::unique_ptr<IGmpLink> CreateGmpLink() override
    {
        auto made = MakeGmpLink();
        link = made.get();
        return made;
    }
};

// Polls /proc until the process entry is gone or the limit passes; a pid of zero or less counts as
// gone.
bool ProcessGone(int pid, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (pid > 0 && std::filesystem::exists("/proc/" + std::to_string(pid))) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

std::string Vertex(int x, int y, int size)
{
    static const std::string columns = "ABCDEFGHJKLMNOPQRST";
    return columns[static_cast<std::size_t>(x)] + std::to_string(size - y);
}

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char b : bytes) {
        if (!text.empty())
            text += ' ';
        // Two lowercase digits per byte, separated by spaces, so each byte after the first takes
        // three characters: {0x01, 0xa1} is "01 a1", and four bytes take 11 characters.
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

struct GnuGoGameTest : ui_test::AppTest {
    GnuGoPort gnu;
    std::string gnugo = test_support::GnuGoPath();

    void SetUp() override
    {
        // Every game test needs the real program.
        if (gnugo.empty())
            GTEST_SKIP() << "GNU Go is not installed; scripts/deps installs it";
        // The port must be in place before Start, so that the program makes its links through it.
        SetToolsPort(&gnu);
        ASSERT_TRUE(Start({}));
        Options::Global().playSound = false;
    }
    void Play(bool userIsBlack, int handicap, int size, int level, const std::string& program = {})
    {
        const std::string path = program.empty() ? gnugo : program;
        // Each byte of the path is widened as it is, which holds for ASCII paths.
        gnu.choices.push_back({std::wstring(path.begin(), path.end()), userIsBlack, handicap, size, level});
        // The same command starts a game and, while one runs, stops it, as the stopping test
        // shows.
        Command(32927);
    }
    template <class Done>
    static bool RunUntil(Done done, std::chrono::milliseconds limit = 5s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            // Posted packets run as queued calls, so each pass processes pending events and
            // yields; the sleep keeps the loop from spinning.
            wxTheApp->ProcessPendingEvents();
            wxTheApp->Yield(true);
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }
    static void RunFor(std::chrono::milliseconds span)
    {
        // The condition never holds, so events run for the whole span.
        RunUntil([] { return false; }, span);
    }
    // Gives -1 before any link is made.
    int Pid() const { return gnu.link ? gnu.link->ChildPid() : -1; }
    static bool Playing() { return theEditor && theEditor->mode == MODE_PLAY_ENGINE; }
    // GNU Go has answered and acknowledged (the document also waits for GNU Go to open the game).
    bool UsersTurn() const { return !Playing() || (!theEditor->engineThinking && !gnu.link->IsWaiting()); }
    // The user's move (or pass), as soon as the document takes it; false when the game ended first.
    bool UserPlays(std::function<bool()> move, std::chrono::milliseconds limit = 5s)
    {
        bool played = false;
        // move runs only on the user's turn; the assignment records whether the move was taken,
        // and the loop also stops when the game ends.
        RunUntil([&] { return !Playing() || (UsersTurn() && (played = move())); }, limit);
        return played;
    }
    static bool Pass(AppTest& test)
    {
        // A pass counts only if the move count rises.
        const int before = theEditor->moveCount;
        test.Command(32780);
        return theEditor->moveCount > before;
    }
    // The menu item's tick as the update rule sets it.
    bool Ticked(int id)
    {
        wxUpdateUIEvent event(id);
        app->mainWnd->GetEventHandler()->ProcessEvent(event);
        // Counts as ticked only if the rule both sets the check and sets it on.
        return event.GetSetChecked() && event.GetChecked();
    }
    static int LastMoveRow()
    {
        const Node* node = theEditor->GetCurrentNode();
        const Property* move = node ? node->FindMove() : nullptr;
        return move ? move->row : -1;
    }
    static bool LastMoveIsPass(const Node& node)
    {
        const Property* move = node.FindMove();
        const auto* point = move ? dynamic_cast<const PointValue*>(move->value.get()) : nullptr;
        // A pass is stored as a point with x below 0.
        return point && point->x < 0;
    }
    // The user's move at the first empty point from (x, y) on that the engine takes.
    static bool UserMoves(int fromX, int fromY)
    {
        const int size = theEditor->cx;
        const int before = theEditor->moveCount;
        for (int i = 0; i < size * size; ++i) {
            const int x = (fromX + i) % size;
            // Points are tried row by row from (fromX, fromY), wrapping at the board's end: on 9 x
            // 9 from (8, 3), i = 1 gives (0, 4).
            const int y = (fromY + (fromX + i) / size) % size;
            if (theEditor->StoneAt(x, y) != STONE_NONE)
                continue;
            theEditor->OnBoardClick(x, y);
            // A refused click, such as one on an illegal point, leaves the count unchanged, and
            // the scan goes on.
            if (theEditor->moveCount > before)
                return true;
        }
        return false;
    }
    // A game on 19 x 19 at level 10 in which GNU Go has just been given the user's first move.
    void GnuGoThinks()
    {
        Play(true, 0, 19, 10);
        ASSERT_TRUE(Playing());
        ASSERT_TRUE(UserPlays([] { return UserMoves(3, 3); }));
        // The tests that use this rely on GNU Go still working on the move.
        ASSERT_TRUE(theEditor->engineThinking);
    }
    // The tree view stays disabled while a game is played.
    static bool TreeEnabled() { return theTreeView && theTreeView->IsEnabled(); }
};

TEST_F(GnuGoGameTest, TheHandshakeAndTheFirstMoveAreByteExact)
{
    // GNU Go behind two tees: what it reads and what it writes land in files.
    const std::string in = temp / "in.bin";
    const std::string out = temp / "out.bin";
    const std::string script = temp / "gnugo-tee";
    // Two tee calls around the real program copy what the link writes and what GNU Go answers into
    // files.
    WriteBytes(script, "#!/bin/sh\ntee '" + in + "' | '" + gnugo + "' \"$@\" | tee '" + out + "'\n");
    // The owner's rights include execute, so the wrapper can be run as the program.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    Play(true, 0, 9, 1, script);
    ASSERT_TRUE(Playing());
    EXPECT_FALSE(theEditor->engineThinking);
    // A click while GNU Go still opens the game is ignored: it would cross GNU Go's exchange.
    theEditor->OnBoardClick(4, 4);
    EXPECT_EQ(theEditor->moveCount, 0);

    const std::string answers = "02 88 87 ff 01 c2 c0 81 02 cb c0 89 01 c2 c0 81 02 c4 c0 82";
    // GNU Go's input arrives over time, so the test waits until enough bytes are written for the
    // comparison.
    ASSERT_TRUE(RunUntil([&] { return Hex(ReadBytes(in)).size() >= answers.size(); }));
    EXPECT_EQ(Hex(ReadBytes(in)), answers); // OK 1023, then rules, board size, handicap, colour
    // The opening is complete once this packet appears in GNU Go's output.
    ASSERT_TRUE(RunUntil([&] { return Hex(ReadBytes(out)).find("01 87 87 ff") != std::string::npos; }));
    const std::string opening = Hex(ReadBytes(out));
    // Each packet is four bytes, which is 11 characters of hex.
    EXPECT_EQ(opening.substr(0, 11), "01 a1 a0 80"); // GNU Go's new game
    EXPECT_EQ(opening.substr(opening.size() - 11), "01 87 87 ff");

    ASSERT_TRUE(UserPlays([] {
        theEditor->OnBoardClick(2, 2); // C7
        return theEditor->moveCount == 1;
    }));
    // GNU Go is given the move at once.
    EXPECT_TRUE(theEditor->engineThinking);
    ASSERT_TRUE(RunUntil([&] { return !theEditor->engineThinking; }));
    // The user's move is the only packet added to GNU Go's input.
    EXPECT_EQ(Hex(ReadBytes(in)), answers + " 03 8c d0 b9");
    const std::string reply = Hex(ReadBytes(out)).substr(opening.size());
    EXPECT_EQ(reply.substr(0, 12), " 03 89 87 ff"); // acknowledged before its move
    // GNU Go answers as White, since the user plays Black.
    EXPECT_EQ(LastMoveRow(), PROP_W);
    // No message box came up during the exchange.
    EXPECT_TRUE(port.boxes.empty());
}

TEST_F(GnuGoGameTest, ARealGameKeepsBothBoardsTheSame)
{
    Play(true, 0, 9, 1);
    ASSERT_TRUE(Playing());
    EXPECT_FALSE(TreeEnabled());
    for (int turn = 0; turn < 5; ++turn) {
        SCOPED_TRACE(turn);
        // The start point moves each turn, and the scan skips occupied points.
        ASSERT_TRUE(UserPlays([&] { return UserMoves(2 + turn, 2 + 2 * turn % 5); }));
        const auto moved = std::chrono::steady_clock::now();
        ASSERT_TRUE(RunUntil([] { return !theEditor->engineThinking; }));
        // At level 1, each reply is expected within five seconds.
        EXPECT_LT(std::chrono::steady_clock::now() - moved, 5s);
        ASSERT_TRUE(Playing()) << "the game ended";
        EXPECT_EQ(LastMoveRow(), PROP_W);
    }
    // Five moves by the user and five by GNU Go.
    EXPECT_EQ(theEditor->moveCount, 10);
    EXPECT_TRUE(port.boxes.empty());

    // A separate GNU Go reads the saved record and finds Valdrin's board.
    std::string bytes;
    WriteSgf(*theEditor->root, bytes);
    const std::string file = temp / "game.sgf";
    WriteBytes(file, bytes);
    // A second GNU Go, driven over GTP, loads the saved record; its stone lists are compared with
    // Valdrin's board as word sets, so order does not matter.
    test_support::GtpTestEngine judge;
    ASSERT_TRUE(judge.Start(gnugo));
    ASSERT_TRUE(judge.Ask("loadsgf " + file));
    std::string black, white;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            const StoneColour stone = theEditor->StoneAt(x, y);
            if (stone != STONE_NONE)
                (stone == STONE_BLACK ? black : white) += Vertex(x, y, 9) + " ";
        }
    EXPECT_EQ(test_support::WordSet(*judge.Ask("list_stones black")), test_support::WordSet(black));
    EXPECT_EQ(test_support::WordSet(*judge.Ask("list_stones white")), test_support::WordSet(white));
}

TEST_F(GnuGoGameTest, WithAHandicapGnuGoMovesFirstAsWhite)
{
    // The user is Black with four handicap stones on 13 x 13, so GNU Go plays White and moves
    // first.
    Play(true, 4, 13, 1);
    ASSERT_TRUE(Playing());
    EXPECT_TRUE(theEditor->engineThinking); // at once
    int stones = 0;
    // The handicap stones are AB properties in the first node.
    for (const auto& property : *theEditor->root->nodes.front())
        stones += property->row == PROP_AB;
    EXPECT_EQ(stones, 4);
    ASSERT_TRUE(RunUntil([] { return !theEditor->engineThinking; }));
    EXPECT_EQ(LastMoveRow(), PROP_W);
    EXPECT_TRUE(Playing());
}

TEST_F(GnuGoGameTest, TwoPassesInARowEndTheGame)
{
    Play(true, 0, 5, 1);
    ASSERT_TRUE(Playing());
    const int pid = Pid();
    // The user passes each turn, up to 40 turns, until two passes in a row end the game.
    for (int turn = 0; turn < 40 && Playing(); ++turn)
        UserPlays([this] { return Pass(*this); }, 10s);
    ASSERT_EQ(theEditor->mode, MODE_EDIT);
    EXPECT_TRUE(TreeEnabled());
    const auto& nodes = theEditor->root->nodes;
    ASSERT_GE(nodes.size(), 3u);
    EXPECT_TRUE(LastMoveIsPass(*nodes[nodes.size() - 1]));
    EXPECT_TRUE(LastMoveIsPass(*nodes[nodes.size() - 2]));
    // The node before the last two is not a pass, unless there are only three nodes.
    EXPECT_TRUE(nodes.size() == 3 || !LastMoveIsPass(*nodes[nodes.size() - 3])); // no third pass
    ASSERT_FALSE(port.boxes.empty());
    // The game-over box comes last.
    EXPECT_EQ(port.boxes.back().promptId, 61021u);
    EXPECT_EQ(port.boxes.back().text, L"The game is over.");
    if (LastMoveRow() == PROP_W) { // GNU Go passed last
        ASSERT_GE(port.boxes.size(), 2u);
        // When GNU Go passed last, another box came just before the game-over one.
        EXPECT_EQ(port.boxes[port.boxes.size() - 2].promptId, 60019u);
    }
    EXPECT_TRUE(ProcessGone(pid, 3s));
    RunFor(300ms); // whatever GNU Go still sent is dropped
    // Nothing GNU Go sent after the end added a node.
    EXPECT_EQ(theEditor->root->nodes.size(), nodes.size());

    // Clicks edit again.
    const int before = theEditor->moveCount;
    // After the game, a click edits the record again.
    EXPECT_TRUE(UserMoves(0, 0));
    EXPECT_EQ(theEditor->moveCount, before + 1);
}

TEST_F(GnuGoGameTest, AGnuGoThatDiesEndsTheGameWithAMessageAndKeepsTheRecord)
{
    GnuGoThinks();
    if (HasFatalFailure())
        return;
    GoEditor* game = theEditor;
    const int pid = Pid();
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGKILL);
    ASSERT_TRUE(RunUntil([&] { return port.CountId(61020) == 1; }, 2s));
    EXPECT_EQ(port.boxes.back().text, L"GNU Go has stopped. The game is over.");
    // The same editor stays, keeping the record.
    EXPECT_EQ(theEditor, game);
    EXPECT_EQ(theEditor->mode, MODE_EDIT);
    EXPECT_FALSE(theEditor->engineThinking);
    EXPECT_TRUE(TreeEnabled());
    EXPECT_GE(theEditor->moveCount, 1); // the user's move stays
}

TEST_F(GnuGoGameTest, AMissingProgramIsReportedAndTheModeStays)
{
    Play(true, 0, 13, 1, "/nonexistent/gnugo");
    // A missing program is reported once, and no game starts.
    EXPECT_EQ(port.CountId(60016), 1);
    EXPECT_EQ(theEditor->mode, MODE_EDIT);
    EXPECT_EQ(theEditor->cx, 13); // the new record stays
    EXPECT_TRUE(TreeEnabled());
    // The choice was kept although the game did not start.
    EXPECT_EQ(Options::Global().gnuExePath, L"/nonexistent/gnugo");
    EXPECT_EQ(Options::Global().gnuBoardSize, 13);
}

TEST_F(GnuGoGameTest, StoppingWhileGnuGoThinksIsQuickAndLeavesNoGnuGo)
{
    GnuGoThinks();
    if (HasFatalFailure())
        return;
    const int pid = Pid();
    EXPECT_EQ(UpdateState(32927), 1);
    EXPECT_TRUE(Ticked(32927));
    const int moves = theEditor->moveCount;
    // Answers yes to the confirmation box that stopping shows.
    port.boxAnswers.push_back({IDYES, false});
    const auto stopping = std::chrono::steady_clock::now();
    Command(32927);
    // Stopping does not wait for GNU Go to finish its move.
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 1s);
    EXPECT_EQ(port.CountId(60015), 1);
    EXPECT_EQ(theEditor->mode, MODE_EDIT);
    EXPECT_TRUE(TreeEnabled());
    EXPECT_TRUE(ProcessGone(pid, 3s));
    RunFor(300ms);
    // No move from GNU Go arrives after the stop.
    EXPECT_EQ(theEditor->moveCount, moves);
    EXPECT_EQ(UpdateState(32927), 1);
    // UpdateState gives 1 both while playing and after; only the tick changes.
    EXPECT_FALSE(Ticked(32927));
}

TEST_F(GnuGoGameTest, ANewBoardWhileGnuGoThinksGetsNoMoveOfIt)
{
    GnuGoThinks();
    if (HasFatalFailure())
        return;
    const int pid = Pid();
    port.boxAnswers.push_back({IDYES, false}); // the board size question
    port.boxAnswers.push_back({IDNO, false});  // not saving the game, if asked
    Command(32790);                            // 9 x 9 Board
    ASSERT_EQ(theEditor->cx, 9);
    EXPECT_EQ(theEditor->mode, MODE_EDIT);
    EXPECT_TRUE(TreeEnabled());
    // Long enough for a late GNU Go move to show up if it were still delivered.
    RunFor(1500ms);
    EXPECT_EQ(theEditor->moveCount, 0);
    // Only the root node is left.
    EXPECT_EQ(theEditor->root->nodes.size(), 1u);
    EXPECT_TRUE(ProcessGone(pid, 3s));
}

TEST_F(GnuGoGameTest, ClosingTheFrameMidGameLeavesNoGnuGo)
{
    Play(false, 0, 19, 10);
    ASSERT_TRUE(Playing());
    const int pid = Pid();
    const auto closing = std::chrono::steady_clock::now();
    Stop();
    // Closing the frame in the middle of a game ends within two seconds, and the child is gone
    // soon after.
    EXPECT_LT(std::chrono::steady_clock::now() - closing, 2s);
    EXPECT_TRUE(ProcessGone(pid, 2s));
}

TEST_F(GnuGoGameTest, TheDialogsChoiceIsStoredEvenWhenTheGameDoesNotStart)
{
    // A changed record, so starting a game first asks whether to save it.
    theEditor->OnBoardClick(3, 3); // a changed record, whose save question is cancelled
    ASSERT_TRUE(theEditor->modified);
    gnu.realDialog = true;
    tools_test::WhenShown<CDlgPlayGnu>([](CDlgPlayGnu& dialog) {
        // Selection 1 of the colour choice is stored as gnuIsBlack false.
        static_cast<wxChoice*>(dialog.FindWindow(CDlgPlayGnu::kColorId))->SetSelection(1);
        tools_test::Type(dialog, CDlgPlayGnu::kPathId, L"/opt/gnugo");
        tools_test::Type(dialog, CDlgPlayGnu::kHandicapId, L"3");
        tools_test::Type(dialog, CDlgPlayGnu::kBoardSizeId, L"11");
        tools_test::Type(dialog, CDlgPlayGnu::kLevelId, L"2");
        ui_test::Click(dialog, wxID_OK);
    });
    // Cancels the save question, so the game does not start.
    port.boxAnswers.push_back({IDCANCEL, false});
    Command(32927);
    EXPECT_EQ(port.CountId(IDS_ASK_TO_SAVE), 1);
    const Options& o = Options::Global();
    EXPECT_EQ(o.gnuExePath, L"/opt/gnugo");
    EXPECT_FALSE(o.gnuIsBlack);
    EXPECT_EQ(o.gnuHandicap, 3);
    EXPECT_EQ(o.gnuBoardSize, 11);
    EXPECT_EQ(o.gnuLevel, 2);
    EXPECT_EQ(theEditor->mode, MODE_EDIT); // the record stays, unchanged
    EXPECT_EQ(theEditor->moveCount, 1);
    // No link was made, since the game never started.
    EXPECT_EQ(gnu.link, nullptr);
}

} // namespace
