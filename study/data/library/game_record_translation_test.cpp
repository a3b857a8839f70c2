/*
 * Tests TranslateGameRecord. It must act only when the record's LangType equals the dictionary's
 * OutputKind, rewrite known texts in every part of a record while keeping unknown ones, and run a
 * BIG5 record through conversion alone.
 */
#include "study/data/library/game_record_translation.h"

#include "platform/file_system.h"
#include "study/data/library/database_fixture.h"
#include "study/data/library/gb_dictionary.h"
#include "study/data/record/game_record.h"

#include <gtest/gtest.h>

namespace {

const std::string kMingren = "\xC3\xFB\xC8\xCB";           // 名人
const std::string kChoChikun = "\xD5\xD4\xD6\xCE\xD1\xAB"; // 赵治勋
const std::string kGoodMove = "\xBA\xC3\xCA\xD6";          // 好手
const std::string kUnknown = "\xCE\xA7\xC6\xE5";           // 围棋, not in the dictionary

// A GB record with texts in its information, a tag, a node name and a comment.
CGameRecord MakeRecord(int langType)
{
    CGameRecord record;
    // LangType 1 is the English dictionary's OutputKind; every other value the tests pass is
    // refused.
    record.Info.LangType = static_cast<std::int16_t>(langType);
    record.Info.Event = kMingren;
    record.Info.Black = kChoChikun;
    record.Info.White = kUnknown;
    record.Info.Site = "Tokyo";
    auto tag = std::make_unique<CGameTag>();
    tag->Message = kGoodMove;
    record.Tags.tags.push_back(std::move(tag));
    auto node = std::make_unique<CGameNode>();
    node->NodeName = kMingren;
    // The commentator comes first and the text second, matching how the checks below read them;
    // the second comment's text has no dictionary entry.
    node->Comments.push_back({kChoChikun, kGoodMove});
    node->Comments.push_back({"", kUnknown});
    EXPECT_TRUE(record.Nodes.Add(node));
    return record;
}

CGbDictionary& EnglishDictionary()
{
    // One dictionary is shared by every test in the file and filled on the first call only; the
    // mode check stops later calls from adding the entries again.
    static CGbDictionary dictionary;
    if (dictionary.GetMode() != CGbDictionary::ModeEnglish) {
        dictionary.SetMode(CGbDictionary::ModeEnglish);
        for (const auto& [gb, english] :
             {std::pair{kMingren, "Meijin"}, {kChoChikun, "Cho Chikun"}, {kGoodMove, "Good move"}}) {
            // AddEntry replaces ID -1 with the next free ID.
            CGbDictEntry entry{-1, gb, english};
            dictionary.AddEntry(entry);
        }
    }
    return dictionary;
}

TEST(GameRecordTranslation, OnlyARecordInTheDictionarysSourceLanguageIsTranslated)
{
    // The values -1, 0 and 2 all differ from the English dictionary's OutputKind of 1, so nothing
    // may change.
    for (const int langType : {-1, 0, 2}) {
        SCOPED_TRACE(langType);
        CGameRecord record = MakeRecord(langType);
        EXPECT_FALSE(TranslateGameRecord(record, EnglishDictionary()));
        EXPECT_EQ(record.Info.Event, kMingren);
        EXPECT_EQ(record.Tags.tags[0]->Message, kGoodMove);
        EXPECT_EQ(record.Nodes.At(0)->Comments[0].Text, kGoodMove);
        EXPECT_EQ(record.Info.LangType, langType);
    }
    // A default dictionary has OutputKind -1, the same value as this record's LangType, and must
    // still refuse.
    CGbDictionary none;
    CGameRecord record = MakeRecord(-1);
    EXPECT_FALSE(TranslateGameRecord(record, none));
    EXPECT_EQ(record.Info.Event, kMingren);
}

TEST(GameRecordTranslation, KnownTextsBecomeEnglishAndTheRestStays)
{
    CGameRecord record = MakeRecord(1);
    ASSERT_TRUE(TranslateGameRecord(record, EnglishDictionary()));
    EXPECT_EQ(record.Info.LangType, 1);
    EXPECT_EQ(record.Info.Event, "Meijin");
    EXPECT_EQ(record.Info.Black, "Cho Chikun");
    // kUnknown has no entry and neither does Site's plain text, so both stay; the empty Result
    // stays empty.
    EXPECT_EQ(record.Info.White, kUnknown);
    EXPECT_EQ(record.Info.Site, "Tokyo");
    EXPECT_EQ(record.Info.Result, "");
    EXPECT_EQ(record.Tags.tags[0]->Message, "Good move");
    const CGameNode* node = record.Nodes.At(0);
    EXPECT_EQ(node->NodeName, "Meijin");
    ASSERT_EQ(node->Comments.size(), 2u);
    EXPECT_EQ(node->Comments[0].Commentator, "Cho Chikun");
    EXPECT_EQ(node->Comments[0].Text, "Good move");
    EXPECT_EQ(node->Comments[1].Text, kUnknown);
}

TEST(GameRecordTranslation, ABig5RecordBecomesGb)
{
    // The program folder points at the test resources for this test only and is reset to empty at
    // the end.
    platform::OverrideProgramFolder(ResourcePath(""));
    CGbDictionary toGb;
    toGb.SetMode(CGbDictionary::ModeBig5ToGb);
    CGameRecord record;
    // LangType 2 matches ModeBig5ToGb's OutputKind; with no table loaded, the Event is converted
    // rather than looked up.
    record.Info.LangType = 2;
    record.Info.Event = "\xB3\xF2\xB4\xD1"; // 圍棋
    EXPECT_TRUE(TranslateGameRecord(record, toGb));
    EXPECT_EQ(record.Info.Event, kUnknown);
    EXPECT_EQ(record.Info.LangType, 2);
    platform::OverrideProgramFolder(std::string());
}

} // namespace
