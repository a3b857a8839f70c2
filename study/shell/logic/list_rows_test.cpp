/*
 * Tests the sortable row lists (game, player, scene and game-info rows): the order they show after
 * SetRows, Sort and column clicks, the text, colours and titles of their cells in each display
 * language, and how rows are handed back. The helpers turn short Game literals into a
 * CGoFileRowList and read a list back as IDs or as the cell texts of one column, both in display
 * order, so each test states the whole expected order as one vector.
 */
#include "study/shell/logic/list_rows.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "study/data/library/database_fixture.h"
#include "tests/support/comma_locale.h"

namespace {

// GB bytes whose order differs from the characters' Unicode order: 阿 (B0A2) before 中 (D6D0),
// and both after every ASCII byte (a signed comparison would put them first).
const std::string kGbA = "\xB0\xA2";             // 阿
const std::string kGbZhong = "\xD6\xD0";         // 中
const std::string kGbChina = "\xD6\xD0\xB9\xFA"; // 中国

// The display most tests use: language 1, whose cells below come out in simplified Chinese, with
// the second flag off; the BIG5 tests pair language 2 with the flag on.
const ListDisplay kGb{1, false};

// Only id and event must be given, so a test writes just the fields it needs; the rest map to
// Name, ExpositType, GameDate and CustomValue of the row.
struct Game {
    int id;
    std::string event;
    std::string name = {};
    int exposit = 0;
    std::string date = {};
    int mark = 0;
};

// A plain row list of the games, in their order.
struct Rows {
    explicit Rows(const std::vector<Game>& games);
    // The conversion lets a Rows temporary be passed straight to SetRows.
    operator const CGoFileRowList&() const { return list; }
    CGoFileRowList list;
};

// Each game becomes its own heap row, whose ownership moves into the list.
Rows::Rows(const std::vector<Game>& games)
{
    for (const Game& game : games) {
        auto row = std::make_unique<CGoFileRow>();
        row->ID = game.id;
        row->Event = game.event;
        row->Name = game.name;
        row->ExpositType = game.exposit;
        row->GameDate = game.date;
        row->CustomValue = game.mark;
        list.Add(std::move(row));
    }
}

// RowAt maps a display position to a row index and Row returns that row, so the result is the IDs
// from top to bottom as shown.
std::vector<int> ShownIds(const CGoFileRows& list)
{
    std::vector<int> ids;
    for (int i = 0; i < list.RowCount(); ++i)
        ids.push_back(list.Row(list.RowAt(i)).ID);
    return ids;
}

// The cells of one column, top to bottom.
std::vector<std::wstring> Column(const CSortableRows& list, int column)
{
    std::vector<std::wstring> texts;
    for (int i = 0; i < list.RowCount(); ++i)
        texts.push_back(list.CellText(i, column));
    return texts;
}

// At most one byte fewer than the Name buffer is copied, so a longer name is cut short.
PlayerRecord Player(int id, const std::string& name)
{
    PlayerRecord player;
    player.ID = id;
    std::strncpy(player.Name, name.c_str(), sizeof player.Name - 1);
    return player;
}

// The mapping tables are found in "opencc/" of the program folder, as staged.
class BigFiveDisplay : public ::testing::Test {
protected:
    // SetUp points the program folder at the test resources; TearDown resets it with an empty path
    // so later tests do not see it.
    void SetUp() override { platform::OverrideProgramFolder(ResourcePath("")); }
    void TearDown() override { platform::OverrideProgramFolder(std::string()); }
};

} // namespace

// Dates 2001, 2003 and 2002 belong to IDs 3, 1, 2: an unclicked Sort leaves 3, 1, 2, and the first
// click on column 3 orders by date, giving 3, 2, 1.
TEST(GameRowsSort, KeepsTheGivenOrderUntilTheFirstClickThenSortsAscending)
{
    CGameRows list(kGb);
    list.SetRows(Rows({{3, "c", {}, 0, "2001-01-01"}, {1, "a", {}, 0, "2003-01-01"}, {2, "b", {}, 0, "2002-01-01"}}));
    list.Sort();
    EXPECT_EQ(ShownIds(list), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(list.Direction(), kSortNone);

    list.ColumnClick(3);
    EXPECT_EQ(ShownIds(list), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(list.Direction(), kSortAscending);
    EXPECT_EQ(list.SortColumn(), 3);
}

// Clicking column 1 sorts the events x, y, x, x to x, x, x, y and breaks the x ties by ID, giving
// 7, 7, 9, 5.
TEST(GameRowsSort, SecondClickReversesExactlyAndAnotherColumnThenSortsDescending)
{
    // Rows 7a and 7b are equal in every key and in ID: only an in-place reversal flips them.
    CGameRows list(kGb);
    list.SetRows(Rows({{7, "x", "first"}, {5, "y"}, {7, "x", "second"}, {9, "x"}}));
    list.ColumnClick(1);
    const std::vector<std::wstring> ascending = Column(list, 1);
    ASSERT_EQ(ShownIds(list), (std::vector<int>{7, 7, 9, 5}));

    list.ColumnClick(1);
    EXPECT_EQ(list.Direction(), kSortDescending);
    EXPECT_EQ(Column(list, 1), std::vector<std::wstring>(ascending.rbegin(), ascending.rend()));

    // Back to ascending on 1, then a new column: the direction steps on, to descending.
    list.ColumnClick(1);
    list.ColumnClick(0);
    EXPECT_EQ(list.Direction(), kSortDescending);
    EXPECT_TRUE(list.Descending());
    // After the step to descending on column 0 the IDs run 9, 7, 7, 5.
    EXPECT_EQ(ShownIds(list).front(), 9);
    EXPECT_EQ(ShownIds(list).back(), 5);
}

// The single "Z" sorts before every GB row, the 阿 rows follow by ID from INT_MIN to INT_MAX, and 中
// comes last; the extreme IDs check the tie-break orders them without overflow.
TEST(GameRowsSort, TextsSortByGbBytesWithTiesByIdAcrossTheWholeIntRange)
{
    CGameRows list(kGb);
    list.SetRows(
        Rows({{INT_MAX, kGbA}, {1, kGbZhong}, {INT_MIN, kGbA}, {0, "Z"}, {INT_MAX - 1, kGbA}, {INT_MIN + 1, kGbA}}));
    list.ColumnClick(1);
    EXPECT_EQ(ShownIds(list), (std::vector<int>{0, INT_MIN, INT_MIN + 1, INT_MAX - 1, INT_MAX, 1}));
    list.ColumnClick(0);
    EXPECT_EQ(ShownIds(list), (std::vector<int>{INT_MAX, INT_MAX - 1, 1, 0, INT_MIN + 1, INT_MIN}));
}

// The s literal keeps the zero byte, so row 6 is one byte longer than row 4 and sorts just after
// it; the three equal finals order by ID as 0, 2, 5.
TEST(GameRowsSort, TextsSharingLongBeginningsAndEmbeddedZerosKeepByteOrder)
{
    using namespace std::string_literals;
    CGameRows list(kGb);
    list.SetRows(Rows({{1, "1st Meijin 1962 league"},
                       {2, "1st Meijin 1962 final"},
                       {3, "1st Meijin 1962 "},
                       {4, "1st Meijin"},
                       {5, "1st Meijin 1962 final"},
                       {6, "1st Meijin\0"s},
                       {7, ""},
                       {0, "1st Meijin 1962 final"}}));
    list.ColumnClick(1);
    EXPECT_EQ(ShownIds(list), (std::vector<int>{7, 4, 6, 3, 0, 2, 5, 1}));
}

// Events a, b, c belong to IDs 3, 1, 2; column 1 shows the name, falling back to the event when
// the name is empty, as row 2 shows.
TEST(GameRowsSort, ColumnOneSortsByEventAndColumnTwoByCommentaryLevel)
{
    CGameRows list(kGb);
    // Shown names run against the events' order.
    list.SetRows(Rows({{1, "b-event", "a-name", 3}, {2, "c-event", "", 1}, {3, "a-event", "z-name", 2}}));
    list.ColumnClick(1);
    EXPECT_EQ(ShownIds(list), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(Column(list, 1), (std::vector<std::wstring>{L"z-name", L"a-name", L"c-event"}));

    list.ColumnClick(2);
    EXPECT_EQ(ShownIds(list), (std::vector<int>{1, 3, 2})); // descending: levels 3, 2, 1
}

// Sort starts CPlayerRows ascending on column 0, the IDs 1, 2, 3, 4, 9.
TEST(PlayerRowsSort, NamesInGbByteOrderEqualNamesByIdAndColumnZeroFromTheStart)
{
    CPlayerRows list(kGb);
    list.SetRows({Player(4, kGbZhong), Player(2, kGbA), Player(9, "Cho"), Player(1, kGbA), Player(3, "Abe")});
    list.Sort();
    EXPECT_EQ(Column(list, 0), (std::vector<std::wstring>{L"1", L"2", L"3", L"4", L"9"}));

    list.ColumnClick(1); // descending: the click after the initial ascending state
    // Descending by name puts 中 first, then the two 阿 rows with their ID tie reversed as 2, 1,
    // then Cho and Abe.
    EXPECT_EQ(Column(list, 0), (std::vector<std::wstring>{L"4", L"2", L"1", L"9", L"3"}));
    list.ColumnClick(1);
    EXPECT_EQ(Column(list, 0), (std::vector<std::wstring>{L"3", L"9", L"1", L"2", L"4"}));
}

// Compared as text, "20" would come after "100"; as numbers the column shows 100, 20, -5.
TEST(SceneRowsSort, SceneIdsCompareAsNumbers)
{
    Rows rows({{1, "e"}, {2, "e"}, {3, "e"}});
    rows.list.GetAt(0)->LastBoardKey = 100;
    rows.list.GetAt(1)->LastBoardKey = -5;
    rows.list.GetAt(2)->LastBoardKey = 20;
    CSceneRows list(kGb);
    list.SetRows(rows);
    list.ColumnClick(8);
    EXPECT_EQ(Column(list, 8), (std::vector<std::wstring>{L"100", L"20", L"-5"}));
}

// The background alternates by display position, while the text colour goes with the row's mark.
TEST(ListCells, RowsAlternateAndMarksColourTheText)
{
    EXPECT_EQ(ListRowBackground(0), RGB(255, 255, 255));
    EXPECT_EQ(ListRowBackground(1), RGB(240, 240, 240));
    EXPECT_EQ(ListRowBackground(2), RGB(255, 255, 255));

    CGameRows list(kGb);
    list.SetRows(Rows({{1, "e", {}, 0, {}, 0}, {2, "e", {}, 0, {}, 1}, {3, "e", {}, 0, {}, 2}}));
    list.ColumnClick(0);
    list.ColumnClick(0); // shown 3, 2, 1: colours follow the rows, not the positions
    // Row 3 (mark 2) is red, row 2 (mark 1) blue and row 1 (mark 0) black.
    EXPECT_EQ(list.TextColour(0), RGB(255, 0, 0));
    EXPECT_EQ(list.TextColour(1), RGB(0, 0, 255));
    EXPECT_EQ(list.TextColour(2), RGB(0, 0, 0));
}

// Language 0 gives English, 1 simplified and 2 traditional Chinese; language 3 falls back to
// English; levels 0 and 1 both read as none.
TEST(ListCells, CommentaryLevelByLanguage)
{
    struct Case {
        int language;
        int exposit;
        const wchar_t* text;
    };
    const Case cases[] = {
        {1, 3, L"详注"}, {2, 3, L"詳注"}, {0, 3, L"Detail"}, {1, 2, L"注"},     {0, 2, L"Yes"},
        {1, 1, L"无"},   {2, 0, L"無"},   {0, 1, L"None"},   {3, 3, L"Detail"},
    };
    for (const Case& c : cases) {
        CGameRows list({c.language, false});
        list.SetRows(Rows({{1, "e", {}, c.exposit}}));
        // The language and level are printed with a failing case.
        EXPECT_EQ(list.CellText(0, 2), c.text) << c.language << " " << c.exposit;
    }
}

// Column 1 is 200 wide in game rows but 100 in scene rows.
TEST(ListCells, ColumnTitlesFollowTheLanguage)
{
    CGameRows english({0, false});
    CGameRows big5({2, true});
    CSceneRows gb(kGb);
    EXPECT_EQ(english.columns[5].title, L"BlackRank");
    EXPECT_EQ(big5.columns[5].title, L"黑方等級");
    EXPECT_EQ(gb.columns[8].title, L"场景ID");
    EXPECT_EQ(english.columns.GetCount(), 9);
    EXPECT_EQ(english.columns[1].width, 200);
    EXPECT_EQ(gb.columns[1].width, 100);
}

// Both lists share one row set; only the BIG5 list converts the GB text it shows, the result
// column included.
TEST_F(BigFiveDisplay, ShowsTraditionalFormsWhileSortingByGbBytes)
{
    Rows rows({{1, kGbChina}, {2, kGbA}});
    rows.list.GetAt(0)->Result = "\xBA\xDA\xCA\xA4"; // 黑胜
    CGameRows big5({2, true});
    CGameRows gb(kGb);
    big5.SetRows(rows);
    gb.SetRows(rows);
    EXPECT_EQ(big5.CellText(0, 1), L"中國");
    EXPECT_EQ(big5.CellText(0, 8), L"黑勝");
    EXPECT_EQ(gb.CellText(0, 1), L"中国");

    // In BIG5 中 (A4A4) comes before 阿 (AEFC); the list still keeps the GB order.
    big5.ColumnClick(1);
    EXPECT_EQ(ShownIds(big5), (std::vector<int>{2, 1}));
}

// Row 7 holds the komi label: rule 1, 2 and 3, and 4 each have their own, and any other rule, such
// as 0 or 7, gets the last.
TEST(GameInfoRows, ElevenRowsWithTheKomiLabelByRuleType)
{
    struct Case {
        int ruleType;
        const wchar_t* label;
    };
    const Case cases[] = {{1, L"贴子"}, {2, L"贴目"}, {3, L"贴目"}, {4, L"贴点"}, {0, L"贴还"}, {7, L"贴还"}};
    for (const Case& c : cases) {
        CGameInfo info;
        info.RuleType = static_cast<std::int16_t>(c.ruleType);
        CGameInfoRows list(kGb);
        list.SetGameInfo(info);
        EXPECT_EQ(list.CellText(7, 0), c.label) << c.ruleType;
    }
    CGameInfoRows list(kGb);
    EXPECT_EQ(list.CellText(0, 0), L"赛事");
    EXPECT_EQ(list.CellText(10, 0), L"手数");
    // Only rows 0 to 10 and columns 0 and 1 exist; a cell outside them reads "--".
    EXPECT_EQ(list.CellText(11, 0), L"--");
    EXPECT_EQ(list.CellText(0, 2), L"--");
}

TEST(GameInfoRows, ValuesAreNumbersWithoutTheLocale)
{
    // With a comma decimal locale active, 6.5 must still come out as "6.50"; the test is skipped
    // where no such locale exists.
    test_support::CommaLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << comma.Missing();
    CGameInfo info;
    info.Komi = 6.5;
    info.Handicap = 2;
    info.TotalCount = 211;
    info.Event = "Honinbo";
    CGameInfoRows list(kGb);
    list.SetGameInfo(info);
    EXPECT_EQ(list.CellText(7, 1), L"6.50");
    EXPECT_EQ(list.CellText(8, 1), L"2");
    EXPECT_EQ(list.CellText(10, 1), L"211");
    EXPECT_EQ(list.CellText(0, 1), L"Honinbo");
}

// After the click the events a, b, c give 6, 5, 4; taking the rows moves them out in that order
// and leaves the list empty, so RowAt(0) is -1.
TEST(GoFileRows, HandsTheRowsOverInDisplayOrder)
{
    CGameRows list(kGb);
    list.SetRows(Rows({{5, "b"}, {6, "a"}, {4, "c"}}));
    list.ColumnClick(1);
    EXPECT_EQ(list.IdsInDisplayOrder(), (std::vector<int>{6, 5, 4}));
    CGoFileRowList taken;
    list.TakeRowsInDisplayOrder(taken);
    ASSERT_EQ(taken.GetSize(), 3);
    EXPECT_EQ(taken.GetAt(0)->ID, 6);
    EXPECT_EQ(taken.GetAt(2)->ID, 4);
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_EQ(list.RowAt(0), -1);
}
