#pragma once
// Id-list text files (block lists): one id a line, or a range in interval notation such as
// "[7,9]", "(10,13)" or "[20,22)". Written back one id a line.
#include <cstddef>
#include <string_view>
#include <vector>

// A file that would give more ids than this is refused: block files arrive by download.
inline constexpr std::size_t kMaxIdListIds = 10'000'000;

// 1 with the ids in line order; 0 (and no ids) when the file cannot be read or is too large.
int ReadIdListFile(std::string_view path, std::vector<int>& ids);
// 1 when the whole file was written; on failure the old file stays and the result is 0.
int WriteIdListFile(const std::vector<int>& ids, std::string_view path);
