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
// byte-identical files. A library holds at most 1,000,000 positions: when a game does not fit,
// it and every later game are left out of that library, with a notice; the other goes on.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "study/data/base/board_model.h"
#include "study/data/positions/position_library.h"
#include "study/data/positions/position_stat_store.h"

class CGameRecord;
class CLogFile;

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
    // The game did not fit into a full library and is left out of it.
    bool wholeLeftOut = false;
    bool localLeftOut = false;
};

class CPositionLibraryBuilder {
public:
    static constexpr int kDefaultMoveLimit = 40;
    static constexpr int kClusterDistance = 5;

    // `positionLimit`: the positions a library may hold, the files' 1,000,000 (tests lower it).
    explicit CPositionLibraryBuilder(int moveLimit = kDefaultMoveLimit,
                                     int positionLimit = CPositionStoreBase::kRecordSlots);

    // The library moves of the first moves of a 19 x 19 game's main line; positions met for the
    // first time get the next free numbers. A game whose new positions do not all fit into a
    // library is left out of it whole, and so is every later game: the library is full. 0 for a
    // game of another size.
    int AnalyseGame(const CGameRecord& record, GameLibraryMoves& moves);
    // Counts analysed moves as played in game `gameId`. The first game left out of a full library
    // gives its notice (see Notices).
    void AddMoves(int gameId, const GameLibraryMoves& moves);
    int AddGame(int gameId, const CGameRecord& record);

    // Writes GFP.dat, GFPStat.dat, GLP.dat and GLPStat.dat in the folder (with a trailing
    // separator), each to a temporary file renamed over the old one. 0 when a file cannot be
    // written; the old file then stays.
    int WriteLibraries(const std::string& folder) const;
    // One of those four files alone, as WriteLibraries writes it: the positions are numbered the
    // same from the same games, so an index and its statistics written apart still agree.
    enum class LibraryFile { Gfp, GfpStat, Glp, GlpStat };
    int WriteLibraryFile(const std::string& folder, LibraryFile file) const;

    int WholePositionCount() const { return whole.Count(); }
    int LocalPositionCount() const { return local.Count(); }
    int MoveLimit() const { return moveLimit; }

    // One text for each library that filled up, in the order they filled: its positions, the
    // games kept and the first game left out. Each is also written to the log when one is set.
    const std::vector<std::string>& Notices() const { return notices; }
    void SetLog(CLogFile* log) { noticeLog = log; }

private:
    // 2 bits a point: a 19 x 19 board in 91 bytes.
    static constexpr int kPackedBoardSize = (19 * 19 + 3) / 4;

    // One counted move in 8 bytes: position (20 bits), move + 1 (10 bits) and the comment flag
    // (1 bit) in `packed`, and the node id. The game comes from `games`.
    struct PlayedMove {
        std::uint32_t packed;
        std::int32_t nodeId;
    };
    struct GameStart {
        std::int32_t gameId;
        std::uint32_t firstPlayed; // index of the game's first move in `played`
    };
    // The positions of one library, each stored once and found by a 64-bit hash; the board is
    // compared only when the hash agrees.
    struct Library {
        explicit Library(const char* name) : name(name) {}
        int Count() const { return static_cast<int>(sides.size()); }

        const char* name;
        std::vector<std::uint8_t> boards; // kPackedBoardSize bytes a position
        std::vector<std::uint8_t> sides;
        // Open addressing: the hash's high 32 bits over the position number + 1; 0 empty.
        std::vector<std::uint64_t> slots;
        std::vector<PlayedMove> played;
        std::vector<GameStart> games;
        bool full = false;
        bool noticed = false;
        int gamesKept = 0;
    };

    // The position's number (a new one when first met), and in `move` the move in its stored
    // orientation; -1 when the library has no room for it.
    std::int32_t Locate(Library& library, const CBoard& board, int side, std::int16_t& move) const;
    static std::uint64_t HashOf(const std::uint8_t* packed, int side);
    static std::int64_t FindSlot(const Library& library, std::uint64_t hash, const std::uint8_t* packed, int side);
    static void Rehash(Library& library, std::size_t capacity);
    // Takes back the positions numbered from `count` on, the newest first.
    static void Truncate(Library& library, int count);
    void Count(Library& library, int gameId, const std::vector<LibraryMove>& moves, bool leftOut);
    static void Unpack(const std::uint8_t* packed, CBoard& board);
    static int WritePositions(const Library& library, const std::string& path);
    // An empty path leaves that file alone.
    static int WriteLibrary(const Library& library, const std::string& positionPath, const std::string& statPath);

    int moveLimit;
    int positionLimit;
    Library whole{"GFP.dat"};
    Library local{"GLP.dat"};
    std::vector<std::string> notices;
    CLogFile* noticeLog = nullptr;
};

// Creates the knowledge-base files GFP2.dat, GPP.dat, GFPKnow.dat and GPPKnow.dat in the folder
// when they are missing, empty; files that exist hold the user's knowledge and are left alone.
// 0 when one cannot be made.
int CreateMissingKnowledgeFiles(const std::string& folder);
