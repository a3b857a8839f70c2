#pragma once
// Record files by type: the format of a file name, and the small file-name and file functions.
// GameTree::LoadFile, ParseText and SaveFile (record_tree.h) pick the reader and writer of a format
// from one table {extension, type, reader, writer} in record_file.cpp.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Record format numbers, from a file's extension.
enum RecordFileType : int {
    RECORD_NONE = 0, // read as SGF, never written
    RECORD_SGF = 1,  // sgf, mgt
    RECORD_BDX = 2,
    RECORD_NGF = 3,
    RECORD_GOS = 4,
    RECORD_GIB = 5, // read; written as its header only
    RECORD_UGF = 6, // ugf, ugi
    RECORD_GO = 7,
};

// A record file larger than this is refused before anything is read. The worst SGF text (nested
// variations of one empty property each) takes about 85 times its size in memory, so the worst
// file under this cap stays well under 2 GB; real collections stay far below it.
inline constexpr std::uint64_t kMaxRecordFileBytes = std::uint64_t{16} * 1024 * 1024;

int GetRecordFileType(std::wstring_view path);

// The text before the last "." anywhere in it (the search does not stop at a separator).
std::wstring PathWithoutExtension(std::wstring_view path);
// The text after the last "." when no "\" or "/" follows it; empty otherwise.
std::wstring PathExtension(std::wstring_view path);

// Cut at every delimiter (empty pieces skipped); each piece read as wcstol reads it in the "C"
// locale (blanks, sign, digits; 0 when there is none), saturating at the int range.
std::vector<int> SplitIntegers(std::wstring_view text, std::wstring_view delimiters);

// Writes the bytes through a temporary file renamed over the target: on failure the old file
// stays as it was and the result is false.
bool WriteBufferToFile(std::wstring_view path, std::string_view bytes);
