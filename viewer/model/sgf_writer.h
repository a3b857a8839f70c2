#pragma once
// Writing a record tree as SGF bytes, and the application stamp of the root node.
#include <cstddef>
#include <string>
#include <string_view>

#include "viewer/model/record_tree.h"

// The AP text this program puts on the records it writes or creates.
inline constexpr std::wstring_view ApplicationStamp = L"Valdrin:3.9.4";

// The writer's output: bytes built in memory. On a board larger than 19 x 19 in both directions
// "tt" is the point (19, 19), so a pass is written as an empty value there.
struct SgfStream {
    std::string bytes;
    bool passAsEmpty = false;

    std::size_t Position() const { return bytes.size(); }
};

// The SGF row of the format table: replaces `out` with the SGF text of the record rooted at the
// tree. The writer sorts each node's properties in place.
void WriteSgf(GameTree& tree, std::string& out);

// Two letters for a point: 0-25 as 'a'-'z', 26-51 as 'A'-'Z'. A pass, and any point that has no
// letters, is written "tt", or as nothing at all when `passAsEmpty` is set.
void WritePoint(std::string& out, BoardPoint point, bool passAsEmpty = false);

// The bytes with a '\' before every ']', ':' and '\'.
void WriteEscapedText(std::string& out, std::string_view bytes);

// Wide text to bytes of RecordCodePage, the whole text (embedded NULs included).
std::string WideToRecordText(std::wstring_view text);
