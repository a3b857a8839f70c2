#pragma once
// What the pattern statistics search takes from the game library: the games of a search range,
// the stamps of their files (to tell whether the move cache still holds a game), and the options
// of the search engine that read games through the library.
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "study/data/positions/pattern_search.h"

class CGameLibrary;
class CGameMoveCache;

// The move cache's file in the program folder; staging writes it.
inline constexpr char kGameMoveCacheFile[] = "GameMoves.cache";

// The ids of a range, in search order: 0 every game, 1 the game records (AppType 1), 2 the
// tutorials (AppType 2) and then the problems (AppType 3). Their number.
int ListPatternSearchGames(CGameLibrary& library, int range, std::vector<int>& ids);
// The stamp of the file that holds game `id` now: its SGG file, or in package mode its package.
std::optional<platform::FileStamp> GameFileStamp(const CGameLibrary& library, int id);
// Engine options that check the cache against the files and load through the library.
CPatternSearchEngine::Options LibrarySearchOptions(CGameLibrary& library, const CGameMoveCache* cache);
