/*
 * Checks the frame rules: room numbering, caption formats, panel sizes and the mail link's
 * encoding. It also checks the viewer hand-over for a game, for no game, and for a game whose file
 * cannot be written. The hand-over cases use a temporary folder as the data root. The built paths
 * use backslashes, but NativePath converts them, so the expected paths use forward slashes.
 */
#include "study/shell/logic/frame_rules.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "study/data/app/settings_files.h"
#include "study/data/record/game_record.h"
#include "study/data/record/sgf_game_record.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

TEST(FrameRules, RoomNumbersContinueAfterTheLargestOpenOne)
{
    const struct {
        std::vector<int> open;
        int next;
    } cases[] = {
        {{}, 100}, {{100}, 101}, {{100, 101, 102}, 103}, {{100, 102}, 103}, {{102, 100}, 103}, {{5}, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextRoomNumber(c.open), c.next);
}

TEST(FrameRules, CaptionsAndPanelSizes)
{
    EXPECT_EQ(RoomTabText(100, L"棋室"), L"100棋室");
    EXPECT_EQ(RoomTabText(101, L" Room"), L"101 Room");
    // A "%s" inside the room text is copied literally, not taken as a format.
    EXPECT_EQ(RoomCaption(100, L"棋室", L"白 vs 黑 %s"), L"100棋室( 白 vs 黑 %s )");
    EXPECT_EQ(FrameCaption(L"Thalvor", L"100棋室( x )"), L"Thalvor - [100棋室( x )]");
    EXPECT_EQ(FrameCaption(L"Thalvor", L""), L"Thalvor");

    const struct {
        int w, h, panelW, panelH;
    } sizes[] = {{1000, 800, 300, 360}, {1279, 1001, 383, 460}, {101, 101, 30, 10}, {0, 0, 0, -40}};
    for (const auto& s : sizes) {
        const PanelSize size = SidePanelSize(s.w, s.h);
        EXPECT_EQ(size.width, s.panelW) << s.w;
        EXPECT_EQ(size.height, s.panelH) << s.h;
    }
}

TEST(FrameRules, FeedbackSubjectIsPercentEncodedUtf8)
{
    EXPECT_EQ(FeedbackMailLink("", kUiEnglish), "");
    // The English subject is plain ASCII, so only its spaces are encoded, as %20.
    EXPECT_EQ(FeedbackMailLink("me@example.org", kUiEnglish), "mailto:me@example.org?subject=Feedback%20Thalvor%203.0");
    // 信 is E4 BF A1 in UTF-8; no GB or BIG5 byte reaches the link.
    EXPECT_EQ(FeedbackMailLink("a@b", kUiSimplifiedChinese).rfind("mailto:a@b?subject=%E4%BF%A1", 0), 0u);
    // The two Chinese subjects differ, so each interface language gets its own text.
    EXPECT_NE(FeedbackMailLink("a@b", kUiTraditionalChinese), FeedbackMailLink("a@b", kUiSimplifiedChinese));
    // Every byte outside letters, digits and "-_.~" is encoded, including the newline.
    EXPECT_EQ(PercentEncode("a b&c=d?\n~"), "a%20b%26c%3Dd%3F%0A~");
    // Nothing in the address can add query keys of its own.
    EXPECT_EQ(FeedbackMailLink("x@y?cc=z&bcc=w", kUiEnglish).substr(0, 31), "mailto:x@y%3Fcc%3Dz%26bcc%3Dw?s");
}

namespace {

struct HandOverTest : testing::Test {
    test_support::TempFolder root;
    // R ends with a separator because the hand-over appends folder names directly to the data
    // root.
    std::string R = root.Path().string() + "/";
    CGameRecord record;

    void LoadGame(const std::string& sgf)
    {
        const auto tree = CSgfFile().ReadFromBytes(sgf);
        // Both the SGF parse and the conversion to a game record must succeed for the fixture to
        // be usable.
        ASSERT_TRUE(tree && GameRecordFromSgfTree(*tree, record));
    }
};

} // namespace

TEST_F(HandOverTest, AGameGoesToTempSgfAsTheOneArgument)
{
    // A root alone counts when it holds something.
    for (const char* game : {"(;GM[1]SZ[19]AB[dd])", "(;GM[1]SZ[19]C[hi])", "(;GM[1]SZ[19];B[pd])"}) {
        // The record is cleared before each load, so each single-root game is judged on its own.
        record.Clear();
        LoadGame(game);
        EXPECT_TRUE(RecordHasGame(record)) << game;
    }
    record.Clear();
    LoadGame("(;GM[1]SZ[19];B[pd];W[dp](;B[qp])(;B[dd]))");
    const ViewerLaunch launch = PrepareViewerHandOver(R, &record);
    ASSERT_TRUE(launch.ok);
    EXPECT_EQ(launch.folder, R + "Valdrin");
    ASSERT_EQ(launch.argv.size(), 2u);
    EXPECT_EQ(launch.argv[0], R + "Valdrin/valdrin");
    EXPECT_EQ(launch.argv[1], R + "temp/temp.sgf");

    // The file holds the same game.
    CGameRecord back;
    ASSERT_TRUE(LoadSgfGameRecord(launch.argv[1], back));
    // Both records are serialised again and compared, so the moves and both branches must survive
    // the round trip through the file.
    EXPECT_EQ(CSgfFile::TreesToText({SgfTreeFromGameRecord(back).get()}),
              CSgfFile::TreesToText({SgfTreeFromGameRecord(record).get()}));
}

TEST_F(HandOverTest, NoGameMeansNoArgumentAndNoFile)
{
    // A missing room and an empty record both count as no game.
    for (const CGameRecord* game :
         {static_cast<const CGameRecord*>(nullptr), static_cast<const CGameRecord*>(&record)}) {
        const ViewerLaunch launch = PrepareViewerHandOver(R, game);
        EXPECT_TRUE(launch.ok);
        EXPECT_EQ(launch.argv, std::vector<std::string>{R + "Valdrin/valdrin"});
        // With no game nothing is written, so not even the temp folder is created.
        EXPECT_FALSE(fs::exists(R + "temp"));
    }
}

TEST_F(HandOverTest, AGameThatCannotBeWrittenStartsNothing)
{
    LoadGame("(;GM[1]SZ[19];B[pd])");
    // A plain file where the temp folder belongs makes the folder creation fail, and the write
    // with it.
    test_support::WriteFileBytes(R + "temp", "a file where the folder belongs");
    const ViewerLaunch launch = PrepareViewerHandOver(R, &record);
    EXPECT_FALSE(launch.ok);
    // The failed hand-over leaves that file's contents untouched.
    EXPECT_EQ(test_support::ReadFileBytes(R + "temp"), "a file where the folder belongs");

    // An old temp.sgf that cannot be replaced stays as it was.
    fs::remove(R + "temp");
    // A folder in place of temp.sgf makes the write fail too, and it must survive unharmed.
    fs::create_directories(R + "temp/temp.sgf/inside");
    EXPECT_FALSE(PrepareViewerHandOver(R, &record).ok);
    EXPECT_TRUE(fs::is_directory(R + "temp/temp.sgf/inside"));
}
