#pragma once
// Shared checks of the record fuzz targets: a tree read from any bytes is whole, and writes as
// SGF that reads back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/model/record_file.h"
#include "viewer/model/sgf_writer.h"

namespace record_fuzz {

// Back pointers hold and every variation has a node (the parse ran EnsureNodes).
inline void CheckTree(const GameTree& root)
{
    std::vector<const GameTree*> stack{&root};
    while (!stack.empty()) {
        const GameTree* tree = stack.back();
        stack.pop_back();
        if (tree->nodes.empty())
            std::abort();
        for (const auto& node : tree->nodes)
            if (!node || node->tree != tree)
                std::abort();
        for (const auto& child : tree->children) {
            if (child->parent != tree)
                std::abort();
            stack.push_back(child.get());
        }
    }
}

// Written, read back and written again: the same bytes, whether the reading undoes the writer's
// escapes byte by byte or under the double-byte rule.
inline void CheckSgfRoundTrip(GameTree& tree)
{
    std::string first;
    WriteSgf(tree, first);
    for (bool dbcs : {false, true}) {
        GameTree again;
        if (!again.ParseText(RECORD_SGF, first, dbcs))
            std::abort();
        CheckTree(again);
        std::string second;
        WriteSgf(again, second);
        if (second != first)
            std::abort();
    }
}

// One of a few record code pages, from the input's first byte.
inline int PickCodePage(std::uint8_t byte)
{
    static const int pages[] = {65001, 936, 950, 932, 1252};
    return pages[byte % 5];
}

// Reads the bytes in one format and checks the result.
inline int FuzzFormat(int format, const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    RecordCodePage = PickCodePage(data[0]);
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    GameTree tree;
    tree.ParseText(format, bytes, false);
    CheckTree(tree);
    CheckSgfRoundTrip(tree);
    return 0;
}

} // namespace record_fuzz
