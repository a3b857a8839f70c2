/*
 * Collects the position before each move of 19 x 19 games into two in-memory libraries: `whole`
 * for the full board, and `local` for each stone cluster near the move. It then writes each
 * library as a position store and a store of per-position move statistics. Each board is turned to
 * the orientation with the smallest point bytes, packed four points per byte, and deduplicated
 * through an open-addressing table whose slots hold a 32-bit hash tag and the id plus 1.
 * AnalyseGame finds or adds a game's positions and AddMoves then counts its moves. A game that
 * overflows positionLimit is taken back out, and from then on that library takes no further game.
 * WriteLibrary writes ".new" files and renames them over the targets only after they are complete.
 */
#include "study/data/positions/position_library_builder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/file_system.h"
#include "study/data/base/log_file.h"
#include "study/data/positions/knowledge_store.h"
#include "study/data/positions/position_store.h"
#include "study/data/positions/stone_clusters.h"
#include "study/data/record/game_record.h"
#include "study/data/record/symmetry.h"

namespace {

constexpr int kBoardSide = 19;
constexpr int kBoardPoints = kBoardSide * kBoardSide;

// True when some stone of the cluster lies within distance d of the point.
bool Touches(const CBoard& cluster, int point, int d)
{
    // Distance is Manhattan, |dx| + |dy|. Example: point (3,3) and a stone at (5,4) are 3 apart.
    // The point is split using the cluster's own width.
    const int px = point % cluster.width;
    const int py = point / cluster.width;
    for (int p = 0; p < cluster.PointCount(); ++p) {
        const int value = cluster.points[static_cast<std::size_t>(p)];
        if ((value == 1 || value == 2) && std::abs(p % cluster.width - px) + std::abs(p / cluster.width - py) <= d)
            return true;
    }
    return false;
}

// For each orientation 0..6 of a 19 x 19 board, the point of the original that each point of the
// turned board shows.
struct Orientations {
    // Fills each table at the destination TransformPos gives, with its source point.
    // sourceOf[type][p] therefore reads the turned board directly. The identity is not stored;
    // callers pass -1 for it.
    Orientations()
    {
        CSymmetry symmetry(kBoardSide, kBoardSide);
        for (int type = 0; type < 7; ++type) {
            symmetry.SetType(type);
            for (int pos = 0; pos < kBoardPoints; ++pos)
                sourceOf[type][symmetry.TransformPos(pos)] = static_cast<std::int16_t>(pos);
        }
    }
    std::int16_t sourceOf[7][kBoardPoints];
};

const Orientations& TheOrientations()
{
    // A function-local static is built once, on first use, even when several threads make the
    // first call together.
    static const Orientations orientations;
    return orientations;
}

// How the board turned by `type` compares with the board turned by `best` (-1 the identity), as
// their point bytes compare in order.
int CompareTurned(const std::uint8_t* points, int type, int best)
{
    // Compares lexicographically over all 361 point bytes, and the first differing point decides.
    // Example: 0 against 1 at point 0 returns -1.
    const auto& of = TheOrientations().sourceOf;
    for (int pos = 0; pos < kBoardPoints; ++pos) {
        const std::uint8_t a = points[of[type][pos]];
        const std::uint8_t b = points[best < 0 ? pos : of[best][pos]];
        if (a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}

// PlayedMove.packed holds the position in bits 0..19, the move plus 1 (0..1023) in bits 20..29,
// and the comment flag in bit 30.
constexpr int kPositionBits = 20; // position numbers below 1,048,576
constexpr std::uint32_t kPositionMask = (1u << kPositionBits) - 1;

} // namespace

// Negative limits become 0. The position limit is capped at the store's record slots, so every
// library id fits a record slot when written.
CPositionLibraryBuilder::CPositionLibraryBuilder(int moveLimit, int positionLimit)
    : moveLimit(std::max(moveLimit, 0)), positionLimit(std::clamp(positionLimit, 0, CPositionStoreBase::kRecordSlots))
{
}

// Mixes the side into the start value and folds in each packed byte with a multiply. The final
// shift mixes high bits into the low bits, which pick the table slot.
std::uint64_t CPositionLibraryBuilder::HashOf(const std::uint8_t* packed, int side)
{
    std::uint64_t hash = 0xCBF29CE484222325ull ^ static_cast<std::uint64_t>(side);
    for (int i = 0; i < kPackedBoardSize; ++i)
        hash = (hash ^ packed[i]) * 0x100000001B3ull;
    return hash ^ (hash >> 29);
}

// Probes linearly, and the mask works because the capacity is always 65,536 times a power of two.
// It compares the tag first, then the side and the packed bytes. A miss returns the empty slot as
// -(at) - 1, so an empty slot 5 gives -6. The loop ends because the table is kept at most half
// full.
std::int64_t CPositionLibraryBuilder::FindSlot(const Library& library, std::uint64_t hash, const std::uint8_t* packed,
                                               int side)
{
    const std::size_t mask = library.slots.size() - 1;
    const std::uint64_t tag = hash >> 32;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const std::uint64_t slot = library.slots[at];
        if (slot == 0)
            return -static_cast<std::int64_t>(at) - 1; // where it would go
        // The low 32 bits hold the id plus 1, so 0 can mark an empty slot; id 0 is stored as 1.
        const auto id = static_cast<std::size_t>((slot & 0xFFFFFFFFu) - 1);
        if ((slot >> 32) == tag && library.sides[id] == side &&
            std::memcmp(&library.boards[id * kPackedBoardSize], packed, kPackedBoardSize) == 0)
            return static_cast<std::int64_t>(at);
    }
}

void CPositionLibraryBuilder::Rehash(Library& library, std::size_t capacity)
{
    library.slots.assign(capacity, 0);
    // In number order, so the newest positions come last in every probe run (Truncate needs that).
    for (int id = 0; id < library.Count(); ++id) {
        const std::uint8_t* packed = &library.boards[static_cast<std::size_t>(id) * kPackedBoardSize];
        const std::uint64_t hash = HashOf(packed, library.sides[static_cast<std::size_t>(id)]);
        std::size_t at = hash & (capacity - 1);
        while (library.slots[at] != 0)
            at = (at + 1) & (capacity - 1);
        library.slots[at] = (hash >> 32) << 32 | static_cast<std::uint64_t>(id + 1);
    }
}

void CPositionLibraryBuilder::Truncate(Library& library, int count)
{
    // The newest position ends every probe run it is in, so emptying its slot breaks no other run.
    for (int id = library.Count() - 1; id >= count; --id) {
        const std::uint8_t* packed = &library.boards[static_cast<std::size_t>(id) * kPackedBoardSize];
        const int side = library.sides[static_cast<std::size_t>(id)];
        const std::int64_t at = FindSlot(library, HashOf(packed, side), packed, side);
        if (at >= 0)
            library.slots[static_cast<std::size_t>(at)] = 0;
    }
    library.boards.resize(static_cast<std::size_t>(count) * kPackedBoardSize);
    library.sides.resize(static_cast<std::size_t>(count));
}

void CPositionLibraryBuilder::Unpack(const std::uint8_t* packed, CBoard& board)
{
    board.Resize(kBoardSide, kBoardSide);
    // Undoes the packing in Locate: point pos sits in byte pos / 4 at bits 2 * (pos % 4). Example:
    // point 6 is in byte 1, bits 4..5.
    for (int pos = 0; pos < kBoardPoints; ++pos)
        board.points[static_cast<std::size_t>(pos)] = (packed[pos / 4] >> (2 * (pos % 4))) & 3;
}

// Returns the id of the board's canonical form with that side, adding it when new. It returns -1
// for a point value above 3, or for a new position when the library is full. `move` is turned with
// the board whenever it is on the board and the orientation is not the identity.
std::int32_t CPositionLibraryBuilder::Locate(Library& library, const CBoard& board, int side, std::int16_t& move) const
{
    const std::uint8_t* points = board.points.data();
    // Point values fit in 2 bits; positions rebuilt from records hold only 0, 1 and 2.
    if (std::any_of(board.points.begin(), board.points.end(), [](std::uint8_t v) { return v > 3; }))
        return -1;
    // The orientation with the smallest board bytes, the first in the lookup's order on ties.
    int bestType = -1;
    // The strict < keeps the earlier type on ties, and the identity (-1) beats every equal
    // orientation.
    for (int type = 0; type < 7; ++type)
        if (CompareTurned(points, type, bestType) < 0)
            bestType = type;
    const auto& of = TheOrientations().sourceOf;
    std::uint8_t packed[kPackedBoardSize] = {};
    for (int pos = 0; pos < kBoardPoints; ++pos) {
        const std::uint8_t value = points[bestType < 0 ? pos : of[bestType][pos]];
        // Example: value 2 at point 5 sets byte 1 to include 2 << 2.
        packed[pos / 4] = static_cast<std::uint8_t>(packed[pos / 4] | value << (2 * (pos % 4)));
    }
    if (move >= 0 && bestType >= 0) {
        CSymmetry symmetry(kBoardSide, kBoardSide);
        symmetry.SetType(bestType);
        move = static_cast<std::int16_t>(symmetry.TransformPos(move));
    }

    // The first use allocates 65,536 slots.
    if (library.slots.empty())
        Rehash(library, std::size_t{1} << 16);
    const std::uint64_t hash = HashOf(packed, side);
    const std::int64_t found = FindSlot(library, hash, packed, side);
    if (found >= 0)
        return static_cast<std::int32_t>((library.slots[static_cast<std::size_t>(found)] & 0xFFFFFFFFu) - 1);
    // The limit applies only to new positions, so a full library still finds the ones it already
    // has.
    if (library.Count() >= positionLimit)
        return -1;
    const auto id = static_cast<std::int32_t>(library.Count());
    // -found - 1 recovers the empty slot that FindSlot reported.
    library.slots[static_cast<std::size_t>(-found - 1)] = (hash >> 32) << 32 | static_cast<std::uint64_t>(id + 1);
    library.boards.insert(library.boards.end(), packed, packed + kPackedBoardSize);
    library.sides.push_back(static_cast<std::uint8_t>(side));
    // The table doubles once it is more than half full. Example: the 32,769th position in 65,536
    // slots gives 65,538 > 65,536, so the table grows to 131,072.
    if (2 * static_cast<std::size_t>(library.Count()) > library.slots.size())
        Rehash(library, 2 * library.slots.size());
    return id;
}

// Returns 0 only for a board that is not 19 x 19. It walks the main line, counting nodes that
// carry a black or white move, up to moveLimit, and stops at the first invalid board. Whole-board
// positions are kept for every move, including off-board ones. Local positions are kept only for
// on-board moves, once per cluster within kClusterDistance of the move.
int CPositionLibraryBuilder::AnalyseGame(const CGameRecord& record, GameLibraryMoves& moves)
{
    moves.whole.clear();
    moves.local.clear();
    // A library that is already full marks the game left out from the start, so that library is
    // not searched at all.
    moves.wholeLeftOut = whole.full;
    moves.localLeftOut = local.full;
    if (record.Info.EffectiveBoardWidth() != kBoardSide || record.Info.EffectiveBoardHeight() != kBoardSide)
        return 0;
    std::vector<CGameNode*> line;
    record.Nodes.GetMainLine(line);
    if (line.empty())
        return 1;
    // These counts are where Truncate cuts back to when the game is left out.
    const int wholeBefore = whole.Count();
    const int localBefore = local.Count();
    // Many records put the first move into the first node, where it is played on an empty board
    // (a node's set-up stones follow its move).
    const CBoard start(kBoardSide, kBoardSide);
    std::vector<std::unique_ptr<CBoard>> clusters;
    int played = 0;
    for (std::size_t i = 0; i < line.size() && played < moveLimit; ++i) {
        const CGameNode& node = *line[i];
        const int colour = node.Move.colour;
        if (colour != 1 && colour != 2)
            continue;
        ++played;
        const CBoard& before = i == 0 ? start : line[i - 1]->Position;
        if (before.width != kBoardSide || before.height != kBoardSide || !before.IsValid())
            break;
        // An off-board move is kept as -1, and Count later stores it as 0.
        const std::int16_t point = before.IsOnBoard(node.Move.pos) ? static_cast<std::int16_t>(node.Move.pos) : -1;
        const std::uint8_t flag = node.Comments.empty() ? 0 : 1;

        if (!moves.wholeLeftOut) {
            std::int16_t stored = point;
            const std::int32_t id = Locate(whole, before, colour, stored);
            // Locate also fails on a point value above 3. Only a full library marks the game left
            // out; otherwise the move is simply dropped.
            if (id >= 0)
                moves.whole.push_back({id, stored, node.Id, flag});
            else if (whole.Count() >= positionLimit)
                moves.wholeLeftOut = true;
        }
        if (point < 0 || moves.localLeftOut)
            continue;
        // The clusters vector is reused for each move.
        SplitClusters(before, clusters, kClusterDistance);
        for (const auto& cluster : clusters) {
            if (!Touches(*cluster, point, kClusterDistance))
                continue;
            std::int16_t localMove = point;
            const std::int32_t localId = Locate(local, *cluster, colour, localMove);
            if (localId >= 0) {
                moves.local.push_back({localId, localMove, node.Id, flag});
            } else if (local.Count() >= positionLimit) {
                moves.localLeftOut = true;
                // The break leaves only the cluster loop. Later moves skip the local library
                // through the localLeftOut check above.
                break;
            }
        }
    }
    // A game that does not fit is left out whole: its new positions are taken back.
    if (moves.wholeLeftOut && !whole.full) {
        Truncate(whole, wholeBefore);
        moves.whole.clear();
        whole.full = true;
    }
    if (moves.localLeftOut && !local.full) {
        Truncate(local, localBefore);
        moves.local.clear();
        local.full = true;
    }
    return 1;
}

// For a game that is left out, it logs and keeps one notice per library, then counts nothing.
// Otherwise it records where the game's moves begin and appends each of them, skipping positions
// outside 0..Count - 1.
void CPositionLibraryBuilder::Count(Library& library, int gameId, const std::vector<LibraryMove>& moves, bool leftOut)
{
    if (leftOut) {
        if (!library.noticed) {
            library.noticed = true;
            std::string text = std::string(library.name) + " is full at " + std::to_string(library.Count()) +
                               " positions: " + std::to_string(library.gamesKept) + " games kept, game " +
                               std::to_string(gameId) + " and every later game left out";
            if (noticeLog)
                LogPrintf(*noticeLog, "%s", text.c_str());
            notices.push_back(std::move(text));
        }
        return;
    }
    ++library.gamesKept;
    // firstPlayed never decreases from one game to the next, which the upper_bound in WriteLibrary
    // relies on. When a game adds no moves, the next game shares its start, and the search picks
    // the later game, which owns the moves.
    library.games.push_back({gameId, static_cast<std::uint32_t>(library.played.size())});
    for (const LibraryMove& played : moves) {
        if (played.position < 0 || played.position >= library.Count())
            continue;
        // Example: -1 (no point) becomes 0, and point 360 becomes 361.
        const auto move = static_cast<std::uint32_t>(std::clamp<int>(played.move + 1, 0, 1023));
        library.played.push_back({static_cast<std::uint32_t>(played.position) | move << kPositionBits |
                                      std::uint32_t{played.flag != 0} << 30,
                                  played.nodeId});
    }
}

// The moves refer to ids in this builder's libraries, so they must be counted on the same builder
// that analysed them.
void CPositionLibraryBuilder::AddMoves(int gameId, const GameLibraryMoves& moves)
{
    Count(whole, gameId, moves.whole, moves.wholeLeftOut);
    Count(local, gameId, moves.local, moves.localLeftOut);
}

int CPositionLibraryBuilder::AddGame(int gameId, const CGameRecord& record)
{
    GameLibraryMoves moves;
    if (!AnalyseGame(record, moves))
        return 0;
    AddMoves(gameId, moves);
    return 1;
}

// Writes each position as a record whose id is its library number, gathering the bucket entries in
// memory, then writes each non-empty bucket once. Every failure closes the store and returns 0.
int CPositionLibraryBuilder::WritePositions(const Library& library, const std::string& path)
{
    CPositionStore positions;
    if (!positions.Create(path, CPositionStoreBase::kSlotCount))
        return 0;
    std::vector<CPositionBucket> buckets(CPositionStoreBase::kBucketCount);
    CPositionRecord record;
    for (int id = 0; id < library.Count(); ++id) {
        Unpack(&library.boards[static_cast<std::size_t>(id) * kPackedBoardSize], record.board);
        record.side = library.sides[static_cast<std::size_t>(id)];
        record.id = id;
        RecordSlot slot;
        const int number = record.BucketNumber();
        if (number < 0 || number >= CPositionStoreBase::kBucketCount || !positions.WriteRecord(record, slot)) {
            positions.Close();
            return 0;
        }
        // Entries enter each bucket in id order.
        buckets[static_cast<std::size_t>(number)].entries.push_back({record.GetPositionKey(), record.id, slot});
    }
    for (int number = 0; number < CPositionStoreBase::kBucketCount; ++number) {
        CPositionBucket& bucket = buckets[static_cast<std::size_t>(number)];
        if (bucket.entries.empty())
            continue;
        bucket.number = number;
        RecordSlot slot;
        if (!positions.WriteBucket(bucket, slot)) {
            positions.Close();
            return 0;
        }
    }
    positions.Close();
    return 1;
}

int CPositionLibraryBuilder::WriteLibrary(const Library& library, const std::string& positionPath,
                                          const std::string& statPath)
{
    // An empty path means that file is not written.
    const std::string positionTemp = positionPath.empty() ? std::string() : positionPath + ".new";
    const std::string statTemp = statPath.empty() ? std::string() : statPath + ".new";
    auto discard = [&] {
        for (const std::string* temp : {&positionTemp, &statTemp}) {
            if (!temp->empty())
                platform::DeleteFile(*temp);
        }
        return 0;
    };

    if (!positionPath.empty() && !WritePositions(library, positionTemp))
        return discard();
    if (statPath.empty())
        return positionPath.empty() || platform::RenameFile(positionTemp, positionPath) ? 1 : discard();

    // The counted moves by position, each position's in the order they were counted.
    std::vector<std::uint32_t> first(static_cast<std::size_t>(library.Count()) + 1, 0);
    // This is a counting sort. first[p + 1] counts the moves of position p, and the prefix sums
    // turn first[p] into that position's start. Example: moves at positions 1, 0, 1 give counts
    // [0,1,2], then first [0,1,3], then order [1,0,2].
    for (const PlayedMove& played : library.played)
        ++first[(played.packed & kPositionMask) + 1];
    for (std::size_t i = 1; i < first.size(); ++i)
        first[i] += first[i - 1];
    std::vector<std::uint32_t> order(library.played.size());
    {
        // next starts as a copy of the starts, and the pass keeps each position's moves in counted
        // order.
        std::vector<std::uint32_t> next(first.begin(), first.end() - 1);
        for (std::size_t i = 0; i < library.played.size(); ++i)
            order[next[library.played[i].packed & kPositionMask]++] = static_cast<std::uint32_t>(i);
    }

    CPositionStatStore stats;
    if (!stats.Create(statTemp, CPositionStatStore::kSlotCount))
        return discard();
    for (int id = 0; id < library.Count(); ++id) {
        const std::uint32_t begin = first[static_cast<std::size_t>(id)];
        const std::uint32_t end = first[static_cast<std::size_t>(id) + 1];
        // A position with no counted moves gets no stat record.
        if (begin == end)
            continue;
        CPositionStat stat;
        stat.id = id;
        for (std::uint32_t k = begin; k < end; ++k) {
            const std::uint32_t index = order[k];
            const PlayedMove& played = library.played[index];
            // The stored move is decoded by subtracting 1, so 0 comes back as -1.
            const auto move = static_cast<std::int16_t>(static_cast<int>(played.packed >> kPositionBits & 1023) - 1);
            // The game whose moves start at or before this one.
            const auto game = std::upper_bound(library.games.begin(), library.games.end(), index,
                                               [](std::uint32_t i, const GameStart& g) { return i < g.firstPlayed; }) -
                              1;
            // The moves are searched linearly, and one CNextMoveStat is made per distinct move.
            auto entry =
                std::find_if(stat.moves.begin(), stat.moves.end(), [move](const auto& m) { return m->move == move; });
            if (entry == stat.moves.end()) {
                stat.moves.push_back(std::make_unique<CNextMoveStat>());
                stat.moves.back()->move = move;
                entry = stat.moves.end() - 1;
            }
            (*entry)->games.push_back(
                {game->gameId, played.nodeId, static_cast<std::uint8_t>(played.packed >> 30 & 1)});
        }
        stat.SortMoves();
        RecordSlot slot;
        if (!stats.WriteStat(stat, slot)) {
            stats.Close();
            return discard();
        }
    }
    stats.Close();

    // The renames run only after both stores have been written and closed, positions first.
    if ((!positionPath.empty() && !platform::RenameFile(positionTemp, positionPath)) ||
        !platform::RenameFile(statTemp, statPath))
        return discard();
    return 1;
}

int CPositionLibraryBuilder::WriteLibraries(const std::string& folder) const
{
    // The && short-circuit means the local library is written only when the whole library
    // succeeded.
    return WriteLibrary(whole, folder + "GFP.dat", folder + "GFPStat.dat") &&
                   WriteLibrary(local, folder + "GLP.dat", folder + "GLPStat.dat")
               ? 1
               : 0;
}

int CPositionLibraryBuilder::WriteLibraryFile(const std::string& folder, LibraryFile file) const
{
    switch (file) {
    case LibraryFile::Gfp: return WriteLibrary(whole, folder + "GFP.dat", {});
    case LibraryFile::GfpStat: return WriteLibrary(whole, {}, folder + "GFPStat.dat");
    case LibraryFile::Glp: return WriteLibrary(local, folder + "GLP.dat", {});
    case LibraryFile::GlpStat: return WriteLibrary(local, {}, folder + "GLPStat.dat");
    }
    // A value outside the four cases returns 0.
    return 0;
}

// Creates empty stores only for the files that are missing and leaves existing files untouched. It
// stops at the first failure with 0, and files made before that failure remain.
int CreateMissingKnowledgeFiles(const std::string& folder)
{
    struct File {
        const char* name;
        int slots;
    };
    const File files[] = {
        {"GFP2.dat", CPositionStoreBase::kSlotCount},
        {"GPP.dat", CPositionStoreBase::kSlotCount},
        {"GFPKnow.dat", CKnowledgeStore::kSlotCount},
        {"GPPKnow.dat", CKnowledgeStore::kSlotCount},
    };
    for (const File& file : files) {
        const std::string path = folder + file.name;
        if (platform::FileExists(path))
            continue;
        const std::string temp = path + ".new";
        CRecordStore store;
        const int made = store.Create(temp, file.slots);
        // The store is closed before the rename whether or not Create succeeded.
        store.Close();
        if (!made || !platform::RenameFile(temp, path)) {
            platform::DeleteFile(temp);
            return 0;
        }
    }
    return 1;
}
