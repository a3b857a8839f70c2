/*
 * Issues the document's view, tool and print commands through the AppTest fixture, then checks the
 * options, panes, stored settings and rendered pixels that follow. Fake tools and UI ports answer
 * dialogs from queued values and count how often each was shown, so answers are queued before each
 * command. Drawing is checked by painting into an in-memory bitmap with Render and sampling
 * pixels. Print jobs run through PageLoop, which PrintCommandsTest installs as the global job
 * runner for its lifetime and restores afterwards. Tests that need the packaged record skip when
 * it is absent.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <wx/dcmemory.h>
#include <wx/print.h>

#include "platform/settings_store.h"
#include "viewer/model/update_sink.h"
#include "viewer/ui/board_view.h"
#include "viewer/ui/branch_tip.h"
#include "viewer/ui/command_ids.h"
#include "viewer/ui/comment_view.h"
#include "viewer/ui/main_frame.h"
#include "viewer/ui/shell_test_support.h"
#include "viewer/ui/var_tree_view.h"
#include "viewer/ui/vrn_doc.h"

namespace {

using ui_test::AppTest;
using ui_test::Wide;

constexpr char kMeijin[] = "/usr/share/goban/M-68-3.sgf";
// A root with a result, two moves, then a fork into two variations of two moves each; the result
// text B+3 is used by the title test.
constexpr char kVariations[] = "(;SZ[19]RE[B+3];B[aa];W[ba](;B[ca];W[da])(;B[cb];W[db]))";

// Counts the engine's option and board notifications.
struct CountingSink : UpdateSink {
    int options = 0;
    int boards = 0;
    void OnOptionsChanged() override { ++options; }
    void OnBoardChanged() override { ++boards; }
};

bool HasPackagedGames()
{
    return std::filesystem::exists(kMeijin);
}

wxColour Colour(COLORREF c)
{
    return wxColour(GetRValue(c), GetGValue(c), GetBValue(c));
}

struct ViewCommandsTest : AppTest {
    void Open(const std::string& path) { ASSERT_NE(app->OpenDocumentFile(Wide(path)), nullptr); }
    bool StartWith(const char* sgf) { return Start({Wide(Record("game.sgf", sgf))}); }
    // The DC lives in its own scope, so the bitmap is released from it before conversion to an
    // image.
    static wxImage Render(int width, int height, const std::function<void(wxDC&)>& draw)
    {
        wxBitmap bitmap(width, height, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            draw(dc);
        }
        return bitmap.ConvertToImage();
    }
    // Black allows anti-aliased dark pixels (each channel below 64), while White demands exact 255
    // in every channel.
    static bool Black(const wxImage& image, int x, int y)
    {
        return image.GetRed(x, y) < 64 && image.GetGreen(x, y) < 64 && image.GetBlue(x, y) < 64;
    }
    static bool White(const wxImage& image, int x, int y)
    {
        return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
    }
};

// The first list must notify the engine exactly once per command. The second list is issued twice,
// which also restores each toggle, and must send no option notification, because those commands do
// their own follow-up instead.
TEST_F(ViewCommandsTest, TogglesNotifyOnceAndDoTheirOwnFollowUp)
{
    ASSERT_TRUE(StartWith(kVariations));
    CountingSink sink;
    sink.SetSource(theEditor);
    Options& options = Options::Global();
    const int notifying[] = {32878, 32838, 32842, 32839, 32840, 32841, 32792, 32794, 32877, 32930, 32920, 32921, 32922};
    for (int id : notifying) {
        sink.options = 0;
        Command(id);
        EXPECT_EQ(sink.options, 1) << id;
    }
    for (int id : {32917, 32905, 33011, 33010, 32906, 32908, 32885}) {
        sink.options = 0;
        Command(id);
        Command(id);
        EXPECT_EQ(sink.options, 0) << id;
    }
    // The menu follows the options.
    theMainFrame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    // Set directly, with no notification, to show the menu state is read from the options when
    // asked.
    options.viewOptions.flipHorz = true;
    EXPECT_EQ(UpdateState(32921), 1);

    // Play Sound reaches the engine.
    const bool sound = options.playSound;
    Command(32885);
    EXPECT_EQ(theEditor->soundOn, !sound);
    EXPECT_EQ(options.playSound, !sound);

    // Branch mode: the same node, the tree view in the new mode, one board notification.
    Command(32886); // the second variation
    theEditor->MoveForward(1);
    Node* current = theEditor->GetCurrentNode();
    sink.boards = 0;
    const bool branchMode = options.branchMode;
    // The branch mode switch keeps the node, flips the tree's mode, sends exactly one board
    // notification and keeps the tree selection on the node.
    Command(32905);
    EXPECT_EQ(theEditor->GetCurrentNode(), current);
    EXPECT_EQ(theTreeView->UseBranchMode(), !branchMode);
    EXPECT_EQ(sink.boards, 1);
    EXPECT_EQ(theTreeView->GetTree()->GetSelection(), theTreeView->ItemIdOf(current));

    // The panes come and go.
    const bool treeShown = theTreeView->IsShown();
    Command(33011);
    EXPECT_EQ(theTreeView->IsShown(), !treeShown);
    const bool commentShown = theCommentView->IsShown();
    Command(33010);
    EXPECT_EQ(theCommentView->IsShown(), !commentShown);
    // The sink is a local, so it is detached before it goes out of scope.
    sink.SetSource(nullptr);
}

TEST_F(ViewCommandsTest, BranchTipFollowsItsToggle)
{
    Options::Global().showBranchTip = true;
    ASSERT_TRUE(StartWith(kVariations));
    ASSERT_NE(theBranchTip, nullptr);
    // Two moves forward lands on the fork, where the tip would be shown; the toggle hides and
    // shows its parent window.
    theEditor->MoveForward(2); // at the fork
    Command(32917);
    EXPECT_FALSE(Options::Global().showBranchTip);
    EXPECT_FALSE(theBranchTip->GetParent()->IsShown());
    Command(32917);
    EXPECT_TRUE(theBranchTip->GetParent()->IsShown());
}

// Cancel must undo live page changes: the numbering rule, and with it the replayed numbers, and
// the board colour the drawer paints.
TEST_F(ViewCommandsTest, SetUpCancelTakesBackLiveChanges)
{
    ASSERT_TRUE(StartWith(kVariations));
    Options& options = Options::Global();
    options.branchMode = false;
    options.viewOptions.autoSetMNinBranch = true;
    options.viewOptions.boardBitmap = false;
    theEditor->OnOptionsChanged();
    PlayPath second{{1}, 1};
    ASSERT_TRUE(theEditor->GoToPath(second));
    ASSERT_EQ(theEditor->DisplayMoveNumber(4), 2);
    const COLORREF board = options.viewOptions.boardColor;

    // A page changes the board colour and the numbering rule live, then the user cancels.
    tools.optionsScript = [&options] {
        options.viewOptions.boardColor = RGB(200, 0, 0);
        theEditor->OnOptionsChanged();
        options.viewOptions.autoSetMNinBranch = false;
        theEditor->SetCurrentNode(nullptr);
        theEditor->OnOptionsChanged();
        EXPECT_EQ(theEditor->DisplayMoveNumber(4), 4);
    };
    tools.optionsAnswers = {false};
    Command(32900);
    EXPECT_EQ(tools.optionsShows, 1);
    EXPECT_TRUE(options.viewOptions.autoSetMNinBranch);
    EXPECT_EQ(theEditor->DisplayMoveNumber(4), 2);
    EXPECT_EQ(theBoardView->drawer.options.boardColor, board);
    CBoardDrawer& drawer = theBoardView->drawer;
    const wxImage image = Render(400, 400, [&drawer](wxDC& dc) {
        drawer.Layout(RECT{0, 0, 400, 400});
        drawer.Paint(dc);
    });
    // Sampled a quarter pitch off an intersection, away from the grid line, where the board colour
    // itself shows.
    const POINT centre = drawer.PointCentre(10, 12, false);
    const int quarter = drawer.pitchX / 4;
    EXPECT_EQ(wxColour(image.GetRed(centre.x + quarter, centre.y + quarter),
                       image.GetGreen(centre.x + quarter, centre.y + quarter),
                       image.GetBlue(centre.x + quarter, centre.y + quarter)),
              Colour(board));
}

TEST_F(ViewCommandsTest, SetUpOkRestartsReplayAndRecoloursThePanes)
{
    ASSERT_TRUE(StartWith(kVariations));
    Options& options = Options::Global();
    options.showGameResult = false;
    theMainFrame->OnUpdateFrameTitle(true);
    EXPECT_EQ(theMainFrame->GetTitle().Find("B+3"), wxNOT_FOUND);
    Command(32786); // automatic replay
    ASSERT_EQ(theEditor->mode, MODE_AUTO_REPLAY);
    tools.optionsScript = [&options] {
        options.AutoPlayInterval = 7;
        options.commentBackground = RGB(10, 20, 30);
        options.treeBackground = RGB(40, 50, 60);
        options.showGameResult = true;
    };
    tools.optionsAnswers = {true};
    Command(32900);
    // An interval of 7 seconds becomes a 7000 ms timer, and the timer runs again.
    EXPECT_EQ(theBoardView->ReplayTimerInterval(), 7000);
    EXPECT_TRUE(theBoardView->ReplayTimerRunning());
    EXPECT_EQ(theCommentView->GetEdit()->GetBackgroundColour(), Colour(RGB(10, 20, 30)));
    EXPECT_EQ(theTreeView->GetTree()->GetBackgroundColour(), Colour(RGB(40, 50, 60)));
    EXPECT_NE(theMainFrame->GetTitle().Find("B+3"), wxNOT_FOUND);
    Command(32786);
}

TEST_F(ViewCommandsTest, CustomizeKeysRewritesTheOptionsFileOnlyOnOk)
{
    ASSERT_TRUE(StartWith(ui_test::kGame));
    const std::string xml = installDir + "/valdrinopt.xml";
    Options::Global().Save();
    const std::string before = ui_test::ReadBytes(xml);
    ASSERT_FALSE(before.empty());

    // A nullopt answer cancels: the dialog still received the full table, and the options file
    // keeps its bytes.
    tools.keyAnswers = {std::nullopt};
    Command(32909);
    ASSERT_EQ(tools.keyTables.size(), 1u);
    EXPECT_EQ(tools.keyTables[0].entries.size(), Options::Global().shortcutTable.entries.size());
    EXPECT_EQ(ui_test::ReadBytes(xml), before);

    ShortcutTable changed = Options::Global().shortcutTable;
    // Binds Ctrl+K to command 32900; OK must show it in the menu label and write the id into the
    // options file.
    changed.entries.push_back(ACCEL{FVIRTKEY | FCONTROL, 'K', 32900});
    tools.keyAnswers = {changed};
    Command(32909);
    EXPECT_EQ(Options::Global().shortcutTable.entries.size(), changed.entries.size());
    const wxString label = theMainFrame->GetMenuBar()->GetLabel(32900);
    EXPECT_TRUE(label.EndsWith("\tCtrl+K")) << label;
    const std::string after = ui_test::ReadBytes(xml);
    EXPECT_NE(after, before);
    EXPECT_NE(after.find("32900"), std::string::npos);
}

TEST_F(ViewCommandsTest, ChosenCommentFontShowsAndIsStoredAtExit)
{
    ASSERT_TRUE(StartWith(ui_test::kGame));
    Options::Global().commentColor = RGB(1, 2, 3);
    FontChoice chosen;
    chosen.hasFont = true;
    chosen.font.lfHeight = -20;
    chosen.font.lfWeight = 700;
    chosen.font.lfItalic = 1;
    const std::wstring face = L"DejaVu Sans";
    std::copy(face.begin(), face.end(), chosen.font.lfFaceName);
    chosen.colour = RGB(0, 0, 200);

    // The first answer cancels; since no font was loaded or chosen, the initial choice carries
    // only the colour.
    port.fontAnswers = {std::nullopt, chosen};
    Command(32872); // cancelled: nothing changes
    ASSERT_EQ(port.fontInitials.size(), 1u);
    EXPECT_FALSE(port.fontInitials[0].hasFont);
    EXPECT_EQ(port.fontInitials[0].colour, RGB(1, 2, 3));
    EXPECT_FALSE(Options::Global().commentFontChosen);

    Command(32872);
    EXPECT_TRUE(Options::Global().commentFontChosen);
    EXPECT_EQ(Options::Global().commentColor, RGB(0, 0, 200));
    const wxFont shown = theCommentView->GetEdit()->GetFont();
    EXPECT_EQ(shown.GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(shown.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(theCommentView->GetEdit()->GetForegroundColour(), Colour(RGB(0, 0, 200)));

    // Stop stores the chosen font; it is read back as a raw LOGFONTW of 92 bytes, which is five
    // LONGs (20), eight BYTEs (8) and 32 wide characters (64).
    Stop();
    platform::SettingsStore file(temp / "config/brisvane/registry.reg");
    const auto stored = platform::AppProfile(L"Brisvane", L"Valdrin", file).GetBinary(L"Option", L"CommentFont");
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 92u);
    LOGFONTW font{};
    std::memcpy(&font, stored->data(), sizeof font);
    EXPECT_EQ(font.lfHeight, -20);
    EXPECT_EQ(font.lfItalic, 1);
    EXPECT_EQ(font.lfFaceName[0], u'D');
}

TEST_F(ViewCommandsTest, SaveBoardAsPictureNamesAndQuestions)
{
    ASSERT_TRUE(StartWith(ui_test::kGame));
    Options& options = Options::Global();
    auto ask = [this](const std::string& name, int size = 200) {
        tools.saveBmpAnswers.push_back(SaveBmpChoice{Wide(recordDir + "/" + name), size, false, false});
    };
    auto exists = [this](const std::string& name) { return std::filesystem::exists(recordDir + "/" + name); };
    options.saveBmpFormat = L"png";

    const struct {
        std::string typed;
        std::string written;
    } names[] = {{"board", "board.png"}, {"shot.PNG", "shot.PNG"}, {"pic.bmp", "pic.bmp.png"}};
    for (const auto& n : names) {
        ask(n.typed);
        Command(32888);
        EXPECT_TRUE(exists(n.written)) << n.written;
        EXPECT_EQ(options.SaveBmpFileName, Wide(recordDir + "/" + n.typed));
        // Bytes 1 to 3 of a PNG signature spell PNG.
        EXPECT_EQ(ui_test::ReadBytes(recordDir + "/" + n.written).substr(1, 3), "PNG");
    }
    EXPECT_FALSE(exists("pic.bmp"));

    // An existing file: No asks again (the options hold what was typed), Yes writes.
    ui_test::WriteBytes(recordDir + "/old.png", "old");
    const int asks = tools.saveBmpAsks;
    ask("old.png");
    port.boxAnswers.push_back({IDNO, false});
    // old.png exists, so box 60165 is answered No and the dialog shows again; that second dialog
    // has no answer queued, so two asks in all and the old bytes remain.
    Command(32888); // the second dialog is cancelled
    EXPECT_EQ(tools.saveBmpAsks, asks + 2);
    EXPECT_EQ(port.CountId(60165), 1);
    EXPECT_EQ(options.SaveBmpFileName, Wide(recordDir + "/old.png"));
    EXPECT_EQ(ui_test::ReadBytes(recordDir + "/old.png"), "old");
    ask("old.png");
    Command(32888); // Yes
    EXPECT_EQ(ui_test::ReadBytes(recordDir + "/old.png").substr(1, 3), "PNG");

    // Yes skips the format test; the drawer still refuses a format it does not save, untouched.
    options.saveBmpFormat = L"tif";
    ui_test::WriteBytes(recordDir + "/old.tif", "tif");
    ask("old.tif");
    Command(32888);
    EXPECT_EQ(port.CountId(60166), 1);
    EXPECT_EQ(ui_test::ReadBytes(recordDir + "/old.tif"), "tif");

    // No format: 60010 and the dialog again.
    options.saveBmpFormat = L"";
    ask("pic");
    Command(32888);
    EXPECT_EQ(port.CountId(60010), 1);
    EXPECT_FALSE(exists("pic"));

    // A file that cannot be written: 60166 naming it.
    options.saveBmpFormat = L"png";
    ask("missing/board");
    Command(32888);
    ASSERT_EQ(port.CountId(60166), 2);
    EXPECT_NE(port.boxes.back().text.find(Wide(recordDir + "/missing/board.png")), std::wstring::npos);
}

TEST_F(ViewCommandsTest, PackagedGameSavesAPictureOfTheChosenWidth)
{
    if (!HasPackagedGames())
        GTEST_SKIP() << "goban-original-games is not installed";
    ASSERT_TRUE(Start({Wide(kMeijin)}));
    Command(ID_LAST_MOVE);
    Options::Global().saveBmpFormat = L"png";
    tools.saveBmpAnswers.push_back(SaveBmpChoice{Wide(recordDir + "/meijin"), 500, false, false});
    Command(32888);
    const std::string png = ui_test::ReadBytes(recordDir + "/meijin.png");
    ASSERT_GE(png.size(), 24u);
    // In a PNG the IHDR chunk type sits at offset 12 and the big-endian width at 16 to 19, so the
    // chosen width of 500 is read back there.
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    const auto byte = [&png](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(png[i])); };
    EXPECT_EQ(byte(16) << 24 | byte(17) << 16 | byte(18) << 8 | byte(19), 500u);
}

TEST_F(ViewCommandsTest, PageOfTheWholeGameAtPrinterResolution)
{
    if (!HasPackagedGames())
        GTEST_SKIP() << "goban-original-games is not installed";
    ASSERT_TRUE(Start({Wide(kMeijin)}));
    Command(ID_LAST_MOVE);
    Options& options = Options::Global();
    // The defaults are asserted first because the pixel positions below depend on them.
    ASSERT_EQ(options.printOptions.pageType, 0);
    ASSERT_EQ(options.printOptions.figurePerPage, 4);
    // Changed without notification, so the red count below shows printing reads the options at
    // print time.
    options.viewOptions.coordColor = RGB(255, 0, 0); // changed after start-up, no notification
    const RECT page{0, 0, 2480, 3508};
    // Each call runs a whole job: prepare, print one page, end.
    auto render = [&page](int pageNumber, bool* drawn = nullptr) {
        return Render(2480, 3508, [&](wxDC& dc) {
            ASSERT_TRUE(theBoardView->OnPreparePrinting(dc, page, 300));
            const bool printed = theBoardView->OnPrint(dc, pageNumber, page);
            if (drawn)
                *drawn = printed;
            theBoardView->OnEndPrinting();
        });
    };
    const wxImage first = render(1);
    EXPECT_EQ(theBoardView->printer.pageCount, 1);
    EXPECT_TRUE(Black(first, 1240, 106));
    EXPECT_TRUE(White(first, 1240, 3402)); // no footer, no rule
    EXPECT_TRUE(Black(first, 1240, 350));
    int red = 0;
    for (int y = 300; y < 1800; y += 2)
        for (int x = 100; x < 1300; x += 2)
            red += first.GetRed(x, y) > 200 && first.GetGreen(x, y) < 60 && first.GetBlue(x, y) < 60;
    EXPECT_GT(red, 20);

    bool drawn = true;
    // The record fills one page, so page 2 draws nothing and the printer declines to continue.
    const wxImage beyond = render(2, &drawn);
    EXPECT_FALSE(drawn);
    EXPECT_FALSE(theBoardView->printer.ContinuePrinting(2));
    EXPECT_TRUE(White(beyond, 1240, 106));

    options.printOptions.figurePerPage = 1;
    const wxImage single = render(1);
    EXPECT_TRUE(White(single, 1240, 350));
    // The screen's engine never moved.
    EXPECT_EQ(theEditor->GetCurrentNode(), theEditor->currentTree->LastNodeOfLine());
}

TEST_F(ViewCommandsTest, JobsTakeTheBoardViewAndAShortTitle)
{
    const std::string name = "a-record-whose-name-runs-past-thirty-one.sgf";
    ASSERT_TRUE(Start({Wide(Record(name, ui_test::kGame))}));
    EXPECT_EQ(theDoc->FindBoardView(), theBoardView);
    const std::wstring title = theDoc->GetTitle();
    ASSERT_GT(title.size(), 31u);
    // The printout title is the document title cut to its first 31 characters.
    EXPECT_EQ(theBoardView->CreatePrintout()->GetTitle().ToStdWstring(), title.substr(0, 31));
}

// Runs the page loop of a job into a memory page, as a printer would.
struct PageLoop {
    int jobs = 0;
    int pages = 0;
    // Mimics a printer's page loop on an 827 by 1169 page at 100 pixels per inch. It prints from
    // the first to the last page while pages exist, stops at the first page that fails and counts
    // printed pages; it always reports success.
    bool operator()(wxWindow*, wxPrintout& printout)
    {
        ++jobs;
        wxBitmap bitmap(827, 1169, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        printout.SetDC(&dc);
        printout.SetPPIScreen(100, 100);
        printout.SetPPIPrinter(100, 100);
        printout.SetPageSizePixels(827, 1169);
        printout.SetPaperRectPixels(wxRect(0, 0, 827, 1169));
        printout.OnPreparePrinting();
        int minPage = 0, maxPage = 0, from = 0, to = 0;
        printout.GetPageInfo(&minPage, &maxPage, &from, &to);
        printout.OnBeginPrinting();
        printout.OnBeginDocument(from, to);
        for (int p = from; p <= to && printout.HasPage(p); ++p) {
            if (!printout.OnPrintPage(p))
                break;
            ++pages;
        }
        printout.OnEndDocument();
        printout.OnEndPrinting();
        // The DC is detached before it is destroyed at the end of this scope.
        printout.SetDC(nullptr);
        return true;
    }
};

struct PrintCommandsTest : ViewCommandsTest {
    // The runner in use is saved at construction and put back in the destructor, so other tests
    // get the real one.
    PrintJobRun saved = PrintJobRunner();
    PageLoop loop;
    PrintOptions figures;
    PrintCommandsTest()
    {
        PrintJobRunner() = [this](wxWindow* parent, wxPrintout& printout) { return loop(parent, printout); };
    }
    ~PrintCommandsTest() override { PrintJobRunner() = saved; }
    // Figure mode with 20 moves per figure and four figures to a page; with the packaged record
    // this makes four pages.
    void Prepare()
    {
        figures = Options::Global().printOptions;
        figures.pageType = 1;
        figures.fixedMoveCount = 20;
        figures.figurePerPage = 4;
        figures.showMarkers = false;
    }
};

TEST_F(PrintCommandsTest, PrintAsksForTheModeFirst)
{
    if (!HasPackagedGames())
        GTEST_SKIP() << "goban-original-games is not installed";
    ASSERT_TRUE(Start({Wide(kMeijin)}));
    Prepare();
    tools.printAnswers = {std::nullopt, figures};
    // The first queued answer cancels the setup, so no job runs.
    Command(32896); // cancelled
    EXPECT_EQ(loop.jobs, 0);
    Command(32896);
    EXPECT_EQ(tools.printSetups, 2);
    EXPECT_EQ(loop.jobs, 1);
    EXPECT_EQ(loop.pages, 4);
    // The printer's figures are released once the job ends.
    EXPECT_TRUE(theBoardView->printer.figures.empty()); // the job is over

    Command(57607); // without the mode dialog
    EXPECT_EQ(tools.printSetups, 2);
    EXPECT_EQ(loop.jobs, 2);
    Command(32895); // the mode dialog only
    EXPECT_EQ(tools.printSetups, 3);
    EXPECT_EQ(loop.jobs, 2);
}

TEST_F(PrintCommandsTest, PreviewIsModalAndPrintsWithoutTheModeDialog)
{
    if (!HasPackagedGames())
        GTEST_SKIP() << "goban-original-games is not installed";
    ASSERT_TRUE(Start({Wide(kMeijin)}));
    Prepare();
    tools.printAnswers = {std::nullopt};
    Command(57609);
    // Preview opens only after the setup is confirmed, so a cancel leaves none.
    EXPECT_EQ(OpenPrintPreview(), nullptr);

    tools.printAnswers = {figures};
    Command(57609);
    wxPrintPreview* preview = OpenPrintPreview();
    ASSERT_NE(preview, nullptr);
    // The preview renders the shown page as the canvas paints.
    auto paint = [preview] {
        wxBitmap bitmap(600, 800, 24);
        wxMemoryDC dc(bitmap);
        preview->UpdatePageRendering();
        return preview->PaintPage(preview->GetCanvas(), dc);
    };
    EXPECT_TRUE(paint());
    EXPECT_EQ(preview->GetMaxPage(), 4);
    // The open preview disables the main frame.
    EXPECT_FALSE(theMainFrame->IsEnabled());

    // Printing from the preview runs the job without asking for the mode again.
    preview->Print(true);
    EXPECT_EQ(tools.printSetups, 2);
    EXPECT_EQ(loop.jobs, 1);
    EXPECT_EQ(loop.pages, 4);
    // The preview still shows its pages after the job.
    preview->SetCurrentPage(3);
    EXPECT_TRUE(paint());
    // Unlike a direct print, the figures stay while the preview is open, so later pages still
    // paint.
    EXPECT_FALSE(theBoardView->printer.figures.empty());

    preview->GetFrame()->Close(true);
    // Idle processing lets the frame re-enable after the preview closes.
    wxTheApp->ProcessIdle();
    EXPECT_EQ(OpenPrintPreview(), nullptr);
    EXPECT_TRUE(theMainFrame->IsEnabled());
}

} // namespace
