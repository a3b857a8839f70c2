#include "study/data/positions/position_library_builder.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/file_system.h"
#include "study/data/positions/knowledge_store.h"
#include "study/data/positions/position_store.h"
#include "study/data/positions/stone_clusters.h"
#include "study/data/record/game_record.h"
#include "study/data/record/symmetry.h"

namespace {

constexpr int kBoardSide = 19;

// True when some stone of the cluster lies within distance d of the point.
bool Touches(const CBoard& cluster, int point, int d)
{
    const int px = point % cluster.width;
    const int py = point / cluster.width;
    for (int p = 0; p < cluster.PointCount(); ++p) {
        const int value = cluster.points[static_cast<std::size_t>(p)];
        if ((value == 1 || value == 2) && std::abs(p % cluster.width - px) + std::abs(p / cluster.width - py) <= d)
            return true;
    }
    return false;
}

} // namespace

CPositionLibraryBuilder::CPositionLibraryBuilder(int moveLimit) : moveLimit(std::max(moveLimit, 0)) {}

std::int32_t CPositionLibraryBuilder::Locate(Library& library, const CBoard& board, int side, std::int16_t& move)
{
    // The orientation with the smallest board bytes, the first in the lookup's order on ties.
    CSymmetry symmetry(kBoardSide, kBoardSide);
    CBoard turned[7];
    const CBoard* best = &board;
    int bestType = -1;
    for (int type = 0; type < 7; ++type) {
        symmetry.SetType(type);
        if (symmetry.TransformBoard(board, turned[type]) && turned[type].points < best->points) {
            best = &turned[type];
            bestType = type;
        }
    }
    if (move >= 0 && bestType >= 0) {
        symmetry.SetType(bestType);
        move = static_cast<std::int16_t>(symmetry.TransformPos(move));
    }

    std::string key(1, static_cast<char>(side));
    key.append(best->points.begin(), best->points.end());
    const auto found = library.ids.find(key);
    if (found != library.ids.end())
        return found->second;
    if (library.boards.size() >= static_cast<std::size_t>(CPositionStoreBase::kRecordSlots))
        return -1;
    const auto id = static_cast<std::int32_t>(library.boards.size());
    library.ids.emplace(std::move(key), id);
    library.boards.push_back(*best);
    library.sides.push_back(static_cast<std::uint8_t>(side));
    library.moves.emplace_back();
    return id;
}

int CPositionLibraryBuilder::AnalyseGame(const CGameRecord& record, GameLibraryMoves& moves)
{
    moves.whole.clear();
    moves.local.clear();
    if (record.Info.EffectiveBoardWidth() != kBoardSide || record.Info.EffectiveBoardHeight() != kBoardSide)
        return 0;
    std::vector<CGameNode*> line;
    record.Nodes.GetMainLine(line);
    if (line.empty())
        return 1;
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
        const std::int16_t point = before.IsOnBoard(node.Move.pos) ? static_cast<std::int16_t>(node.Move.pos) : -1;
        const std::uint8_t flag = node.Comments.empty() ? 0 : 1;

        std::int16_t stored = point;
        const std::int32_t id = Locate(whole, before, colour, stored);
        if (id >= 0)
            moves.whole.push_back({id, stored, node.Id, flag});

        if (point < 0)
            continue;
        SplitClusters(before, clusters, kClusterDistance);
        for (const auto& cluster : clusters) {
            if (!Touches(*cluster, point, kClusterDistance))
                continue;
            std::int16_t localMove = point;
            const std::int32_t localId = Locate(local, *cluster, colour, localMove);
            if (localId >= 0)
                moves.local.push_back({localId, localMove, node.Id, flag});
        }
    }
    return 1;
}

void CPositionLibraryBuilder::Count(Library& library, int gameId, const std::vector<LibraryMove>& moves)
{
    for (const LibraryMove& played : moves) {
        if (played.position < 0 || played.position >= static_cast<std::int32_t>(library.moves.size()))
            continue;
        auto& entries = library.moves[static_cast<std::size_t>(played.position)];
        auto entry =
            std::find_if(entries.begin(), entries.end(), [&](const MoveGames& m) { return m.move == played.move; });
        if (entry == entries.end()) {
            entries.push_back({played.move, {}});
            entry = entries.end() - 1;
        }
        entry->games.push_back({gameId, played.nodeId, played.flag});
    }
}

void CPositionLibraryBuilder::AddMoves(int gameId, const GameLibraryMoves& moves)
{
    Count(whole, gameId, moves.whole);
    Count(local, gameId, moves.local);
}

int CPositionLibraryBuilder::AddGame(int gameId, const CGameRecord& record)
{
    GameLibraryMoves moves;
    if (!AnalyseGame(record, moves))
        return 0;
    AddMoves(gameId, moves);
    return 1;
}

int CPositionLibraryBuilder::WriteLibrary(const Library& library, const std::string& positionPath,
                                          const std::string& statPath)
{
    const std::string positionTemp = positionPath + ".new";
    const std::string statTemp = statPath + ".new";
    auto discard = [&] {
        platform::DeleteFile(positionTemp);
        platform::DeleteFile(statTemp);
        return 0;
    };

    CPositionStore positions;
    if (!positions.Create(positionTemp, CPositionStoreBase::kSlotCount))
        return discard();
    std::vector<CPositionBucket> buckets(CPositionStoreBase::kBucketCount);
    CPositionRecord record;
    for (std::size_t i = 0; i < library.boards.size(); ++i) {
        record.board = library.boards[i];
        record.side = library.sides[i];
        record.id = static_cast<std::int32_t>(i);
        RecordSlot slot;
        const int number = record.BucketNumber();
        if (number < 0 || number >= CPositionStoreBase::kBucketCount || !positions.WriteRecord(record, slot)) {
            positions.Close();
            return discard();
        }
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
            return discard();
        }
    }
    positions.Close();

    CPositionStatStore stats;
    if (!stats.Create(statTemp, CPositionStatStore::kSlotCount))
        return discard();
    for (std::size_t i = 0; i < library.moves.size(); ++i) {
        if (library.moves[i].empty())
            continue;
        CPositionStat stat;
        stat.id = static_cast<std::int32_t>(i);
        for (const MoveGames& entry : library.moves[i]) {
            auto move = std::make_unique<CNextMoveStat>();
            move->move = entry.move;
            move->games = entry.games;
            stat.moves.push_back(std::move(move));
        }
        stat.SortMoves();
        RecordSlot slot;
        if (!stats.WriteStat(stat, slot)) {
            stats.Close();
            return discard();
        }
    }
    stats.Close();

    if (!platform::RenameFile(positionTemp, positionPath) || !platform::RenameFile(statTemp, statPath))
        return discard();
    return 1;
}

int CPositionLibraryBuilder::WriteLibraries(const std::string& folder) const
{
    return WriteLibrary(whole, folder + "GFP.dat", folder + "GFPStat.dat") &&
                   WriteLibrary(local, folder + "GLP.dat", folder + "GLPStat.dat")
               ? 1
               : 0;
}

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
        store.Close();
        if (!made || !platform::RenameFile(temp, path)) {
            platform::DeleteFile(temp);
            return 0;
        }
    }
    return 1;
}
