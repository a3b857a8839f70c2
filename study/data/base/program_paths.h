#pragma once
// The program folder P (the executable's folder), the data root R (its parent), and the path
// functions every other part builds its file names with. "\" and "/" both separate path parts;
// in text that is not UTF-8, a "\" that is the second byte of a double-byte character does not.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// P with a trailing separator. Always 1.
int GetProgramDir(std::string& folder);
// Up to and including the second-last separator: R for P. Empty (still 1) with fewer than two.
int ParentOfDirPath(std::string_view path, std::string& parent);
// Drive ("C:"), folder (with its trailing separator), file name and extension (with its dot).
void SplitPathParts(std::string_view path, std::string* drive, std::string* folder, std::string* name,
                    std::string* extension);
// Creates every missing level of the folder part of a file or folder path, without changing the
// current folder. 1 when that folder exists afterwards, else 0.
int CreateDirTree(std::string_view path);
// Wildcards "*" and "?" match without regard to case, as on Windows.
int FileExistsAt(std::string_view pattern);
// Names without folder, sorted. 1 when anything matched.
int ListFilesMatching(std::string_view pattern, std::vector<std::string>& names);
// As ListFilesMatching for folders; "." and ".." count when they match.
int ListSubdirsMatching(std::string_view pattern, std::vector<std::string>& names);
// 0 when the file cannot be found.
std::uint64_t GetFileSizeOf(std::string_view path);
// Every separating "\" becomes "/".
void ToForwardSlashes(std::string& path);
// The path with its ASCII letters lower-cased, for comparing names as Windows does. In text that
// is not UTF-8 the byte after a lead byte (0x81..0xFE) belongs to a double-byte character and stays.
std::string LowerCasePathKey(std::string_view path);
// The one way from the Helper's data to a path: a folder or file name held in the data (ini files,
// the database, records) in its code page, as the platform takes names: UTF-8. Double-byte
// characters are converted whole, so a trail byte that looks like "\" never becomes a separator.
// Names read from disk go back into data text only where they are written into the data.
std::string PathFromDataText(std::string_view text, int codePage);
inline int IsWindowsNt()
{
    return 1;
}
