/*
 * Tests the description sheet, tag, scene and timer rules without any windows. Shown and ValueOf
 * reproduce how a dialog builds one page's values by walking SdsControls, so the tests can change
 * a single control and write the whole page back. All texts are converted with the code page 936.
 */
#include "study/shell/logic/admin_dialog_rules.h"

#include <gtest/gtest.h>

namespace {

// Every conversion in these tests uses the same code page, so texts read from a record write back
// as the same bytes.
constexpr int kGb = 936;

// Builds a page's values in SdsControls order, the order WriteSdsPage consumes them in.
std::vector<SdsValue> Shown(const CGameInfo& info, int page)
{
    std::vector<SdsValue> values;
    for (const SdsControl& control : SdsControls())
        if (control.page == page)
            values.push_back(ShowSdsField(info, control, kGb));
    return values;
}

// Counts only the page's own controls, so the index matches the vector from Shown; it throws when
// the page has no such control.
SdsValue& ValueOf(std::vector<SdsValue>& values, int page, int controlId)
{
    std::size_t index = 0;
    for (const SdsControl& control : SdsControls()) {
        if (control.page != page)
            continue;
        if (control.control == controlId)
            return values.at(index);
        ++index;
    }
    throw std::out_of_range("no such control");
}

TEST(DescriptionSheetRules, PagesAndCombosFollowTheTemplates)
{
    std::vector<int> pages;
    for (const SdsControl& control : SdsControls())
        if (pages.empty() || pages.back() != control.page)
            pages.push_back(control.page);
    EXPECT_EQ(pages, std::vector<int>(std::begin(kSdsPages), std::end(kSdsPages)));
    // One control per record field.
    EXPECT_EQ(SdsControls().size(), static_cast<std::size_t>(CGameInfo::kFieldCount));
    // The media combo skips string 61215: rows 0-5 are media types 0-5.
    const SdsControl media{131, 1012, SdsKind::Combo, 61210, 6, 0};
    EXPECT_EQ(SdsComboStrings(media), (std::vector<int>{61210, 61211, 61212, 61213, 61214, 61216}));
}

TEST(DescriptionSheetRules, CombosShowAndWriteTheirCodes)
{
    struct Case {
        int page, control;
        int value;     // the field's value in the record
        int shownRow;  // what the combo shows
        // chosenRow -1 means the combo is left with no selection; that field is not written.
        int chosenRow; // what the user leaves selected (-1 untouched none)
        int written;   // the field afterwards
    };
    // Tracing the second case: a result type of 2 plus offset 1 shows row 3, and choosing row 1
    // writes 1 - 1 = 0. Choosing row 2 for language (offset 1) writes 1.
    const Case cases[] = {
        {134, 1018, -1, 0, 0, -1}, // result unknown: row 0 "结果不详", written back as -1
        {134, 1018, 2, 3, 1, 0},   {133, 1013, -1, -1, -1, -1}, // no rule row: no selection, value kept
        {130, 1007, 5, -1, -1, 5},                              // a language no table has is kept
        {130, 1007, -1, 0, 2, 1},  {131, 1012, 5, 5, 5, 5},     {132, 1011, 2, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << "/" << c.control << " value " << c.value);
        CGameInfo info;
        // The combo fields are zeroed first so that only the case's own field holds a test value.
        info.ResultType = info.LangType = info.RuleType = 0;
        info.GameMediaType = 0;
        const SdsControl* control = nullptr;
        for (const SdsControl& each : SdsControls())
            if (each.page == c.page && each.control == c.control)
                control = &each;
        ASSERT_NE(control, nullptr);
        // This key is control * 1000 + page, so 1018134 is page 134 control 1018.
        switch (c.control * 1000 + c.page) {
        case 1018134: info.ResultType = static_cast<std::int16_t>(c.value); break;
        case 1013133: info.RuleType = static_cast<std::int16_t>(c.value); break;
        case 1007130: info.LangType = static_cast<std::int16_t>(c.value); break;
        case 1012131: info.GameMediaType = c.value; break;
        case 1011132: info.WhiteType = static_cast<std::int16_t>(c.value); break;
        }
        EXPECT_EQ(ShowSdsField(info, *control, kGb).row, c.shownRow);
        std::vector<SdsValue> values = Shown(info, c.page);
        ValueOf(values, c.page, c.control).row = c.chosenRow;
        // The whole page is written from its shown values, so the other controls write back what
        // they already held.
        ASSERT_TRUE(WriteSdsPage(info, c.page, values, kGb).Written());
        EXPECT_EQ(c.page == 134   ? info.ResultType
                  : c.page == 133 ? info.RuleType
                  : c.page == 130 ? info.LangType
                  : c.page == 131 ? info.GameMediaType
                                  : info.WhiteType,
                  c.written);
    }
}

TEST(DescriptionSheetRules, BoardSizeCheckWritesNothingOfTheBasicPage)
{
    struct Case {
        const wchar_t* width;
        bool written;
    };
    // Width 32768 is one past the 16-bit range and is refused along with -1 and 40000; 0 and 32767
    // pass.
    const Case cases[] = {{L"-1", false}, {L"40000", false}, {L"32768", false}, {L"0", true}, {L"32767", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width);
        CGameInfo info;
        info.ID = 7;
        info.AppType = 1;
        std::vector<SdsValue> values = Shown(info, 130);
        // The ID and app type are changed on the same page to show the page is all or nothing:
        // when the width is refused, the ID stays 7 and the app type stays 1.
        ValueOf(values, 130, 1006).text = L"99";
        ValueOf(values, 130, 1009).row = 3;
        ValueOf(values, 130, 1010).text = c.width;
        const SdsWriteResult result = WriteSdsPage(info, 130, values, kGb);
        EXPECT_EQ(result.messageId, c.written ? 0 : 61237);
        EXPECT_EQ(info.ID, c.written ? 99 : 7);
        EXPECT_EQ(info.AppType, c.written ? 3 : 1);
        if (c.written)
            EXPECT_EQ(ShowSdsField(info, SdsControls()[3], kGb).text, c.width);
        else
            EXPECT_EQ(info.BoardWidth, 19);
    }
}

TEST(DescriptionSheetRules, NumbersAndTextsRoundTripAndBadNumbersKeepThePage)
{
    CGameInfo info;
    info.Komi = 6.5;
    info.Black = "\xC0\xEE\xB2\xFD\xB8\xE4"; // 李昌镐 in GB
    info.Handicap = 2;
    std::vector<SdsValue> rule = Shown(info, 133);
    EXPECT_EQ(ValueOf(rule, 133, 1015).text, L"6.5");
    std::vector<SdsValue> players = Shown(info, 132);
    EXPECT_EQ(ValueOf(players, 132, 1012).text, L"李昌镐");

    // Only the white name changes; the black name is written back from its shown text to the same
    // bytes.
    ValueOf(players, 132, 1009).text = L"曹薰铉";
    ASSERT_TRUE(WriteSdsPage(info, 132, players, kGb).Written());
    EXPECT_EQ(info.Black, "\xC0\xEE\xB2\xFD\xB8\xE4");
    EXPECT_EQ(info.White, "\xB2\xDC\xDE\xB9\xEE\xE7");

    // The rule text is changed here, yet it stays empty after every refused write, which shows
    // nothing on the page was stored.
    ValueOf(rule, 133, 1012).text = L"changed";
    for (const wchar_t* bad : {L"6,5", L"abc", L""}) {
        ValueOf(rule, 133, 1015).text = bad;
        EXPECT_EQ(WriteSdsPage(info, 133, rule, kGb).badControl, 1015) << bad;
    }
    ValueOf(rule, 133, 1015).text = L"7.5";
    ValueOf(rule, 133, 1016).text = L"40000"; // the handicap is 16-bit too
    EXPECT_EQ(WriteSdsPage(info, 133, rule, kGb).badControl, 1016);
    // After the refused handicap, the record still holds its earlier rule text, komi and handicap.
    EXPECT_EQ(info.RuleText, "");
    EXPECT_EQ(info.Komi, 6.5);
    EXPECT_EQ(info.Handicap, 2);
}

TEST(TagRules, IdsLinesAndSelection)
{
    const std::vector<std::wstring> kinds = {L"未知标签类型", L"鬼手", L"妙手"};
    CGameTagList tags;
    // IDs start at 0 in an empty list and rise by one.
    EXPECT_EQ(AddTag(tags, 1, "a", 3), 0);
    EXPECT_EQ(AddTag(tags, 2, "b", 4), 1);
    EXPECT_EQ(AddTag(tags, 0, "c", 5), 2);
    EXPECT_EQ(TagLine(*tags.tags[1], kinds, kGb), L"ID:1, Type:妙手, Scene:4, Msg: b");
    tags.tags[1]->TagType = 57;
    // Kind 57 is past the three names, so the line shows an empty kind.
    EXPECT_EQ(TagLine(*tags.tags[1], kinds, kGb), L"ID:1, Type:, Scene:4, Msg: b");

    // Deleting the largest ID lets the next add reuse it; the last row moves up.
    EXPECT_EQ(DeleteTag(tags, 2), 1);
    EXPECT_EQ(AddTag(tags, 0, "d", 6), 2);
    // Deleting row 0 of three keeps row 0 selected; row 7 does not exist, so -1.
    EXPECT_EQ(DeleteTag(tags, 0), 0);
    EXPECT_EQ(DeleteTag(tags, 7), -1);

    // Row 0 now holds the tag with ID 1, which keeps its ID after the update.
    ASSERT_TRUE(UpdateTag(tags, 0, 2, "new", 9));
    const TagShown shown = ShownTag(tags, 0);
    EXPECT_EQ(shown.id, 1);
    EXPECT_EQ(shown.message, "new");
    EXPECT_EQ(shown.kind, 2);
    EXPECT_EQ(shown.nodeId, 9);
    EXPECT_FALSE(UpdateTag(tags, 5, 2, "x", 1));

    const TagShown none = ShownTag(tags, -1);
    EXPECT_EQ(none.id, -1);
    EXPECT_EQ(none.message, "");
    EXPECT_EQ(none.kind, 0);
    EXPECT_EQ(none.nodeId, -1);
    // Deleting row 1 of two selects row 0; deleting the last tag leaves nothing to select.
    EXPECT_EQ(DeleteTag(tags, 1), 0);
    EXPECT_EQ(DeleteTag(tags, 0), -1);
}

TEST(SceneRules, AssessmentRowsAndWriting)
{
    struct Case {
        double assessment;
        int row;
    };
    const Case rows[] = {{0.0, 0}, {0.5, 5}, {0.55, 5}, {1.0, 10}, {0.99, 9}, {-0.1, -1}, {1.2, -1}};
    for (const Case& c : rows)
        EXPECT_EQ(AssessmentRow(c.assessment), c.row) << c.assessment;

    CGameNode node;
    node.Id = 12;
    node.Assessment = 0.55;
    node.Judgement = 3;
    // The assessment is not chosen, so 0.55 stays even though its row, 5, would write 0.5.
    WriteScene(node, L"名", 4, AssessmentRow(node.Assessment), false, kGb);
    EXPECT_EQ(node.Assessment, 0.55);
    EXPECT_EQ(node.Judgement, 4);
    EXPECT_EQ(node.NodeName, "\xC3\xFB");
    // Row 7 writes 0.7, and the empty name is written too; the node's ID is never touched.
    WriteScene(node, L"", 4, 7, true, kGb);
    EXPECT_DOUBLE_EQ(node.Assessment, 0.7);
    EXPECT_EQ(node.Id, 12);

    EXPECT_EQ(CommentLine({"Kim", "\xBA\xC3"}, kGb), L"Kim, 好");
    EXPECT_EQ(RowAfterDelete(2, 2), 1);
    EXPECT_EQ(RowAfterDelete(0, 2), 0);
    EXPECT_EQ(RowAfterDelete(0, 0), -1);
}

TEST(ToolTexts, TimerTexts)
{
    EXPECT_EQ(MaintenanceStatus(0, 12, -1), L"Current: 12");
    EXPECT_EQ(MaintenanceStatus(2, 5, 40), L"Total: 40, Current: 5");
    EXPECT_EQ(MaintenanceStatus(3, 5, -1), L"");
    EXPECT_EQ(MaintenanceStatus(6, 5, 40), L"");
    // 3725 seconds is 1 hour, 2 minutes and 5 seconds.
    EXPECT_EQ(CalcProgressText(17, 3725), L"cal count:17, time cost: 01:02:05");
    EXPECT_EQ(CalcProgressText(0, 25 * 3600 + 59), L"cal count:0, time cost: 01:00:59");
}

} // namespace
