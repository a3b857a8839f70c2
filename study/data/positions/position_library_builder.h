#pragma once
// Builds the professional position libraries from the game library: the whole-board positions
// before each of the first moves of every game's main line (GFP.dat) with the moves played there
// (GFPStat.dat), and the local positions, the clusters of those positions that the next move
// joins (GLP.dat, GLPStat.dat), all written through the stores the program reads them with.
//
// Each position is stored once, in the orientation whose board bytes are smallest (the first such
// orientation in the lookup's order identity, 0..6), so a lookup from any orientation reports the
// very transform under which the game's move was stored. Positions are numbered in the order they
// are first met and moves are stored most games first, so the same games in the same order give
// byte-identical files.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "study/data/base/board_model.h"
#include "study/data/positions/position_stat_store.h"

class CGameRecord;

// One move of a game as a library counts it: the library position before it, the move in that
// position's stored orientation, and the node that holds it.
struct LibraryMove {
    std::int32_t position = -1;
    std::int16_t move = -1;
    std::int32_t nodeId = -1;
    std::uint8_t flag = 0;
};

struct GameLibraryMoves {
    std::vector<LibraryMove> whole;
    std::vector<LibraryMove> local;
};

class CPositionLibraryBuilder {
public:
    static constexpr int kDefaultMoveLimit = 40;
    static constexpr int kClusterDistance = 5;

    explicit CPositionLibraryBuilder(int moveLimit = kDefaultMoveLimit);

    // The library moves of the first moves of a 19 x 19 game's main line; positions met for the
    // first time get the next free numbers (none once a library holds 1,000,000). 0 for a game
    // of another size.
    int AnalyseGame(const CGameRecord& record, GameLibraryMoves& moves);
    // Counts analysed moves as played in game `gameId`.
    void AddMoves(int gameId, const GameLibraryMoves& moves);
    int AddGame(int gameId, const CGameRecord& record);

    // Writes GFP.dat, GFPStat.dat, GLP.dat and GLPStat.dat in the folder (with a trailing
    // separator), each to a temporary file renamed over the old one. 0 when a file cannot be
    // written; the old file then stays.
    int WriteLibraries(const std::string& folder) const;

    int WholePositionCount() const { return static_cast<int>(whole.boards.size()); }
    int LocalPositionCount() const { return static_cast<int>(local.boards.size()); }
    int MoveLimit() const { return moveLimit; }

private:
    struct MoveGames {
        std::int16_t move = -1;
        std::vector<GameRef> games;
    };
    struct Library {
        std::unordered_map<std::string, std::int32_t> ids; // side byte + stored board bytes
        std::vector<CBoard> boards;
        std::vector<std::uint8_t> sides;
        std::vector<std::vector<MoveGames>> moves;
    };

    // The position's number (a new one when first met), and in `move` the move in its stored
    // orientation; -1 when the library is full.
    static std::int32_t Locate(Library& library, const CBoard& board, int side, std::int16_t& move);
    static void Count(Library& library, int gameId, const std::vector<LibraryMove>& moves);
    static int WriteLibrary(const Library& library, const std::string& positionPath, const std::string& statPath);

    int moveLimit;
    Library whole;
    Library local;
};

// Creates the knowledge-base files GFP2.dat, GPP.dat, GFPKnow.dat and GPPKnow.dat in the folder
// when they are missing, empty; files that exist hold the user's knowledge and are left alone.
// 0 when one cannot be made.
int CreateMissingKnowledgeFiles(const std::string& folder);
