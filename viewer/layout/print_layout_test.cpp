/*
 * Tests the window-free print layout. It covers how PaginateFigures cuts a record into numbered,
 * captioned figures, how BuildParts packs those figures and any comments that do not fit into page
 * parts and counts the pages, how ExpandTemplate fills page text, and how the page and slot
 * rectangles are computed. Each fixture test loads a record into the screen editor, changes a copy
 * of the print options, paginates, and only then builds parts, because the page count stays -1
 * until BuildParts has run. The whole-game tests read packaged records and skip when those files
 * are absent.
 */
#include "viewer/layout/print_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "viewer/model/go_editor_test_support.h"
#include "viewer/model/options.h"

namespace {

using editor_test::OptionsScope;

// Packaged game records. A test that needs one is skipped, not failed, when the file does not
// exist.
constexpr wchar_t kMeijin[] = L"/usr/share/goban/M-68-3.sgf";
constexpr wchar_t kHon[] = L"/usr/share/goban/Hon-76-2.sgf";

// A measurer that gives every line of `perLine` characters 10 pixels.
WrappedTextHeight LinesOf(int perLine)
{
    // The width argument is ignored, so the height depends on the text length alone. For example,
    // 2016 characters at 80 a line give 10 * (25 + 1) = 260 pixels, and even an empty text counts
    // as one line of 10.
    return [perLine](const std::wstring& text, int) { return 10 * (static_cast<int>(text.size()) / perLine + 1); };
}

// The fixture holds its own print options, so tests can change them while options->printOptions
// keeps the defaults that the template test reads back.
struct PrintLayoutTest : testing::Test {
    OptionsScope options;
    GoEditor screen;
    RecordPrintLayout layout;
    PrintOptions print;

    PrintLayoutTest()
    {
        // Defaults for every test: fixed stretches (page type 1) of 20 moves, with no cut at
        // markers.
        print = options->printOptions;
        print.pageType = 1;
        print.fixedMoveCount = 20;
        print.showMarkers = false;
    }
    // Returns false only for a missing file, so the caller can skip. A file that exists but fails
    // to load fails the test instead.
    bool OpenPackaged(const wchar_t* path)
    {
        if (!std::filesystem::exists(path))
            return false;
        EXPECT_TRUE(screen.LoadFile(path));
        return true;
    }
    // release() gives up the parser's ownership of the record before it is handed to AttachRecord.
    void Take(std::string_view sgf) { screen.AttachRecord(editor_test::Parse(sgf).release(), nullptr, true); }
    // The captions in figure order, so a whole list can be compared in one assertion.
    std::vector<std::wstring> Captions() const
    {
        std::vector<std::wstring> out;
        for (const auto& figure : layout.figures)
            out.push_back(figure->caption);
        return out;
    }
};

// A 266-move game cut into stretches of 20 gives 13 full figures and a 14th holding moves 261 to
// 266. At four figures a page, 14 parts take ceil(14 / 4) = 4 pages, so no comment was moved into
// a text part of its own at this page size.
TEST_F(PrintLayoutTest, FixedStretchesOfAWholeGame)
{
    if (!OpenPackaged(kMeijin))
        GTEST_SKIP() << "goban-original-games is not installed";
    layout.PaginateFigures(print, screen, false);
    const std::vector<std::wstring> captions = Captions();
    ASSERT_EQ(captions.size(), 14u);
    EXPECT_EQ(captions.front(), L"Figure 1 (1 - 20)");
    EXPECT_EQ(captions[1], L"Figure 2 (21 - 40)");
    EXPECT_EQ(captions.back(), L"Figure 14 (261 - 266)");
    EXPECT_EQ(layout.pageCount, -1);

    print.figurePerPage = 4;
    layout.BuildParts(RECT{0, 0, 2480, 3508}, LinesOf(80));
    EXPECT_EQ(layout.parts.size(), 14u);
    EXPECT_EQ(layout.pageCount, 4);
    // The borrowed record stays the screen engine's.
    EXPECT_EQ(layout.printEngine.root, screen.root);
    EXPECT_FALSE(layout.printEngine.OwnsRecord());
}

// In comment mode, figures 14 and 15 both continue figure 13 from move 243, and figures 16 and 17
// both continue 15 from move 244. The main line only resumes, as figure 18 at move 264, after all
// of these side variations.
TEST_F(PrintLayoutTest, CommentModePrintsSideVariationsBeforeTheLineGoesOn)
{
    if (!OpenPackaged(kHon))
        GTEST_SKIP() << "goban-original-games is not installed";
    layout.PaginateFigures(print, screen, false);
    const std::vector<std::wstring> captions = Captions();
    ASSERT_EQ(captions.size(), 18u);
    const std::vector<std::wstring> lastSix(captions.end() - 6, captions.end());
    EXPECT_EQ(lastSix,
              (std::vector<std::wstring>{L"Figure 13 (241 - 242)", L"Figure 14 (243 - 248, Follow 13)",
                                         L"Figure 15 (243 - 243, Follow 13)", L"Figure 16 (244 - 246, Follow 15)",
                                         L"Figure 17 (244 - 263, Follow 15)", L"Figure 18 (264 - 266)"}));
}

TEST_F(PrintLayoutTest, FiguresEndAtMarkersAtMoveNumbersAndShowNoRangeWithoutMoves)
{
    // A setup-only first node, markers on move 2, MN on move 4 (the board counts on past it).
    Take("(;SZ[9]AB[aa]C[start];B[cc];W[dd]TR[cc];B[ee];W[ff]MN[10];B[gg])");
    // With showMarkers on, the TR on move 2 ends figure 1 there. The MN on move 4 does not end a
    // figure under page type 1, and numbering goes on as 3 to 5. Under page type 2 below, figure 2
    // starts at move 4, the MN node.
    print.pageType = 1;
    print.fixedMoveCount = 100;
    print.showMarkers = true;
    layout.PaginateFigures(print, screen, false);
    EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"Figure 1 (1 - 2)", L"Figure 2 (3 - 5)"}));
    ASSERT_FALSE(layout.figures.empty());
    // The root carries no move, yet its C is still collected into the first figure's comments.
    ASSERT_EQ(layout.figures[0]->comments.size(), 1u);
    EXPECT_EQ(layout.figures[0]->comments[0].commentText, L"start");

    print.showMarkers = false;
    print.pageType = 2;
    layout.PaginateFigures(print, screen, false);
    EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"Figure 1 (1 - 3)", L"Figure 2 (4 - 5)"}));

    // A record with setup nodes only. Its single figure gets a caption with no move range, and its
    // last move number is below its first.
    Take("(;SZ[9]AB[aa];AW[bb])");
    print.pageType = 1;
    layout.PaginateFigures(print, screen, false);
    EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"Figure 1"}));
    EXPECT_LT(layout.figures[0]->lastMoveNumber, layout.figures[0]->firstMoveNumber);

    // Page type 0: one figure of the position shown, whatever the record holds.
    print.pageType = 0;
    layout.PaginateFigures(print, screen, false);
    ASSERT_EQ(layout.figures.size(), 1u);
    EXPECT_EQ(layout.figures[0]->lastNode, screen.GetCurrentNode());
    EXPECT_EQ(layout.figures[0]->caption, L"");
}

// Two moves a figure splits the four moves into two figures. Figure 2's comment, "Move 3: <name>"
// plus CR LF plus 2000 characters, measures 260 pixels. That is too tall for its comment band, so
// it becomes a text-only part (index -1) after the figure, and the figure's own part text is left
// empty. Three parts at two a page make two pages.
TEST_F(PrintLayoutTest, TallCommentsMoveIntoATextPartAfterTheirFigure)
{
    const std::wstring longText(2000, L'x');
    Take("(;SZ[9];B[aa]C[short];W[bb];B[cc]N[name]C[" + std::string(2000, 'x') + "];W[dd])");
    print.fixedMoveCount = 2;
    print.figurePerPage = 2;
    layout.PaginateFigures(print, screen, false);
    ASSERT_EQ(layout.figures.size(), 2u);
    layout.BuildParts(RECT{0, 0, 2480, 3508}, LinesOf(80));
    ASSERT_EQ(layout.parts.size(), 3u);
    EXPECT_EQ(layout.parts[0]->figureIndex, 0);
    EXPECT_EQ(layout.parts[0]->partText, L"Move 1: short");
    EXPECT_EQ(layout.parts[1]->figureIndex, 1);
    EXPECT_EQ(layout.parts[1]->partText, L"");
    EXPECT_EQ(layout.parts[2]->figureIndex, -1);
    EXPECT_EQ(layout.parts[2]->partText, L"Move 3: <name>\r\n" + longText);
    EXPECT_EQ(layout.pageCount, 2);
}

// 100000 nested one-node variations paginated in branch mode. The expected count is one figure per
// variation plus one for the root.
TEST_F(PrintLayoutTest, DeepVariationsPrintWithoutRecursion)
{
    std::string sgf = "(;SZ[19]";
    const int depth = 100000;
    for (int i = 0; i < depth; ++i)
        sgf += i % 2 ? "(;W[aa]" : "(;B[aa]";
    // Closes every nested variation, then the game itself.
    sgf += std::string(depth, ')') + ")";
    Take(sgf);
    print.fixedMoveCount = 1000000;
    layout.PaginateFigures(print, screen, true);
    EXPECT_EQ(layout.figures.size(), static_cast<std::size_t>(depth) + 1);
}

// "%%" gives "%". An unknown key and the lowercase key both expand to nothing, and a key with no
// closing "%" is dropped. %PAGE% comes from the page argument (2), and %TOTALPAGES% from
// pageCount, which is why BuildParts must run first. Passing 0 and 0 as the move range gives
// "1-0". The default subtitle is filled from the record's game information.
TEST_F(PrintLayoutTest, TemplatesFillPagesAndGameInformation)
{
    if (!OpenPackaged(kMeijin))
        GTEST_SKIP() << "goban-original-games is not installed";
    print.figurePerPage = 4;
    layout.PaginateFigures(print, screen, false);
    layout.BuildParts(RECT{0, 0, 2480, 3508}, LinesOf(80));
    const struct {
        std::wstring text;
        std::wstring expected;
    } cases[] = {
        {L"%%", L"%"},
        {L"100%% sure", L"100% sure"},
        {L"%XX%", L""},
        {L"%pb%", L""},
        {L"a%GN", L"a"},
        {L"%PAGE%/%TOTALPAGES%", L"2/4"},
        {L"%FIRSTMOVE%-%LASTMOVE%", L"1-0"},
        {options->printOptions.subTitle, L"1968/Sept/9,10 Tokyo B+3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layout.ExpandTemplate(c.text, 2, 0, 0), c.expected) << std::string(c.text.begin(), c.text.end());
    const std::wstring header = layout.ExpandTemplate(options->printOptions.header, 2, 0, 0);
    EXPECT_TRUE(header.ends_with(L"Page 2 of 4")) << std::string(header.begin(), header.end());
}

// On a 2480 x 3508 page, the header rule sits at 106 and the footer rule at 3508 - 106 = 3402,
// with a pen 3 wide. Four figures a page get a column rule at the middle, x = 1240, and slots are
// filled down the left column first, then the right.
TEST(PageGeometryTest, BandsRulesAndSlots)
{
    const RECT page{0, 0, 2480, 3508};
    const PageGeometry first = ComputePageGeometry(page, true, 4);
    EXPECT_EQ(first.headerRule, 106);
    EXPECT_EQ(first.footerRule, 3402);
    EXPECT_EQ(first.penWidth, 3);
    EXPECT_TRUE(first.columnRule);
    EXPECT_EQ(first.columnRuleX, 1240);
    EXPECT_LE(first.columnRuleTop, 350);
    EXPECT_GT(first.title.bottom, first.title.top);
    EXPECT_EQ(first.subTitle.top, first.title.bottom);
    EXPECT_EQ(first.figureArea.top, first.subTitle.bottom);
    ASSERT_EQ(first.slots.size(), 4u);
    // Column by column: 0 and 1 on the left, top to bottom.
    EXPECT_LT(first.slots[0].top, first.slots[1].top);
    EXPECT_EQ(first.slots[0].left, first.slots[1].left);
    EXPECT_EQ(first.slots[2].top, first.slots[0].top);
    EXPECT_LT(first.slots[0].right, first.columnRuleX);
    EXPECT_GT(first.slots[2].left, first.columnRuleX);

    const PageGeometry other = ComputePageGeometry(page, false, 4);
    EXPECT_EQ(other.figureArea.top, other.body.top);

    // Five figures use two columns of three rows. Slot 3 therefore starts the right column at the
    // top, and the sixth place stays empty.
    const PageGeometry five = ComputePageGeometry(page, false, 5);
    ASSERT_EQ(five.slots.size(), 5u);
    EXPECT_EQ(five.slots[3].top, five.slots[0].top); // three rows, the sixth slot empty

    // A single figure gets one slot, inset from the figure area by a twentieth of the area's
    // width, and no column rule.
    const PageGeometry one = ComputePageGeometry(page, true, 1);
    ASSERT_EQ(one.slots.size(), 1u);
    EXPECT_FALSE(one.columnRule);
    const int width = one.figureArea.right - one.figureArea.left;
    EXPECT_EQ(one.slots[0].left, one.figureArea.left + width / 20);

    // Two figures are stacked in one column with no gap between them, and there is no column rule.
    const PageGeometry two = ComputePageGeometry(page, true, 2);
    ASSERT_EQ(two.slots.size(), 2u);
    EXPECT_EQ(two.slots[0].bottom, two.slots[1].top);
    EXPECT_FALSE(two.columnRule);
}

TEST(PageGeometryTest, SlotSplitsIntoCaptionBoardAndComments)
{
    // For a slot 300 wide and 1500 high, the caption band is 100 high and the comment band is the
    // bottom eighth, starting at 1500 - 187 = 1313. The width of 300 limits the board square,
    // which starts just under the caption.
    const SlotRects tall = SplitSlot(RECT{100, 0, 400, 1500});
    EXPECT_EQ(tall.caption.bottom, 100);
    EXPECT_EQ(tall.comment.top, 1500 - 1500 / 8);
    EXPECT_EQ(tall.board.right - tall.board.left, 300); // the width limits the square
    EXPECT_EQ(tall.board.top, 100);
    // A wide slot's board takes the height between the caption and comment bands as its side, and
    // is centred horizontally on x = 1500.
    const SlotRects wide = SplitSlot(RECT{0, 0, 3000, 1500});
    const int side = wide.comment.top - wide.caption.bottom;
    EXPECT_EQ(wide.board.right - wide.board.left, side);
    EXPECT_EQ(wide.board.left, 1500 - side / 2);
}

} // namespace
