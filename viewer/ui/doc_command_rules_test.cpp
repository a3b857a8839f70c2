#include "viewer/ui/doc_command_rules.h"

#include <string>

#include <gtest/gtest.h>

#include "viewer/model/charsets.h"
#include "viewer/model/go_editor_test_support.h"

namespace {

using editor_test::EditorFixture;

// A node in the middle of a variation that has a parent and two child variations.
constexpr std::string_view kRecord = "(;GM[1]SZ[19];B[aa];W[bb](;B[cc];W[dd](;B[ee]C[x])(;B[ff]))(;B[gg]))";

struct RulesTest : EditorFixture {
    CommandContext context;

    RulesTest()
    {
        options->branchMode = true;
        Attach(kRecord);
        GoTo({0}, 1);
        context.editor = &editor;
        context.options = &Options::Global();
        context.treeView = true;
        context.treeHasCurrentNode = true;
        context.clipboardText = true;
    }
    std::optional<CommandState> State(int id) const { return DocCommandState(id, context); }
    // '1' or '0' per mode 0..5.
    std::string EnabledByMode(int id)
    {
        std::string out;
        for (int mode = 0; mode <= 5; ++mode) {
            editor.mode = mode;
            const std::optional<CommandState> state = State(id);
            out += !state ? '?' : state->enabled ? '1' : '0';
        }
        editor.mode = MODE_EDIT;
        return out;
    }
};

TEST_F(RulesTest, EnabledByModeReadOnlyAndTryPlay)
{
    // Columns: (readOnly, tryPlay) = (0,0) (0,1) (1,0) (1,1); each string is modes 0..5.
    struct Row {
        std::vector<int> ids;
        std::array<const char*, 4> enabled;
    };
    const Row rows[] = {
        // navigation
        {{32774, 32931, 32781, 32946, 32871, 32870, 32782}, {"100011", "100011", "100011", "100011"}},
        {{32783}, {"100000", "100000", "100000", "100000"}},
        // tools and modes
        {{32793, 32830, 32778, 32880, 32834, 32837, 32836, 32835, 32833, 32857, 32796, 32881, 32994},
         {"100000", "100000", "000000", "100000"}},
        {{32858, 32914}, {"111111", "111111", "111111", "111111"}},
        {{32785}, {"100100", "100100", "100100", "100100"}},
        {{32786}, {"110010", "110010", "110010", "110010"}},
        {{32923, 32937}, {"100001", "100001", "100001", "100001"}},
        {{32893}, {"100000", "100000", "100000", "100000"}},
        {{32927}, {"101000", "101000", "101000", "101000"}}, // Play with GNU Go: to start and to stop
        {{32915}, {"000000", "100000", "000000", "000000"}},
        // editing
        {{32934, 32779}, {"111111", "111111", "111111", "111111"}},
        {{32780}, {"101000", "101000", "001000", "101000"}},
        {{32797, 32898, 32890, 33008, 33009, 32864, 32861, 32919, 32918, 32853, 32907, 32942},
         {"100000", "100000", "000000", "100000"}},
        {{32863}, {"000000", "000000", "000000", "000000"}}, // the first of the variations
        // the record
        {{32867, 32943, 32789, 32790, 32873, 32883, 32884, 32913, 33100, 33199},
         {"111111", "111111", "111111", "111111"}},
        {{32865, 32911, 32912, 32949, 32950, 32951, 32910}, {"100000", "100000", "000000", "100000"}},
    };
    for (const Row& row : rows)
        for (int column = 0; column < 4; ++column) {
            editor.readOnly = column >= 2;
            editor.tryPlay = column % 2 == 1;
            for (int id : row.ids)
                EXPECT_EQ(EnabledByMode(id), row.enabled[static_cast<std::size_t>(column)])
                    << id << " readOnly " << editor.readOnly << " tryPlay " << editor.tryPlay;
        }
    EXPECT_FALSE(State(32996));
}

TEST_F(RulesTest, ConditionsBesideTheMode)
{
    // Pass against the engine only while it does not think.
    editor.engineThinking = true;
    EXPECT_EQ(EnabledByMode(32780), "100000");
    editor.engineThinking = false;

    // Paste needs text on the clipboard; node names need the tree view and its selection.
    context.clipboardText = false;
    EXPECT_EQ(EnabledByMode(32865), "000000");
    EXPECT_EQ(EnabledByMode(32911), "000000");
    context.treeHasCurrentNode = false;
    EXPECT_EQ(EnabledByMode(32898), "000000");
    context.treeView = false;
    context.treeHasCurrentNode = true;
    EXPECT_EQ(EnabledByMode(32898), "000000");

    // The first node of a variation with a parent, no node current: Delete yes, Set Move Number no.
    editor.currentIndex = -1;
    EXPECT_EQ(EnabledByMode(32797), "100000");
    EXPECT_EQ(EnabledByMode(32890), "000000");

    // The root's first node: nothing before it, no parent, but two moves after it.
    GoTo({}, 0);
    for (int id : {32774, 32931, 32781, 32946, 32861})
        EXPECT_FALSE(State(id)->enabled) << id;
    for (int id : {32773, 32932, 32772})
        EXPECT_TRUE(State(id)->enabled) << id;
    EXPECT_TRUE(State(32919)->enabled) << "the root variation has two children";

    // Without an engine the engine rules disable and checks stay as they are.
    context.editor = nullptr;
    for (int id : {32774, 32793, 32785, 32780, 32938})
        EXPECT_FALSE(State(id)->enabled) << id;
    EXPECT_FALSE(State(32793)->checked);
    EXPECT_TRUE(State(32914)->enabled);
    EXPECT_FALSE(State(32867)->enabled);
}

TEST_F(RulesTest, CheckMarks)
{
    // The tools: ticked in mode 0 for the current tool, left alone in every other mode.
    editor.tool = TOOL_LABEL;
    EXPECT_EQ(State(32833)->checked, true);
    EXPECT_EQ(State(32793)->checked, false);
    EXPECT_EQ(State(32994)->checked, true);
    EXPECT_FALSE(State(32796)->checked) << "never ticked";
    for (int mode = 1; mode <= 5; ++mode) {
        editor.mode = mode;
        EXPECT_FALSE(State(32833)->checked) << mode;
        EXPECT_FALSE(State(32793)->checked) << mode;
    }

    struct Case {
        int mode;
        bool oneSide, tryPlay, readOnly;
        std::vector<int> ticked;
    };
    const Case cases[] = {
        {MODE_EDIT, false, false, false, {}},
        {MODE_COUNT_TERRITORY, false, false, false, {32785}},
        {MODE_PLAY_ENGINE, false, false, false, {32927}},
        {MODE_AUTO_REPLAY, false, false, false, {32786}},
        {MODE_TUTOR, false, false, false, {32923}},
        {MODE_TUTOR, true, false, false, {32937}},
        {MODE_EDIT, false, true, true, {32893, 32934}},
    };
    for (const Case& c : cases) {
        editor.mode = c.mode;
        editor.tutorOneSide = c.oneSide;
        editor.tryPlay = c.tryPlay;
        editor.readOnly = c.readOnly;
        for (int id : {32785, 32786, 32923, 32937, 32893, 32934, 32927})
            EXPECT_EQ(State(id)->checked, std::count(c.ticked.begin(), c.ticked.end(), id) == 1)
                << id << " mode " << c.mode;
    }

    // Options and the record.
    options->whiteFirst = true;
    options->language = 2;
    EXPECT_EQ(State(32858)->checked, true);
    EXPECT_EQ(State(32913)->checked, true);
    EXPECT_EQ(State(32883)->checked, false);
    EXPECT_EQ(State(32789)->checked, true);
    EXPECT_EQ(State(32790)->checked, false);
    const auto entries = CharsetCodePageMap::Get().Entries();
    ASSERT_GE(entries.size(), 2u);
    editor.codePage = entries[1].codePage;
    EXPECT_EQ(State(33101)->checked, true);
    EXPECT_EQ(State(33100)->checked, entries[0].codePage == entries[1].codePage);
    context.editor = nullptr;
    options->defaultCodePage = entries[0].codePage;
    EXPECT_EQ(State(33100)->checked, true);
}

TEST_F(RulesTest, EngineQuestionsDecideTheRest)
{
    // Nothing to undo yet, nothing to go forward to in the history.
    for (int id : {32989, 32938, 32939, 32953})
        EXPECT_FALSE(State(id)->enabled) << id;
    ASSERT_TRUE(editor.HideAllStones());
    EXPECT_TRUE(State(32938)->enabled);
    ASSERT_TRUE(editor.Undo());
    EXPECT_TRUE(State(32939)->enabled);
    ASSERT_TRUE(editor.GoToFirstNode());
    EXPECT_TRUE(State(32988)->enabled);
    ASSERT_TRUE(editor.HistoryBack());
    EXPECT_TRUE(State(32989)->enabled);
    EXPECT_TRUE(State(32887)->enabled) << "a next variation exists";
    EXPECT_FALSE(State(32886)->enabled) << "no previous one";
}

TEST(ToolTable, CommandsAndTools)
{
    EXPECT_EQ(ToolOfCommand(32793), TOOL_MOVE);
    EXPECT_EQ(ToolOfCommand(32833), TOOL_LABEL);
    EXPECT_EQ(ToolOfCommand(32857), TOOL_DELETE_MARKER);
    EXPECT_EQ(ToolOfCommand(32796), -1);
}

} // namespace
