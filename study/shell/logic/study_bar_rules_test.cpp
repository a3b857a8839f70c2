/*
 * Drives the study bar's buttons against a test room loaded from a four-move SGF game. It compares
 * the exact set of enabled ids in several room states. It runs buttons and checks where they move
 * the current node and whether auto-replay starts a timer. It then checks that pane texts follow a
 * loaded language file, and otherwise match the built-in Simplified Chinese.
 */
#include "study/shell/logic/study_bar_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "study/data/app/helper_strings.h"
#include "study/data/record/sgf_game_record.h"
#include "study/room/room_test_fakes.h"

namespace {

std::string ResourcesFolder()
{
    // Resources are found relative to this source file, three levels above its folder, so the test
    // does not depend on the working directory.
    return (std::filesystem::path(__FILE__).parent_path() / "../../../resources").lexically_normal().string();
}

bool HasCjk(const std::wstring& text)
{
    for (const wchar_t c : text) {
        const auto u = static_cast<unsigned long>(c);
        // These ranges cover CJK radicals through the unified ideographs, the compatibility
        // ideographs and the full-width forms; an English text that contains any of them fails the
        // check.
        if ((u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

// Four moves; the first and third carry a comment.
constexpr char kGame[] = "(;SZ[19];B[pd]C[one];W[dp];B[pq]C[three];W[dd])";

struct StudyBarRoom : room_test::TestRoom {
    StudyBarRoom() { core.Create(); }
    void LoadGame(int mode)
    {
        // The room is cleared first so the record is filled from empty.
        core.ClearGame();
        const auto root = CSgfFile().ReadFromBytes(kGame);
        ASSERT_TRUE(root && GameRecordFromSgfTree(*root, core.record));
        core.roomMode = mode;
        core.RefreshTree();
        core.GotoNode(0);
    }
    // The node `steps` first children below the root.
    void Step(int steps)
    {
        for (int i = 0; i < steps; ++i)
            ASSERT_TRUE(FindStudyBarButton(32778)->run(core));
    }
    std::set<int> Enabled() const
    {
        std::set<int> ids;
        for (const StudyBarButton& button : StudyBarButtons())
            if (button.enabled(core))
                ids.insert(button.id);
        return ids;
    }
};

TEST(StudyBarRulesTest, EachStateEnablesTheButtonsOfItsQueries)
{
    const struct {
        const char* state;
        std::function<void(StudyBarRoom&)> setUp;
        std::set<int> enabled;
    } cases[] = {
        {"new empty study room", [](StudyBarRoom& r) { r.core.NewStudyGame(); }, {32774, 32786, 32787, 32785, 33014}},
        {"library game at its root",
         [](StudyBarRoom& r) { r.LoadGame(RoomModeLibraryList); },
         {32774, 32778, 32780, 32776, 32801, 32786, 32787, 32785, 33014}},
        {"library game at move 2, comments before and after",
         [](StudyBarRoom& r) {
             r.LoadGame(RoomModeLibraryList);
             r.Step(2);
         },
         {32774, 32783, 32782, 32778, 32780, 32776, 32800, 32801, 32786, 32787, 32785, 33014}},
        {"free study hides the comment steps",
         [](StudyBarRoom& r) {
             r.LoadGame(RoomModeFreeStudy);
             r.Step(2);
         },
         {32774, 32783, 32782, 32778, 32780, 32776, 32786, 32787, 32785, 33014}},
        {"trying before the first trial move",
         [](StudyBarRoom& r) {
             r.LoadGame(RoomModeLibraryList);
             r.Step(2);
             ASSERT_TRUE(FindStudyBarButton(32785)->run(r.core));
         },
         {32774, 32783, 32782, 32778, 32780, 32776, 32772, 33014}},
        {"at the last move, replaying",
         [](StudyBarRoom& r) {
             r.LoadGame(RoomModeLibraryList);
             ASSERT_TRUE(FindStudyBarButton(32776)->run(r.core));
             ASSERT_TRUE(FindStudyBarButton(kStudyBarAutoReplay)->run(r.core));
         },
         {32774, 32783, 32782, 32800, 32786, 32787, 32785, 33014, 33015}},
        {"a played game", [](StudyBarRoom& r) { r.LoadGame(RoomModePlaying); }, {32774}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        StudyBarRoom room;
        c.setUp(room);
        EXPECT_EQ(room.Enabled(), c.enabled);
    }
}

TEST(StudyBarRulesTest, ButtonsRunTheirRoomOperations)
{
    StudyBarRoom room;
    room.LoadGame(RoomModeLibraryList);
    const auto run = [&](int id) { return FindStudyBarButton(id)->run(room.core); };

    // Going back from the root is refused, and the node stays 0.
    EXPECT_FALSE(run(32782)) << "refused at the root";
    EXPECT_EQ(room.core.currentNode, 0);
    // Forward five from the root stops at move 4 because the game has only four moves: W[dd] is
    // column 3, row 3, so pos = 3 + 3*19.
    ASSERT_TRUE(run(32780));
    EXPECT_EQ(room.core.GetCurrentNode()->Move.pos, 3 + 3 * 19) << "the fourth and last move";
    // The previous comment from move 4 is move 3, B[pq]: p is 15 and q is 16, so pos = 15 + 16*19.
    ASSERT_TRUE(run(32800));
    EXPECT_EQ(room.core.GetCurrentNode()->Move.pos, 15 + 16 * 19) << "the third move, commented";
    ASSERT_TRUE(run(32774));
    EXPECT_EQ(room.core.currentNode, 0);

    ASSERT_TRUE(run(kStudyBarAutoReplay));
    EXPECT_TRUE(room.core.IsAutoReplaying());
    ASSERT_FALSE(room.view.timers.empty());
    // Starting the replay must record a timer whose first field is 1.
    EXPECT_EQ(room.view.timers.back().first, 1);
    ASSERT_TRUE(run(kStudyBarStopReplay));
    EXPECT_FALSE(room.core.IsAutoReplaying());
    // Stop is refused once nothing is replaying.
    EXPECT_FALSE(run(kStudyBarStopReplay));
    EXPECT_EQ(FindStudyBarButton(32849), nullptr) << "a menu id is not one of the bar's";
}

TEST(StudyBarRulesTest, TextsComeFromTheLanguageFile)
{
    const int ids138[] = {1031, 1030};
    // With no language file loaded, these texts come from the built-in tables.
    EXPECT_EQ(PaneDialogText(138, 1031), L"查看详细统计信息");
    EXPECT_EQ(PaneDialogText(141, 32800), L"前注");
    EXPECT_EQ(PaneDialogText(141, 32774), L"|<");
    // Control 1 is not a bar button, so template 141 gives empty text for it.
    EXPECT_EQ(PaneDialogText(141, 1), L"");
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english ? "English" : "BIG5");
        // A failed load ends the whole test here, before any text checks.
        ASSERT_TRUE(HelperStrings().LoadLanguageFile(ResourcesFolder(), english ? "HelperRes_E" : "HelperRes_TC"));
        std::vector<std::pair<int, int>> controls;
        for (const StudyBarButton& button : StudyBarButtons())
            controls.emplace_back(141, button.id);
        for (const int id : ids138)
            controls.emplace_back(138, id);
        for (const auto& [dialog, control] : controls) {
            SCOPED_TRACE(control);
            const auto translated = HelperStrings().DialogText(dialog, control);
            ASSERT_TRUE(translated.has_value());
            // For every bar button and both pane controls, PaneDialogText must return the
            // translated entry unchanged.
            EXPECT_EQ(PaneDialogText(dialog, control), *translated);
            EXPECT_FALSE(translated->empty());
            if (english) {
                EXPECT_FALSE(HasCjk(*translated));
            }
        }
        if (!english) {
            // These Traditional Chinese entries differ from the built-in texts, which shows the
            // file's entries are the ones used.
            EXPECT_EQ(PaneDialogText(141, 32801), L"後注");
            EXPECT_EQ(PaneDialogText(138, 1031), L"查看詳細統計信息");
        }
        HelperStrings().ClearLanguage();
    }
}

} // namespace
