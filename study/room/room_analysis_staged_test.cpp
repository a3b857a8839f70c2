// The room's statistics on the position libraries scripts/stage builds from the packaged games
// (the CTest fixture stages first).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/child_process.h"
#include "study/data/app/study_objects.h"
#include "study/data/library/game_library.h"
#include "study/data/positions/packaged_openings_test_support.h"
#include "study/data/positions/stone_clusters.h"
#include "study/room/room_analysis.h"
#include "study/room/room_test_fakes.h"

namespace {

using room_test::TestRoom;

std::string Stage()
{
    // The stage folder is found from this source file's location, with a trailing slash so that
    // file names can be appended.
    return (std::filesystem::path(__FILE__).parent_path() / "../../build/stage").lexically_normal().string() + "/";
}

struct StagedLibraries : testing::Test {
    static void SetUpTestSuite()
    {
        // The room reads the program-wide stores, which are opened once for the whole suite and
        // closed after it.
        const std::string bin = Stage() + "bin/";
        theGfpStore.Open(bin + "GFP.dat", 0);
        theGfpStatStore.Open(bin + "GFPStat.dat", 0);
        theGlpStore.Open(bin + "GLP.dat", 0);
        theGlpStatStore.Open(bin + "GLPStat.dat", 0);
    }
    static void TearDownTestSuite()
    {
        theGfpStore.Close();
        theGfpStatStore.Close();
        theGlpStore.Close();
        theGlpStatStore.Close();
    }
    void SetUp() override
    {
        // A test is skipped rather than failed when the staged libraries did not open.
        if (!theGfpStore.IsOpen() || !theGlpStatStore.IsOpen())
            GTEST_SKIP() << "scripts/stage makes the position libraries under " << Stage();
        // A share of 1.0 marks every listed move.
        theStudySettings.GFPPer = 1.0;
        theStudySettings.GLPPer = 1.0;
    }
    // Puts back the settings copied when the fixture was built.
    void TearDown() override { theStudySettings = study; }

    StudySettings study = theStudySettings;
};

int Point(const std::string& letters)
{
    // Two letters, column then row, each counted from "a": "dd" is 3 + 3 * 19 = 60.
    return (letters[0] - 'a') + (letters[1] - 'a') * 19;
}

TEST_F(StagedLibraries, TheEmptyBoardListsTheProfessionalsFirstMoves)
{
    const auto openings = positions_test::PackagedOpenings();
    if (!openings)
        GTEST_SKIP() << "python3 is not installed";
    // expected holds (games, point) pairs in the order the candidates must come.
    const std::vector<std::pair<int, int>> expected = positions_test::GamesAndPoints(*openings); // games, point
    ASSERT_GE(expected.size(), 2u);

    TestRoom room;
    room.core.Create(); // a new game: info flags 4 and 8
    std::vector<std::pair<int, int>> shown;
    for (const auto& candidate : room.core.moveCandidates) {
        EXPECT_EQ(candidate->kind, 1);
        shown.emplace_back(candidate->games, candidate->move.move);
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(room.board.FreeTexts().size(), expected.size());
    // rfind from position 0 only tests for a prefix.
    EXPECT_EQ(room.core.GetAnalysisText().rfind(L"总计,", 0), 0u) << "the summary line comes first";
}

TEST_F(StagedLibraries, EachMoveIsListedUnderTheClusterItJoins)
{
    CGameLibrary library;
    library.SetDataRoot(Stage());
    int checked = 0;
    for (int gameId : {1, 2, 3}) {
        TestRoom room;
        room.core.Create();
        room.core.ClearGame();
        ASSERT_EQ(library.ReadGame(gameId, room.core.record), 1) << gameId;
        std::vector<CGameNode*> line;
        room.core.record.Nodes.GetMainLine(line);
        // Checks at most the first nine moves of the main line, and only where the side to move
        // before the move is the colour that plays it.
        for (std::size_t i = 1; i < line.size() && i < 10; ++i) {
            const CGameNode& move = *line[i];
            const CGameNode& before = *line[i - 1];
            if (!move.Move.IsValid() || !before.Move.IsValid() || before.NextSide != move.Move.colour)
                continue;
            room.core.GotoNode(before.Id);
            room.core.ShowLocalStatistics();
            std::vector<std::unique_ptr<CBoard>> clusters;
            SplitClusters(before.Position, clusters, 5);
            bool found = false;
            for (const auto& candidate : room.core.moveCandidates) {
                if (candidate->kind != 0 || candidate->move.move != move.Move.pos ||
                    !candidate->ContainsGameRef(gameId, move.Id))
                    continue;
                // The cluster index is read back from the label's digit.
                const int cluster = candidate->label[1] - '1';
                ASSERT_LT(cluster, static_cast<int>(clusters.size()));
                const int x = move.Move.pos % 19, y = move.Move.pos / 19;
                for (int p = 0; p < 19 * 19 && !found; ++p) {
                    const int stone = clusters[cluster]->GetPoint(p);
                    // A candidate is found when its cluster has a stone within Manhattan distance
                    // 5 of the played point.
                    found = (stone == 1 || stone == 2) && std::abs(p % 19 - x) + std::abs(p / 19 - y) <= 5;
                }
            }
            // A move far from every stone joins no cluster and has no local statistics.
            bool joins = false;
            for (const auto& cluster : clusters)
                for (int p = 0; p < 19 * 19 && !joins; ++p)
                    joins = cluster->GetPoint(p) != 0 &&
                            std::abs(p % 19 - move.Move.pos % 19) + std::abs(p / 19 - move.Move.pos / 19) <= 5;
            // The move must be listed exactly when it lies within distance 5 of some cluster's
            // stone.
            EXPECT_EQ(found, joins) << "game " << gameId << " move " << i + 1;
            checked += joins;
        }
    }
    // At least 15 moves across the three games must have joined a cluster.
    EXPECT_GE(checked, 15);
}

} // namespace
