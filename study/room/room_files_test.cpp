#include "study/room/room_files.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/file_system.h"
#include "study/data/app/study_objects.h"
#include "study/data/base/test_folder.h"
#include "study/data/record/sgf_game_record.h"
#include "study/room/room_test_fakes.h"
#include "tests/support/packaged_records.h"

namespace {

using room_test::TestRoom;

// Restores the program-wide objects a test changes.
struct GlobalsGuard {
    ~GlobalsGuard()
    {
        theStudySettings = study;
        UiLanguage = language;
        theGoCustom.Clear();
        theGameLibrary.SetMode(0);
        theGameLibrary.SetDataRoot(std::string());
    }
    StudySettings study = theStudySettings;
    int language = UiLanguage;
};

// The first packaged SGF record; empty when the package is missing.
std::string DebianSgf()
{
    for (const std::string& file : test_support::PackagedRecords())
        if (file.ends_with(".sgf"))
            return file;
    return {};
}

std::unique_ptr<CGoFileRow> Row(int id)
{
    auto row = std::make_unique<CGoFileRow>();
    row->ID = id;
    return row;
}

// A room over a temporary data root, with a Debian record as "game.sgf" and the same game as
// "game.sgg".
class RoomFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        source = DebianSgf();
        if (source.empty())
            GTEST_SKIP() << "goban-original-games is not installed (scripts/deps installs it)";
        ASSERT_TRUE(LoadSgfGameRecord(source, sourceRecord));
        ASSERT_GT(sourceRecord.Nodes.Count(), 10);
        std::filesystem::copy_file(source, folder / "game.sgf");
        ASSERT_TRUE(sourceRecord.SaveSgg(folder / "game.sgg"));
        theGameLibrary.SetMode(0);
        theGameLibrary.SetDataRoot(folder.Path());
        theGoCustom.Clear();
        room.core.settings.GameFileURL.clear();
    }

    // The room shows a record with an unsaved edit, opened from `name`.
    void ShowEditedRecord(const std::string& name)
    {
        ASSERT_EQ(room.core.OpenGameFile(folder / name, -1, 1), 1);
        room.core.record.Info.Event = "edited";
        room.core.SetModified();
    }

    // The room still shows the edited record.
    void ExpectEditedRecordKept(const std::string& name)
    {
        EXPECT_EQ(room.core.record.Info.Event, "edited");
        EXPECT_EQ(room.core.record.Nodes.Count(), sourceRecord.Nodes.Count());
        EXPECT_EQ(room.core.path, folder / name);
        EXPECT_TRUE(room.core.IsModified());
    }

    GlobalsGuard globals;
    TestFolder folder;
    std::string source;
    CGameRecord sourceRecord;
    TestRoom room;
};

TEST_F(RoomFilesTest, RecordFilesOfEachKindOpen)
{
    std::string gib = "\\HS\n\\[GAMEBLACKNAME=Black player\\]\n\\[GAMEWHITENAME=White player\\]\n\\HE\n\\GS\n";
    for (int i = 0; i < 3; ++i)
        gib += "STO 0 " + std::to_string(i + 1) + (i % 2 ? " 2 " : " 1 ") + std::to_string(3 + i) + " 3\n";
    folder.Put("game.gib", gib);
    std::filesystem::rename(folder / "game.sgf", folder / "game.SGF");

    struct Case {
        const char* name;
        int nodes;
        const char* black;
    };
    const int all = sourceRecord.Nodes.Count();
    for (const Case& c :
         {Case{"game.SGF", all, nullptr}, Case{"game.gib", 3, "Black player"}, Case{"game.sgg", all, nullptr}}) {
        SCOPED_TRACE(c.name);
        room.core.roomMode = RoomModePlaying;
        room.core.currentGameId = 12;
        room.core.SetModified();
        EXPECT_EQ(room.core.OpenGameFile(folder / c.name, 2, 1), 1);
        EXPECT_EQ(room.core.record.Nodes.Count(), c.nodes);
        EXPECT_EQ(room.core.record.Info.Black, c.black ? c.black : sourceRecord.Info.Black);
        EXPECT_EQ(room.core.path, folder / c.name);
        EXPECT_EQ(room.core.currentNode, 2);
        EXPECT_EQ(room.core.roomMode, RoomModeFreeStudy);
        EXPECT_EQ(room.core.currentGameId, -1); // the marks must not act on the previous list game
        EXPECT_EQ(room.core.infoFlags, InfoCommentary);
        EXPECT_FALSE(room.core.IsModified());
        EXPECT_TRUE(room.host.messageTexts.empty());
    }
}

TEST_F(RoomFilesTest, AFileThatCannotBeReadChangesNothing)
{
    const std::string sgg = folder.Get("game.sgg");
    folder.Put("short.sgg", sgg.substr(0, sgg.size() / 2));
    folder.Put("x.txt", folder.Get("game.sgf"));
    ShowEditedRecord("game.sgf");
    room.core.roomMode = RoomModeLibraryList;
    room.core.currentGameId = 5;
    const std::wstring title = room.core.GetTitleText();

    for (const char* name : {"x.txt", "short.sgg", "missing.sgf"}) {
        SCOPED_TRACE(name);
        room.host.messageTexts.clear();
        EXPECT_EQ(room.core.OpenGameFile(folder / name, -1, 1), 0);
        ASSERT_EQ(room.host.messageTexts.size(), 1u);
        EXPECT_NE(room.host.messageTexts[0].find(platform::BytesToWide(name, 65001)), std::wstring::npos);
        ExpectEditedRecordKept("game.sgf");
        EXPECT_EQ(room.core.GetTitleText(), title);
        EXPECT_EQ(room.core.roomMode, RoomModeLibraryList);
        EXPECT_EQ(room.core.currentGameId, 5);
    }
}

TEST_F(RoomFilesTest, LibraryGameOnDiskOpensAndIsMarkedRead)
{
    std::filesystem::create_directories(folder / "GoFile/0");
    std::filesystem::copy_file(folder / "game.sgg", folder / "GoFile/0/00000007.sgg");
    std::filesystem::copy_file(folder / "game.sgg", folder / "GoFile/0/00000008.sgg");
    theGoCustom.SetValue({8, 2});
    room.core.roomMode = RoomModeLibraryList;
    room.core.gameList.Add(Row(7));
    room.core.gameList.Add(Row(8));

    EXPECT_EQ(room.core.OpenGameById(7, 3), 1);
    EXPECT_EQ(room.core.currentGameId, 7);
    EXPECT_EQ(room.core.currentNode, 3);
    EXPECT_EQ(room.core.record.Nodes.Count(), sourceRecord.Nodes.Count());
    ASSERT_GE(theGoCustom.Find(7), 0);
    EXPECT_EQ(theGoCustom.Entries()[theGoCustom.Find(7)].Value, 1);
    EXPECT_EQ(room.core.gameList.GetAt(0)->CustomValue, 1);

    // A hot game stays hot when opened again.
    EXPECT_EQ(room.core.OpenGameById(8, -1), 1);
    EXPECT_EQ(room.core.currentGameId, 8);
    EXPECT_EQ(theGoCustom.Entries()[theGoCustom.Find(8)].Value, 2);
    EXPECT_EQ(room.core.gameList.GetAt(1)->CustomValue, 0);
}

TEST_F(RoomFilesTest, MissingGameFileWithoutAddressKeepsTheRecord)
{
    ShowEditedRecord("game.sgf");
    EXPECT_EQ(room.core.OpenGameById(999, -1), 0);
    ExpectEditedRecordKept("game.sgf");
    EXPECT_EQ(room.host.messageTexts.size(), 1u);
    EXPECT_EQ(room.dialogs.downloadNotices, 0);
    EXPECT_LT(theGoCustom.Find(999), 0);
}

} // namespace
