/*
 * Finds the moves that follow positions matching a board pattern across a list of games, and
 * groups them by point in CPatternResults. PatternVariants holds the pattern and its mask in eight
 * orientations. The plain search walks each loaded CGameRecord's node table. The engine replays
 * games decoded from the move cache with an incremental per-variant hash, and loads a game only
 * when the cache cannot serve it. It may hand blocks of games to worker threads and adds their
 * hits on the calling thread in list order.
 */
#include "study/data/positions/pattern_search.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "study/data/positions/game_move_cache.h"
#include "study/data/record/game_info.h"
#include "study/data/record/game_record.h"
#include "study/data/record/symmetry.h"

// ---- results ----

void CPatternResults::Clear()
{
    candidates.clear();
    held.clear();
}

namespace {

// Puts the game id in the high 32 bits and the node id in the low 32 bits, so each (game, node)
// pair has its own key; negative ids keep their bit pattern through the uint32 cast.
std::uint64_t RefKey(int gameId, int nodeId)
{
    return std::uint64_t{static_cast<std::uint32_t>(gameId)} << 32 | static_cast<std::uint32_t>(nodeId);
}

} // namespace

bool CPatternResults::Contains(int gameId, int nodeId) const
{
    return held.contains(RefKey(gameId, nodeId));
}

// Returns false and changes nothing for a reference already held. Otherwise the reference goes to
// the candidate for its point; a point seen for the first time gets a new candidate at the end, so
// candidates keep first-seen order.
bool CPatternResults::Add(int point, const GameRef& ref)
{
    if (!held.insert(RefKey(ref.gameId, ref.nodeId)).second)
        return false;
    const auto move = static_cast<std::int16_t>(point);
    auto it = std::find_if(candidates.begin(), candidates.end(), [move](const auto& c) { return c->move == move; });
    if (it == candidates.end()) {
        candidates.push_back(std::make_unique<CNextMoveStat>());
        candidates.back()->move = move;
        it = candidates.end() - 1;
    }
    (*it)->games.push_back(ref);
    return true;
}

// ---- variants and the plain search ----

PatternVariants::PatternVariants(const PatternQuery& q) : query(q)
{
    CBoard& first = boards[0];
    // boards[0] is the pattern itself or, with a mask, only the masked part as ExtractMasked
    // returns it.
    first = q.pattern;
    // A mask that does not fit the pattern leaves nothing to find.
    if (q.useMask && !q.pattern.ExtractMasked(q.mask, first))
        first.Free();
    masks[0] = q.mask;
    // boards[type + 1] and masks[type + 1] hold orientation type 0..6. A variant that cannot be
    // made is freed so that matching skips it, and without useMask every mask past index 0 is
    // freed.
    for (int type = 0; type < 7; ++type) {
        CSymmetry symmetry(first.width, first.height);
        symmetry.SetType(type);
        if (!first.IsValid() || !symmetry.TransformBoard(first, boards[type + 1]))
            boards[type + 1].Free();
        CSymmetry maskSymmetry(q.mask.width, q.mask.height);
        maskSymmetry.SetType(type);
        if (!q.useMask || !q.mask.IsValid() || !maskSymmetry.TransformBoard(q.mask, masks[type + 1]))
            masks[type + 1].Free();
    }
}

// Maps a point on variant v back to the pattern's frame. Variant 0 is the pattern itself, so the
// point is kept when it is on the board and -1 is returned otherwise; any other variant undoes
// orientation v - 1 with the inverse transform.
int PatternVariants::BackToPattern(int v, int pos) const
{
    if (v == 0)
        return boards[0].IsOnBoard(pos) ? pos : -1;
    CSymmetry symmetry(boards[0].width, boards[0].height);
    symmetry.SetType(v - 1);
    symmetry.inverse = 1;
    return symmetry.TransformPos(pos);
}

// Uses the node table's own position lookups, one variant at a time. A child counts only when it
// is a plain move of the queried side and is not itself among the matching nodes of that variant.
void SearchGameRecord(const PatternVariants& variants, int gameId, const CGameRecord& record, const PatternHitSink& add)
{
    const CNodeTable& table = record.Nodes;
    const PatternQuery& query = variants.query;
    std::vector<CGameNode*> matching;
    bool found = false;
    for (int v = 0; v < 8; ++v) {
        if (query.useMask)
            table.FindByMaskedPosition(variants.boards[v], variants.masks[v], matching);
        else
            table.FindByPosition(variants.boards[v], matching);
        for (const CGameNode* node : matching) {
            for (int childId : node->Children) {
                const CGameNode* child = table.Find(childId);
                if (!child || std::find(matching.begin(), matching.end(), child) != matching.end())
                    continue;
                if (!child->IsPlainMove() || child->Move.colour != query.side)
                    continue;
                const int point = variants.BackToPattern(v, child->Move.pos);
                if (point < 0)
                    continue;
                const GameRef ref{gameId, child->Id, static_cast<std::uint8_t>(child->Comments.empty() ? 0 : 1)};
                // found stays false when every add was refused as a duplicate, so the next
                // orientation is still tried.
                found |= add(point, ref);
            }
        }
        // A whole-board pattern found in one orientation is not looked for in the others.
        if (!query.useMask && found)
            break;
    }
}

void PlainPatternSearch(const PatternQuery& query, const std::vector<int>& gameIds, const PatternGameLoader& load,
                        CPatternResults& results, const std::function<bool()>& keepGoing)
{
    const PatternVariants variants(query);
    CGameRecord record;
    for (int id : gameIds) {
        if (keepGoing && !keepGoing())
            break;
        if (!load(id, record))
            continue;
        SearchGameRecord(variants, id, record,
                         [&results](int point, const GameRef& ref) { return results.Add(point, ref); });
    }
}

// ---- the engine ----

namespace {

constexpr int kMaxPoints = kMaxBoardDimension * kMaxBoardDimension;

// A random number per point: a board's hash is the sum of number times value over its points, so
// one changed point changes it by number times the change.
const std::uint64_t* PointNumbers()
{
    static const auto numbers = [] {
        std::vector<std::uint64_t> made(kMaxPoints);
        std::uint64_t state = 0x5EED0F9A77E55ull;
        for (auto& number : made) {
            state += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = state;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            number = z ^ (z >> 31);
        }
        return made;
    }();
    return numbers.data();
}

// What the replay compares a node with: per variant its size, its hash over the area searched
// (the whole board, or the points inside its mask) and the points to check when the hash agrees.
struct Matcher {
    // never marks a variant that cannot match: an invalid board, one larger than kMaxPoints, or,
    // with a mask, a mask of another size or a stone outside the mask. target is the variant's
    // hash over the points searched. With a mask, inside lists those points and cover records
    // which variants' masks hold each point.
    explicit Matcher(const PatternVariants& variants)
    {
        const std::uint64_t* numbers = PointNumbers();
        useMask = variants.query.useMask;
        cover.assign(kMaxPoints, 0);
        for (int v = 0; v < 8; ++v) {
            const CBoard& board = variants.boards[v];
            const CBoard& mask = variants.masks[v];
            points[v] = board.points.data();
            width[v] = board.width;
            height[v] = board.height;
            never[v] = !board.IsValid() || board.PointCount() > kMaxPoints;
            if (useMask)
                never[v] = never[v] || !mask.IsValid() || mask.width != board.width || mask.height != board.height;
            if (never[v])
                continue;
            for (int p = 0; p < board.PointCount(); ++p) {
                const std::uint8_t value = board.points[static_cast<std::size_t>(p)];
                if (!useMask) {
                    target[v] += numbers[p] * value;
                } else if (mask.points[static_cast<std::size_t>(p)] != 0) {
                    target[v] += numbers[p] * value;
                    inside[v].push_back(p);
                    cover[static_cast<std::size_t>(p)] |= static_cast<std::uint8_t>(1u << v);
                } else if (value != 0) {
                    never[v] = true; // the masked position holds 0 outside the mask
                }
            }
        }
    }

    // The variants of the board size width x height.
    std::uint8_t ActiveFor(int w, int h) const
    {
        // Sets bit v for each usable variant of exactly this size; for example 0b00000101 when
        // only variants 0 and 2 fit.
        std::uint8_t active = 0;
        for (int v = 0; v < 8; ++v)
            if (!never[v] && width[v] == w && height[v] == h)
                active = static_cast<std::uint8_t>(active | 1u << v);
        return active;
    }

    // Confirms a hash hit: without a mask the whole board is compared byte for byte, otherwise
    // only the points inside variant v's mask.
    bool Same(int v, const std::uint8_t* board, int count) const
    {
        if (!useMask)
            return std::memcmp(board, points[v], static_cast<std::size_t>(count)) == 0;
        return std::all_of(inside[v].begin(), inside[v].end(), [&](int p) { return board[p] == points[v][p]; });
    }

    bool useMask = false;
    const std::uint8_t* points[8] = {};
    int width[8] = {};
    int height[8] = {};
    bool never[8] = {};
    std::uint64_t target[8] = {};
    std::vector<int> inside[8];
    std::vector<std::uint8_t> cover; // per point, the variants whose mask holds it
};

struct Hit {
    int point;
    GameRef ref;
};

// Per worker: the game being decoded, its board and the undo log of the way down the tree.
struct Replay {
    CachedGame game;
    std::vector<std::uint8_t> board;
    int width = 0;
    int height = 0;
    // Per-variant hashes of board. Without a mask only hash[0] is kept, because every variant then
    // hashes the whole board.
    std::uint64_t hash[8] = {};
    std::uint8_t active = 0;
    std::vector<std::int32_t> path;
    // For each path entry, the length of the undo log before that node's changes, so StepUp knows
    // where those changes start.
    std::vector<std::uint32_t> pathUndo;
    std::vector<std::pair<std::int32_t, std::uint8_t>> undo;
    std::vector<std::pair<int, int>> matches; // variant, node
    std::vector<int> matchStamp;
    std::vector<std::int32_t> added; // node ids referenced in this game
    CGameRecord record;
};

// Keeps the hashes in step with one point change. The hash moves by the point's number times (new
// - old), wrapping mod 2^64: for example, 0 to 2 adds twice the number and 2 to 0 subtracts it.
// With a mask, only the active variants whose mask covers the point change.
void SetPoint(const Matcher& m, Replay& r, int p, std::uint8_t value)
{
    const std::uint8_t old = r.board[static_cast<std::size_t>(p)];
    r.board[static_cast<std::size_t>(p)] = value;
    const std::uint64_t step = PointNumbers()[p] * static_cast<std::uint64_t>(static_cast<std::int64_t>(value) - old);
    if (!m.useMask) {
        r.hash[0] += step;
        return;
    }
    for (unsigned bits = m.cover[static_cast<std::size_t>(p)] & r.active; bits != 0; bits &= bits - 1)
        r.hash[__builtin_ctz(bits)] += step;
}

// Undoes the changes of the deepest node on the path in reverse order, restoring the earlier
// values, then pops that node.
void StepUp(const Matcher& m, Replay& r)
{
    const std::uint32_t from = r.pathUndo.back();
    for (std::size_t i = r.undo.size(); i > from; --i)
        SetPoint(m, r, r.undo[i - 1].first, r.undo[i - 1].second);
    r.undo.resize(from);
    r.path.pop_back();
    r.pathUndo.pop_back();
}

// Replays a decoded game and lists the nodes whose board shows a variant. False for a game whose
// nodes do not grow from nodes on the way to them (a damaged cache).
bool FindMatches(const Matcher& m, Replay& r)
{
    r.matches.clear();
    while (!r.path.empty()) // what the last game left on the board
        StepUp(m, r);
    const auto& nodes = r.game.nodes;
    // Nodes are applied in stored order. A node with a negative base starts from the empty board,
    // which is resized and rehashed only when the size changes. Any other node first climbs the
    // path until its base is the deepest node, so the board then shows the base's position.
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const CachedGame::Node& node = nodes[k];
        if (node.base < 0) {
            while (!r.path.empty())
                StepUp(m, r);
            if (node.width != r.width || node.height != r.height) {
                r.width = node.width;
                r.height = node.height;
                r.board.assign(static_cast<std::size_t>(r.width * r.height), 0);
                std::fill(std::begin(r.hash), std::end(r.hash), 0);
                r.active = m.ActiveFor(r.width, r.height);
            }
        } else {
            while (!r.path.empty() && r.path.back() != node.base)
                StepUp(m, r);
            // The base is not on the path, so this game cannot be replayed; searchGame then loads
            // the game instead.
            if (r.path.empty())
                return false;
        }
        r.pathUndo.push_back(static_cast<std::uint32_t>(r.undo.size()));
        r.path.push_back(static_cast<std::int32_t>(k));
        for (std::uint32_t c = node.firstChange; c < node.firstChange + node.changeCount; ++c) {
            const CachedGame::Change& change = r.game.changes[c];
            const std::uint8_t old = r.board[static_cast<std::size_t>(change.point)];
            if (old == change.value)
                continue;
            r.undo.emplace_back(change.point, old);
            SetPoint(m, r, change.point, change.value);
        }
        // Only active variants are checked. Without a mask every variant is compared against
        // hash[0], with a mask against its own hash, and Same confirms a hash hit before the node
        // is listed.
        for (unsigned bits = r.active; bits != 0; bits &= bits - 1) {
            const int v = __builtin_ctz(bits);
            if (r.hash[m.useMask ? v : 0] == m.target[v] && m.Same(v, r.board.data(), r.width * r.height))
                r.matches.emplace_back(v, static_cast<int>(k));
        }
    }
    return true;
}

// The references of a replayed game in the order the plain search finds them: variants in order,
// matching nodes in table order, children in child order.
void CollectHits(const PatternVariants& variants, int gameId, Replay& r, const PatternHitSink& add)
{
    const auto& nodes = r.game.nodes;
    // Sorting by variant and then by table position (arrayIndex) reproduces the plain search's
    // visit order, so both paths add references in the same order and Add's first-come rules
    // agree.
    std::sort(r.matches.begin(), r.matches.end(), [&nodes](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first
                                  : nodes[static_cast<std::size_t>(a.second)].arrayIndex <
                                        nodes[static_cast<std::size_t>(b.second)].arrayIndex;
    });
    // matchStamp[node] == v marks the nodes matching the current variant, so children that match
    // it themselves are skipped, as in the plain search; stamps need no clearing between variants
    // because v differs.
    r.matchStamp.assign(nodes.size(), -1);
    bool found = false;
    for (std::size_t first = 0; first < r.matches.size();) {
        const int v = r.matches[first].first;
        // Without a mask, a variant that added anything ends the search, as in SearchGameRecord.
        if (!variants.query.useMask && found)
            break;
        std::size_t last = first;
        for (; last < r.matches.size() && r.matches[last].first == v; ++last)
            r.matchStamp[static_cast<std::size_t>(r.matches[last].second)] = v;
        for (std::size_t i = first; i < last; ++i) {
            const CachedGame::Node& node = nodes[static_cast<std::size_t>(r.matches[i].second)];
            for (std::uint32_t c = node.firstChild; c < node.firstChild + node.childCount; ++c) {
                const int at = r.game.children[c];
                const CachedGame::Node& child = nodes[static_cast<std::size_t>(at)];
                if (r.matchStamp[static_cast<std::size_t>(at)] == v || !child.plain ||
                    child.colour != variants.query.side)
                    continue;
                const int point = variants.BackToPattern(v, child.pos);
                if (point >= 0)
                    found |= add(point, GameRef{gameId, child.id, child.comments});
            }
        }
        first = last;
    }
}

} // namespace

CPatternSearchEngine::Counts CPatternSearchEngine::Search(const PatternQuery& query, const std::vector<int>& gameIds,
                                                          const Options& options, CPatternResults& results)
{
    const PatternVariants variants(query);
    const Matcher matcher(variants);
    Counts counts;

    // One game: from the cache when it holds the game's present file, else loaded.
    auto searchGame = [&](int id, Replay& replay, const PatternHitSink& add, Counts& tally) {
        if (options.cache) {
            const CGameMoveCache::Entry* entry = options.cache->Find(id);
            // With stampOf set, a cache entry is used only when the game's present stamp equals
            // the stored one; a missing stamp also discards the entry.
            if (entry && options.stampOf) {
                const auto stamp = options.stampOf(id);
                if (!stamp || !(*stamp == entry->stamp))
                    entry = nullptr;
            }
            // A failed decode, or a replay that cannot follow the tree, falls through to loading
            // the game.
            if (entry && DecodeCachedGame(entry->bytes, entry->length, replay.game) && FindMatches(matcher, replay)) {
                ++tally.fromCache;
                CollectHits(variants, id, replay, add);
                return;
            }
        }
        if (options.load && options.load(id, replay.record)) {
            ++tally.loaded;
            SearchGameRecord(variants, id, replay.record, add);
        }
    };
    struct ResultsGuard {
        explicit ResultsGuard(CLock* held) : lock(held)
        {
            if (lock)
                lock->Enter();
        }
        ~ResultsGuard()
        {
            if (lock)
                lock->Leave();
        }
        ResultsGuard(const ResultsGuard&) = delete;
        ResultsGuard& operator=(const ResultsGuard&) = delete;
        CLock* lock;
    };

    // A list that names a game twice is searched in order on this thread: a game's second search
    // must see the references of its first.
    std::vector<int> sorted(gameIds);
    std::sort(sorted.begin(), sorted.end());
    const bool repeated = std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
    // With fewer than one worker thread or a repeated id, every game is searched here, and each
    // hit is added under the lock as it comes.
    if (repeated || options.threads < 1) {
        Replay replay;
        int searched = 0;
        for (int id : gameIds) {
            if (options.keepGoing && !options.keepGoing())
                break;
            searchGame(
                id, replay,
                [&](int point, const GameRef& ref) {
                    const ResultsGuard guard(options.lock);
                    return results.Add(point, ref);
                },
                counts);
            if (options.progress)
                options.progress(++searched);
        }
        return counts;
    }

    // Workers search blocks of games; this thread adds each block's references in list order.
    constexpr std::size_t kBlock = 64;
    struct Block {
        std::vector<Hit> hits;
        Counts counts;
        bool done = false;
    };
    // Ceiling division: for example, 130 games give 3 blocks of 64, 64 and 2.
    const std::size_t blockCount = (gameIds.size() + kBlock - 1) / kBlock;
    std::vector<Block> blocks(blockCount);
    std::mutex doneLock;
    std::condition_variable doneSignal;
    std::atomic<std::size_t> nextBlock{0};
    std::atomic<bool> stop{false};
    auto work = [&] {
        Replay replay;
        while (!stop.load()) {
            const std::size_t b = nextBlock.fetch_add(1);
            if (b >= blockCount)
                break;
            Block& block = blocks[b];
            for (std::size_t i = b * kBlock; i < std::min(gameIds.size(), (b + 1) * kBlock) && !stop.load(); ++i) {
                const int id = gameIds[i];
                replay.added.clear();
                searchGame(
                    id, replay,
                    [&](int point, const GameRef& ref) {
                        // Ids are unique: only this game's own references can be held already. The
                        // packed field is read by copy: a reference to it may be misaligned.
                        const std::int32_t nodeId = ref.nodeId;
                        if (std::find(replay.added.begin(), replay.added.end(), nodeId) != replay.added.end())
                            return false;
                        replay.added.push_back(nodeId);
                        // Hits stay in the block rather than going to results, so workers never
                        // touch results and the calling thread can add them in list order.
                        block.hits.push_back({point, ref});
                        return true;
                    },
                    block.counts);
            }
            {
                // done is set under doneLock, so the waiting thread's predicate cannot miss it
                // between its check and its wait.
                std::lock_guard guard(doneLock);
                block.done = true;
            }
            doneSignal.notify_all();
        }
    };
    std::vector<std::thread> workers;
    for (int t = 0; t < options.threads; ++t)
        workers.emplace_back(work);

    // Blocks are merged strictly in order. Block b waits for its own worker even when later blocks
    // are done, and the wait wakes every 50 ms to ask keepGoing.
    for (std::size_t b = 0; b < blockCount; ++b) {
        bool ready = false;
        while (!ready) {
            if (options.keepGoing && !options.keepGoing()) {
                stop = true;
                break;
            }
            std::unique_lock guard(doneLock);
            ready = doneSignal.wait_for(guard, std::chrono::milliseconds(50), [&] { return blocks[b].done; });
        }
        if (!ready)
            break;
        {
            const ResultsGuard guard(options.lock);
            for (const Hit& hit : blocks[b].hits)
                results.Add(hit.point, hit.ref);
        }
        counts.fromCache += blocks[b].counts.fromCache;
        counts.loaded += blocks[b].counts.loaded;
        blocks[b].hits = {};
        // progress gets the number of games covered by the merged blocks: 64, 128 and so on, then
        // the list length for the last block.
        if (options.progress)
            options.progress(static_cast<int>(std::min(gameIds.size(), (b + 1) * kBlock)));
    }
    // After a cancel this makes workers stop taking blocks; join then waits for each one before
    // the shared locals go out of scope.
    stop = true;
    for (auto& worker : workers)
        worker.join();
    return counts;
}
