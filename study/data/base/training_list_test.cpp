/*
 * Tests CTrainingBlockList::Load against INI files written into a temporary folder. SetSection
 * builds each TPB_<i> section and can leave out GROUP or TITLE2, so each case controls where the
 * list stops.
 */
#include "study/data/base/training_list.h"

#include <gtest/gtest.h>

#include "study/data/base/test_folder.h"

namespace {

// Each section has TITLE0 and TITLE1, and TITLE2 unless title2 is false. SinglePlay alternates 0,
// 1 by index. GROUP is present unless group is false, and BLOCK is always present.
std::string SetSection(int i, bool group = true, bool title2 = true)
{
    const std::string n = std::to_string(i);
    std::string text = "[TPB_" + n + "]\r\nTITLE0=Set " + n + "\r\nTITLE1=Set " + n + " GB\r\n";
    if (title2)
        text += "TITLE2=Set " + n + " BIG5\r\n";
    text += "SinglePlay=" + std::to_string(i % 2) + "\r\n";
    if (group)
        text += "GROUP=Life and death\r\n";
    text += "BLOCK=block" + n + ".txt\r\n";
    return text;
}

TEST(TrainingListTest, ASetWithoutGroupEndsTheList)
{
    TestFolder folder;
    std::string ini = "[TPBS]\r\nDEFAULT=7\r\nTOTAL=5\r\n";
    for (int i = 0; i < 5; ++i)
        ini += SetSection(i, i != 2);
    const std::string path = folder.Put("TPBs.ini", ini);

    CTrainingBlockList list;
    EXPECT_EQ(list.Load(path, 0), 1);
    ASSERT_EQ(list.blocks.size(), 2u);
    // DEFAULT=7 lies beyond the two loaded sets, so current falls back to 0.
    EXPECT_EQ(list.current, 0);
    EXPECT_EQ(list.blocks[0]->title, "Set 0");
    EXPECT_EQ(list.blocks[1]->title, "Set 1");
    EXPECT_EQ(list.blocks[1]->singlePlay, 1);
    EXPECT_EQ(list.blocks[1]->group, "Life and death");
    EXPECT_EQ(list.blocks[1]->block, "block1.txt");

    // Reloading with language 1 replaces the list and reads TITLE1 titles instead.
    list.Load(path, 1);
    ASSERT_EQ(list.blocks.size(), 2u);
    EXPECT_EQ(list.blocks[0]->title, "Set 0 GB");
}

TEST(TrainingListTest, TitlesOfTheLanguageAndTheDefaultSet)
{
    TestFolder folder;
    struct Case {
        const char* what;
        int defaultIndex, total, withoutTitle2, language;
        std::size_t sets;
        int current;
    };
    // Here "missing title of the language" drops set 1's TITLE2 while reading language 2, so only
    // set 0 loads and DEFAULT=2 becomes 0. The same file read in language 0 keeps all three sets
    // and current 2. With TOTAL=2, the third section is never read.
    const Case cases[] = {
        {"default in range", 1, 3, -1, 2, 3, 1},         {"default past the end", 7, 3, -1, 0, 3, 0},
        {"default negative", -1, 3, -1, 0, 3, 0},        {"missing title of the language", 2, 3, 1, 2, 1, 0},
        {"title in another language", 2, 3, 1, 0, 3, 2}, {"fewer sets than sections", 2, 2, -1, 0, 2, 0},
    };
    for (const Case& c : cases) {
        std::string ini =
            "[TPBS]\r\nDEFAULT=" + std::to_string(c.defaultIndex) + "\r\nTOTAL=" + std::to_string(c.total) + "\r\n";
        // A withoutTitle2 of -1 matches no index, so every section keeps its TITLE2.
        for (int i = 0; i < 3; ++i)
            ini += SetSection(i, true, i != c.withoutTitle2);
        CTrainingBlockList list;
        list.Load(folder.Put("TPBs.ini", ini), c.language);
        EXPECT_EQ(list.blocks.size(), c.sets) << c.what;
        EXPECT_EQ(list.current, c.current) << c.what;
    }
}

TEST(TrainingListTest, MissingFileAndLongTexts)
{
    TestFolder folder;
    CTrainingBlockList list;
    // current is set to 3 beforehand to show that a Load of a missing file resets it to 0.
    list.current = 3;
    EXPECT_EQ(list.Load(folder / "TPBs.ini", 0), 1);
    EXPECT_TRUE(list.blocks.empty());
    EXPECT_EQ(list.current, 0);

    // Profile texts are cut to 255 bytes.
    const std::string ini =
        "[TPBS]\r\nTOTAL=1\r\n[TPB_0]\r\nTITLE0=" + std::string(300, 't') + "\r\nGROUP=g\r\nBLOCK=b.sql\r\n";
    list.Load(folder.Put("TPBs.ini", ini), 0);
    ASSERT_EQ(list.blocks.size(), 1u);
    EXPECT_EQ(list.blocks[0]->title, std::string(255, 't'));
    list.Clear();
    EXPECT_TRUE(list.blocks.empty());
}

} // namespace
