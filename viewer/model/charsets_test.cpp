/*
 * Tests CharsetCodePageMap and the charset-name lookups against the table itself. It covers the
 * Encoding menu built into FakeMenu, group-name translation from a language file, index and
 * code-page lookups, platform conversion for each page, and the mapping between record charset
 * names and pages. The fixture loads the built-in strings and fills the message texts from them
 * before each test.
 */
#include "viewer/model/charsets.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "viewer/model/message_texts.h"
#include "viewer/model/valdrin_strings.h"

namespace {

// Records what the main frame's menu would receive; a separator is an item with id 0.
struct FakeMenu : IEncodingMenuSink {
    struct Row {
        int id;
        std::wstring caption;
    };
    std::vector<Row> rows;
    void AppendSeparator() override { rows.push_back({0, L""}); }
    void AppendItem(int commandId, const std::wstring& caption) override { rows.push_back({commandId, caption}); }
};

struct CharsetsTest : testing::Test {
    platform::StringTable strings;
    MessageTexts texts;
    FakeMenu menu;
    const CharsetCodePageMap& map = CharsetCodePageMap::Get();

    CharsetsTest()
    {
        strings.SetBuiltIn(ValdrinBuiltInStrings());
        texts.Fill(strings);
    }
    // Returns the caption of the first row with that id, or "<missing>" so an absent item shows in
    // the failure.
    std::wstring CaptionOf(int id) const
    {
        for (const FakeMenu::Row& row : menu.rows)
            if (row.id == id)
                return row.caption;
        return L"<missing>";
    }
};

} // namespace

TEST_F(CharsetsTest, MenuHoldsAllEntriesInFourteenGroups)
{
    ASSERT_EQ(map.FillEncodingMenu(menu, CharsetCodePageMap::kFirstCommandId, strings, texts), 34);

    std::vector<int> ids;
    std::vector<int> groupSizes;
    for (const FakeMenu::Row& row : menu.rows) {
        if (row.id == 0) {
            groupSizes.push_back(0);
            continue;
        }
        // The first entry always has separatorBefore set, so no item may come before a separator.
        ASSERT_FALSE(groupSizes.empty()) << "the first item must follow a separator";
        ++groupSizes.back();
        ids.push_back(row.id);
    }
    ASSERT_EQ(ids.size(), 34u);
    for (int i = 0; i < 34; ++i)
        EXPECT_EQ(ids[static_cast<std::size_t>(i)], 33100 + i);
    // Groups come from the first three letters of each display name: Arabic 4, Baltic 2, Central
    // European 3, the three Chinese entries 3, Cyrillic 5, and so on to Western European 2, 34 in
    // all.
    EXPECT_EQ(groupSizes, (std::vector<int>{4, 2, 3, 3, 5, 2, 4, 3, 1, 1, 2, 1, 1, 2}));

    // In English every caption is the display name itself.
    for (int i = 0; i < map.Count(); ++i) {
        std::string_view name = map.Entries()[static_cast<std::size_t>(i)].displayName;
        EXPECT_EQ(CaptionOf(33100 + i), std::wstring(name.begin(), name.end()));
    }
}

TEST_F(CharsetsTest, GroupNamesFollowTheInterfaceLanguage)
{
    // A language file that translates two group names and lacks the others.
    std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "charsets_language";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "ValdrinChs.lang", std::ios::binary)
        << "[strings]\n60240 = \u7b80\u4f53\u4e2d\u6587\n60246 = \ud55c\uad6d\uc5b4\n";
    ASSERT_TRUE(strings.LoadLanguageFile(folder.string(), "ValdrinChs"));
    std::filesystem::remove_all(folder);
    texts.Fill(strings);
    // 60251 is absent from the file, so its text is empty and the fallback to the English group
    // name is exercised.
    ASSERT_EQ(texts.Text(60251), L"");
    map.FillEncodingMenu(menu, 33100, strings, texts);

    // Index 9's group, Chinese Simplified, is replaced by the text of 60240, and the part from "
    // (" on is kept.
    EXPECT_EQ(CaptionOf(33109), L"\u7b80\u4f53\u4e2d\u6587 (GB2312)");
    EXPECT_EQ(CaptionOf(33110), L"\u7b80\u4f53\u4e2d\u6587 (HZ)");
    EXPECT_EQ(CaptionOf(33111), L"Chinese Traditional (Big5)");
    // Korean has no " (" part, so the whole name is the group and the caption is the translation
    // alone.
    EXPECT_EQ(CaptionOf(33126), L"\ud55c\uad6d\uc5b4");
    EXPECT_EQ(CaptionOf(33133), L"Western European (Windows)"); // a missing name stays English

    // The key is the program's own English text, so a table without it translates nothing.
    platform::StringTable bare;
    // Without built-in strings no English key is found, so every caption stays the display name;
    // ids still count from 200.
    std::vector<EncodingMenuItem> items = map.BuildEncodingMenu(200, bare, texts);
    ASSERT_EQ(items.size(), 34u);
    EXPECT_EQ(items[9].commandId, 209);
    EXPECT_EQ(items[9].caption, L"Chinese Simplified (GB2312)");
    // Index 9 starts a group because Central European at index 8 begins with other letters; 10 and
    // 11 share "Chi".
    EXPECT_TRUE(items[9].separatorBefore);
    EXPECT_FALSE(items[10].separatorBefore);
    EXPECT_FALSE(items[11].separatorBefore);
}

TEST_F(CharsetsTest, CodePageLookup)
{
    EXPECT_EQ(map.IndexOfCodePage(950), 11);
    EXPECT_EQ(map.CodePageAt(11), 950);
    EXPECT_EQ(map.CodePageAt(25), 932);
    EXPECT_EQ(map.IndexOfCodePage(65001), 30);
    EXPECT_EQ(map.IndexOfCodePage(12345), -1);
    EXPECT_FALSE(map.HasCodePage(0));
    EXPECT_EQ(map.CodePageAt(-1), 0);
    EXPECT_EQ(map.CodePageAt(34), 0);
}

TEST_F(CharsetsTest, PlatformConvertsEveryCodePageOfTheTable)
{
    // Every page is expected to map these ASCII characters to the same wide characters and back.
    const std::string ascii = "Go (19x19) B[pd] W[dp] 0123456789";
    const std::wstring wide(ascii.begin(), ascii.end());
    for (const Charset& charset : map.Entries()) {
        SCOPED_TRACE(std::string(charset.displayName));
        EXPECT_TRUE(platform::IsCodePageSupported(charset.codePage));
        EXPECT_EQ(platform::BytesToWide(ascii, charset.codePage), wide);
        EXPECT_EQ(platform::WideToBytes(wide, charset.codePage), ascii);
    }
}

// What a record's CA names: every entry of the table has a name that reads back to its page, and
// the spellings records use find their page.
TEST_F(CharsetsTest, CharsetNamesOfRecords)
{
    for (const Charset& charset : map.Entries()) {
        SCOPED_TRACE(std::string(charset.displayName));
        const std::string_view name = CharsetNameOfCodePage(charset.codePage);
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(CodePageOfCharsetName(name), charset.codePage);
    }
    // Spellings differ in case and punctuation but share a key of letters and digits. GB18030
    // gives 54936, a page outside the menu table, and an empty name gives 0 because its key is
    // empty.
    const std::pair<std::string_view, int> spellings[] = {
        {"GB2312", 936},       {"gbk", 936},           {"GB18030", 54936},
        {"big5", 950},         {"Shift_JIS", 932},     {"shift-jis", 932},
        {"SJIS", 932},         {"EUC-KR", 949},        {"utf-8", 65001},
        {"UTF8", 65001},       {"ISO-8859-1", 28591},  {"iso_8859-8-i", 38598},
        {"ISO-8859-8", 28598}, {"windows-1252", 1252}, {"", 0},
        {"US-ASCII", 0},       {"Klingon", 0},         {"UTF-16", 0},
    };
    for (const auto& [name, page] : spellings)
        EXPECT_EQ(CodePageOfCharsetName(name), page) << name;
    EXPECT_EQ(CharsetNameOfCodePage(54936), "GB18030");
    EXPECT_EQ(CharsetNameOfCodePage(437), "");
}
