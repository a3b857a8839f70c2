// Fills a staged game library from a folder of SGF records:
//   stage_game_library <data root> <record folder>
// The records ("*.sgf", "*.mgt") are taken in byte order of their names as IDs 1..n; the games go
// to "GoFile" under the data root and the rows to "bin/go.mdb", which must already exist.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "study/data/library/game_library.h"
#include "study/data/library/game_library_staging.h"
#include "study/data/library/odbc_database.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: stage_game_library <data root> <record folder>\n");
        return 2;
    }
    std::string root = argv[1];
    if (root.empty() || root.back() != '/')
        root += '/';

    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(argv[2], ec)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".sgf" || extension == ".mgt"))
            files.push_back(entry.path().string());
    }
    if (ec) {
        std::fprintf(stderr, "stage_game_library: %s cannot be read: %s\n", argv[2], ec.message().c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());

    CDatabase db;
    if (MdbOpen(root + "bin/go.mdb", db) != 1) {
        std::fprintf(stderr, "stage_game_library: %sbin/go.mdb cannot be opened: %s\n", root.c_str(),
                     db.GetLastError().c_str());
        return 1;
    }
    CGameLibrary library(&db);
    library.SetDataRoot(root);
    std::string error;
    const int count = StageGameLibrary(library, db, files, error);
    if (count < 0) {
        std::fprintf(stderr, "stage_game_library: %s\n", error.c_str());
        return 1;
    }
    std::printf("%d games staged\n", count);
    return 0;
}
