#pragma once
// The move cache: every game of the library in one file, each node as the points it changes on
// the board of the node it grows from, with what the pattern search asks of a node (its id, its
// place in the node table, a plain move, comments, the children its child ids find). Staging
// writes it beside the databases; the pattern search replays games from it without loading
// their records. The boards it gives are the records' rebuilt positions, whatever the record.
//
// File, little-endian: "GMCACHE1", the games back to back, the index (per game, ascending id:
// id int32, offset int64, length int32, the stamp of the game's file: size int64, time int64),
// then the index's offset int64, the game count int32 and "GMCACHE1" again.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"

class CGameRecord;

// One game as the cache gives it back. Nodes come parents first (each after its base), so a board
// follows from the node's base board and the node's changes; `base` -1 starts from an empty board.
struct CachedGame {
    struct Node {
        std::int32_t base = -1; // index into nodes
        std::int16_t width = 19;
        std::int16_t height = 19;
        std::int32_t id = -1;
        std::int32_t arrayIndex = 0; // the node's index in the record's node table
        std::int32_t pos = -1;       // the move of a plain move
        std::uint8_t plain = 0;      // CGameNode::IsPlainMove
        std::uint8_t colour = 0;     // of a plain move
        std::uint8_t comments = 0;   // the node carries comment entries
        std::uint32_t firstChange = 0;
        std::uint32_t changeCount = 0;
        std::uint32_t firstChild = 0;
        std::uint32_t childCount = 0;
    };
    struct Change {
        std::int32_t point;
        std::uint8_t value;
    };

    void Clear();

    std::vector<Node> nodes;
    std::vector<Change> changes;
    std::vector<std::int32_t> children; // indexes into nodes, in child order
};

// Encodes one record as the cache holds it (its nodes' positions must be rebuilt).
void EncodeCachedGame(const CGameRecord& record, std::string& bytes);
// False for bytes that do not hold a well-formed game.
bool DecodeCachedGame(const std::uint8_t* bytes, std::size_t length, CachedGame& game);

class CGameMoveCacheWriter {
public:
    // The file is written beside the target and put in its place by Commit.
    bool Open(const std::string& path);
    // A game added twice keeps its first entry.
    bool AddGame(int gameId, const platform::FileStamp& stamp, const CGameRecord& record);
    bool Commit();
    int GameCount() const { return static_cast<int>(index.size()); }

private:
    struct Entry {
        std::int32_t gameId;
        std::int64_t offset;
        std::int32_t length;
        platform::FileStamp stamp;
    };
    platform::AtomicFileWriter file;
    std::vector<Entry> index;
    std::int64_t written = 0;
    std::string bytes;
};

class CGameMoveCache {
public:
    struct Entry {
        std::int32_t gameId = -1;
        const std::uint8_t* bytes = nullptr;
        std::size_t length = 0;
        platform::FileStamp stamp;
    };

    // False (and empty) when the file is missing or not a well-formed cache.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return open; }
    int GameCount() const { return static_cast<int>(entries.size()); }
    // Null when the game is not in the cache.
    const Entry* Find(int gameId) const;

private:
    platform::MappedFile file;
    std::vector<Entry> entries; // ascending id
    bool open = false;
};
