#pragma once
// The pattern search of the pattern statistics: every game of a list is searched for the nodes
// whose position shows the pattern (the whole board, or the part inside a mask) in one of the
// eight orientations, and the moves the side to move played next there are collected with their
// games. Two ways give the same results:
//   - PlainPatternSearch loads each game and compares every node's position, variant by variant;
//   - CPatternSearchEngine replays the games from the move cache (game_move_cache.h) on worker
//     threads, checks a node only when incremental hashes of the eight pattern areas agree with
//     the pattern's, and loads a game only when the cache lacks it or holds an older file.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/file_system.h"
#include "study/data/base/board_model.h"
#include "study/data/base/lock.h"
#include "study/data/positions/position_stat_store.h"

class CGameRecord;
class CGameMoveCache;

struct PatternQuery {
    CBoard pattern;
    int side = 1; // colour to move in the pattern
    bool useMask = false;
    CBoard mask; // non-zero: inside
};

// The candidates of a search: one per point, in the order first met, each with its game
// references in the order found. A game and node are held at most once over all candidates.
class CPatternResults {
public:
    void Clear();
    bool Contains(int gameId, int nodeId) const;
    // Adds the reference under the point's candidate (made when missing) unless the game and node
    // are held already; true when added.
    bool Add(int point, const GameRef& ref);
    const std::vector<std::unique_ptr<CNextMoveStat>>& Candidates() const { return candidates; }

private:
    std::vector<std::unique_ptr<CNextMoveStat>> candidates;
    std::unordered_set<std::uint64_t> held;
};

// The eight variants of a query: variant 0 is the pattern (with a mask only its points inside the
// mask), variant k is variant 0 turned by symmetry type k - 1, its mask likewise.
struct PatternVariants {
    explicit PatternVariants(const PatternQuery& query);
    // A point of variant v's board taken back to the pattern's orientation; -1 off the board.
    int BackToPattern(int v, int pos) const;

    PatternQuery query;
    CBoard boards[8];
    CBoard masks[8];
};

// Loads game `id` into the record (positions rebuilt); false when it cannot be loaded.
using PatternGameLoader = std::function<bool(int id, CGameRecord& record)>;
// Adds a reference found in a game: true when it was added (not held before).
using PatternHitSink = std::function<bool(int point, const GameRef& ref)>;

// One loaded game searched as the pattern statistics describe it.
void SearchGameRecord(const PatternVariants& variants, int gameId, const CGameRecord& record,
                      const PatternHitSink& add);

// Every game in list order through the loader; `keepGoing` (may be empty) is asked before each
// game. Games that do not load are skipped.
void PlainPatternSearch(const PatternQuery& query, const std::vector<int>& gameIds, const PatternGameLoader& load,
                        CPatternResults& results, const std::function<bool()>& keepGoing = {});

class CPatternSearchEngine {
public:
    // The stamp of game `id`'s file now, to tell whether the cache still holds that game; empty
    // when the file is not there.
    using StampOf = std::function<std::optional<platform::FileStamp>(int id)>;

    struct Options {
        int threads = 2;
        const CGameMoveCache* cache = nullptr; // none: every game is loaded
        StampOf stampOf;                       // empty: the cache is trusted
        PatternGameLoader load;                // games the cache cannot give
        CLock* lock = nullptr;                 // held while results change
        std::function<bool()> keepGoing;       // asked between games
        // Games searched so far; called on the calling thread, as results come in.
        std::function<void(int searched)> progress;
    };

    // How the games of a search were read.
    struct Counts {
        int fromCache = 0;
        int loaded = 0;
    };

    // Fills `results` as PlainPatternSearch would, in the same order; the results of the games
    // searched before a stop stay.
    static Counts Search(const PatternQuery& query, const std::vector<int>& gameIds, const Options& options,
                         CPatternResults& results);
};
