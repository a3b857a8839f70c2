// Builds the position libraries of a staged tree from its game library:
//   stage_position_libraries <data root> [moves per game, default 40]
// Reads every GoFile row of "bin/go.mdb" and its game under "GoFile", in ascending ID, and writes
// GFP.dat, GFPStat.dat, GLP.dat and GLPStat.dat into "bin"; GFP2.dat, GPP.dat, GFPKnow.dat and
// GPPKnow.dat are made empty there when missing; the pattern search's move cache of the same games
// goes to "bin/GameMoves.cache". The same library gives the same bytes. A library that fills up is
// reported on the output and in "bin/log.txt".
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "study/data/base/log_file.h"
#include "study/data/library/game_library.h"
#include "study/data/library/odbc_database.h"
#include "study/data/library/pattern_search_games.h"
#include "study/data/positions/game_move_cache.h"
#include "study/data/positions/position_library_builder.h"
#include "study/data/record/game_record.h"
#include "study/data/record/gofile_row.h"

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: stage_position_libraries <data root> [moves per game]\n");
        return 2;
    }
    std::string root = argv[1];
    if (root.empty() || root.back() != '/')
        root += '/';
    int moves = CPositionLibraryBuilder::kDefaultMoveLimit;
    if (argc == 3) {
        const char* text = argv[2];
        const auto [end, error] = std::from_chars(text, text + std::strlen(text), moves);
        if (error != std::errc() || *end != '\0' || moves < 1) {
            std::fprintf(stderr, "stage_position_libraries: %s is not a number of moves\n", text);
            return 2;
        }
    }

    CDatabase db;
    if (MdbOpen(root + "bin/go.mdb", db) != 1) {
        std::fprintf(stderr, "stage_position_libraries: %sbin/go.mdb cannot be opened: %s\n", root.c_str(),
                     db.GetLastError().c_str());
        return 1;
    }
    CGameLibrary library(&db);
    library.SetDataRoot(root);
    CGoFileRowList rows;
    library.LoadAllRows(rows);

    CPositionLibraryBuilder builder(moves);
    // A library that fills up says so here and in the Helper's log.
    theLogFile.SetPath(root + "bin/log.txt");
    builder.SetLog(&theLogFile);
    std::size_t noticesShown = 0;
    // The pattern search's move cache of the same games, with the stamps of their files.
    const std::string cachePath = root + "bin/" + kGameMoveCacheFile;
    CGameMoveCacheWriter cache;
    bool cacheWritten = cache.Open(cachePath);
    int games = 0;
    int unread = 0;
    for (const auto& row : rows.Rows()) {
        CGameRecord record;
        if (!library.ReadGame(row->ID, record)) {
            ++unread;
            continue;
        }
        games += builder.AddGame(row->ID, record);
        const auto stamp = GameFileStamp(library, row->ID);
        cacheWritten = cacheWritten && stamp && cache.AddGame(row->ID, *stamp, record);
        for (; noticesShown < builder.Notices().size(); ++noticesShown)
            std::printf("%s\n", builder.Notices()[noticesShown].c_str());
    }
    if (unread > 0)
        std::fprintf(stderr, "stage_position_libraries: %d games could not be read\n", unread);

    const std::string folder = root + "bin/";
    if (!builder.WriteLibraries(folder)) {
        std::fprintf(stderr, "stage_position_libraries: the libraries cannot be written to %s\n", folder.c_str());
        return 1;
    }
    if (!cacheWritten || !cache.Commit()) {
        std::fprintf(stderr, "stage_position_libraries: %s cannot be written\n", cachePath.c_str());
        return 1;
    }
    if (!CreateMissingKnowledgeFiles(folder)) {
        std::fprintf(stderr, "stage_position_libraries: the knowledge files cannot be made in %s\n", folder.c_str());
        return 1;
    }
    std::printf("%d games, %d whole-board and %d local positions\n", games, builder.WholePositionCount(),
                builder.LocalPositionCount());
    return 0;
}
