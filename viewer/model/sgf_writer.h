#pragma once
// Writing a record tree as SGF bytes, and the application stamp of the root node.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/codepage.h"
#include "viewer/model/record_tree.h"

// The AP text this program puts on the records it writes or creates.
inline constexpr std::wstring_view ApplicationStamp = L"Valdrin:3.9.4";

// The writer's output: bytes built in memory. On a board larger than 19 x 19 in both directions
// "tt" is the point (19, 19), so a pass is written as an empty value there.
struct SgfStream {
    std::string bytes;
    bool passAsEmpty = false;
    // The page of all text, and what it could not hold.
    int codePage = RecordCodePage;
    platform::ConversionLoss loss;
    // The root node of a whole record: its CA is written as `charset`, whatever it held.
    const Node* charsetNode = nullptr;
    std::string charset;

    std::size_t Position() const { return bytes.size(); }
    // Wide text to bytes of the stream's page, noting what became '?'.
    std::string Encode(std::wstring_view text);
};

// What a write could not keep: characters the page lacks became '?'. Characters that were
// unreadable already when the record was read (U+FFFD) do not count.
struct SgfWriteReport {
    std::size_t replaced = 0;
    char32_t firstReplaced = 0;
};

// The SGF row of the format table: replaces `out` with the SGF text of the record rooted at the
// tree, its text in RecordCodePage, or in `codePage`. The writer sorts each node's properties in
// place. A whole record's root node says in CA which charset the bytes are in: CA is written when
// the record had one or holds text beyond ASCII, and keeps its own spelling when that names the
// page written.
void WriteSgf(GameTree& tree, std::string& out);
SgfWriteReport WriteSgf(GameTree& tree, std::string& out, int codePage);
// For writers that write nodes of a whole record themselves: the record's root node will say in
// CA which charset the stream's page is, as WriteSgf has it say.
void DeclareCharset(SgfStream& stream, const GameTree& root);

// Two letters for a point: 0-25 as 'a'-'z', 26-51 as 'A'-'Z'. A pass, and any point that has no
// letters, is written "tt", or as nothing at all when `passAsEmpty` is set.
void WritePoint(std::string& out, BoardPoint point, bool passAsEmpty = false);

// The bytes with a '\' before every ']', ':' and '\'.
void WriteEscapedText(std::string& out, std::string_view bytes);

// Wide text to bytes of RecordCodePage, the whole text (embedded NULs included).
std::string WideToRecordText(std::wstring_view text);
