/*
 * Checks the category names against a staged translate.ini. It holds a name that is also another
 * entry's display, an entry with only English, a GB-named entry, and an entry after a section
 * without a key. The listings are checked with mixed-case extensions, non-ASCII names, an
 * unrelated file, and a folder named like a block file.
 */
#include "study/shell/logic/category_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "study/data/base/test_folder.h"
#include "study/data/library/database_fixture.h"

namespace fs = std::filesystem;

namespace {

const std::string kGbChina = "\xD6\xD0\xB9\xFA"; // 中国

// "alpha" is shown as "beta", which is also the name of the next entry.
const std::string kTranslateIni = "[item0]\r\nkey=alpha\r\nGB=beta\r\nEnglish=Alpha games\r\n"
                                  "[item1]\r\nkey=beta\r\nGB=gamma\r\nEnglish=Beta games\r\n"
                                  "[item2]\r\nkey=english-only\r\nEnglish=Only English\r\n"
                                  "[item3]\r\nkey=" +
                                  kGbChina + "\r\nGB=" + kGbChina + "\r\nEnglish=China\r\n" +
                                  "[item4]\r\nGB=no key ends the list\r\n"
                                  "[item5]\r\nkey=late\r\nGB=never read\r\n";

class CategoryNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Points the program folder at the staged resources, so the BIG5 conversion finds its
        // tables; TearDown resets it.
        platform::OverrideProgramFolder(ResourcePath("")); // the OpenCC tables, as staged
        fs::create_directories(root / "block");
        root.Put("block/translate.ini", kTranslateIni);
    }
    void TearDown() override { platform::OverrideProgramFolder(std::string()); }

    TestFolder root;
};

} // namespace

TEST_F(CategoryNamesTest, OneMapEachWaySoADisplayNameThatIsAlsoANameLeadsBack)
{
    CCategoryNames names;
    // Language 1 without BIG5 shows the GB column as it stands.
    names.Load(root.Path(), 1, false);
    EXPECT_EQ(names.DisplayName("alpha"), L"beta");
    EXPECT_EQ(names.DisplayName("beta"), L"gamma");
    EXPECT_EQ(names.NameOf(L"beta"), "alpha");
    EXPECT_EQ(names.NameOf(L"gamma"), "beta");
    // The entry's GB display bytes come back as wide text.
    EXPECT_EQ(names.DisplayName(kGbChina), L"中国");
    // Entries without a display name, and those after the first without a key, are not used.
    EXPECT_EQ(names.DisplayName("english-only"), L"english-only");
    EXPECT_EQ(names.DisplayName("late"), L"late");
    // item5 follows item4, which has no key, so its display text is unknown and stands for itself.
    EXPECT_EQ(names.NameOf(L"never read"), "never read");
    // Names without a translation stand for themselves.
    EXPECT_EQ(names.NameOf(L"中国"), kGbChina);
}

TEST_F(CategoryNamesTest, DisplayNamesByLanguage)
{
    CCategoryNames names;
    // Language 0 reads the English column, so the entry with only English is shown too.
    names.Load(root.Path(), 0, true);
    EXPECT_EQ(names.DisplayName("alpha"), L"Alpha games");
    EXPECT_EQ(names.DisplayName("english-only"), L"Only English");
    EXPECT_EQ(names.NameOf(L"China"), kGbChina);

    // Reloading with language 2 and BIG5 replaces the maps. The GB display text is shown
    // converted, and the converted text leads back to the GB name.
    names.Load(root.Path(), 2, true);
    EXPECT_EQ(names.DisplayName(kGbChina), L"中國");
    EXPECT_EQ(names.NameOf(L"中國"), kGbChina);
    // The English-only entry has no GB column, so in Chinese it falls back to its name.
    EXPECT_EQ(names.DisplayName("english-only"), L"english-only");

    // A missing data root leaves both maps empty after the clear in Load, so even "alpha" shows as
    // itself.
    names.Load(root / "missing/", 1, false);
    EXPECT_EQ(names.DisplayName("alpha"), L"alpha");
}

TEST_F(CategoryNamesTest, GroupsAndBlocksAsDataText)
{
    for (const char* group : {"b-group", "a-group", "中国"})
        fs::create_directories(root / "block/" + group);
    for (const char* file : {"2.txt", "1.TXT", "q.sql", "P.SQL", "note.ini", "名单.txt"})
        root.Put(std::string("block/a-group/") + file, "1\n");
    // A folder named like a list must not appear among the blocks.
    fs::create_directories(root / "block/a-group/folder.txt");

    // Created in another order, the groups come back sorted, with the non-ASCII folder given as GB
    // bytes.
    EXPECT_EQ(ListCategoryGroups(root.Path()), (std::vector<std::string>{"a-group", "b-group", kGbChina}));
    // The *.txt lists come first and the *.sql queries after, matched whatever the extension's
    // case. note.ini and the folder named folder.txt are left out.
    EXPECT_EQ(ListCategoryBlocks(root.Path(), "a-group"),
              (std::vector<std::string>{"1.TXT", "2.txt", "\xC3\xFB\xB5\xA5.txt", "P.SQL", "q.sql"}));
    root.Put("block/" + std::string("中国") + "/x.txt", "");
    EXPECT_EQ(ListCategoryBlocks(root.Path(), kGbChina), (std::vector<std::string>{"x.txt"}));
    // A missing group or data root gives an empty list rather than an error.
    EXPECT_TRUE(ListCategoryBlocks(root.Path(), "missing").empty());
    EXPECT_TRUE(ListCategoryGroups(root / "missing/").empty());
}
