/*
 * Connects the game library to the pattern search. It lists game ids for a search range and finds
 * the stamp of the file that holds a game. It also builds engine options whose callbacks read
 * stamps and games through the library. Those callbacks capture the library by reference, so the
 * library must outlive every search that uses the options.
 */
#include "study/data/library/pattern_search_games.h"

#include "study/data/library/game_library.h"
#include "study/data/record/game_record.h"

int ListPatternSearchGames(CGameLibrary& library, int range, std::vector<int>& ids)
{
    ids.clear();
    switch (range) {
    case 0: library.ListGameIds(-1, ids); break;
    case 1: library.ListGameIds(1, ids); break;
    // Tutorials (AppType 2) come first and problems (AppType 3) are appended after them, so the
    // combined list is not sorted by id.
    case 2: {
        std::vector<int> problems;
        library.ListGameIds(2, ids);
        library.ListGameIds(3, problems);
        ids.insert(ids.end(), problems.begin(), problems.end());
        break;
    }
    // An unknown range leaves ids empty and returns 0.
    default: break;
    }
    return static_cast<int>(ids.size());
}

std::optional<platform::FileStamp> GameFileStamp(const CGameLibrary& library, int id)
{
    std::string path;
    if (library.Mode() == 1) {
        int package = 0;
        int slot = 0;
        // In package mode the stamp is the package file's; an id that cannot be split has no file,
        // so it has no stamp.
        if (!CGameLibrary::SplitPackageId(id, package, slot))
            return std::nullopt;
        library.PackagePath(package, path);
    } else {
        library.GameFilePath(id, path);
    }
    return platform::GetFileStamp(path);
}

CPatternSearchEngine::Options LibrarySearchOptions(CGameLibrary& library, const CGameMoveCache* cache)
{
    CPatternSearchEngine::Options options;
    options.cache = cache;
    options.stampOf = [&library](int id) { return GameFileStamp(library, id); };
    options.load = [&library](int id, CGameRecord& record) { return library.GetGame(id, record) == 1; };
    return options;
}
